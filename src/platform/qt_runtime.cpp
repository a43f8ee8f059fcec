#include "qt_runtime.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace tindaro::platform {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(int intervalMs, bool enabled) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        if (enabled)
            timer_.start();
    }

    void setEnabled(bool on) override {
        if (on && !timer_.isActive())
            timer_.start(); // a running timer keeps its rhythm
        else if (!on)
            timer_.stop();
    }
    bool enabled() const override { return timer_.isActive(); }
    void setInterval(int ms) override {
        const bool running = timer_.isActive();
        timer_.setInterval(ms);
        if (running)
            timer_.start();
    }
    int interval() const override { return timer_.interval(); }

private:
    void tick() {
        if (inTick_ || !handler_)
            return; // a tick never re-enters its own handler
        inTick_ = true;
        handler_();
        inTick_ = false;
    }
    QTimer timer_;
    bool inTick_ = false;
};

} // namespace

QtRuntime::QtRuntime() {
    clock_.start();
}

std::unique_ptr<Timer> QtRuntime::createTimer(int intervalMs, bool enabled) {
    return std::make_unique<QtTimer>(intervalMs, enabled);
}

void QtRuntime::yield() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtRuntime::sleep(int ms) {
    // Paint what has been drawn since the last event (update requests are posted events),
    // so a frame is on the screen before the pause. Nothing else is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtRuntime::post(std::function<void()> call) {
    QTimer::singleShot(0, qApp, std::move(call));
}

long long QtRuntime::now() const {
    return clock_.elapsed();
}

void QtRuntime::endProgram() {
    if (beforeEnd)
        beforeEnd();
    std::fflush(nullptr);
    // Ends here: no handler suspended further up the stack may resume on a window that is
    // being taken down.
    ::_exit(0);
}

} // namespace tindaro::platform
