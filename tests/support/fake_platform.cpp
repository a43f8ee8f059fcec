/*
 * Implements the fakes declared in fake_platform.h. FakeRuntime holds a virtual clock, the live
 * timers and a queue of posted calls: yield() and runPending() run the queued calls first and then
 * fire the due timers, while runFor() moves the clock from one due time to the next until the span
 * ends. Each FakeTimer registers with its runtime when created and unregisters when destroyed. The
 * other fakes record what they are given and answer from scripted values before falling back to
 * defaults.
 */
#include "fake_platform.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tindaro::testing {

// ---------------------------------------------------------------------------------------------
// FakeRuntime

FakeRuntime::~FakeRuntime() {
    // Timers may outlive the runtime; a null rt_ makes their destructor skip unregister() and
    // makes fireIfDue() return false.
    for (FakeTimer* t : timers_)
        t->rt_ = nullptr;
}

std::unique_ptr<platform::Timer> FakeRuntime::createTimer(int intervalMs, bool enabled) {
    auto t = std::make_unique<FakeTimer>(this, intervalMs, enabled);
    timers_.push_back(t.get());
    return t;
}

void FakeRuntime::unregister(FakeTimer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

bool FakeRuntime::fireDue() {
    // Each due timer ticks once, in the order of its due time (then of its creation).
    std::vector<FakeTimer*> due;
    // Timers inside their own tick are skipped, and so are timers whose interval is zero or less;
    // such a timer never fires.
    for (FakeTimer* t : timers_)
        if (t->enabled_ && !t->inTick_ && t->interval_ > 0 && t->nextDue_ <= now_)
            due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](const FakeTimer* a, const FakeTimer* b) {
        return a->nextDue_ < b->nextDue_;
    });
    bool fired = false;
    for (FakeTimer* t : due) {
        // A handler run before may have stopped or destroyed it.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end())
            continue;
        // fireIfDue() comes first so every due timer is tried even after another has fired.
        fired = t->fireIfDue() || fired;
    }
    return fired;
}

bool FakeRuntime::runQueued() {
    if (queue_.empty())
        return false;
    // Calls queued while these run wait for the next turn.
    std::deque<std::function<void()>> now;
    // Swapping empties queue_ before the calls run, so a call that posts again, like the fixture's
    // probe, is not run again in this same loop.
    now.swap(queue_);
    for (auto& call : now)
        call();
    return true;
}

void FakeRuntime::yield() {
    ++yields_;
    // Queued calls run before the due timers.
    runQueued();
    fireDue();
}

void FakeRuntime::sleep(int ms) {
    sleeps_.push_back(ms);
    if (onSleep)
        onSleep(ms);
    // A pause of zero or less is recorded but does not move the clock.
    if (ms > 0)
        now_ += ms;
}

void FakeRuntime::post(std::function<void()> call) {
    queue_.push_back(std::move(call));
}

void FakeRuntime::endProgram() {
    // Set before the throw so a test that catches ProgramEnded can still check ended().
    ended_ = true;
    throw ProgramEnded();
}

void FakeRuntime::runPending() {
    runQueued();
    fireDue();
}

void FakeRuntime::runFor(long long ms) {
    const long long end = now_ + ms;
    for (;;) {
        runQueued();
        long long next = std::numeric_limits<long long>::max();
        for (FakeTimer* t : timers_)
            if (t->enabled_ && !t->inTick_ && t->interval_ > 0)
                next = std::min(next, t->nextDue_);
        // While any call is queued the loop never passes end, so a call that reposts itself on
        // every turn keeps runFor() from returning.
        if (!queue_.empty())
            next = now_;
        if (next > end)
            break;
        // The clock never goes back when a timer is overdue, for example after a handler slept
        // past its due time.
        now_ = std::max(now_, next);
        fireDue();
    }
    now_ = std::max(now_, end);
}

long long FakeRuntime::sleptMs() const {
    return std::accumulate(sleeps_.begin(), sleeps_.end(), 0LL);
}

void FakeRuntime::clearCounts() {
    yields_ = 0;
    sleeps_.clear();
}

