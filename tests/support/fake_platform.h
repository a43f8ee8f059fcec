#pragma once

// The fake platform the window tests run on: a virtual clock, a recording sound player,
// an in-memory settings store, scripted message boxes and random numbers.

#include "platform/platform.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tindaro::testing {

// Thrown by FakeRuntime::endProgram(): the program ends where it stands, so nothing that was
// suspended further up the stack runs on. Tests catch it where they expect the end.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

class FakeTimer;

// A virtual clock. sleep() advances time at once and fires nothing; yield() fires the timers
// that are due and the queued calls; runFor() plays the main loop for a span of virtual time.
class FakeRuntime final : public platform::Runtime {
public:
    ~FakeRuntime() override;

    std::unique_ptr<platform::Timer> createTimer(int intervalMs, bool enabled) override;
    void yield() override;
    void sleep(int ms) override;
    void post(std::function<void()> call) override;
    long long now() const override { return now_; }
    [[noreturn]] void endProgram() override;

    // Plays the main loop: fires timers and queued calls in time order until `ms` of virtual
    // time have passed (handlers that sleep may carry the clock beyond).
    void runFor(long long ms);
    // Runs the queued calls and the timers due now, as the main loop does between events.
    void runPending();

    int yields() const { return yields_; }
    const std::vector<int>& sleeps() const { return sleeps_; }
    long long sleptMs() const;
    void clearCounts();
    bool ended() const { return ended_; }

    // Called at every sleep with the pause, before time advances (tests watch frames here).
    std::function<void(int ms)> onSleep;

private:
    friend class FakeTimer;
    bool fireDue();
    bool runQueued();
    void unregister(FakeTimer* t);

    long long now_ = 0;
    int yields_ = 0;
    std::vector<int> sleeps_;
    std::vector<FakeTimer*> timers_;
    std::deque<std::function<void()>> queue_;
    bool ended_ = false;
};

class FakeTimer final : public platform::Timer {
public:
    FakeTimer(FakeRuntime* rt, int interval, bool enabled);
    ~FakeTimer() override;
    void setEnabled(bool on) override;
    bool enabled() const override { return enabled_; }
    void setInterval(int ms) override;
    int interval() const override { return interval_; }

    long long nextDue() const { return nextDue_; }
    bool inTick() const { return inTick_; }
    int ticks() const { return ticks_; }
    // Fires once if due at the runtime's clock and not inside its own tick.
    bool fireIfDue();

private:
    friend class FakeRuntime;
    FakeRuntime* rt_;
    int interval_;
    bool enabled_ = false;
    bool inTick_ = false;
    long long nextDue_ = 0;
    int ticks_ = 0;
};

// Records every clip played; names clips that tests registered.
class FakeSoundPlayer final : public platform::SoundPlayer {
public:
    struct Play {
        QByteArray image;
        bool loop;
        long long at;
    };
    explicit FakeSoundPlayer(const platform::Runtime* clock = nullptr) : clock_(clock) {}
    void play(const QByteArray& image, bool loop) override;
    void stop() override { ++stops_; }

    void registerName(const QByteArray& image, const QString& name);
    QString nameOf(const QByteArray& image) const;
    QStringList names() const; // names of the clips played, in order
    const std::vector<Play>& plays() const { return plays_; }
    void clear() { plays_.clear(); }
    int stops() const { return stops_; }

private:
    const platform::Runtime* clock_;
    std::vector<Play> plays_;
    QHash<const char*, QString> names_;
    int stops_ = 0;
};

class FakeSettingsStore final : public platform::SettingsStore {
public:
    QString read(const QString& section, const QString& key) override;
    bool write(const QString& section, const QString& key, const QString& value) override;
    bool writeKeys(const QString& section, const Entries& entries) override;

    void set(const QString& section, const QString& key, const QString& value) {
        values_[{section, key}] = value;
    }
    void remove(const QString& section, const QString& key) { values_.erase({section, key}); }
    bool has(const QString& section, const QString& key) const {
        return values_.count({section, key}) != 0;
    }
    // Refuses every write and every step of several keys; the store keeps what it holds.
    bool refuseWrites = false;
    // Refuses only the steps of several keys (writeKeys).
    bool refuseKeyGroups = false;
    struct Write {
        QString section, key, value;
        bool operator==(const Write&) const = default;
    };
    // Every key stored, in order, whether alone or in a step of several keys.
    const std::vector<Write>& writes() const { return writes_; }
    // The keys stored, grouped by the call that stored them: a write() is a step of one key.
    const std::vector<std::vector<Write>>& steps() const { return steps_; }
    void clearWrites() {
        writes_.clear();
        steps_.clear();
    }

private:
    std::map<std::pair<QString, QString>, QString> values_;
    std::vector<Write> writes_;
    std::vector<std::vector<Write>> steps_;
};

class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    struct Shown {
        QString title, text;
        platform::BoxIcon icon;
        platform::BoxButtons buttons;
    };
    platform::BoxAnswer show(const QString& title, const QString& text, platform::BoxIcon icon,
                             platform::BoxButtons buttons) override;
    void script(platform::BoxAnswer a) { answers_.push_back(a); }
    const std::vector<Shown>& shown() const { return shown_; }
    // Runs while a box is "open" (the real box runs a nested event loop).
    std::function<void()> whileOpen;

private:
    std::deque<platform::BoxAnswer> answers_;
    std::vector<Shown> shown_;
};

// Scripted values first, then a fixed-seed generator.
class ScriptedRandom final : public platform::RandomSource {
public:
    double next() override;
    void push(double v) { values_.push_back(v); }
    void push(std::initializer_list<double> vs) { values_.insert(values_.end(), vs); }
    // The value that makes a uniform draw of 1..n give k: (k - 0.5) / n.
    static double pick(int k, int n) { return (k - 0.5) / n; }
    std::size_t pending() const { return values_.size(); }
    int draws() const { return draws_; }
    void clear() { values_.clear(); }

private:
    std::deque<double> values_;
    std::mt19937_64 gen_{12345};
    int draws_ = 0;
};

class FakeDisplayMode final : public platform::DisplayMode {
public:
    QSize screenSize() const override { return size; }
    bool switchTo(int w, int h) override {
        calls.push_back(QStringLiteral("switch %1x%2").arg(w).arg(h));
        return accept;
    }
    bool restore() override {
        calls.push_back(QStringLiteral("restore"));
        return accept;
    }
    QSize size{1024, 768};
    bool accept = true;
    QStringList calls;
};

class FakeLinkOpener final : public platform::LinkOpener {
public:
    bool open(const QString& address, int& errorCode, LateFailure failedLater) override {
        opened.push_back(address);
        errorCode = error;
        if (accept)
            pending.push_back(std::move(failedLater));
        return accept;
    }
    // The launcher of the oldest request still pending ends with a failure, reported as `code`.
    void failLater(int code) {
        LateFailure failed = std::move(pending.front());
        pending.erase(pending.begin());
        failed(code);
    }
    QStringList opened;
    bool accept = true;
    int error = 0;
    std::vector<LateFailure> pending; // requests taken whose launcher has not ended
};

// All fakes together, handed to the window as one Platform.
struct FakePlatform {
    FakeRuntime runtime;
    FakeSoundPlayer sound{&runtime};
    FakeSettingsStore settings;
    FakeMessageBoxes messages;
    ScriptedRandom random;
    FakeDisplayMode display;
    FakeLinkOpener links;

    platform::Platform platform() {
        return platform::Platform{runtime, sound, settings, messages, random, display, links};
    }
};

} // namespace tindaro::testing
