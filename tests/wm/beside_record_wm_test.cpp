// The real program on a desktop, started and closed with the window manager's close (Alt+F4) on
// a settings folder that holds more than the record: a person's own copies of the record and
// other programs' files stay as they were, and only what a store cut short left goes. Started
// by root on a user's settings folder (sudo keeping the user's home), the program leaves the
// record the user's, and the user's next start reads it and stores it.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"
#include "support/store_names.h"
#include "support/stored_record.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wm;
using namespace tindaro::testing;

constexpr uid_t kUser = 4711;
constexpr gid_t kGroup = 4711;

class BesideTheRecordOnADesktop : public UnderAWindowManager {
protected:
    QString folder() const { return home.filePath(QStringLiteral("config/tindaro")); }
    QString settings() const { return folder() + QStringLiteral("/tindaro.ini"); }

    enum class Closed { Quietly, AfterTheBox, Not };
    friend void PrintTo(Closed c, std::ostream* os) {
        *os << (c == Closed::Quietly       ? "ended quietly"
                : c == Closed::AfterTheBox ? "ended after the box \"Tindaro\""
                                           : "did not end with status 0");
    }

    // Starts the program (as the user kUser when `asUser`), waits for its window and closes it
    // with the window manager's close. Quietly: it ended with status 0 and no box; AfterTheBox:
    // it told first, in the box "Tindaro", that the record could not be stored, and ended with
    // status 0 once the box was answered; Not: anything else.
    Closed startAndClose(bool asUser) {
        if (asUser) {
            game.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)
                    ::_exit(126);
            });
        }
        startGame();
        game.setChildProcessModifier({});
        if (HasFatalFailure())
            return Closed::Not;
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
};

