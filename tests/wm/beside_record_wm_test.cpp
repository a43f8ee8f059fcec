// The real program on a desktop, started and closed with the window manager's close (Alt+F4) on
// a settings folder that holds more than the record: a person's own copies of the record and
// other programs' files stay as they were, and only what a store cut short left goes. Started
// by root on a user's settings folder (sudo keeping the user's home), the program leaves the
// record the user's, and the user's next start reads it and stores it.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "players_folder.h"
#include "support/store_names.h"
#include "support/stored_record.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wm;
using namespace tindaro::testing;

class BesideTheRecordOnADesktop : public PlayersFolderOnADesktop {
protected:
    QString folder() const { return home.filePath(QStringLiteral("config/tindaro")); }
    QString settings() const { return folder() + QStringLiteral("/tindaro.ini"); }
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

// Sets the file's access time a day before its modification time, an hour ago: the next read
// of the file moves its access time (relatime moves a time that is not later than the
// modification time), so from then on the access time tells whether anything read the file.
bool readLongBeforeWritten(const QString& file) {
    const std::time_t now = std::time(nullptr);
    const timespec times[2] = {{now - 25 * 3600, 0}, {now - 3600, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

// Whether a read moves the access time of a file read long before it was written, in a
// folder of the file system of `beside`: where it does not (mounted noatime), a kept access
// time tells nothing.
bool readsMoveAccessTimes(const QString& beside) {
    QTemporaryDir dir(QFileInfo(beside).absolutePath() + QStringLiteral("/probe-XXXXXX"));
    const QString probe = dir.filePath(QStringLiteral("probe"));
    QFile f(probe);
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write("probe\n") != 6)
        return false;
    f.close();
    struct stat before {};
    struct stat after {};
    if (!readLongBeforeWritten(probe) || ::stat(QFile::encodeName(probe).constData(), &before) != 0)
        return false;
    if (bytesOf(probe) != "probe\n" || ::stat(QFile::encodeName(probe).constData(), &after) != 0)
        return false;
    return after.st_atim.tv_sec != before.st_atim.tv_sec ||
           after.st_atim.tv_nsec != before.st_atim.tv_nsec;
}

std::string timeText(const timespec& t) {
    char text[64];
    std::tm local{};
    ::localtime_r(&t.tv_sec, &local);
    const std::size_t n = std::strftime(text, sizeof text, "%F %T", &local);
    std::snprintf(text + n, sizeof text - n, ".%09ld", static_cast<long>(t.tv_nsec));
    return text;
}

// Root runs the program on a user's settings folder whose record is a link of the user's. To a
// file of root's that only root may read: the program does not read it (its access time
// stays), the close tells the player in the box "Tindaro" that the record could not be stored,
// and root's file stays as it was, bytes, owner, permissions and time, with nothing made
// beside it. To the user's own file in another folder (dotfiles): root's close stores the
// record there quietly, the file stays the user's, and the user's next start reads it and
// stores it.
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
    ASSERT_EQ(::chmod(QFile::encodeName(rootsFile).constData(), 0600), 0);
    ASSERT_TRUE(readLongBeforeWritten(rootsFile));
    const bool accessTimesMove = readsMoveAccessTimes(rootsFolder.path());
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
    EXPECT_EQ(rootsAfter, "0:0 0600");
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    if (accessTimesMove) {
        EXPECT_EQ(timeText(after.st_atim), timeText(before.st_atim))
            << "root's start or close read root's file";
    } else {
        std::printf("a read here does not move a file's access time: whether root's file was "
                    "read is not known\n");
    }
    EXPECT_EQ(namesIn(rootsFolder.path()), QStringList{QStringLiteral("passwd")});
    std::printf("root's file through the user's link: %s before, %s after root's close, %s\n",
                rootsBefore.c_str(), rootsAfter.c_str(),
                bytesOf(rootsFile) == rootsBytes ? "its bytes unchanged" : "ITS BYTES CHANGED");
    std::printf("root's file's access time: %s before, %s after root's start and close "
                "(modified %s)\n",
                timeText(before.st_atim).c_str(), timeText(after.st_atim).c_str(),
                timeText(after.st_mtim).c_str());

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
