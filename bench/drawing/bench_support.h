#pragma once

// What the drawing benchmark's two programs share: the clock the runner script reads too, the
// process's CPU time, the outcomes they spin, the moment of the first painted window, and the
// line protocol with the runner (markers on standard output, commands on standard input).

#include "core/scoring.h"
#include "platform/random.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace tindaro::bench {

// CLOCK_MONOTONIC in nanoseconds: the runner takes its start time on the same clock.
inline std::int64_t monotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// CPU time of the whole process, every thread, in milliseconds.
inline double processCpuMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Numbers for the spins, the same in both programs: a fixed seed, and each spin's five stops
// chosen so that no free-spin series starts (a series would run spins of its own). A spin
// takes six numbers: the five stops, then the payout draw.
class BenchRandom final : public platform::RandomSource {
public:
    double next() override {
        if (index_ == 0)
            plan();
        const double x = planned_[static_cast<std::size_t>(index_)];
        index_ = (index_ + 1) % 6;
        return x;
    }

private:
    void plan() {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (;;) {
            core::SpinRecords r;
            core::clearSpinRecords(r);
            for (int reel = 1; reel <= 5; ++reel) {
                planned_[static_cast<std::size_t>(reel - 1)] = u(engine_);
                core::drawReel(r, reel,
                               core::stopFromUniform(planned_[static_cast<std::size_t>(reel - 1)]));
            }
            if (r.scattercount < 3)
                break;
        }
        planned_[5] = u(engine_);
    }
    std::mt19937_64 engine_{20261213};
    double planned_[6] = {};
    int index_ = 0;
};

inline void say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// Reports, once, when the first paint of `window` is over: the end of the last paint event of
// the first round of painting, on the monotonic clock.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void(std::int64_t)> done)
        : window_(window), done_(std::move(done)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !o->isWidgetType() ||
            static_cast<QWidget*>(o)->window() != window_)
            return false;
        if (first_ == 0)
            first_ = monotonicNs();
        // Paints it here, so that the time taken is that of the end of the paint.
        o->event(e);
        last_ = monotonicNs();
        if (!scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                QCoreApplication::instance()->removeEventFilter(this);
                say("stage paint-start " + std::to_string(first_));
                done_(last_);
            });
        }
        return true;
    }

private:
    QWidget* window_;
    std::function<void(std::int64_t)> done_;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
    bool scheduled_ = false;
};

// Runs `command` for every line the runner writes to standard input.
class Commands final : public QObject {
public:
    explicit Commands(std::function<void(const std::string&)> command)
        : notifier_(STDIN_FILENO, QSocketNotifier::Read), command_(std::move(command)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                notifier_.setEnabled(false);
                return;
            }
            pending_.append(buf, static_cast<std::size_t>(n));
            for (std::size_t eol; (eol = pending_.find('\n')) != std::string::npos;) {
                const std::string line = pending_.substr(0, eol);
                pending_.erase(0, eol + 1);
                command_(line);
            }
        });
    }

private:
    QSocketNotifier notifier_;
    std::function<void(const std::string&)> command_;
    std::string pending_;
};

// One spin's figures as the runner reads them.
inline void reportSpin(int speed, double wallMs, double pauseMs, int frames, double cpuMs) {
    char line[200];
    std::snprintf(line, sizeof line, "spin %d %.3f %.3f %d %.3f", speed, wallMs, pauseMs, frames,
                  cpuMs);
    say(line);
}

} // namespace tindaro::bench
