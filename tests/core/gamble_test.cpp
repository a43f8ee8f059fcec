/*
 * Tests the gamble rules: how a uniform number becomes a card 1 to 4, which cards each bet wins
 * and at what multiplier, the overflow checks on wins, stakes and payouts, the five-button history
 * row, and the panel texts. Parameterised suites hold tables of cases, and PrintTo gives each case
 * a readable name in failure output. The history test plays 23 draws through wrappedHistoryPos and
 * historyStep and applies each step to a simulated row. It then checks that the visible buttons
 * show the last five suits drawn, oldest first. The money tests expect a refused stake or payout
 * to change neither the credit nor the total.
 */
#include "core/gamble.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace tindaro::core;

// --- The card ------------------------------------------------------------------------------------

struct CardCase {
    double r;
    int card;
};

// gtest uses a PrintTo overload for the parameter type to name a failing case instead of dumping
// its bytes.
void PrintTo(const CardCase& c, std::ostream* os) {
    *os << "r " << c.r;
}

class CardDraw : public ::testing::TestWithParam<CardCase> {};

// card = floor(4r) + 1, so r = 0.5 gives 3. The table expects r = 1.0 to give 4 rather than 5, and
// a negative or NaN input to give 1, so out-of-range input lands on an end card.
TEST_P(CardDraw, WholePartOfFourTimesRPlusOne) {
    EXPECT_EQ(cardFromUniform(GetParam().r), GetParam().card);
}

// Both ends of every quarter, and numbers a broken source could hand out.
INSTANTIATE_TEST_SUITE_P(Table, CardDraw,
                         ::testing::Values(CardCase{0.0, 1}, CardCase{0.2499999, 1},
                                           CardCase{0.25, 2}, CardCase{0.4999999, 2},
                                           CardCase{0.5, 3}, CardCase{0.7499999, 3},
                                           CardCase{0.75, 4}, CardCase{std::nextafter(1.0, 0.0), 4},
                                           CardCase{1.0, 4}, CardCase{-0.25, 1},
                                           CardCase{std::numeric_limits<double>::quiet_NaN(), 1}));

// The midpoints (i + 0.5) / 4000 sample the range evenly and each quarter holds exactly 1000 of
// them, so any shifted boundary changes a count. Element 0 of counts stays unused.
TEST(CardDraw, EveryCardTakesAQuarterOfTheUniformRange) {
    std::array<int, 5> counts{};
    constexpr int kSteps = 4000;
    for (int i = 0; i < kSteps; ++i) {
        ++counts[static_cast<std::size_t>(cardFromUniform((i + 0.5) / kSteps))];
    }
    for (int card = 1; card <= 4; ++card) {
        EXPECT_EQ(counts[static_cast<std::size_t>(card)], kSteps / 4) << "card " << card;
    }
}

// --- The bets ------------------------------------------------------------------------------------

struct BetCase {
    GambleBet bet;
    const char* name;
    std::array<bool, 5> winsOn; // card 1..4 (element 0 unused)
    // 2 for a colour bet and 4 for a suit bet.
    int multiplier;
};

void PrintTo(const BetCase& c, std::ostream* os) {
    *os << c.name;
}

class Bets : public ::testing::TestWithParam<BetCase> {};

TEST_P(Bets, WinningCardsAndMultiplier) {
    const BetCase& c = GetParam();
    for (int card = 1; card <= 4; ++card) {
        EXPECT_EQ(betWins(c.bet, card), c.winsOn[static_cast<std::size_t>(card)])
            << "card " << card;
    }
    // Cards outside 1..4 must lose for every bet.
    EXPECT_FALSE(betWins(c.bet, 0));
    EXPECT_FALSE(betWins(c.bet, 5));
    EXPECT_EQ(betMultiplier(c.bet), c.multiplier);
}

// The table fixes the card order: 1 hearts, 2 clubs, 3 diamonds, 4 spades. Red wins on 1 and 3,
// black on 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Bets,
    ::testing::Values(BetCase{GambleBet::black, "black", {false, false, true, false, true}, 2},
                      BetCase{GambleBet::red, "red", {false, true, false, true, false}, 2},
                      BetCase{GambleBet::hearts, "hearts", {false, true, false, false, false}, 4},
                      BetCase{GambleBet::clubs, "clubs", {false, false, true, false, false}, 4},
                      BetCase{
                          GambleBet::diamonds, "diamonds", {false, false, false, true, false}, 4},
                      BetCase{GambleBet::spades, "spades", {false, false, false, false, true}, 4}));

// --- Amounts and bookings ------------------------------------------------------------------------

