// The game itself as a process, on a settings folder of the test's own: a copy killed without
// a word leaves its lock file behind, and the next start still runs as the one copy and stores
// its record when it is closed.

#include "support/give_to.h"
#include "support/lock_holder.h"
#include "support/pulse_server.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

// Root runs the game on a user's home (sudo keeping HOME) where nothing of the game's or of the
// sound server's is yet, with a sound server it reaches: everything made in the home is the
// user's (the settings folders, the record, the lock file), and the sound library keeps its
// cookie out of the user's folders, where the user's own sound server could then make no folder
// of its own. The game's sound still reaches the server.
TEST(GameProcess, RootsRunOnAUsersHomeMakesThereOnlyWhatIsTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the game runs as root on another user's home";
    for (const char* tool : {"pulseaudio", "pactl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (Debian: pulseaudio, pulseaudio-utils)";
    }
    constexpr uid_t kUser = 4711;
    QTemporaryDir sound(QStringLiteral("/tmp/tindaro-pulse-XXXXXX")); // a short socket path
    ASSERT_TRUE(sound.isValid());
    tindaro::testing::PulseServer server(sound.path());
    ASSERT_TRUE(server.waitReady(30000)) << "the sound server did not start:\n"
                                         << server.log().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(tindaro::testing::giveTo(home.path(), kUser, kUser));
    QTemporaryDir runtime; // root's own
    ASSERT_TRUE(runtime.isValid());

    tindaro::testing::ScopedProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("PULSE_COOKIE"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("PULSE_SERVER"), server.address());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.process.setProcessEnvironment(env);
    game.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.process.start(QStringLiteral(TINDARO_GAME_BINARY), {});
    ASSERT_TRUE(game.process.waitForStarted(30000));
    const QString lockFile = home.filePath(QStringLiteral(".config/tindaro/tindaro.lock"));
    ASSERT_TRUE(holdsTheLock(lockFile, game.process.processId()));
    // The game's client on the sound server: its sound goes on as before.
    QElapsedTimer waited;
    waited.start();
    bool connected = false;
    while (!connected && waited.elapsed() < 60000) {
        QProcess clients;
        clients.start(QStringLiteral("pactl"),
                      {QStringLiteral("--server=%1").arg(server.address()), QStringLiteral("list"),
                       QStringLiteral("clients"), QStringLiteral("short")});
        connected = clients.waitForFinished(10000) && clients.readAll().contains("tindaro");
        if (!connected)
            QThread::msleep(100);
    }
    EXPECT_TRUE(connected) << "the game never reached the sound server";
    ::kill(static_cast<pid_t>(game.process.processId()), SIGTERM);
    ASSERT_TRUE(game.process.waitForFinished(60000)) << "the game did not end";
    EXPECT_EQ(game.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.process.exitCode(), 0);

    QStringList made;
    QDirIterator it(home.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        char owner[64];
        std::snprintf(owner, sizeof owner, " %u:%u %04o", static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777));
        made << QDir(home.path()).relativeFilePath(path) + QString::fromLatin1(owner);
        EXPECT_EQ(st.st_uid, kUser) << path.toStdString();
        EXPECT_EQ(st.st_gid, kUser) << path.toStdString();
    }
    made.sort();
    std::printf("root's run left in the user's home: %s\n",
                made.join(QStringLiteral(", ")).toUtf8().constData());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".config/pulse"))));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral(".config/tindaro/tindaro.ini"))));
}

} // namespace
