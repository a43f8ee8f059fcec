#pragma once

// A wait in a test for what comes in its own time (a process that ends, a file it writes, a
// report from the event loop). The event loop runs meanwhile, and the caller learns whether the
// condition came, so that a wait that runs out fails its test:
//
//     ASSERT_TRUE(waitUntil([&] { return links.running() == 0; }, kWaitMs))
//         << "the launcher was not seen to end";

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include <functional>

namespace tindaro::testing {

// Runs the event loop, deferred deletes included, until `condition` holds or `timeoutMs` have
// passed; whether it held. The condition is looked at once more after the last turn of the
// loop, so a machine that kept the test from running until the end still sees what came.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
}

} // namespace tindaro::testing
