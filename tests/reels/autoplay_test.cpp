// Autoplay, the space bar, and one spin at a time.

#include "spin_fixture.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

class AutoplayTest : public SpinTest {
protected:
    // Counts the presses of play(1) as the button runs them, and how deeply they nest.
    void watchPresses() {
        presses = depth = maxDepth = 0;
        auto handler = window->play[1]->onClick;
        window->play[1]->onClick = [this, handler] {
            ++presses;
            maxDepth = std::max(maxDepth, ++depth);
            handler();
            --depth;
        };
    }

    // Records how far the stack reaches at every frame of the reel animation.
    void watchStack() {
        fake.runtime.onSleep = [this](int) {
            const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
            lowest = std::min(lowest, here);
            highest = std::max(highest, here);
        };
    }

    int presses = 0;
    int depth = 0;
    int maxDepth = 0;
    std::uintptr_t lowest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest = 0;
};

TEST_F(AutoplayTest, TenThousandSpinsWithoutAWinRunInALoopUntilAutoOff) {
    constexpr int kSpins = 10000;
    setUpTable(kSpins * 25 + 1000, /*sound=*/false);
    for (int i = 0; i < kSpins + 5; ++i) {
        script(noWinStops());
    }
    watchPresses();
    watchStack();
    // AUTO OFF is pressed while the last spin's reels turn; it acts at the next yield.
    auto frameWatch = fake.runtime.onSleep;
    bool pressedOff = false;
    fake.runtime.onSleep = [&](int ms) {
        frameWatch(ms);
        if (!pressedOff && rec().games == kSpins) {
            pressedOff = true;
            fake.runtime.post([this] {
                window->autoplayoff_MouseDown();
                window->autoplayoff_MouseUp();
            });
        }
    };
    fake.settings.set("notice", "autoplay", "-1");

    window->autoplayon_MouseDown();

    EXPECT_EQ(rec().games, kSpins); // stopped at once: the spin under way is the last
    EXPECT_EQ(rec().wager, kSpins * 25);
    EXPECT_EQ(rec().bank, 1000);
    EXPECT_EQ(st().autoplay, 0);
    EXPECT_EQ(presses, 1);  // autoplay-on's press; the run went on in a loop
    EXPECT_EQ(maxDepth, 1); // no spin inside another
    EXPECT_LT(highest - lowest, 16u * 1024u) << "the stack grew with the spins";
    EXPECT_FALSE(st().spinning);
    // AUTO OFF gave the table back.
    EXPECT_TRUE(window->pplay[1]->enabledFlag());
    EXPECT_TRUE(window->coinsin->enabledFlag());
    EXPECT_TRUE(window->keyPreview());
    EXPECT_TRUE(window->btnoptions->enabledFlag());
    EXPECT_TRUE(window->mnuabout->enabled());
    EXPECT_FALSE(window->tmrautospin->enabled());
}

TEST_F(AutoplayTest, MoneyIsConservedOverTenThousandSpinsWithWinsLossesAndRedraws) {
    constexpr int kSpins = 10000;
    setUpTable(1000000, /*sound=*/false, 1, /*machinepay=*/4);
    rec().amountinvested = 1200000; // a history: 200000 staked in earlier games, nothing won
    rec().wager = 200000;
    const core::PlayerRecord start = rec();

    // A repeating mix of outcomes: losses, small and big line wins, two scatters, and wins the
    // payout level withholds before a loss or a win stands.
    std::int64_t expectedWins = 0;
    for (int i = 0; i < kSpins; ++i) {
        switch (i % 7) {
        case 0:
        case 3:
            script(noWinStops(), 0.99);
            break;
        case 1:
            script(lineWinStops(), 0.1);
            expectedWins += resultOf(lineWinStops()).spinwin;
            break;
        case 2:
            script(bigWinStops(), 0.6); // withheld
            script(noWinStops());
            break;
        case 4:
            script(twoScatterStops(), 0.2);
            expectedWins += resultOf(twoScatterStops()).spinwin;
            break;
        case 5:
            script(bigWinStops(), 0.0);
            expectedWins += resultOf(bigWinStops()).spinwin;
            break;
        case 6:
            script(lineWinStops(), 0.3); // withheld
            script(lineWinStops(), 0.24);
            expectedWins += resultOf(lineWinStops()).spinwin;
            break;
        }
    }
    // Autoplay ends with the last scripted spin.
    fake.runtime.onSleep = [&](int) {
        if (rec().games == kSpins && st().autoplay != 0) {
            st().autoplay = 0;
        }
    };
    fake.settings.set("notice", "autoplay", "-1");
    window->autoplayon_MouseDown();
    for (int guard = 0; rec().games < kSpins && guard < 100000; ++guard) {
        fake.runtime.runFor(10000); // tmrautospin presses after each win's wait
    }
    fake.runtime.runFor(10000);

    EXPECT_EQ(rec().games, kSpins);
    EXPECT_EQ(fake.random.pending(), 0u);
    EXPECT_EQ(rec().wager, start.wager + kSpins * 25);
    EXPECT_EQ(rec().total, start.total + expectedWins);
    EXPECT_EQ(rec().bank, rec().amountinvested - rec().wager + rec().total);
    EXPECT_EQ(rec().amountinvested, start.amountinvested);
    EXPECT_FALSE(st().winPending);
}