// ---------------------------------------------------------------------------------------------
// FakeTimer

FakeTimer::FakeTimer(FakeRuntime* rt, int interval, bool enabled) : rt_(rt), interval_(interval) {
    setEnabled(enabled);
}

FakeTimer::~FakeTimer() {
    if (rt_)
        rt_->unregister(this);
}

void FakeTimer::setEnabled(bool on) {
    if (on && !enabled_)
        nextDue_ = (rt_ ? rt_->now() : 0) + interval_; // a running timer keeps its rhythm
    enabled_ = on;
}

void FakeTimer::setInterval(int ms) {
    interval_ = ms;
    // A running timer starts its interval again from now.
    if (enabled_)
        nextDue_ = (rt_ ? rt_->now() : 0) + interval_;
}

bool FakeTimer::fireIfDue() {
    if (!enabled_ || inTick_ || interval_ <= 0 || !rt_ || nextDue_ > rt_->now())
        return false;
    // A late timer ticks once and takes up its rhythm from now.
    nextDue_ += interval_;
    // Example: with interval 100, due at 100 and the clock at 350, one tick moves the due time to
    // 200; that is not after 350, so it becomes 450.
    if (nextDue_ <= rt_->now())
        nextDue_ = rt_->now() + interval_;
    // Ticks are counted even when no handler is set.
    ++ticks_;
    if (!handler_)
        return true;
    // inTick_ stops the handler's own yields from firing this timer again, and it is cleared
    // before any exception goes on.
    inTick_ = true;
    try {
        handler_();
    } catch (...) {
        inTick_ = false;
        throw;
    }
    inTick_ = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sound, settings, boxes, random

void FakeSoundPlayer::play(const QByteArray& image, bool loop) {
    plays_.push_back(Play{image, loop, clock_ ? clock_->now() : 0});
}

void FakeSoundPlayer::registerName(const QByteArray& image, const QString& name) {
    // Names are keyed by the address of the byte data, so a clip gets its name only when it is
    // played from the same shared buffer.
    names_.insert(image.constData(), name);
}

QString FakeSoundPlayer::nameOf(const QByteArray& image) const {
    return names_.value(image.constData(), QStringLiteral("<%1 bytes>").arg(image.size()));
}

QStringList FakeSoundPlayer::names() const {
    QStringList out;
    for (const Play& p : plays_)
        out << nameOf(p.image);
    return out;
}

QString FakeSettingsStore::read(const QString& section, const QString& key) {
    auto it = values_.find({section, key});
    return it == values_.end() ? QString() : it->second;
}

bool FakeSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    if (refuseWrites)
        return false;
    values_[{section, key}] = value;
    writes_.push_back(Write{section, key, value});
    // A single write also shows up as a step of one key.
    steps_.push_back({writes_.back()});
    return true;
}

bool FakeSettingsStore::writeKeys(const QString& section, const Entries& entries) {
    if (refuseWrites || refuseKeyGroups)
        return false;
    std::vector<Write> step;
    for (const auto& [key, value] : entries) {
        values_[{section, key}] = value;
        step.push_back(Write{section, key, value});
    }
    writes_.insert(writes_.end(), step.begin(), step.end());
    steps_.push_back(std::move(step));
    return true;
}

platform::BoxAnswer FakeMessageBoxes::show(const QString& title, const QString& text,
                                           platform::BoxIcon icon, platform::BoxButtons buttons) {
    shown_.push_back(Shown{title, text, icon, buttons});
    if (whileOpen)
        whileOpen();
    if (!answers_.empty()) {
        const auto a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // With no scripted answer left, the box answers Yes to a Yes/No question and Ok to anything
    // else.
    return buttons == platform::BoxButtons::YesNo ? platform::BoxAnswer::Yes
                                                  : platform::BoxAnswer::Ok;
}

double ScriptedRandom::next() {
    ++draws_;
    if (!values_.empty()) {
        const double v = values_.front();
        values_.pop_front();
        return v;
    }
    // The top 53 bits times 2^-53 give a value from 0 up to, but not including, 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

} // namespace tindaro::testing
