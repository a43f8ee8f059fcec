// The colour and suit bets: the card, the won bet that doubles or quadruples the amount, the
// lost bet with its LOSE banner and pause, the history row, and the amounts too big to pay.

#include "gamble_fixture.h"

#include "core/money.h"

#include <climits>

namespace tindaro::testing {
namespace {

// Formats an amount the way core::decimalText does, so the expected label text matches the
// window's digits.
QString num(std::int64_t v) {
    return QString::fromStdString(core::decimalText(v));
}

// --- Won bets ------------------------------------------------------------------------------------

struct WinCase {
    // The bet, the card drawn, the expected factor (2 for a colour, 4 for a suit) and the sounds
    // expected in order.
    Bet bet;
    int card;
    int multiplier;
    const char* sounds;
};

// Names a failing row by its bet and card.
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << nameOf(c.bet) << " card " << c.card;
}

class WonBet : public GambleTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WonBet, MultipliesTheAmountAndKeepsThePanelOpen) {
    // Sounds and runtime counts are cleared after entering the panel, so only the bet's own
    // sounds, yields and sleeps are checked.
    const WinCase& c = GetParam();
    winASpin();
    enter();
    st().atrisk = 20; // as in a gamble of 20 coins
    fake.sound.clear();
    fake.runtime.clearCounts();

    bet(c.bet, c.card);

    // E.g. a won colour bet on 20 leaves 40 at risk, and the labels then offer 80 for a colour and
    // 160 for a suit.
    EXPECT_EQ(st().atrisk, 20 * c.multiplier);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_TRUE(showsPicture(window->piccardholder->picture(), c.card)) << "the card's face";
    EXPECT_EQ(window->risklab->text(), "At Risk  " + num(st().atrisk));
    EXPECT_EQ(window->lblblackred->text(), "Black/Red Win = " + num(2 * st().atrisk));
    EXPECT_EQ(window->lblsuit->text(), "Suit Win = " + num(4 * st().atrisk));
    EXPECT_TRUE(window->gamblewin->visible());
    EXPECT_EQ(window->gamblewin->left(), 700);
    EXPECT_EQ(window->gamblewin->top(), 4800);
    EXPECT_FALSE(window->gamblelose->visible());

    EXPECT_TRUE(window->pandouble->visibleFlag());
    for (ui::ThreeDButton* b : panelButtons()) {
        EXPECT_TRUE(b->enabledFlag());
    }
    expectTableInputs(false);
    // A won bet leaves the bank short of the spin's win; the credit waits for the collect.
    EXPECT_EQ(rec().bank, bankBeforeEntry - st().spinwin) << "the credit waits for the collect";
    // A won bet yields once and never sleeps; a lost bet instead sleeps 3000 ms.
    EXPECT_EQ(fake.runtime.yields(), 1);
    EXPECT_TRUE(fake.runtime.sleeps().empty());

    // The next bet hides the WIN banner at once.
    bool bannerDuringNextBet = true;
    // The probe reads the banner at the next bet's first yield and then removes itself, so it only
    // ever sees that one moment.
    atEveryYield([&] {
        bannerDuringNextBet = window->gamblewin->visible();
        stopProbe();
    });
    bet(c.bet, c.card);
    EXPECT_FALSE(bannerDuringNextBet);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WonBet,
    ::testing::Values(WinCase{Bet::black, 2, 2, "clicksound winsound2"},
                      WinCase{Bet::black, 4, 2, "clicksound winsound2"},
                      WinCase{Bet::red, 1, 2, "clicksound winsound4"},
                      WinCase{Bet::red, 3, 2, "clicksound winsound4"},
                      WinCase{Bet::hearts, 1, 4, "clicksound clicksound winsound3"},
                      WinCase{Bet::clubs, 2, 4, "clicksound clicksound winsound6"},
                      WinCase{Bet::diamonds, 3, 4, "clicksound clicksound winsound9"},
                      WinCase{Bet::spades, 4, 4, "clicksound clicksound winsound5"}));

// Each win doubles the amount: 2 to the power 10 from 1 coin is 1024. Black with card 4 and red
// with card 1 are both winning rows of the won-bet table.
TEST_F(GambleTest, TenColourWinsInARowFromOneCoinLeave1024AtRisk) {
    winASpin();
    enter();
    st().atrisk = 1;
    for (int i = 0; i < 10; ++i) {
        bet(i % 2 == 0 ? Bet::black : Bet::red, i % 2 == 0 ? 4 : 1);
    }
    EXPECT_EQ(st().atrisk, 1024);
    EXPECT_TRUE(window->pandouble->visibleFlag());
}