TEST_F(AutoplayTest, WinEndsTheRunAndTheAutoplayTimerPressesAfterTheTiersWait) {
    setUpTable(1000, /*sound=*/false);
    fake.settings.set("notice", "autoplay", "-1");
    script(noWinStops());
    script(lineWinStops()); // a win of 1 to 5 coins: a wait of 6 ticks
    script(noWinStops());
    watchPresses();
    window->autoplayon_MouseDown();
    EXPECT_EQ(rec().games, 2); // the spin without a win was followed at once
    EXPECT_EQ(st().autospinwait, 6);
    EXPECT_TRUE(window->tmrautospin->enabled());
    EXPECT_FALSE(window->doublebutton->enabledFlag()); // no gamble in autoplay
    EXPECT_FALSE(window->pplay[1]->enabledFlag());     // the table stays locked

    // tmrtick and tmrautospin started together when the reels stopped: at 400 ms 4 ticks
    // have passed, at 800 ms 8, which is the first tick at or past the wait. (The line flash,
    // whose pauses hold the clock, is left out so the two timers keep their rhythm.)
    window->tmrlineflash->stop();
    fake.runtime.runFor(790);
    EXPECT_EQ(rec().games, 2);
    fake.runtime.onSleep = [this](int) { st().autoplay = 0; }; // the next spin is the last
    fake.runtime.runFor(20);
    EXPECT_EQ(rec().games, 3);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(maxDepth, 1);
}

TEST_F(AutoplayTest, AutoplayEndsWhenTheCreditRunsOut) {
    setUpTable(50, /*sound=*/true);
    fake.settings.set("notice", "autoplay", "-1");
    script(noWinStops());
    script(noWinStops());
    window->autoplayon_MouseDown();
    EXPECT_EQ(rec().games, 2);
    EXPECT_EQ(rec().bank, 0);
    EXPECT_EQ(st().autoplay, 0);
    EXPECT_TRUE(window->pannomoney->visibleFlag());
    EXPECT_TRUE(sounds().endsWith("spinsound nomoneysound"));
    EXPECT_TRUE(window->autoplayon->enabledFlag());
    EXPECT_TRUE(window->autoplayon->visibleFlag());
    // The menus stay as autoplay-on left them until AUTO OFF is pressed.
    EXPECT_FALSE(window->btnoptions->enabledFlag());
    EXPECT_FALSE(window->keyPreview());
}

