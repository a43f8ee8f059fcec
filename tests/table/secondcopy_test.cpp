// A second start of the game while a copy runs on the same settings folder. The running copy is
// a real process (single_instance_probe); the message goes through the fake message boxes, so
// the test never waits on a box.

#include "platform/single_instance.h"
#include "support/fake_platform.h"
#include "table/secondcopy.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tindaro::testing {
namespace {

TEST(SecondCopy, IsToldTheGameRunsThenTheRunningCopyIsAskedToTheFront) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    QProcess running;
    running.start(QStringLiteral(TINDARO_SINGLE_INSTANCE_PROBE), {folder});
    ASSERT_TRUE(running.waitForStarted(30000));
    ASSERT_TRUE(running.waitForReadyRead(30000));
    ASSERT_EQ(running.readLine().trimmed(), "first");

    platform::SingleInstance instance(folder);
    ASSERT_FALSE(instance.isFirst());
    FakeMessageBoxes messages;
    bool askedBeforeTheBoxWasAnswered = false;
    messages.whileOpen = [&] { askedBeforeTheBoxWasAnswered = running.waitForReadyRead(300); };
    table::refuseSecondCopy(messages, instance);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Tindaro"));
    EXPECT_EQ(messages.shown()[0].text, table::alreadyRunningText());
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("Tindaro is already running.")));
    EXPECT_EQ(messages.shown()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_FALSE(askedBeforeTheBoxWasAnswered);
    while (!running.canReadLine() && running.waitForReadyRead(30000)) {
    }
    EXPECT_EQ(running.readLine().trimmed(), "front");
    running.kill();
    running.waitForFinished(30000);
}

} // namespace
} // namespace tindaro::testing