// --- Lost bets -----------------------------------------------------------------------------------

struct LossCase {
    // The bet, the card that beats it and the sounds expected in order.
    Bet bet;
    int card;
    const char* sounds;
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << nameOf(c.bet) << " card " << c.card;
}

class LostBet : public GambleTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(LostBet, ShowsLosePausesThreeSecondsClosesThePanelAndUnlocksTheTable) {
    const LossCase& c = GetParam();
    winASpin();
    const std::int32_t win = st().spinwin;
    enter();
    fake.sound.clear();
    fake.runtime.clearCounts();

    // What shows while the game pauses.
    bool panelDuringPause = false, loseDuringPause = false, anyButtonLive = true;
    QString riskDuringPause;
    // Captures the panel, banner, risk label and buttons during the pause. anyButtonLive is
    // recomputed here, so it stays true, and the check fails, if no pause ever runs.
    fake.runtime.onSleep = [&](int) {
        panelDuringPause = window->pandouble->visibleFlag();
        loseDuringPause = window->gamblelose->visible();
        riskDuringPause = window->risklab->text();
        anyButtonLive = false;
        for (ui::ThreeDButton* b : panelButtons()) {
            anyButtonLive = anyButtonLive || b->enabledFlag();
        }
    };

    bet(c.bet, c.card);

    // One pause of 3000 ms and two yields, the card's and the loss's own.
    EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{3000});
    EXPECT_EQ(fake.runtime.yields(), 2);
    EXPECT_TRUE(panelDuringPause);
    EXPECT_TRUE(loseDuringPause);
    // The risk label reads "No Win  " during the pause, padded like "At Risk  ".
    EXPECT_EQ(riskDuringPause, "No Win  ");
    EXPECT_FALSE(anyButtonLive) << "nothing in the panel can be pressed while the loss shows";
    EXPECT_EQ(window->gamblelose->left(), 700);
    EXPECT_EQ(window->gamblelose->top(), 4800);
    EXPECT_TRUE(showsPicture(window->piccardholder->picture(), c.card));
    EXPECT_EQ(sounds(), c.sounds);

    EXPECT_FALSE(window->pandouble->visibleFlag());
    EXPECT_FALSE(window->lblblackred->visible());
    EXPECT_FALSE(window->lblsuit->visible());
    EXPECT_EQ(window->LABWIN->text(), "No Win");
    EXPECT_EQ(window->lblwin->text(), " ");
    // The bank shows the credit without the spin's win, which was staked and lost.
    EXPECT_EQ(window->PANELBANK->text(), num(bankBeforeEntry - win));
    EXPECT_EQ(st().atrisk, win) << "a loss leaves the amount as it was";
    EXPECT_EQ(rec().bank, bankBeforeEntry - win);
    EXPECT_EQ(rec().total, totalBeforeEntry - win) << "the staked win is no longer counted";
    // The table's inputs come back, but the double button stays disabled after the loss.
    expectTableInputs(true);
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    expectMoneyKept("after the loss");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LostBet,
    ::testing::Values(LossCase{Bet::black, 1, "clicksound losesound"},
                      LossCase{Bet::black, 3, "clicksound losesound"},
                      LossCase{Bet::red, 2, "clicksound losesound"},
                      LossCase{Bet::red, 4, "clicksound losesound"},
                      LossCase{Bet::hearts, 2, "clicksound clicksound losesound"},
                      LossCase{Bet::clubs, 4, "clicksound clicksound losesound"},
                      LossCase{Bet::diamonds, 1, "clicksound clicksound losesound"},
                      LossCase{Bet::spades, 3, "clicksound clicksound losesound"}));

// --- Presses waiting at a bet's yield ------------------------------------------------------------

