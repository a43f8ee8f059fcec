// One copy per settings folder, with real processes: the child single_instance_probe is one
// copy of a program on a folder.

#include "platform/single_instance.h"
#include "support/lock_holder.h"
#include "support/read_only_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <grp.h>
#include <unistd.h>

namespace tindaro::platform {
namespace {

using tindaro::testing::lockHolder;

// One copy of the probe and the lines it printed.
class Copy {
public:
    enum class As { Us, Nobody };

    // As::Nobody: run as the unprivileged "nobody" when the test runs as root, for whom a
    // folder without write permission is still writable.
    explicit Copy(const QString& folder, As as = As::Us) {
        if (as == As::Nobody && ::geteuid() == 0) {
            process_.setChildProcessModifier([] {
                constexpr unsigned int kNobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(kNobody) != 0)
                    ::_exit(3);
            });
        }
        process_.start(QStringLiteral(TINDARO_SINGLE_INSTANCE_PROBE), {folder});
        started_ = process_.waitForStarted(30000);
    }
    ~Copy() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // The next line it prints, waiting generously; empty when none comes.
    QByteArray nextLine() {
        while (!process_.canReadLine()) {
            if (!started_ || !process_.waitForReadyRead(30000))
                return {};
        }
        return process_.readLine().trimmed();
    }
    bool ends() { return process_.waitForFinished(30000) && process_.exitCode() == 0; }
    long long pid() const { return process_.processId(); }
    // Kills it and waits, generously, for its end; whether it ended.
    [[nodiscard]] bool kill() {
        process_.kill();
        return process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    bool started_ = false;
};

TEST(SingleInstance, OneCopyPerFolderAndAKilledCopyDoesNotBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("config/tindaro"));
    const QString other = dir.filePath(QStringLiteral("other/tindaro"));

    auto first = std::make_unique<Copy>(folder);
    ASSERT_EQ(first->nextLine(), "first");
    {
        // A second copy is told so, asks the first to the front and ends.
        Copy second(folder);
        EXPECT_EQ(second.nextLine(), "second");
        EXPECT_EQ(second.nextLine(), "reached");
        EXPECT_TRUE(second.ends());
        EXPECT_EQ(first->nextLine(), "front");
    }
    {
        // Another folder is another game.
        Copy elsewhere(other);
        EXPECT_EQ(elsewhere.nextLine(), "first");
    }

