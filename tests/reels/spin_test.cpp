// A spin from the bet picture to the end: bookings, meters, sounds, strips; the credit test;
// the payout level and its unseen redraw.

#include "spin_fixture.h"

#include "core/wintier.h"

#include <QStringList>

#include <climits>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

// The bet per line of the bet buttons play(1..6).
constexpr int kBetOfButton[] = {0, 1, 2, 3, 5, 10, 20};

QString repeat(const QString& text, int n) {
    QString out;
    for (int i = 0; i < n; ++i) {
        out += text;
    }
    return out;
}

// --- A paid spin ------------------------------------------------------------------------------

TEST_F(SpinTest, PaidSpinBooksTheStakeOnceShowsTheMetersAndLandsEveryStrip) {
    setUpTable(1000);
    const Stops stops = lineWinStops();
    const std::int32_t win = resultOf(stops).spinwin;
    script(stops);

    // What the meters show while the reels turn.
    QString during[4];
    int frames = 0;
    fake.runtime.onSleep = [&](int) {
        if (frames++ == 0) {
            during[0] = window->LABWIN->text();
            during[1] = window->lblwin->text();
            during[2] = window->lbllast->text();
            during[3] = window->PANELBANK->text();
        }
    };
    clickBet(1);

    EXPECT_EQ(during[0], "Good Luck");
    EXPECT_EQ(during[1], " ");
    EXPECT_EQ(during[2], "25");
    EXPECT_EQ(during[3], "975"); // the credit after the stake

    EXPECT_EQ(rec().bank, 1000 - 25 + win);
    EXPECT_EQ(rec().wager, 25);
    EXPECT_EQ(rec().games, 1);
    EXPECT_EQ(rec().total, win);
    EXPECT_EQ(st().spinwin, win);
    EXPECT_FALSE(st().winPending);
    EXPECT_TRUE(window->Timerwincounter->enabled()); // the count-up shows the win
    EXPECT_TRUE(window->tmrtick->enabled());
    EXPECT_TRUE(window->doublebutton->enabledFlag()); // a manual win may be gambled

    // A win of 1 to 5 coins takes the lowest tier.
    EXPECT_EQ(sounds(), "spinsound" + repeat(" reelstopsound", 5) + " winsound1");
    EXPECT_EQ(st().autospinwait, 6);

    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(window->reel[r]->top(), -1875 * stops[r]) << "reel " << r;
        EXPECT_EQ(window->reel[r]->left(), 0);
    }
    EXPECT_EQ(draws(), 6);
    // The table is open again; markers are off outside the payline view.
    EXPECT_TRUE(window->pplay[1]->enabledFlag());
    EXPECT_TRUE(window->coinsin->enabledFlag());
    EXPECT_TRUE(window->autoplayon->enabledFlag());
    EXPECT_TRUE(window->keyPreview());
    EXPECT_FALSE(window->lin[26]->enabled());
    EXPECT_FALSE(st().spinning);
}

TEST_F(SpinTest, SpinWithoutWinShowsNoWinAndSetsTheTickCount) {
    setUpTable(1000);
    st().autospinwait = 7;
    script(noWinStops());
    clickBet(2); // 2 coins on 25 lines

    EXPECT_EQ(rec().bank, 950);
    EXPECT_EQ(st().betperline, 2);
    EXPECT_EQ(window->lbllast->text(), "50");
    EXPECT_EQ(window->LABWIN->text(), "No Win");
    EXPECT_EQ(window->lblwin->text(), "");
    EXPECT_EQ(window->PANELBANK->text(), "950");
    EXPECT_EQ(st().tickcount, 50);
    EXPECT_EQ(st().autospinwait, 7);
    EXPECT_EQ(st().winstep, 0);
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    EXPECT_FALSE(window->Timerwincounter->enabled());
    EXPECT_EQ(sounds(), "spinsound" + repeat(" reelstopsound", 5));
}

TEST_F(SpinTest, WinTierSetsTheAutoplayWaitWithTheCountUpAndLineFlash) {
    // A big win: its tier adds 20 unless the line flash runs, and 10 more when wins count up.
    const Stops stops = bigWinStops();
    const core::WinTier tier = core::winTier(resultOf(stops).spinwin);
    ASSERT_TRUE(tier.plus20);
    for (const std::int16_t winroll : {0, 1}) {
        SCOPED_TRACE(winroll);
        setUpTable(1000);
        rec().winroll = winroll;
        script(stops);
        clickBet(1);
        EXPECT_EQ(st().autospinwait, *tier.autospinwait + 20 + 10 * winroll);
        EXPECT_TRUE(window->tmrlineflash->enabled());
    }
}

TEST_F(SpinTest, TwoScattersPayTheStakeAndStartTheScatterAnimation) {
    setUpTable(1000);
    const Stops stops = twoScatterStops();
    script(stops);
    clickBet(1);
    EXPECT_GE(st().spinwin, 25);
    EXPECT_GT(st().scattercell[1], 0);
    EXPECT_TRUE(window->Timerscatters->enabled());
    EXPECT_EQ(st().freespinmode, kFalse);
}

