#pragma once

#include <functional>
#include <memory>

namespace tindaro::platform {

// A timer of a window. While enabled it calls its tick handler every interval.
// Rules every implementation keeps:
//  - enabling a timer that already runs keeps its rhythm (the next tick stays where it was);
//  - changing the interval of a running timer restarts its rhythm from now;
//  - a tick never re-enters its own handler: a tick that falls due while the handler is
//    still running (it yielded) is skipped;
//  - disabling a timer inside its own tick handler is honoured: no further tick comes.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setEnabled(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    void setHandler(std::function<void()> h) { handler_ = std::move(h); }

    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }

protected:
    std::function<void()> handler_;
};

// The main loop as the game's handlers see it.
class Runtime {
public:
    virtual ~Runtime() = default;

    virtual std::unique_ptr<Timer> createTimer(int intervalMs, bool enabled) = 0;

    // Handles every pending event (input, due timer ticks, queued calls), then returns.
    virtual void yield() = 0;

    // Blocks the calling thread: no events are handled and no timer ticks. Whatever has been
    // drawn but not yet put on the screen is painted first, so a frame of an animation is
    // seen before the pause that follows it.
    virtual void sleep(int ms) = 0;

    // Queues a call that runs from the main loop (or at the next yield) after the current
    // handler has returned.
    virtual void post(std::function<void()> call) = 0;

    // Milliseconds since an arbitrary start, on the runtime's own clock.
    virtual long long now() const = 0;

    // Ends the program at once: no handler that is suspended at a yield runs on.
    [[noreturn]] virtual void endProgram() = 0;
};

} // namespace tindaro::platform
