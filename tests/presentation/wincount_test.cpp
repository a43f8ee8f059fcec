// The win count-up on the meters, with and without counting, and the hold between the free
// spins of a series that hands over to the next free spin.

#include "presentation_fixture.h"

#include "core/money.h"
#include "support/fake_platform.h"

#include <string>
#include <vector>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

QString coins(std::int32_t n) {
    return QString::fromStdString(core::decimalText(n));
}
QString dollars(std::int32_t n) {
    return QString::fromStdString(core::dollarMeterText(n));
}

class WinCount : public PresentationTest {
protected:
    void SetUp() override { setUpTable(1000); }

    // A paid spin's win as the end of the spin leaves it: in the credit, the credit meters
    // still showing the credit before it, the count about to start from 0 with a step of 1.
    void wonInPaidSpin(std::int32_t win) {
        window->showCredit();
        rec().bank += win;
        st().spinwin = win;
        st().wincounted = 0;
        st().winstep = 1;
        window->Timerwincounter->start();
    }

    // Runs the count's ticks until it stops; what LABWIN showed on each.
    std::vector<QString> countToTheEnd() {
        std::vector<QString> shown;
        for (int i = 0; i < 10000 && window->Timerwincounter->enabled(); ++i) {
            const QString creditBefore = window->PANELBANK->text();
            window->Timerwincounter_Timer();
            shown.push_back(window->LABWIN->text());
            if (window->Timerwincounter->enabled()) {
                EXPECT_EQ(window->PANELBANK->text(), creditBefore) << "tick " << i + 1;
            }
        }
        return shown;
    }
};

struct CountCase {
    std::int32_t win;
    int winroll;
    int ticks;
    const char* lblwin;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "win " << c.win << ", winroll " << c.winroll;
}

class WinCountUp : public WinCount, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WinCountUp, EndsOnTheWinWithTheCreditShown) {
    const CountCase& c = GetParam();
    rec().winroll = static_cast<std::int16_t>(c.winroll);
    wonInPaidSpin(c.win);
    const std::vector<QString> shown = countToTheEnd();
    ASSERT_EQ(static_cast<int>(shown.size()), c.ticks);
    if (c.winroll != 0) {
        for (int i = 0; i < std::min(100, c.ticks - 1); ++i) {
            EXPECT_EQ(shown[static_cast<std::size_t>(i)], coins(i + 1)) << "tick " << i + 1;
        }
    }
    EXPECT_EQ(shown.back(), coins(c.win));
    EXPECT_EQ(window->lblwin->text(), c.lblwin);
    EXPECT_EQ(window->PANELBANK->text(), coins(1000 + c.win));
    EXPECT_EQ(window->Lblcredit->text(), dollars(1000 + c.win));
    EXPECT_EQ(st().wincounted, 0);
    EXPECT_EQ(rec().bank, 1000 + c.win); // the count shows the credit; it does not pay it
}

INSTANTIATE_TEST_SUITE_P(
    Table, WinCountUp,
    ::testing::Values(CountCase{1, 1, 1, "$ 0.01"}, CountCase{102, 1, 102, "$ 1.02"},
                      CountCase{250, 1, 108, "$ 2.5"}, CountCase{10000, 1, 137, "$ 100"},
                      CountCase{250, 0, 1, "$ 2.5"}, CountCase{10000, 0, 1, "$ 100"}));

TEST_F(WinCount, MetersPassThroughTheGrowingSteps) {
    rec().winroll = 1;
    wonInPaidSpin(1000);
    const std::vector<QString> shown = countToTheEnd();
    const std::vector<QString> tail(shown.begin() + 99, shown.end());
    EXPECT_EQ(tail, (std::vector<QString>{"100", "101", "115", "129", "149", "169", "199", "229",
                                          "269", "309", "369", "429", "489", "569", "649", "749",
                                          "899", "1000"}));
}

// A real spin from the bet to the end of its count, in virtual time.
TEST_F(WinCount, APaidWinCountsUpIntoTheCreditMeters) {
    for (int winroll : {1, 0}) {
        SCOPED_TRACE(winroll);
        setUpTable(1000);
        rec().winroll = static_cast<std::int16_t>(winroll);
        const Stops stops = bigWinStops();
        const std::int32_t win = resultOf(stops).spinwin;
        script(stops);
        clickBet(1);
        EXPECT_EQ(window->PANELBANK->text(), "975");
        ASSERT_TRUE(window->Timerwincounter->enabled());
        fake.runtime.runFor(winroll ? 60000 : 100);
        EXPECT_FALSE(window->Timerwincounter->enabled());
        EXPECT_EQ(window->LABWIN->text(), coins(win));
        EXPECT_EQ(window->PANELBANK->text(), coins(975 + win));
        EXPECT_EQ(rec().bank, 975 + win);
    }
}

