#pragma once

// Opens a web address in the user's default browser through the desktop's launcher
// (xdg-open), found on PATH. Only http and https addresses are opened; anything else is
// refused without asking the desktop.
//
// The launcher is started in a session of its own, holding no descriptor of the game but the
// standard input, output and error, and never waited for: the game goes on at once, and the
// launcher's exit status is watched from the event loop (a pidfd, or a poll where the kernel
// has none). A launcher that ends with a failure status is reported then, through the
// request's late failure. Nothing is ever killed: a launcher or browser still running when
// the opener is destroyed, or when the game ends, runs on.

#include "display.h"

#include <memory>
#include <vector>

namespace tindaro::platform {

class DesktopLinkOpener final : public LinkOpener {
public:
    // Error codes of a request that fails.
    static constexpr int kNotAWebAddress = 22; // not a valid http or https address
    static constexpr int kNotOpened = 2;       // no launcher found (ENOENT)
    // A launcher that cannot be started otherwise gives the errno of the start (EACCES 13...).
    // A launcher that ends with exit status s (1..255) gives kLauncherFailed + s, one killed by
    // signal n gives kLauncherKilled + n.
    static constexpr int kLauncherFailed = 1000;
    static constexpr int kLauncherKilled = 2000;

    // `launcher`: the program given the address, a name looked up on PATH or a path.
    explicit DesktopLinkOpener(QString launcher = QStringLiteral("xdg-open"));
    ~DesktopLinkOpener() override;

    bool open(const QString& address, int& errorCode, LateFailure failedLater) override;

    // Launchers started and not yet seen to end.
    int running() const { return static_cast<int>(launches_.size()); }

private:
    // The error code of a launcher's wait status (0 for a clean exit).
    static int codeOfStatus(int waitStatus);
    class Launch;
    void ended(Launch* launch, int waitStatus);
    QString launcher_;
    std::vector<std::unique_ptr<Launch>> launches_;
};

} // namespace tindaro::platform