    // Killed, the first copy leaves its lock file behind; it no longer counts.
    ASSERT_TRUE(first->kill()) << "the first copy did not end";
    first.reset();
    ASSERT_TRUE(QFile::exists(SingleInstance::lockFileOf(folder)));
    Copy next(folder);
    ASSERT_EQ(next.nextLine(), "first");
    Copy again(folder);
    EXPECT_EQ(again.nextLine(), "second");
    EXPECT_EQ(again.nextLine(), "reached");
    EXPECT_EQ(next.nextLine(), "front");
}

TEST(SingleInstance, GivenUpTheLockPassesToTheNextCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    auto mine = std::make_unique<SingleInstance>(folder);
    ASSERT_TRUE(mine->isFirst());
    const QString lockFile = SingleInstance::lockFileOf(folder);
    EXPECT_EQ(lockHolder(lockFile), QCoreApplication::applicationPid());
    {
        Copy copy(folder);
        EXPECT_EQ(copy.nextLine(), "second");
    }
    mine->release();
    EXPECT_EQ(lockHolder(lockFile), 0);
    EXPECT_TRUE(QFile::exists(lockFile)) << "the file stays for the next copy to lock";
    Copy copy(folder);
    EXPECT_EQ(copy.nextLine(), "first");
    EXPECT_EQ(lockHolder(lockFile), copy.pid());
}

// Whatever a folder holds in the lock's place, a start is refused only while another copy runs:
// what a killed copy or anything else left there never counts.
TEST(SingleInstance, OnlyARunningCopyRefusesAStartWhateverTheLockFileHolds) {
    enum class Outcome { First, Second };
    enum class Lock { HeldByTheCopy, None }; // what the new copy holds when it is first
    struct Case {
        const char* name;
        // Prepares the folder (made already) with its lock file, before the copy starts;
        // whatever it starts there lives as long as the case.
        std::function<void(const QString& folder, const QString& lockFile)> prepare;
        Outcome outcome;
        Lock lock;
        Copy::As as = Copy::As::Us;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::unique_ptr<Copy>> running; // the copies a case started, killed after it
    std::unique_ptr<testing::ReadOnly> readOnly;
    const auto write = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const auto killedCopy = [&](const QString& folder) {
        Copy copy(folder);
        ASSERT_EQ(copy.nextLine(), "first");
        ASSERT_TRUE(copy.kill()) << "the killed copy did not end";
    };
    const QString unrelated = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray notes("the player's own notes\n");
    write(unrelated, notes);
    const QByteArray binary("\x00\xff\x7f\x80\x00\x01\xfe\n\x00", 9);

    const Case cases[] = {
        {"nothing there", [](const QString&, const QString&) {}, Outcome::First,
         Lock::HeldByTheCopy},
        {"left by a copy killed with SIGKILL",
         [&](const QString& folder, const QString&) { killedCopy(folder); }, Outcome::First,
         Lock::HeldByTheCopy},
        {"an empty file", [&](const QString&, const QString& lock) { write(lock, {}); },
         Outcome::First, Lock::HeldByTheCopy},
        {"garbage text",
         [&](const QString&, const QString& lock) { write(lock, "tindaro?\n-12x\n\n"); },
         Outcome::First, Lock::HeldByTheCopy},
        {"binary bytes", [&](const QString&, const QString& lock) { write(lock, binary); },
         Outcome::First, Lock::HeldByTheCopy},
        {"the number of another live program",
         [&](const QString&, const QString& lock) {
             write(lock, QByteArray::number(QCoreApplication::applicationPid()) + '\n');
         },
         Outcome::First, Lock::HeldByTheCopy},
        {"the number of a copy running on another folder, as a lock file of old names it",
         [&](const QString& folder, const QString& lock) {
             running.push_back(std::make_unique<Copy>(folder + QStringLiteral("-elsewhere")));
             ASSERT_EQ(running.back()->nextLine(), "first");
             write(lock, QByteArray::number(running.back()->pid()) + "\nsingle_instance_probe\n" +
                             QSysInfo::machineHostName().toUtf8() + '\n');
         },
         Outcome::First, Lock::HeldByTheCopy},
        {"a folder in the lock's place",
         [](const QString&, const QString& lock) { ASSERT_TRUE(QDir().mkpath(lock)); },
         Outcome::First, Lock::None},
        {"a link to nowhere",
         [](const QString& folder, const QString& lock) {
             ASSERT_TRUE(QFile::link(folder + QStringLiteral("/nowhere"), lock));
         },
         Outcome::First, Lock::None},
        {"a link to a file of the player's",
         [&](const QString&, const QString& lock) { ASSERT_TRUE(QFile::link(unrelated, lock)); },
         Outcome::First, Lock::None},
        {"a second name of a file of the player's",
         [&](const QString&, const QString& lock) {
             ASSERT_EQ(::link(QFile::encodeName(unrelated).constData(),
                              QFile::encodeName(lock).constData()),
                       0);
         },
         Outcome::First, Lock::HeldByTheCopy},
        {"held by a running copy",
         [&](const QString& folder, const QString&) {
             running.push_back(std::make_unique<Copy>(folder));
             ASSERT_EQ(running.back()->nextLine(), "first");
         },
         Outcome::Second, Lock::None},
        {"a folder that cannot be written",
         [&](const QString& folder, const QString&) {
             readOnly = std::make_unique<testing::ReadOnly>(folder);
             ASSERT_TRUE(readOnly->holds());
         },
         Outcome::First, Lock::None, Copy::As::Nobody},
        {"left by a killed copy in a folder that can no longer be written",
         [&](const QString& folder, const QString&) {
             killedCopy(folder);
             readOnly = std::make_unique<testing::ReadOnly>(folder);
             ASSERT_TRUE(readOnly->holds());
         },
         Outcome::First, Lock::HeldByTheCopy, Copy::As::Nobody},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("case%1/tindaro").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockFile = SingleInstance::lockFileOf(folder);
        ASSERT_NO_FATAL_FAILURE(c.prepare(folder, lockFile));
        const QFileInfo before(lockFile);

        Copy copy(folder, c.as);
        if (c.outcome == Outcome::First) {
            EXPECT_EQ(copy.nextLine(), "first");
            EXPECT_EQ(lockHolder(lockFile), c.lock == Lock::HeldByTheCopy ? copy.pid() : 0);
        } else {
            EXPECT_EQ(copy.nextLine(), "second");
            EXPECT_EQ(copy.nextLine(), "reached");
            EXPECT_TRUE(copy.ends());
            EXPECT_EQ(running.back()->nextLine(), "front");
        }
        readOnly.reset();
        // A link in the lock's place stays a link, and what it points at is neither made nor
        // locked; a file of the player's is never written.
        if (before.isSymLink()) {
            EXPECT_TRUE(QFileInfo(lockFile).isSymLink());
            EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/nowhere")));
            EXPECT_EQ(lockHolder(unrelated), 0);
        }
        QFile f(unrelated);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), notes);
        running.clear();
    }
}

// Copies started at the same moment: one is first, every other one is told so.
TEST(SingleInstance, OfCopiesStartedTogetherOneIsFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    constexpr int kCopies = 6;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Copy>> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.push_back(std::make_unique<Copy>(folder));
        int firsts = 0;
        int seconds = 0;
        for (const auto& copy : copies) {
            const QByteArray line = copy->nextLine();
            firsts += line == "first";
            seconds += line == "second";
        }
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(seconds, kCopies - 1);
        // The first one's end, killed, lets the next round's first take over.
    }
}

} // namespace
} // namespace tindaro::platform
