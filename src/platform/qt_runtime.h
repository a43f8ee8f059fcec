#pragma once

#include "runtime.h"

#include <QElapsedTimer>

namespace tindaro::platform {

// The runtime on Qt's event loop: timers are QTimers, yield() handles pending events,
// sleep() paints what is pending and then blocks the thread.
class QtRuntime final : public Runtime {
public:
    QtRuntime();
    std::unique_ptr<Timer> createTimer(int intervalMs, bool enabled) override;
    void yield() override;
    void sleep(int ms) override;
    void post(std::function<void()> call) override;
    long long now() const override;
    [[noreturn]] void endProgram() override;

    // Runs just before the program ends (stores are flushed, sound is stopped).
    std::function<void()> beforeEnd;

private:
    QElapsedTimer clock_;
};

} // namespace tindaro::platform
