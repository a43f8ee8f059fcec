// The runtime's rules, pinned for both the virtual clock the window tests run on and the real
// one on Qt's event loop: presses from code run nested, sleep fires nothing, yield fires due
// timers, ticks never re-enter, a started timer keeps its rhythm, a stop inside a tick holds.

#include "platform/controls.h"
#include "platform/qt_runtime.h"
#include "support/fake_platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using tindaro::platform::QtRuntime;
using tindaro::platform::Runtime;
using tindaro::platform::Timer;
using tindaro::testing::FakeRuntime;

namespace {

// Runs the same scenario on either runtime; `advance` lets real or virtual time pass with
// the main loop running.
struct Harness {
    virtual ~Harness() = default;
    virtual Runtime& rt() = 0;
    virtual void advance(int ms) = 0;
    // Lets time pass with the main loop running until `done` holds or `limitMs` have passed.
    // On a busy machine real ticks come late: wait for what a test needs, not for a time.
    virtual void advanceUntil(const std::function<bool()>& done, int limitMs) = 0;
};

struct FakeHarness : Harness {
    FakeRuntime fake;
    Runtime& rt() override { return fake; }
    void advance(int ms) override { fake.runFor(ms); }
    void advanceUntil(const std::function<bool()>& done, int limitMs) override {
        for (int passed = 0; !done() && passed < limitMs; passed += 5)
            fake.runFor(5);
    }
};

struct RealHarness : Harness {
    QtRuntime real;
    Runtime& rt() override { return real; }
    void advance(int ms) override {
        advanceUntil([] { return false; }, ms);
    }
    void advanceUntil(const std::function<bool()>& done, int limitMs) override {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }
};

class RuntimeRules : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            h = std::make_unique<RealHarness>();
        else
            h = std::make_unique<FakeHarness>();
    }
    std::unique_ptr<Harness> h;
};

TEST_P(RuntimeRules, SleepFiresNothingAndYieldFiresWhatIsDue) {
    int ticks = 0;
    auto t = h->rt().createTimer(20, true);
    t->setHandler([&] { ++ticks; });
    h->rt().sleep(60);
    EXPECT_EQ(ticks, 0) << "sleep must not fire timers";
    h->rt().yield();
    EXPECT_EQ(ticks, 1) << "a yield after the interval fires the due timer once";
}

TEST_P(RuntimeRules, TickNeverReentersItsOwnHandler) {
    int depth = 0, maxDepth = 0, ticks = 0;
    bool yielded = false;
    auto t = h->rt().createTimer(10, true);
    t->setHandler([&] {
        ++ticks;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (ticks == 1) {
            // Yield while a further tick is due (three intervals have passed): it must not run
            // inside this one.
            h->rt().sleep(30);
            h->rt().yield();
            yielded = true;
        }
        --depth;
    });
    // The tick after the yielding one shows that the timer went on; however late it comes on
    // a busy machine, it must come from the main loop, not from inside the first tick.
    h->advanceUntil([&] { return ticks >= 3; }, 10000);
    EXPECT_TRUE(yielded);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(maxDepth, 1);
}

TEST_P(RuntimeRules, StoppingInsideOwnTickIsHonoured) {
    int ticks = 0;
    auto t = h->rt().createTimer(10, true);
    Timer* raw = t.get();
    t->setHandler([&] {
        ++ticks;
        raw->stop();
    });
    h->advance(80);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t->enabled());
}

TEST_P(RuntimeRules, StartingARunningTimerKeepsItsRhythm) {
    std::vector<long long> at;
    auto t = h->rt().createTimer(40, true);
    t->setHandler([&] { at.push_back(h->rt().now()); });
    const long long start = h->rt().now();
    h->advance(25);
    t->start(); // must not push the next tick to 25 + 40
    h->advance(30);
    ASSERT_FALSE(at.empty());
    EXPECT_LT(at.front() - start, 60) << "the first tick came at the old rhythm";
}

TEST_P(RuntimeRules, PostedCallRunsAfterTheCurrentHandler) {
    std::vector<int> order;
    h->rt().post([&] { order.push_back(2); });
    order.push_back(1);
    h->rt().yield();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(FakeAndReal, RuntimeRules, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Real" : "Fake"; });

TEST(FakeRuntime, SleepAdvancesTheClockAtOnceAndIsRecorded) {
    FakeRuntime rt;
    rt.sleep(7);
    rt.sleep(3);
    EXPECT_EQ(rt.now(), 10);
    EXPECT_EQ(rt.sleptMs(), 10);
    EXPECT_EQ(rt.sleeps().size(), 2u);
}

TEST(FakeRuntime, RunForFiresTimersInTimeOrder) {
    FakeRuntime rt;
    std::vector<std::pair<char, long long>> seen;
    auto a = rt.createTimer(50, true);
    auto b = rt.createTimer(20, true);
    a->setHandler([&] { seen.push_back({'a', rt.now()}); });
    b->setHandler([&] { seen.push_back({'b', rt.now()}); });
    rt.runFor(100);
    const std::vector<std::pair<char, long long>> expected{
        {'b', 20}, {'b', 40}, {'a', 50}, {'b', 60}, {'b', 80}, {'a', 100}, {'b', 100}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rt.now(), 100);
}

TEST(FakeRuntime, LateTimerTicksOnceAndTakesUpItsRhythmFromNow) {
    FakeRuntime rt;
    int ticks = 0;
    auto t = rt.createTimer(50, true);
    t->setHandler([&] { ++ticks; });
    rt.sleep(500); // a long block: the missed ticks do not pile up
    rt.yield();
    EXPECT_EQ(ticks, 1);
    rt.runFor(49);
    EXPECT_EQ(ticks, 1);
    rt.runFor(1);
    EXPECT_EQ(ticks, 2);
}

TEST(FakeRuntime, EndProgramUnwindsTheSuspendedHandlers) {
    FakeRuntime rt;
    bool resumed = false;
    auto t = rt.createTimer(10, true);
    t->setHandler([&] { rt.endProgram(); });
    EXPECT_THROW(
        {
            rt.sleep(10);
            rt.yield(); // the tick ends the program inside this yield
            resumed = true;
        },
        tindaro::testing::ProgramEnded);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(rt.ended());
}

TEST(PressFromCode, RunsNestedSynchronouslyEvenWhenDisabledOrHidden) {
    tindaro::ui::Container parent(nullptr);
    tindaro::ui::ThreeDButton button(&parent);
    std::vector<int> order;
    button.onClick = [&] { order.push_back(2); };
    button.setEnabledFlag(false);
    button.hideControl();
    order.push_back(1);
    button.press();
    order.push_back(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

} // namespace