TEST_F(GambleTest, APressWaitingWhileTheCardShowsRunsNoSecondBetOrCollect) {
    // The clicks are made at the yield after the card is shown, before the bet finishes.
    winASpin();
    const std::int32_t win = st().spinwin;
    enter();
    // At the yield after the card: the player clicks TAKE WIN and a suit button.
    atEveryYield([&] {
        click(window->cancelbet);
        click(window->suitbet[1]);
        stopProbe();
    });
    // Exactly one random draw shows that the queued suit press ran no second bet. The open panel
    // and unchanged bank show that TAKE WIN did not collect.
    const int drawsBefore = fake.random.draws();
    bet(Bet::black, 4); // won
    EXPECT_EQ(fake.random.draws() - drawsBefore, 1) << "one card, one bet";
    EXPECT_EQ(st().atrisk, 2 * win);
    EXPECT_TRUE(window->pandouble->visibleFlag()) << "the collect did not run";
    EXPECT_EQ(rec().bank, bankBeforeEntry - win);
}

TEST_F(GambleTest, APressWaitingWhileTheLossShowsIsNotTaken) {
    winASpin();
    enter();
    // The first yield is the card's; the probe acts only on the second.
    int yieldsSeen = 0;
    atEveryYield([&] {
        if (++yieldsSeen == 2) { // the loss's own yield, before the pause
            click(window->suitbet[1]);
            click(window->cancelbet);
            stopProbe();
        }
    });
    const int drawsBefore = fake.random.draws();
    bet(Bet::red, 2); // lost
    stopProbe();
    // One draw and one pause: the queued presses start no bet and no collect. The bank still lacks
    // the win and the panel is closed.
    EXPECT_EQ(fake.random.draws() - drawsBefore, 1);
    EXPECT_EQ(fake.runtime.sleeps().size(), 1u);
    EXPECT_EQ(rec().bank, bankBeforeEntry - st().spinwin);
    EXPECT_FALSE(window->pandouble->visibleFlag());
}

// --- History row ---------------------------------------------------------------------------------

