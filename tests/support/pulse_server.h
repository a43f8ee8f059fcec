#pragma once

// A PulseAudio server of a test's own, and child processes ended with their test.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace tindaro::testing {

// The null sink of the test's server: what is played to it can be recorded from its monitor.
constexpr const char* kPulseSinkName = "tindaro_null";

// A child process ended at the end of its scope: politely, then for sure.
struct ScopedProcess {
    QProcess process;
    ~ScopedProcess() {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
};

// A PulseAudio server of the test's own: a null sink and a socket in a temporary folder.
class PulseServer {
public:
    explicit PulseServer(const QString& folder) : folder_(folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), folder + QStringLiteral("/state"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.process.setProcessEnvironment(env);
        server_.process.setProcessChannelMode(QProcess::MergedChannels);
        // A server run as root warns that it should not be, and runs all the same.
        server_.process.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=false"),
             QStringLiteral("--disable-shm=true"), QStringLiteral("--realtime=false"),
             QStringLiteral("--high-priority=false"), QStringLiteral("--log-target=stderr"),
             QStringLiteral("--load=module-null-sink sink_name=%1").arg(kPulseSinkName),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1")
                 .arg(socket())});
    }

    QString socket() const { return folder_ + QStringLiteral("/native"); }
    QString address() const { return QStringLiteral("unix:") + socket(); }
    QString log() { return QString::fromLocal8Bit(server_.process.readAll()); }

    // Waits until the server answers on its socket.
    bool waitReady(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (server_.process.state() == QProcess::NotRunning)
                return false;
            if (QFile::exists(socket())) {
                QProcess info;
                info.start(QStringLiteral("pactl"),
                           {QStringLiteral("--server=%1").arg(address()), QStringLiteral("info")});
                if (info.waitForFinished(2000) && info.exitStatus() == QProcess::NormalExit &&
                    info.exitCode() == 0)
                    return true;
            }
            server_.process.waitForFinished(50);
        }
        return false;
    }

private:
    QString folder_;
    ScopedProcess server_;
};

} // namespace tindaro::testing
