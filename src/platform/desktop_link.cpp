#include "desktop_link.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tindaro::platform {

namespace {

// How often a launcher is looked at where the kernel offers no pidfd.
constexpr int kPollMs = 200;

int pidfdOf(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

} // namespace

// One launcher started and not yet seen to end. Its pidfd turns readable when it ends; where
// there is none, a timer looks.
class DesktopLinkOpener::Launch final : public QObject {
public:
    Launch(DesktopLinkOpener& opener, pid_t pid, LateFailure failed)
        : failed(std::move(failed)), opener_(opener), pid_(pid), pidfd_(pidfdOf(pid)) {
        if (pidfd_ >= 0) {
            notifier_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { look(); });
        } else {
            timer_ = new QTimer(this);
            connect(timer_, &QTimer::timeout, this, [this] { look(); });
            timer_->start(kPollMs);
        }
    }
    ~Launch() override {
        if (pidfd_ >= 0)
            ::close(pidfd_);
    }
    void stop() {
        if (notifier_)
            notifier_->setEnabled(false);
        if (timer_)
            timer_->stop();
    }
    LateFailure failed;

private:
    void look() {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_)
            opener_.ended(this, status);
        else if (r < 0 && errno == ECHILD)
            opener_.ended(this, 0); // reaped elsewhere: its status is not known
    }
    DesktopLinkOpener& opener_;
    pid_t pid_;
    int pidfd_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* timer_ = nullptr;
};

DesktopLinkOpener::DesktopLinkOpener(QString launcher) : launcher_(std::move(launcher)) {}

// The launchers still running are left to run; only the watching ends.
DesktopLinkOpener::~DesktopLinkOpener() = default;

int DesktopLinkOpener::codeOfStatus(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus) == 0 ? 0 : kLauncherFailed + WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return kLauncherKilled + WTERMSIG(waitStatus);
    return 0;
}

bool DesktopLinkOpener::open(const QString& address, int& errorCode, LateFailure failedLater) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        errorCode = kNotAWebAddress;
        return false;
    }
    const QString program = QStandardPaths::findExecutable(launcher_);
    if (program.isEmpty()) {
        errorCode = kNotOpened;
        return false;
    }
    QByteArray path = QFile::encodeName(program);
    QByteArray argument = url.toEncoded();
    char* argv[] = {path.data(), argument.data(), nullptr};

    // It holds the standard input, output and error only: no descriptor of the game (its
    // sockets, its files) passes to the launcher or to the browser it starts.
    posix_spawn_file_actions_t actions;
    if (const int rc = ::posix_spawn_file_actions_init(&actions); rc != 0) {
        errorCode = rc;
        return false;
    }
    if (const int rc = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3); rc != 0) {
        ::posix_spawn_file_actions_destroy(&actions);
        errorCode = rc;
        return false;
    }
    // Its own session, so that a signal to the game's process group (Ctrl+C in the terminal)
    // does not reach the launcher or the browser it starts; signals as a new program has them.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    ::posix_spawnattr_setflags(&attr, flags);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.constData(), &actions, &attr, argv, environ);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errorCode = rc;
        return false;
    }
    launches_.push_back(std::make_unique<Launch>(*this, pid, std::move(failedLater)));
    errorCode = 0;
    return true;
}

void DesktopLinkOpener::ended(Launch* launch, int waitStatus) {
    const auto it = std::find_if(launches_.begin(), launches_.end(),
                                 [launch](const auto& l) { return l.get() == launch; });
    if (it == launches_.end())
        return;
    std::unique_ptr<Launch> done = std::move(*it);
    launches_.erase(it);
    done->stop();
    LateFailure failed = std::move(done->failed);
    // It is inside its own notifier's signal: it goes once that has returned.
    done.release()->deleteLater();
    const int code = codeOfStatus(waitStatus);
    if (code != 0 && failed)
        failed(code);
}

} // namespace tindaro::platform