// A spin without a win run inside the count's opening yield leaves "No Win" on the meter; the
// interrupted tick adds nothing and shows nothing of its own.
TEST_F(WinCount, ASpinWithoutAWinDuringTheCountKeepsNoWin) {
    rec().winroll = 1;
    script(lineWinStops());
    clickBet(1);
    ASSERT_TRUE(window->Timerwincounter->enabled());
    script(noWinStops());
    fake.runtime.post([this] { clickBet(1); });
    window->Timerwincounter_Timer();
    EXPECT_EQ(window->LABWIN->text(), "No Win");
    EXPECT_FALSE(window->Timerwincounter->enabled());
    EXPECT_EQ(window->PANELBANK->text(), coins(rec().bank));
}

// After the collect at the end of an autoplay series the count has a step of 0 and the last
// free spin's win to reach: it ends at once, the meters keeping the series total.
TEST_F(WinCount, ACountWithNothingToAddKeepsTheSeriesTotal) {
    for (int winroll : {1, 0}) {
        SCOPED_TRACE(winroll);
        rec().winroll = static_cast<std::int16_t>(winroll);
        st().freespinmode = kFalse;
        st().spinwin = 40;
        st().wincounted = 0;
        st().winstep = 0;
        window->LABWIN->setText("500");
        window->lblwin->setText("$ 5");
        window->Timerwincounter->start();
        window->Timerwincounter_Timer();
        EXPECT_FALSE(window->Timerwincounter->enabled());
        EXPECT_EQ(window->LABWIN->text(), "500");
        EXPECT_EQ(window->lblwin->text(), "$ 5");
        EXPECT_EQ(window->PANELBANK->text(), coins(rec().bank));
    }
}

// --- The free-spin hold -----------------------------------------------------------------------

struct HoldCase {
    int winroll;
    std::int32_t spinwin;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << "winroll " << c.winroll << ", spin won " << c.spinwin;
}

class FreeSpinHold : public WinCount, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(FreeSpinHold, ShowsTheTotalsFor21TicksThenStartsTheNextFreeSpin) {
    const HoldCase& c = GetParam();
    rec().winroll = static_cast<std::int16_t>(c.winroll);
    st().freespinmode = kTrue;
    st().spinwin = c.spinwin;
    st().freespinwin = 200 + c.spinwin;
    st().winstep = 1;
    window->takewin->setEnabledFlag(true);
    window->Timerwincounter->start();
    for (int tick = 1; tick <= 20; ++tick) {
        window->Timerwincounter_Timer();
        EXPECT_EQ(window->LABWIN->text(), coins(200 + c.spinwin)) << "tick " << tick;
        EXPECT_EQ(window->lblwin->text(), dollars(200 + c.spinwin)) << "tick " << tick;
        EXPECT_EQ(window->Lblcurrentwin->text(), coins(c.spinwin)) << "tick " << tick;
        EXPECT_EQ(st().wincounted, c.spinwin);
        ASSERT_TRUE(window->Timerwincounter->enabled()) << "tick " << tick;
        ASSERT_FALSE(window->Timerrespin->enabled()) << "tick " << tick;
    }
    fake.runtime.clearCounts();
    window->Timerwincounter_Timer();
    EXPECT_EQ(fake.runtime.yields(), 2);
    EXPECT_FALSE(window->Timerwincounter->enabled());
    EXPECT_TRUE(window->Timerrespin->enabled());
    EXPECT_FALSE(window->takewin->enabledFlag());
    EXPECT_EQ(window->LABWIN->text(), coins(200 + c.spinwin));
    EXPECT_EQ(window->Lblcurrentwin->text(), coins(c.spinwin));
    EXPECT_EQ(st().wincounted, 0);
    EXPECT_EQ(st().winstep, 0);
    EXPECT_EQ(st().winholdticks, 0);
    EXPECT_EQ(rec().bank, 1000); // a series pays into the credit only when collected
}

INSTANTIATE_TEST_SUITE_P(Table, FreeSpinHold,
                         ::testing::Values(HoldCase{1, 30}, HoldCase{0, 30}, HoldCase{1, 0},
                                           HoldCase{0, 0}));

// A spin that triggers a series: the hold runs its 21 ticks and hands over to Timerrespin.
TEST_F(WinCount, ATriggeringSpinHoldsThenHandsOverToTheNextFreeSpin) {
    script(triggerStops());
    clickBet(1);
    ASSERT_EQ(st().freespinmode, kTrue);
    ASSERT_TRUE(window->Timerwincounter->enabled());
    auto* counter = static_cast<FakeTimer*>(window->Timerwincounter.get());
    const int before = counter->ticks();
    for (int i = 0; i < 2000 && !window->Timerrespin->enabled(); ++i) {
        fake.runtime.runFor(5);
    }
    EXPECT_TRUE(window->Timerrespin->enabled());
    EXPECT_EQ(counter->ticks() - before, 21);
    EXPECT_FALSE(window->Timerwincounter->enabled());
    EXPECT_FALSE(window->takewin->enabledFlag());
    EXPECT_EQ(window->LABWIN->text(), coins(st().freespinwin));
}

} // namespace
} // namespace tindaro::testing