TEST_F(SpinTest, ThreeScattersStartASeriesAndTheWinGoesToTheSeriesTotal) {
    setUpTable(1000);
    const Stops stops = triggerStops();
    const std::int32_t win = resultOf(stops).spinwin;
    script(stops);
    clickBet(1);
    EXPECT_EQ(st().freespinmode, kTrue);
    EXPECT_EQ(st().freespinsawarded, 11);
    EXPECT_EQ(st().freespinsplayed, 1); // the triggering spin counts as the first
    EXPECT_EQ(st().freespinwin, win);
    EXPECT_EQ(rec().howmanyspins, 1);
    EXPECT_EQ(rec().bank, 1000 - 25); // not credited: it is the series'
    EXPECT_EQ(rec().total, win);
    EXPECT_FALSE(st().winPending);
    // The table stays locked until the series is collected.
    EXPECT_FALSE(window->pplay[1]->enabledFlag());
    EXPECT_FALSE(window->autoplayon->enabledFlag());
    EXPECT_FALSE(window->keyPreview());
}

TEST_F(SpinTest, FreeSpinTakesNoStakeIsSilentAndAddsToTheSeriesTotal) {
    setUpTable(1000);
    st().freespinmode = kTrue;
    st().freespinsawarded = 11;
    st().freespinsplayed = 1;
    st().freespinwin = 40;
    st().betperline = 2;
    const Stops stops = lineWinStops();
    const std::int32_t win = resultOf(stops, 2).spinwin;
    script(stops);
    window->play[6]->press(); // the index is not read in a free spin

    EXPECT_EQ(st().betperline, 2);
    EXPECT_EQ(rec().bank, 1000);
    EXPECT_EQ(rec().wager, 0);
    EXPECT_EQ(rec().games, 0);
    EXPECT_EQ(rec().total, win);
    EXPECT_EQ(st().freespinwin, 40 + win);
    EXPECT_EQ(st().freespinsplayed, 2);
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(fake.runtime.sleeps().size(), 151u); // the same motion, without a sound
    EXPECT_NE(window->LABWIN->text(), "Good Luck");
    EXPECT_FALSE(window->pplay[1]->enabledFlag());
}

TEST_F(SpinTest, SoundSwitchedOffSilencesTheWholeSpin) {
    setUpTable(1000, /*sound=*/false);
    script(twoScatterStops());
    clickBet(1);
    EXPECT_EQ(rec().games, 1);
    EXPECT_TRUE(sounds().isEmpty());
}

// --- The credit test --------------------------------------------------------------------------

