// Money is neither made nor lost by the gamble: over a long run of spins, free-spin series,
// gambles, bets, notes, collects and losses, bank = invested - wagered + won at every step.

#include "gamble_fixture.h"

#include <random>

namespace tindaro::testing {
namespace {

class GambleMoney : public GambleTest {
protected:
    // A series' total is counted in the total spin by spin and reaches the credit when it is
    // collected.
    void expectBooked(const char* where, int step) {
        EXPECT_EQ(rec().bank + st().freespinwin, rec().amountinvested - rec().wager + rec().total)
            << where << ", step " << step;
    }
};

TEST_F(GambleMoney, EveryStepOfALongRandomRunKeepsTheBooks) {
    setUpTable(20000, false);
    std::mt19937 choice(2024); // the player's choices; cards and stops come from the generator
    int gambles = 0, bets = 0, losses = 0, collects = 0, series = 0;

    for (int step = 0; step < 400 && !HasFailure(); ++step) {
        if (rec().bank < 500) {
            QTest::mousePress(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
        }
        clickBet(static_cast<int>(choice() % 3) + 1);
        expectBooked("after a spin", step);

        // A series: its free spins, then the collect in manual play.
        if (st().freespinmode == table::kTrue) {
            ++series;
            for (int spins = 0; st().freespinmode == table::kTrue && spins < 200; ++spins) {
                window->pressCurrentBet();
                expectBooked("in a series", step);
            }
            ASSERT_TRUE(window->takewin->visibleFlag());
            window->takewin->press();
            expectBooked("after the series", step);
            window->doublebutton->setEnabledFlag(true); // the series total may be gambled
        }
        fake.runtime.runFor(static_cast<long long>(choice() % 3000));
        expectBooked("after the presentation", step);

        if (!window->doublebutton->enabledFlag() || choice() % 3 == 0) {
            continue;
        }
        ++gambles;
        enter();
        expectBooked("after the entry", step);
        while (window->pandouble->visibleFlag()) {
            const unsigned action = choice() % 10;
            if (action == 0) {
                window->cancelbet->press();
                ++collects;
            } else if (action == 1) {
                QTest::mousePress(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseRelease(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
            } else {
                ++bets;
                if (action < 6) {
                    (action % 2 == 0 ? window->betred : window->betblack)->press();
                } else {
                    window->suitbet[static_cast<int>(action) - 5]->press();
                }
                if (!window->pandouble->visibleFlag()) {
                    ++losses;
                }
            }
            expectBooked("in the gamble", step);
        }
    }
    // The run went through every path.
    EXPECT_GT(gambles, 20);
    EXPECT_GT(bets, 40);
    EXPECT_GT(losses, 10);
    EXPECT_GT(collects, 5);
    RecordProperty("series", series);
}

} // namespace
} // namespace tindaro::testing
