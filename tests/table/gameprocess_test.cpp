// The game itself as a process, on a settings folder of the test's own: a copy killed without
// a word leaves its lock file behind, and the next start still runs as the one copy and stores
// its record when it is closed.

#include "support/lock_holder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class Game {
public:
    explicit Game(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(TINDARO_GAME_BINARY), {});
        started_ = process_.waitForStarted(30000);
    }
    ~Game() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    // Whether it started; until then it has no process number.
    bool started() const { return started_; }
    qint64 pid() const { return process_.processId(); }
    void signal(int sig) { ::kill(static_cast<pid_t>(pid()), sig); }
    bool endsNormally() {
        return process_.waitForFinished(60000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    // Waits, generously, for its end; whether it ended.
    [[nodiscard]] bool waitEnded() { return process_.waitForFinished(60000); }

private:
    QProcess process_;
    bool started_ = false;
};

// Waits, generously, until the process holds the lock of its settings folder.
bool holdsTheLock(const QString& lockFile, qint64 pid) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        if (tindaro::testing::lockHolder(lockFile) == pid)
            return true;
        QThread::msleep(20);
    }
    return false;
}

TEST(GameProcess, AKilledCopyDoesNotBlockTheNextStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("config/tindaro"));
    const QString lockFile = folder + QStringLiteral("/tindaro.lock");
    {
        Game killed(home.path());
        ASSERT_TRUE(killed.started());
        ASSERT_TRUE(holdsTheLock(lockFile, killed.pid()));
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.waitEnded()) << "the killed copy did not end";
    }
    ASSERT_TRUE(QFile::exists(lockFile)) << "the killed copy left its lock file";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/tindaro.ini")));

    Game next(home.path());
    ASSERT_TRUE(next.started());
    ASSERT_TRUE(holdsTheLock(lockFile, next.pid()));
    // Closed by a signal, it stores its record (a second copy would end without one).
    next.signal(SIGTERM);
    EXPECT_TRUE(next.endsNormally());
    QSettings stored(folder + QStringLiteral("/tindaro.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.childGroups(), QStringList{QStringLiteral("player1")});
    EXPECT_EQ(stored.value(QStringLiteral("player1/machinepay")).toString(), QStringLiteral("4"));
    EXPECT_EQ(stored.allKeys().size(), 11);
    EXPECT_EQ(tindaro::testing::lockHolder(lockFile), 0) << "a copy that ends gives its lock up";
}

} // namespace