TEST_F(SpinTest, StakeUpToTheCreditIsAcceptedOneCoinMoreIsRefused) {
    struct Case {
        std::int32_t bank;
        int button;
        bool accepted;
    };
    const Case cases[] = {
        {25, 1, true}, {24, 1, false}, {500, 6, true},  {499, 6, false},
        {0, 1, false}, {125, 4, true}, {124, 4, false}, {-5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bank " << c.bank << " button " << c.button);
        setUpTable(c.bank);
        st().autoplay = 10;
        window->tmrautospin->start();
        script(noWinStops());
        clickBet(c.button);

        EXPECT_EQ(st().betperline, kBetOfButton[c.button]); // also when refused
        const int stake = kBetOfButton[c.button] * 25;
        if (c.accepted) {
            // The whole credit is staked; autoplay's next press, at once after a spin without
            // a win, is then refused.
            EXPECT_EQ(rec().games, 1);
            EXPECT_EQ(rec().wager, stake);
            EXPECT_EQ(rec().bank, 0);
            EXPECT_EQ(sounds(),
                      "spinsound" + repeat(" reelstopsound", 5) + " spinsound nomoneysound");
        } else {
            EXPECT_EQ(rec().games, 0);
            EXPECT_EQ(rec().bank, c.bank);
            EXPECT_EQ(rec().wager, 0);
            EXPECT_EQ(draws(), 0);
            // The no-credit sound cuts off the spin sound.
            EXPECT_EQ(sounds(), "spinsound nomoneysound");
        }
        EXPECT_TRUE(window->pannomoney->visibleFlag());
        EXPECT_EQ(st().autoplay, 0);
        EXPECT_FALSE(window->tmrautospin->enabled());
        EXPECT_TRUE(window->autoplayon->enabledFlag());
        EXPECT_TRUE(window->autoplayon->visibleFlag());
        EXPECT_TRUE(window->pplay[c.button]->enabledFlag());
        EXPECT_TRUE(window->notes->enabledFlag());
        EXPECT_FALSE(st().spinning);
    }
}

TEST_F(SpinTest, RefusalKeepsTheRefusedBetForTheNextPressFromCode) {
    setUpTable(499);
    clickBet(6); // 20 x 25 = 500 coins: refused
    ASSERT_EQ(st().betperline, 20);
    rec().bank = 500;
    script(noWinStops());
    int ascii = 32;
    window->Form_KeyPress(ascii); // the space bar presses the current bet: play(6)
    EXPECT_EQ(rec().wager, 500);
    EXPECT_EQ(rec().bank, 0);
}

// --- The payout level -------------------------------------------------------------------------

TEST_F(SpinTest, PayoutLevelLetsAWinStandWithProbabilityOneInMachinepay) {
    struct Case {
        std::int16_t machinepay;
        double draw;
        bool win;
        bool stands;
    };
    const Case cases[] = {
        {1, 0.999, true, true},  {5, 0.199, true, true},  {5, 0.2, true, false},
        {4, 0.249, true, true},  {4, 0.25, true, false},  {3, 0.333, true, true},
        {3, 0.334, true, false}, {5, 0.999, false, true}, {4, 0.9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "machinepay " << c.machinepay << " draw " << c.draw);
        setUpTable(1000, true, 1, c.machinepay);
        const Stops first = c.win ? lineWinStops() : noWinStops();
        script(first, c.draw);
        script(noWinStops()); // the redraw, if there is one
        clickBet(1);
        EXPECT_EQ(draws(), c.stands ? 6 : 12);
        const Stops shown = c.stands ? first : noWinStops();
        EXPECT_EQ(st().spinwin, resultOf(shown).spinwin);
        EXPECT_EQ(rec().games, 1);
        EXPECT_EQ(rec().bank, 1000 - 25 + resultOf(shown).spinwin);
        EXPECT_EQ(window->reel[1]->top(), -1875 * shown[1]);
    }
}

TEST_F(SpinTest, WithheldWinIsNeitherBookedSeenNorHeard) {
    setUpTable(1000, true, 1, 5);
    rec().total = 300;
    rec().wager = 700;
    rec().games = 28;
    window->LABWIN->setText("No Win");
    const auto topsBefore = stripTops();

    script(bigWinStops(), 0.9);  // withheld
    script(lineWinStops(), 0.5); // withheld again
    script(noWinStops());        // stands

    struct Seen {
        std::int32_t total, wager, games, bank, freespinwin, spinwin;
        QString panelbank, labwin;
        std::array<int, 6> tops;
        qsizetype sounds;
    };
    std::vector<Seen> seen;
    atEveryYield([&] {
        seen.push_back(Seen{rec().total, rec().wager, rec().games, rec().bank, st().freespinwin,
                            st().spinwin, window->PANELBANK->text(), window->LABWIN->text(),
                            stripTops(), fake.sound.names().size()});
    });
    clickBet(1);
    stopProbe();

    // Three draws, each after startspin's three yields; nothing moved or sounded before the
    // last draw stood.
    EXPECT_EQ(draws(), 18);
    ASSERT_GE(seen.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].total, 300);
        EXPECT_EQ(seen[i].wager, 700);
        EXPECT_EQ(seen[i].games, 28);
        EXPECT_EQ(seen[i].bank, 1000);
        EXPECT_EQ(seen[i].freespinwin, 0);
        EXPECT_EQ(seen[i].spinwin, 0);
        EXPECT_EQ(seen[i].panelbank, "1000");
        EXPECT_EQ(seen[i].labwin, "Good Luck");
        EXPECT_EQ(seen[i].tops, topsBefore);
        EXPECT_EQ(seen[i].sounds, 1); // the spin sound alone
    }
    EXPECT_EQ(rec().total, 300);
    EXPECT_EQ(rec().wager, 725);
    EXPECT_EQ(rec().games, 29);
    EXPECT_EQ(rec().bank, 975);
    EXPECT_EQ(sounds(), "spinsound" + repeat(" reelstopsound", 5));
    EXPECT_EQ(fake.runtime.sleeps().size(), 151u); // one animation
}

TEST_F(SpinTest, WithheldOutcomeRestoresValuesWhoseBookingFailed) {
    // Statistics at the top of their range: the bookings that would overflow fail and leave
    // them; undoing the outcome must give back exactly what was there, not subtract.
    setUpTable(1000, true, 1, 5);
    rec().total = INT32_MAX - 1;
    rec().wager = INT32_MAX - 10;
    rec().games = INT32_MAX;
    script(bigWinStops(), 0.9); // withheld
    script(noWinStops());
    clickBet(1);
    EXPECT_EQ(draws(), 12);
    EXPECT_EQ(rec().total, INT32_MAX - 1);
    EXPECT_EQ(rec().wager, INT32_MAX - 10);
    EXPECT_EQ(rec().games, INT32_MAX);
    EXPECT_EQ(rec().bank, 975);
}

TEST_F(SpinTest, WithheldFreeSpinLeavesTheSeriesTotal) {
    setUpTable(1000, true, 1, 5);
    st().freespinmode = kTrue;
    st().freespinsawarded = 11;
    st().freespinsplayed = 3;
    st().freespinwin = 77;
    rec().total = 77;
    script(triggerStops(), 0.9); // a retrigger, withheld
    script(noWinStops());
    window->play[1]->press();
    EXPECT_EQ(draws(), 12);
    EXPECT_EQ(st().freespinwin, 77);
    EXPECT_EQ(rec().total, 77);
    EXPECT_EQ(st().freespinsawarded, 11);
    EXPECT_EQ(rec().howmanyspins, 0);
}

} // namespace
} // namespace tindaro::testing