TEST_F(AutoplayTest, NoticeIsShownUntilTheStoredFlagSaysItWas) {
    struct Case {
        const char* stored; // nullptr: no key
        bool writesRefused;
        int shownOfTwo; // notices at two autoplay-ons in one run
    };
    const Case cases[] = {
        {nullptr, false, 1}, {"-1", false, 0}, {"0", false, 1}, {"0", true, 2},
        {"abc", true, 1},    {"", true, 1},    {"7", true, 0},  {"99999", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        fake.settings = FakeSettingsStore{};
        fake.messages = FakeMessageBoxes{};
        if (c.stored) {
            fake.settings.set("notice", "autoplay", c.stored);
        }
        fake.settings.refuseWrites = c.writesRefused;
        setUpTable(0); // every press is refused: no spin, autoplay ends at once
        window->autoplayon_MouseDown();
        window->autoplayon_MouseDown();
        EXPECT_EQ(static_cast<int>(fake.messages.shown().size()), c.shownOfTwo);
        if (!c.writesRefused) {
            EXPECT_EQ(fake.settings.read("notice", "autoplay"), "-1");
        }
        EXPECT_EQ(st().autoplaynotice, kTrue);
    }
    const auto& box = fake.messages.shown().front();
    EXPECT_EQ(box.title, "Tindaro");
    EXPECT_EQ(box.icon, platform::BoxIcon::Information);
    EXPECT_EQ(box.buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(box.text, " ..............PLEASE READ.................\r"
                        " When you use this function all other Functions are\r"
                        "   unavailable to you until you turn the Autoplay OFF \r"
                        " To turn Autoplay OFF Click on the Autoplayoff button.\r"
                        "  \r"
                        "  This message will not appear again");
}

TEST_F(AutoplayTest, AutoplayOnLocksMenusAndKeyboardAndPressesTheCurrentBet) {
    struct Case {
        std::int16_t betperline;
        int button; // 0: none pressed
    };
    const Case cases[] = {{20, 6}, {5, 4}, {1, 1}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.betperline);
        setUpTable(0);
        fake.settings.set("notice", "autoplay", "-1");
        st().betperline = c.betperline;
        int pressed = 0;
        for (int k = 1; k <= 6; ++k) {
            window->play[k]->onClick = [&pressed, k] { pressed = k; };
        }
        window->autoplayon_MouseDown();
        EXPECT_EQ(pressed, c.button);
        EXPECT_EQ(st().autoplay, c.button ? 10 : 0);
        EXPECT_FALSE(window->keyPreview());
        EXPECT_FALSE(window->Mnupaylines->enabled());
        EXPECT_FALSE(window->mnuabout->enabled());
        EXPECT_FALSE(window->mnuptble->enabled());
        EXPECT_FALSE(window->btnoptions->enabledFlag());
        EXPECT_TRUE(window->mnuexit->enabled());
        EXPECT_FALSE(window->autoplayon->visibleFlag());
        EXPECT_TRUE(window->tmrautospin->enabled());
    }
}

TEST_F(AutoplayTest, AutoplayTimerPressesOnceTheWaitHasPassed) {
    struct Case {
        std::int16_t autoplay, tickcount, autospinwait;
        bool presses;
    };
    const Case cases[] = {
        {10, 6, 6, true},
        {10, 5, 6, false},
        {0, 60, 6, false},
        {10, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tickcount << "/" << c.autospinwait);
        setUpTable(1000);
        st().autoplay = c.autoplay;
        st().tickcount = c.tickcount;
        st().autospinwait = c.autospinwait;
        int pressed = 0;
        window->play[1]->onClick = [&pressed] { ++pressed; };
        window->tmrautospin_Timer();
        EXPECT_EQ(pressed, c.presses ? 1 : 0);
        if (c.presses) {
            EXPECT_EQ(st().tickcount, 0);
            EXPECT_EQ(st().autospinwait, 0);
            EXPECT_EQ(fake.runtime.yields(), 1); // with 1 coin a line it yields first
        }
    }
    // The tick counter stops at the top of its range.
    st().tickcount = 32766;
    window->tmrtick_Timer();
    window->tmrtick_Timer();
    EXPECT_EQ(st().tickcount, 32767);
}

// --- The space bar and one spin at a time -----------------------------------------------------

TEST_F(AutoplayTest, SpaceBarSpinsOtherKeysBecomeASpace) {
    setUpTable(1000);
    script(noWinStops());
    int ascii = 'x';
    window->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 32);
    EXPECT_EQ(rec().games, 0);
    ascii = 32;
    window->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 32);
    EXPECT_EQ(rec().games, 1);
    EXPECT_EQ(st().keyspins, 0);
    EXPECT_TRUE(window->autoplayon->enabledFlag());

    // Without the credit for the stake: the no-credit reaction and no spin.
    rec().bank = 24;
    fake.sound.clear();
    window->Form_KeyPress(ascii);
    EXPECT_EQ(rec().games, 1);
    EXPECT_EQ(sounds(), "nomoneysound");
    EXPECT_TRUE(window->pannomoney->visibleFlag());

    // In a free-spin series the key passes on unchanged and starts nothing.
    rec().bank = 1000;
    st().freespinmode = kTrue;
    ascii = 'q';
    window->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 'q');
    EXPECT_EQ(rec().games, 1);
}

