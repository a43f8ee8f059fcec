// One copy per settings folder, with real processes: the child single_instance_probe is one
// copy of a program on a folder.

#include "platform/single_instance.h"
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tindaro::platform {
namespace {

// One copy of the probe and the lines it printed.
class Copy {
public:
    explicit Copy(const QString& folder) {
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
    void kill() {
        process_.kill();
        process_.waitForFinished(30000);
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
    first->kill();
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
    {
        Copy copy(folder);
        EXPECT_EQ(copy.nextLine(), "second");
    }
    mine->release();
    EXPECT_FALSE(QFile::exists(SingleInstance::lockFileOf(folder)));
    Copy copy(folder);
    EXPECT_EQ(copy.nextLine(), "first");
}

// A folder that cannot be written holds no lock: the game runs rather than refusing to start.
TEST(SingleInstance, AFolderThatCannotBeWrittenCountsAsFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const testing::ReadOnly guard(folder);
    ASSERT_TRUE(guard.holds());
    const SingleInstance instance(folder);
    EXPECT_TRUE(instance.isFirst());
}

} // namespace
} // namespace tindaro::platform
