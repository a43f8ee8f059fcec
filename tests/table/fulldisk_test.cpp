// The game as a process, with its settings folder on a small file system filled, once the game
// has read its record, until 0, 1, 2 or 3 blocks are free, and then ended by SIGTERM: the
// settings file holds the record it held before or the one the game stored, whole; when it
// holds the old one the game said so on its error stream, and only then.

#include "support/file_events.h"
#include "support/stored_record.h"
#include "support/tiny_file_system.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

using namespace tindaro::testing;

constexpr int kStartMs = 120000; // the sanitizer build on a busy machine starts slowly
constexpr char kToldLine[] = "tindaro: The player's details could not be saved";

// Tells when a file of a folder has been read: opened and closed again without writing.
class ReadWatch {
public:
    ReadWatch(const QString& folder, const QByteArray& name)
        : events_(folder, IN_CLOSE_NOWRITE), name_(name) {}

    bool waitRead(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            for (const auto& [mask, entry] : events_.take()) {
                if (entry == name_)
                    return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

private:
    FileEvents events_;
    QByteArray name_;
};

TEST(GameOnAFullDisk, ASignalStoresTheRecordWholeOrTheErrorStreamSaysItCouldNot) {
    TinyFileSystem fs;
    TINDARO_MOUNTED_OR_SKIP(fs);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = fs.path() + QStringLiteral("/config/tindaro");
    const QString settings = folder + QStringLiteral("/tindaro.ini");
    for (long long freeBlocks = 0; freeBlocks <= 3; ++freeBlocks) {
        SCOPED_TRACE(freeBlocks);
        fs.clear();
        ASSERT_TRUE(seedRecord(settings));
        const QByteArray old = bytesOf(settings);

        ReadWatch watch(folder, "tindaro.ini");
        QProcess game;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), fs.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(TINDARO_GAME_BINARY), {});
        ASSERT_TRUE(game.waitForStarted(30000));
        // Once the game has read its record it has taken its lock and writes nothing more
        // until it closes; only then is the file system filled.
        ASSERT_TRUE(watch.waitRead(kStartMs)) << "the game did not read its record";
        ASSERT_TRUE(fs.fillUntilFree(freeBlocks));

        ::kill(static_cast<pid_t>(game.processId()), SIGTERM);
        ASSERT_TRUE(game.waitForFinished(kStartMs)) << "the game did not end";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
        const QByteArray errors = game.readAllStandardError();
        expectOldOrNewAsTold("SIGTERM", freeBlocks, "told on the error stream",
                             errors.contains(kToldLine), old, bytesOf(settings), errors);
    }
}

} // namespace
