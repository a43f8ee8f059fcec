// Closing the program while a spin runs: the stored credit holds the stake and the booked win
// exactly once, wherever the spin stood.

#include "spin_fixture.h"

namespace tindaro::testing {
namespace {

class ShutDownDuringSpinTest : public SpinTest {
protected:
    // The values stored for place 1.
    std::int32_t stored(const char* key) {
        return fake.settings.read(QStringLiteral("player1"), QString::fromLatin1(key)).toInt();
    }
};

TEST_F(ShutDownDuringSpinTest, StoredCreditHoldsTheBookedWinOnce) {
    // Yields of a paid spin at speed 1: 1-3 in startspin before the draw, 4 after the credit
    // meters, 5-10 after each pass of reel 5, 11 after the win tier, 12 when play ends. A
    // withheld outcome adds three more before its redraw (4-6).
    struct Case {
        const char* where;
        int yield;
        bool withheld;   // the first outcome is withheld, the second stands
        bool booked;     // the stake and the win are in the stored record
        bool byExitMenu; // the exit menu runs the close steps twice
    };
    const Case cases[] = {
        {"before the draw", 1, false, false, false},
        {"after the credit meters", 4, false, true, false},
        {"while reel 5 runs", 7, false, true, false},
        {"after the win tier", 11, false, true, false},
        {"when the spin has ended", 12, false, true, false},
        {"while reel 5 runs, by the exit menu", 7, false, true, true},
        {"before a redraw", 5, true, false, false},
        {"while reel 5 runs after a redraw", 10, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        setUpTable(1000, /*sound=*/false, 1, /*machinepay=*/4);
        const Stops stops = lineWinStops();
        const std::int32_t win = resultOf(stops).spinwin;
        if (c.withheld) {
            script(bigWinStops(), 0.9);
        }
        script(stops);
        int yields = 0;
        atEveryYield([&] {
            if (++yields == c.yield) {
                stopProbe();
                if (c.byExitMenu) {
                    window->mnuexit_Click();
                } else {
                    window->Form_QueryUnload();
                }
            }
        });
        EXPECT_THROW(clickBet(1), ProgramEnded);
        stopProbe();
        EXPECT_TRUE(fake.runtime.ended());

        EXPECT_EQ(stored("bank"), c.booked ? 1000 - 25 + win : 1000);
        EXPECT_EQ(stored("wager"), c.booked ? 25 : 0);
        EXPECT_EQ(stored("total"), c.booked ? win : 0);
        EXPECT_EQ(stored("games"), c.booked ? 1 : 0);
        EXPECT_EQ(stored("bank"), stored("amountinvested") - stored("wager") + stored("total"));
        fake.settings = FakeSettingsStore{};
    }
}

TEST_F(ShutDownDuringSpinTest, WinOfATriggeringSpinIsKeptWhenClosedBeforeTheTrigger) {
    setUpTable(1000, /*sound=*/false);
    const Stops stops = triggerStops();
    const std::int32_t win = resultOf(stops).spinwin;
    script(stops);
    bool closed = false;
    fake.runtime.onSleep = [&](int) {
        if (!closed) {
            closed = true; // the reels turn: close at the next yield
            fake.runtime.post([this] { window->Form_QueryUnload(); });
        }
    };
    EXPECT_THROW(clickBet(1), ProgramEnded);
    EXPECT_EQ(stored("bank"), 1000 - 25 + win);
    EXPECT_EQ(stored("total"), win);
}

} // namespace
} // namespace tindaro::testing
