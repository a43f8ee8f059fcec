#pragma once

// The real program on a desktop, started on a player's settings folder, by root or by the
// player, and closed with the window manager's close (Alt+F4), for the tests of what it reads,
// stores and makes there.

#include "desktop.h"

#include <QElapsedTimer>

#include <grp.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace wm {

// The player whose home root runs the program on (sudo keeping the player's home).
constexpr uid_t kUser = 4711;
constexpr gid_t kGroup = 4711;

class PlayersFolderOnADesktop : public UnderAWindowManager {
protected:
    enum class Closed { Quietly, AfterTheBox, Not };
    friend void PrintTo(Closed c, std::ostream* os) {
        *os << (c == Closed::Quietly       ? "ended quietly"
                : c == Closed::AfterTheBox ? "ended after the box \"Tindaro\""
                                           : "did not end with status 0");
    }
    static const char* howClosed(Closed c) {
        return c == Closed::Quietly       ? "quietly"
               : c == Closed::AfterTheBox ? "after the box"
                                          : "not";
    }

    // Starts the program (as the user kUser when `asUser`), waits for its window and closes it
    // with the window manager's close. Quietly: it ended with status 0 and no box; AfterTheBox:
    // it told first, in the box "Tindaro", that the record could not be stored, and ended with
    // status 0 once the box was answered; Not: anything else. A program whose window never
    // showed is killed: nothing it could still do is looked at. Keeps how long the start took
    // until the window showed in its place (startedInMs) and the window's caption (caption).
    Closed startAndClose(bool asUser) {
        if (asUser) {
            game.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)
                    ::_exit(126);
            });
        }
        caption.clear();
        const int failedBefore = fatalFailures();
        QElapsedTimer started;
        started.start();
        startGame();
        startedInMs = started.elapsed();
        game.setChildProcessModifier({});
        if (fatalFailures() != failedBefore) {
            game.kill();
            game.waitForFinished(kWaitMs);
            return Closed::Not;
        }
        caption = desktop.name(main);
        if (!waitFor([&] { return desktop.active() == main; }, kStartMs)) {
            ADD_FAILURE() << "the main window never had the keyboard";
            return Closed::Not;
        }
        desktop.key(QStringLiteral("alt+F4"));
        std::optional<Window> box;
        EXPECT_TRUE(endedOrTold(box)) << "the program neither ended nor showed a box";
        const bool told = box.has_value();
        if (told) {
            EXPECT_TRUE(waitFor([&] { return desktop.active() == *box; }))
                << "the box never had the keyboard";
            desktop.key(QStringLiteral("Return"));
            EXPECT_TRUE(game.waitForFinished(kStartMs)) << "the program did not end after the box";
        }
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
            return Closed::Not;
        }
        if (game.exitStatus() != QProcess::NormalExit || game.exitCode() != 0)
            return Closed::Not;
        return told ? Closed::AfterTheBox : Closed::Quietly;
    }

    // The main window's caption when the start read no player's name.
    static QString captionWithoutAName() { return QStringLiteral("Current Player       "); }

    // Owner, group and permissions of the file at `path` (through links).
    static std::string ownerOf(const QString& path) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return "(missing)";
        char text[64];
        std::snprintf(text, sizeof text, "%u:%u %04o", static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777));
        return text;
    }

    qint64 startedInMs = 0;
    QString caption;

private:
    // The fatal failures of the running test so far: a start that adds one did not get its
    // window, whatever failed before it in the same test.
    static int fatalFailures() {
        const ::testing::TestResult* result =
            ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failures = 0;
        for (int i = 0; i < result->total_part_count(); ++i) {
            if (result->GetTestPartResult(i).fatally_failed())
                ++failures;
        }
        return failures;
    }
};

} // namespace wm
