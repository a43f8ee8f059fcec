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

#include <grp.h>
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

    // Starts the program (as the user kUser when `asUser`), waits for its window and closes it
    // with the window manager's close. True when it ended with status 0 and no box telling
    // that the record could not be stored.
    bool startAndClose(bool asUser) {
        if (asUser) {
            game.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)
                    ::_exit(126);
            });
        }
        startGame();
        game.setChildProcessModifier({});
        if (HasFatalFailure() || !waitFor([&] { return desktop.active() == main; }, kStartMs))
            return false;
        desktop.key(QStringLiteral("alt+F4"));
        std::optional<Window> box;
        EXPECT_TRUE(endedOrTold(box)) << "the program neither ended nor showed a box";
        const bool told = box.has_value();
        if (told) {
            desktop.key(QStringLiteral("Return"));
            game.waitForFinished(kWaitMs);
        }
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
            return false;
        }
        return !told && game.exitStatus() == QProcess::NormalExit && game.exitCode() == 0;
    }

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

    EXPECT_TRUE(startAndClose(false));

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

    EXPECT_TRUE(startAndClose(false)) << "root's close";
    const std::string afterRoot = ownerOf(settings());
    EXPECT_EQ(afterRoot, before);
    EXPECT_EQ(heldRecord(bytesOf(settings())), HeldRecord::New);

    EXPECT_TRUE(startAndClose(true)) << "the user's close stores the record it read";
    const std::string afterUser = ownerOf(settings());
    EXPECT_EQ(afterUser, before);
    EXPECT_EQ(heldRecord(bytesOf(settings())), HeldRecord::New);
    std::printf("the record: %s before, %s after root's close, %s after the user's\n",
                before.c_str(), afterRoot.c_str(), afterUser.c_str());
}

} // namespace