TEST(GambleAmounts, AWinMultipliesTheAmountOrFailsPastThe32BitRange) {
    // wonAmount returns nullopt when the product leaves the int32 range: 1073741824 * 2 = 2^31 is
    // one past INT_MAX.
    EXPECT_EQ(wonAmount(20, 2), 40);
    EXPECT_EQ(wonAmount(20, 4), 80);
    EXPECT_EQ(wonAmount(0, 4), 0);
    EXPECT_EQ(wonAmount(1073741823, 2), 2147483646);
    EXPECT_EQ(wonAmount(1073741824, 2), std::nullopt);
    EXPECT_EQ(wonAmount(536870911, 4), 2147483644);
    EXPECT_EQ(wonAmount(536870912, 4), std::nullopt);

    // Ten doublings from 1 give 2^10 = 1024. No step overflows, so dereferencing the optional is
    // valid here.
    std::int32_t atrisk = 1;
    for (int i = 0; i < 10; ++i) {
        atrisk = *wonAmount(atrisk, 2);
    }
    EXPECT_EQ(atrisk, 1024);
}

TEST(GambleAmounts, ABetIsPayableOnlyWhenItsWinFitsTheCreditAndTheTotal) {
    struct Case {
        std::int32_t atrisk;
        int multiplier;
        std::int32_t bank, total;
        bool payable;
    };
    // A bet is payable only when atrisk * multiplier fits, and also bank + win and total + win.
    // INT_MAX - 2000 + 2000 is exactly INT_MAX and passes, while INT_MAX - 1999 overflows by one.
    // INT_MAX - 3999 + 4000 overflows the total.
    const Case cases[] = {
        {250, 2, 1000, 5000, true},          {250, 4, 1000, 5000, true},
        {1073741824, 2, 0, 0, false},        // the double does not fit
        {536870912, 4, 0, 0, false},         // the fourfold does not fit
        {536870912, 2, 0, 0, true},          // ... but the double does
        {1000, 2, INT_MAX - 2000, 0, true},  // the credit takes 2000 more
        {1000, 2, INT_MAX - 1999, 0, false}, // ... and not one coin more
        {1000, 4, 0, INT_MAX - 3999, false}, // the won-in-total statistic would not take it
        {1000, 4, 0, INT_MAX - 4000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(betPayable(c.atrisk, c.multiplier, c.bank, c.total), c.payable)
            << c.atrisk << " x" << c.multiplier << " bank " << c.bank << " total " << c.total;
    }
}

TEST(GambleAmounts, StakeAndPayMoveBothValuesOrNeither) {
    // A stake subtracts from both the credit and the total (1000 - 250 = 750, 300 - 250 = 50). A
    // payout adds to both (750 + 1000, 50 + 1000).
    std::int32_t bank = 1000, total = 300;
    EXPECT_TRUE(stakeGamble(bank, total, 250));
    EXPECT_EQ(bank, 750);
    EXPECT_EQ(total, 50);
    EXPECT_TRUE(payGamble(bank, total, 1000));
    EXPECT_EQ(bank, 1750);
    EXPECT_EQ(total, 1050);

    // The credit would overflow: neither changes.
    bank = INT_MAX - 10;
    total = 0;
    EXPECT_FALSE(payGamble(bank, total, 11));
    EXPECT_EQ(bank, INT_MAX - 10);
    EXPECT_EQ(total, 0);
    // The total would overflow: neither changes.
    bank = 0;
    total = INT_MAX;
    EXPECT_FALSE(payGamble(bank, total, 1));
    EXPECT_EQ(bank, 0);
    EXPECT_EQ(total, INT_MAX);
    bank = 10;
    // INT_MIN + 5 - 6 falls below INT_MIN, so the stake is refused even though the credit covers
    // it.
    total = INT_MIN + 5;
    EXPECT_FALSE(stakeGamble(bank, total, 6));
    EXPECT_EQ(bank, 10);
    EXPECT_EQ(total, INT_MIN + 5);
}

// --- History row ---------------------------------------------------------------------------------

TEST(HistoryRow, TheCounterWrapsFromElevenToSix) {
    // 11 wraps to 6, so after the first five draws the counter cycles through 6 to 10.
    EXPECT_EQ(wrappedHistoryPos(1), 1);
    EXPECT_EQ(wrappedHistoryPos(10), 10);
    EXPECT_EQ(wrappedHistoryPos(11), 6);
}

// The row's table, written out: the moves (button to Left) in order, the button that takes the
// new icon, and whether it is made visible.
struct HistoryCase {
    std::int16_t pos;
    std::vector<HistoryMove> moves;
    int iconButton;
    bool visible;
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << "historypos " << c.pos;
}

class HistorySteps : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistorySteps, MovesIconAndVisibility) {
    const HistoryCase& c = GetParam();
    // moveCount is asserted first so the loop below never indexes past the moves the step filled
    // in.
    const HistoryStep step = historyStep(c.pos);
    ASSERT_EQ(step.moveCount, static_cast<int>(c.moves.size()));
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        EXPECT_EQ(step.moves[i].button, c.moves[i].button) << "move " << i;
        EXPECT_EQ(step.moves[i].left, c.moves[i].left) << "move " << i;
    }
    EXPECT_EQ(step.iconButton, c.iconButton);
    EXPECT_EQ(step.makeVisible, c.visible);
    // The position rule agrees with the moves.
    for (const HistoryMove& m : c.moves) {
        // historyPosition must map each moved button to the slot whose historyLeft equals that
        // move's left coordinate.
        EXPECT_EQ(historyLeft(historyPosition(m.button, c.pos)), m.left) << "button " << m.button;
    }
}