TEST_F(GambleTest, TheHistoryRowShowsTheLastFiveSuitsAcrossBetsAndGambles) {
    winASpin();
    enter();
    st().atrisk = 1; // enough room for a long run of wins
    // Cards drawn in order; every bet wins but the seventh, which ends the first gamble.
    const int cards[] = {1, 2, 3, 4, 4, 2, 3, 1, 1, 2, 4, 3};
    std::vector<int> drawn;
    for (int i = 0; i < 12; ++i) {
        // Cards 1 and 3 win on red and 2 and 4 on black in the bet tables; the colour chosen below
        // follows that, but flips for the seventh draw so it loses.
        const int card = cards[i];
        // Once the first gamble has closed, a new line-win spin and entry start a second one with
        // 1 at risk, so the row carries across gambles.
        if (!window->pandouble->visibleFlag()) {
            script(lineWinStops());
            clickBet(1);
            enter();
            st().atrisk = 1;
        }
        const bool lose = i == 6;
        const Bet colour = card == 1 || card == 3 ? (lose ? Bet::black : Bet::red)
                                                  : (lose ? Bet::red : Bet::black);
        bet(colour, card);
        drawn.push_back(card);
        SCOPED_TRACE(::testing::Message() << "after draw " << i + 1);

        // Read the row left to right: position p is Left 360 + 600 (p - 1) at Top 3960.
        std::vector<int> shown;
        // Each of the five places must hold exactly one button. A visible one showing picture c +
        // 5 counts as suit c.
        for (int p = 1; p <= 5; ++p) {
            int holders = 0;
            for (int k = 1; k <= 5; ++k) {
                ui::ThreeDButton* b = window->historypic[k];
                EXPECT_EQ(b->top(), 3960);
                EXPECT_FALSE(b->enabledFlag());
                if (b->left() == 360 + 600 * (p - 1)) {
                    ++holders;
                    if (b->visibleFlag()) {
                        for (int c = 1; c <= 4; ++c) {
                            if (showsPicture(b->picture(), c + 5)) {
                                shown.push_back(c);
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(holders, 1) << "position " << p;
        }
        // The row must show the last five cards drawn, or all of them while fewer than five have
        // been drawn, oldest on the left.
        const std::size_t n = drawn.size() < 5 ? drawn.size() : 5;
        EXPECT_EQ(shown,
                  std::vector<int>(drawn.end() - static_cast<std::ptrdiff_t>(n), drawn.end()));
    }
    EXPECT_EQ(st().historypos, 7); // 1..10, then 6 again at the eleventh draw
    // The tenth draw put every button back at its design place; the eleventh moved button 1
    // to the right end with its suit and the twelfth button 2.
    EXPECT_EQ(window->historypic[2]->left(), 2760);
    EXPECT_EQ(window->historypic[1]->left(), 2160);
    EXPECT_EQ(window->historypic[3]->left(), 360);
}

// --- Amounts too big to pay ----------------------------------------------------------------------

TEST_F(GambleTest, ABetWhoseWinWouldNotFitIsNotOffered) {
    struct Case {
        const char* name;
        std::int32_t atrisk;
        bool colourOffered, suitOffered;
    };
    // A bet is offered only while its payout fits in 32 bits. 536870911 times 4 is 2147483644,
    // which fits. 536870912 times 4 is 2^31, which does not, though times 2 does. 1073741824 times
    // 2 is already 2^31.
    const Case cases[] = {
        {"both fit", 536870911, true, true},
        {"only the double fits", 536870912, true, false},
        {"neither fits", 1073741824, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        winASpin();
        st().spinwin = c.atrisk;
        // The money records are set so that the credit equals the win and nothing else is staked
        // or invested.
        rec().bank = c.atrisk; // as if the win had just been credited
        rec().total = c.atrisk;
        rec().amountinvested = 0;
        rec().wager = 0;
        enter();
        ASSERT_EQ(st().atrisk, c.atrisk);
        EXPECT_EQ(window->betred->enabledFlag(), c.colourOffered);
        EXPECT_EQ(window->betblack->enabledFlag(), c.colourOffered);
        EXPECT_EQ(window->lblblackred->visible(), c.colourOffered);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(window->suitbet[i]->enabledFlag(), c.suitOffered);
        }
        EXPECT_EQ(window->lblsuit->visible(), c.suitOffered);
        EXPECT_TRUE(window->cancelbet->enabledFlag());

        // A press of a bet not offered draws no card and changes nothing.
        const int drawsBefore = fake.random.draws();
        fake.sound.clear();
        // Only the buttons not offered are pressed; they must draw no card, keep the amount and
        // make no sound.
        if (!c.suitOffered) {
            window->suitbet[1]->press();
        }
        if (!c.colourOffered) {
            window->betred->press();
        }
        fake.random.clear();
        EXPECT_EQ(fake.random.draws(), drawsBefore);
        EXPECT_EQ(st().atrisk, c.atrisk);
        EXPECT_TRUE(sounds().isEmpty());

        // A colour win that leaves a fourfold too big withdraws the suit bets.
        if (c.colourOffered && c.suitOffered) {
            // 536870911 doubled is 1073741822. Its fourfold no longer fits, so the suit bets go,
            // while a further double, 2147483644, still fits and the colour bet stays.
            bet(Bet::black, 2);
            EXPECT_EQ(st().atrisk, 2 * c.atrisk);
            EXPECT_TRUE(window->betblack->enabledFlag());
            EXPECT_FALSE(window->suitbet[2]->enabledFlag());
            EXPECT_FALSE(window->lblsuit->visible());
            EXPECT_EQ(window->lblblackred->text(), "Black/Red Win = " + num(4 * c.atrisk));
        }
        // The collect must close the panel and leave the money consistent.
        window->cancelbet->press();
        EXPECT_FALSE(window->pandouble->visibleFlag());
        expectMoneyKept("after the collect");
    }
}

TEST_F(GambleTest, ACollectTheCreditCannotTakeKeepsTheAmountAtRisk) {
    winASpin();
    enter();
    const std::int32_t atrisk = st().atrisk;
    // Notes taken during the gamble bring the credit within the amount of the 32-bit limit.
    rec().bank = INT_MAX - 5000 - atrisk + 1;
    rec().wager = 0;
    rec().total = 0;
    rec().amountinvested = rec().bank;
    QTest::mousePress(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(rec().bank, INT_MAX - atrisk + 1);
    const std::int32_t bank = rec().bank;

    // The refused collect keeps the panel open, the bank unchanged and the amount at risk.
    window->cancelbet->press();
    EXPECT_TRUE(window->pandouble->visibleFlag());
    EXPECT_EQ(rec().bank, bank);
    EXPECT_EQ(st().atrisk, atrisk);
    expectMoneyKept("after the refused collect");
}

} // namespace
} // namespace tindaro::testing