TEST_F(AutoplayTest, PlayerAndKeyboardStartNothingWhileASpinRuns) {
    // While the reels of a spin turn, the space bar, a click on a bet picture (AUTO OFF has
    // enabled them) and a second key all arrive at its yields.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "spin started by the space bar" : "spin started by a bet picture");
        setUpTable(1000);
        script(noWinStops());
        script(noWinStops());
        watchPresses();
        int keyDuring = 'a';
        int spaceDuring = 32;
        atEveryYield([&] {
            if (fake.runtime.sleeps().empty()) {
                return; // the reels have not started yet
            }
            window->autoplayoff_MouseDown();
            window->autoplayoff_MouseUp();
            window->Form_KeyPress(spaceDuring);
            window->Form_KeyPress(keyDuring);
            window->pplay_MouseDown(3);
            window->pplay_MouseUp(3);
            stopProbe();
        });
        if (byKey) {
            int space = 32;
            window->Form_KeyPress(space);
        } else {
            clickBet(1);
        }
        stopProbe();
        EXPECT_EQ(rec().games, 1);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(maxDepth, 1);
        EXPECT_EQ(draws(), 6);
        EXPECT_EQ(st().betperline, 1);
        EXPECT_EQ(keyDuring, 'a'); // passed on unchanged
        EXPECT_EQ(spaceDuring, 32);
        EXPECT_EQ(st().keyspins, 0);
        EXPECT_FALSE(st().spinning);
        EXPECT_EQ(st().pendingPress, 0);
        EXPECT_TRUE(window->pplay[1]->enabledFlag());
    }
}

TEST_F(AutoplayTest, PressFromCodeDuringASpinWaitsUntilTheSpinHasEnded) {
    setUpTable(1000);
    const Stops first = lineWinStops();
    script(first);
    script(noWinStops());
    bool pressed = false;
    std::int32_t gamesAfterPress = -1;
    atEveryYield([&] {
        if (!pressed && !fake.runtime.sleeps().empty()) {
            pressed = true;
            window->play[1]->press(); // as a timer would, while the reels turn
            gamesAfterPress = rec().games;
            stopProbe();
        }
    });
    clickBet(1);
    stopProbe();
    EXPECT_EQ(gamesAfterPress, 1); // nothing started inside the running spin
    EXPECT_EQ(rec().games, 2);     // the held press came once the spin had ended
    EXPECT_EQ(sounds(), "spinsound reelstopsound reelstopsound reelstopsound reelstopsound "
                        "reelstopsound winsound1 spinsound reelstopsound reelstopsound "
                        "reelstopsound reelstopsound reelstopsound");
    EXPECT_EQ(rec().bank, 1000 - 50 + resultOf(first).spinwin);
    EXPECT_EQ(st().pendingPress, 0);
    EXPECT_FALSE(st().spinning);
}

TEST_F(AutoplayTest, PressHeldDuringASpinThatStartsASeriesIsDropped) {
    setUpTable(1000);
    script(triggerStops());
    bool pressed = false;
    atEveryYield([&] {
        if (!pressed && !fake.runtime.sleeps().empty()) {
            pressed = true;
            window->play[1]->press();
            stopProbe();
        }
    });
    clickBet(1);
    stopProbe();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(st().freespinmode, table::kTrue);
    EXPECT_EQ(st().freespinsplayed, 1); // no free spin but the triggering one
    EXPECT_EQ(draws(), 6);
    EXPECT_EQ(st().pendingPress, 0);
}

} // namespace
} // namespace tindaro::testing