TEST_F(BesideTheRecordOnADesktop, AStartAndACloseLeaveAPersonsFilesAndRemoveTheStoresLeftovers) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(seedRecord(settings()));
    const QStringList persons = {
        QStringLiteral("tindaro.ini.backup"), QStringLiteral("tindaro.ini.240101"),
        QStringLiteral("tindaro.ini.rpmnew"), QStringLiteral("tindaro.ini.bak"),
        QStringLiteral("tindaro.ini.orig"),   QStringLiteral("tindaro.ini.zz9abc"),
        QStringLiteral("tindaro.ini.ZZ9ABC"), QStringLiteral(".tindaro.ini.swp"),
        QStringLiteral("tindaro.ini~"),       QStringLiteral("tindaro.ini.old1")};
    const QStringList leftovers = {QStringLiteral(".tindaro.ini.tindaro-store-a1b2c3d4e5f6"),
                                   QStringLiteral(".tindaro.ini.tindaro-store-0zz9y8x7w6v5")};
    for (const QString& name : persons + leftovers) {
        QFile f(folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(leftovers.contains(name) ? QByteArray("[player1]\nbank=")
                                         : "a person's own file, " + name.toUtf8() + '\n');
    }

    EXPECT_EQ(startAndClose(false), Closed::Quietly);

    QStringList expected = persons;
    expected << QStringLiteral("tindaro.ini") << QStringLiteral("tindaro.lock");
    expected.sort();
    EXPECT_EQ(namesIn(folder()).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    for (const QString& name : persons) {
        EXPECT_EQ(bytesOf(folder() + QLatin1Char('/') + name),
                  "a person's own file, " + name.toUtf8() + '\n')
            << name.toStdString();
    }
    EXPECT_EQ(heldRecord(bytesOf(settings())), HeldRecord::New);
}

TEST_F(BesideTheRecordOnADesktop, ACloseByRootLeavesTheRecordTheUsersAndTheUsersNextStartReadsIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program runs as root on another user's folder";
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(seedRecord(settings()));
    ASSERT_EQ(::chmod(QFile::encodeName(settings()).constData(), 0600), 0);
    giveTo(home.path(), kUser, kGroup);
    const std::string before = ownerOf(settings());
    ASSERT_EQ(before, "4711:4711 0600");

    EXPECT_EQ(startAndClose(false), Closed::Quietly) << "root's close";
    const std::string afterRoot = ownerOf(settings());
    EXPECT_EQ(afterRoot, before);
    EXPECT_EQ(heldRecord(bytesOf(settings())), HeldRecord::New);

    EXPECT_EQ(startAndClose(true), Closed::Quietly) << "the user's close stores the record it read";
    const std::string afterUser = ownerOf(settings());
    EXPECT_EQ(afterUser, before);
    EXPECT_EQ(heldRecord(bytesOf(settings())), HeldRecord::New);
    std::printf("the record: %s before, %s after root's close, %s after the user's\n",
                before.c_str(), afterRoot.c_str(), afterUser.c_str());
}

// Root runs the program on a user's settings folder whose record is a link of the user's. To a
// file of root's: the program reads no record there, the close tells the player in the box
// "Tindaro" that the record could not be stored, and root's file stays as it was, bytes,
// owner, permissions and time, with nothing made beside it. To the user's own file in another
// folder (dotfiles): root's close stores the record there quietly, the file stays the user's,
// and the user's next start reads it and stores it.
TEST_F(BesideTheRecordOnADesktop, ACloseByRootGoesThroughAUsersLinkOnlyToTheUsersOwnFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program runs as root on another user's folder";
    QTemporaryDir rootsFolder;
    ASSERT_TRUE(rootsFolder.isValid());
    const QString rootsFile = rootsFolder.filePath(QStringLiteral("passwd"));
    const QByteArray rootsBytes =
        "root:x:0:0:root:/root:/bin/sh\nuser:x:4711:4711::/home/user:/bin/sh\n";
    {
        QFile f(rootsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(rootsBytes), rootsBytes.size());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(rootsFile).constData(), 0644), 0);
    const QString dotfiles = home.filePath(QStringLiteral("dotfiles/tindaro.ini"));
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfiles).path()));
    ASSERT_TRUE(seedRecord(dotfiles));
    ASSERT_EQ(::chmod(QFile::encodeName(dotfiles).constData(), 0600), 0);

    // The user's link to root's file.
    ASSERT_EQ(::symlink(QFile::encodeName(rootsFile).constData(),
                        QFile::encodeName(settings()).constData()),
              0);
    giveTo(home.path(), kUser, kGroup);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(rootsFile).constData(), &before), 0);
    const std::string rootsBefore = ownerOf(rootsFile);
    EXPECT_EQ(startAndClose(false), Closed::AfterTheBox)
        << "root's close tells that the record could not be stored";
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(rootsFile).constData(), &after), 0);
    const std::string rootsAfter = ownerOf(rootsFile);
    EXPECT_EQ(bytesOf(rootsFile).toStdString(), rootsBytes.toStdString());
    EXPECT_EQ(rootsAfter, "0:0 0644");
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(namesIn(rootsFolder.path()), QStringList{QStringLiteral("passwd")});
    std::printf("root's file through the user's link: %s before, %s after root's close, %s\n",
                rootsBefore.c_str(), rootsAfter.c_str(),
                bytesOf(rootsFile) == rootsBytes ? "its bytes unchanged" : "ITS BYTES CHANGED");

    // The user's link to the user's own file in another folder.
    ASSERT_TRUE(QFile::remove(settings()));
    ASSERT_EQ(::symlink("../../dotfiles/tindaro.ini", QFile::encodeName(settings()).constData()),
              0);
    ASSERT_EQ(::lchown(QFile::encodeName(settings()).constData(), kUser, kGroup), 0);
    const std::string dotfilesBefore = ownerOf(dotfiles);
    ASSERT_EQ(dotfilesBefore, "4711:4711 0600");
    EXPECT_EQ(startAndClose(false), Closed::Quietly) << "root's close";
    const std::string dotfilesAfterRoot = ownerOf(dotfiles);
    EXPECT_EQ(dotfilesAfterRoot, dotfilesBefore);
    EXPECT_EQ(heldRecord(bytesOf(dotfiles)), HeldRecord::New);
    EXPECT_EQ(startAndClose(true), Closed::Quietly) << "the user's close";
    const std::string dotfilesAfterUser = ownerOf(dotfiles);
    EXPECT_EQ(dotfilesAfterUser, dotfilesBefore);
    EXPECT_EQ(heldRecord(bytesOf(dotfiles)), HeldRecord::New);
    EXPECT_EQ(namesIn(QFileInfo(dotfiles).path()), QStringList{QStringLiteral("tindaro.ini")});
    std::printf("the user's dotfiles record: %s before, %s after root's close, %s after the "
                "user's\n",
                dotfilesBefore.c_str(), dotfilesAfterRoot.c_str(), dotfilesAfterUser.c_str());
}

} // namespace