// Positions 1 to 5 only reveal buttons 1 to 5 in turn. From 6 on, all five buttons shift to slots
// at 360 + 600 * (slot - 1), so slot 5 is at 2760, and the button taking the new icon moves to the
// rightmost slot. Positions 0 and 11 are out of range and yield no moves and icon button 0.
INSTANTIATE_TEST_SUITE_P(
    Table, HistorySteps,
    ::testing::Values(
        HistoryCase{1, {}, 1, true}, HistoryCase{2, {}, 2, true}, HistoryCase{3, {}, 3, true},
        HistoryCase{4, {}, 4, true}, HistoryCase{5, {}, 5, true},
        HistoryCase{6, {{2, 360}, {3, 960}, {4, 1560}, {5, 2160}, {1, 2760}}, 1, false},
        HistoryCase{7, {{3, 360}, {4, 960}, {5, 1560}, {1, 2160}, {2, 2760}}, 2, false},
        HistoryCase{8, {{4, 360}, {5, 960}, {1, 1560}, {2, 2160}, {3, 2760}}, 3, false},
        HistoryCase{9, {{5, 360}, {1, 960}, {2, 1560}, {3, 2160}, {4, 2760}}, 4, false},
        HistoryCase{10, {{1, 360}, {2, 960}, {3, 1560}, {4, 2160}, {5, 2760}}, 5, false},
        HistoryCase{0, {}, 0, false}, HistoryCase{11, {}, 0, false}));

// A row of five buttons played draw by draw shows, left to right, the last five suits drawn.
TEST(HistoryRow, AfterAnyNumberOfDrawsTheRowReadsTheLastFiveSuitsOldestFirst) {
    struct Button {
        int left;
        int icon = 0;
        bool visible = false;
    };
    // Element 0 is unused so that buttons are indexed 1 to 5, as in the steps.
    std::array<Button, 6> row{};
    for (int b = 1; b <= 5; ++b) {
        row[static_cast<std::size_t>(b)].left = historyLeft(b);
    }
    std::int16_t historypos = 0;
    std::vector<int> drawn;
    for (int draw = 1; draw <= 23; ++draw) {
        // (draw * 7) % 4 + 1 gives suits 4, 3, 2, 1 repeating, which differs from the draw order,
        // so a misplaced shift shows in the row.
        const int icon = suitIconPicture((draw * 7) % 4 + 1);
        drawn.push_back(icon);
        // Increments and then wraps, as the game's counter does. 23 draws pass the wrap point
        // several times.
        historypos = wrappedHistoryPos(static_cast<std::int16_t>(historypos + 1));
        const HistoryStep step = historyStep(historypos);
        for (int i = 0; i < step.moveCount; ++i) {
            row[static_cast<std::size_t>(step.moves[static_cast<std::size_t>(i)].button)].left =
                step.moves[static_cast<std::size_t>(i)].left;
        }
        Button& b = row[static_cast<std::size_t>(step.iconButton)];
        b.icon = icon;
        // Only the first five steps make a button visible. Later steps reuse buttons that are
        // already shown.
        if (step.makeVisible) {
            b.visible = true;
        }

        // Read the row left to right.
        std::vector<int> shown;
        for (int position = 1; position <= 5; ++position) {
            int found = 0;
            for (int k = 1; k <= 5; ++k) {
                const Button& bk = row[static_cast<std::size_t>(k)];
                // A button counts only when it is visible and sits exactly on a slot coordinate.
                // Two buttons at one slot is an error.
                if (bk.left == historyLeft(position) && bk.visible) {
                    EXPECT_EQ(found, 0) << "two buttons at position " << position;
                    found = bk.icon;
                }
            }
            if (found != 0) {
                shown.push_back(found);
            }
        }
        // Before the fifth draw the row shows only as many icons as have been drawn.
        const std::size_t n = drawn.size() < 5 ? drawn.size() : 5;
        const std::vector<int> lastFive(drawn.end() - static_cast<std::ptrdiff_t>(n), drawn.end());
        EXPECT_EQ(shown, lastFive) << "after draw " << draw;
    }
}

// --- Texts ---------------------------------------------------------------------------------------

TEST(GambleTexts, PanelLabels) {
    // riskText uses two spaces before the amount. colourWinText doubles it and suitWinText
    // quadruples it, and both give nullopt when the product would overflow.
    EXPECT_EQ(riskText(250), "At Risk  250");
    EXPECT_EQ(riskText(0), "At Risk  0");
    EXPECT_EQ(colourWinText(250), "Black/Red Win = 500");
    EXPECT_EQ(suitWinText(250), "Suit Win = 1000");
    EXPECT_EQ(colourWinText(0), "Black/Red Win = 0");
    EXPECT_EQ(colourWinText(1073741824), std::nullopt);
    EXPECT_EQ(suitWinText(536870912), std::nullopt);
    EXPECT_EQ(colourWinText(536870912), "Black/Red Win = 1073741824");
    EXPECT_EQ(kLostRiskText, "No Win  ");
}

} // namespace
