/*
 * Tests the scoring engine. `drawReel` fills `SpinRecords` for one reel with each symbol's payline
 * scores, the wild and scatter records, and the stop and rest Top; `clearSpinRecords` resets them.
 * `lineMatch` turns a line score into a count of matching symbols, and `evaluateSpin` adds line
 * pays and the scatter pay for a bet and a number of lines. The payline-set helpers let paylines
 * be scored in parts. The `drawn` helper produces the records for five stops, and the table of
 * outcome cases is cross-checked against the reference evaluator. The payout-level roll decides
 * whether a winning outcome stands.
 */
#include "core/scoring.h"

#include "reference_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace {

using namespace tindaro::core;
using enum Symbol;

// Clears first, then draws reels 1..5 in order with `stops[reel - 1]`, as one spin would.
SpinRecords drawn(const std::array<int, 5>& stops) {
    SpinRecords records;
    clearSpinRecords(records);
    for (int reel = 1; reel <= kReels; ++reel) {
        drawReel(records, reel, stops[reel - 1]);
    }
    return records;
}

// --- The draws ----------------------------------------------------------------------------------

TEST(Draw, WildOnReel2CountsForEverySymbolOnEveryPayline) {
    SpinRecords records;
    clearSpinRecords(records);
    // A wild anywhere in reel 2's window counts for every row, so each payline gets reel 2's
    // weight of 7 in `wildline` and in every symbol's score.
    drawReel(records, 2, 1); // nine, wild, king: the nine and the king add nothing of their own
    for (int line = 1; line <= kPaylines; ++line) {
        EXPECT_EQ(records.wildline[line], 7);
        for (const LineArray& scores : records.score) {
            EXPECT_EQ(scores[line], 7);
        }
    }
    EXPECT_EQ(records.wildcell[2], 5);
    EXPECT_EQ(records.wildcell[4], 0);

    // Jack in the middle row of reels 1 and 3, neither jack nor wild on reels 4 and 5.
    EXPECT_EQ(drawn({1, 1, 13, 1, 1}).scores(jack)[1], 8 + 7 + 6);
    // Stop 2 moves reel 2's wild up one row, which changes the cell number recorded.
    EXPECT_EQ(drawn({1, 2, 13, 1, 1}).wildcell[2], 6);
}

TEST(Draw, WildsOnReels2And4) {
    const SpinRecords records = drawn({3, 1, 1, 11, 1});
    for (int line = 1; line <= kPaylines; ++line) {
        // Wilds on reels 2 and 4 give 7 + 3 on every payline.
        EXPECT_EQ(records.wildline[line], 10);
        for (const LineArray& scores : records.score) {
            EXPECT_GE(scores[line], 17);
        }
    }
    EXPECT_EQ(records.wildcell[2], 5);
    EXPECT_EQ(records.wildcell[4], 12);
    // Stop 11 rests at -20625, which is 11 × -1875.
    EXPECT_EQ(records.reeltop[4], -20625);
}

TEST(Draw, ScatterOnReel1AddsNothingToItsRowsPaylines) {
    SpinRecords records;
    clearSpinRecords(records);
    drawReel(records, 1, 10); // green, nine, scatter
    EXPECT_EQ(records.scattercell[1], 3);
    EXPECT_EQ(records.scattercount, 1);
    // A scatter on reel 1 adds reel 1's weight, 8, to `scatterreels`, but gives no symbol any
    // score.
    EXPECT_EQ(records.scatterreels, 8);
    for (int line = 1; line <= kPaylines; ++line) {
        int total = 0;
        for (const LineArray& scores : records.score) {
            total += scores[line];
        }
        const bool bottomRow = paylineRow(line, 1) == 3;
        // Paylines whose reel-1 row is the bottom row pass through the scatter and get 0 from reel
        // 1. The rest get 8 from the symbol in their row.
        EXPECT_EQ(total, bottomRow ? 0 : 8) << "payline " << line;
    }
    EXPECT_EQ(records.scores(greenmachine)[2], 8); // payline 2: top row
    EXPECT_EQ(records.scores(nine)[1], 8);         // payline 1: middle row
}

TEST(Draw, FiveScatters) {
    const SpinRecords records = drawn({10, 7, 4, 5, 7});
    EXPECT_EQ(records.scattercount, 5);
    EXPECT_EQ(records.scatterreels, 51);
    // Each reel records the cell where its scatter shows. Entry 0 is unused.
    EXPECT_EQ(records.scattercell, (ReelArray{0, 3, 4, 9, 10, 15}));
}

TEST(Draw, StopsAndTopsAtRest) {
    const SpinRecords records = drawn({1, 22, 5, 11, 17});
    EXPECT_EQ(records.stop, (ReelArray{0, 1, 22, 5, 11, 17}));
    // The rest Top is -1875 per stop: stop 5 gives -9375 and stop 22 gives -41250.
    EXPECT_EQ(records.reeltop,
              (std::array<std::int32_t, 6>{0, -1875, -41250, -9375, -20625, -31875}));
    SpinRecords copy = records;
    // Stops outside 1..22 and reels outside 1..5 throw `std::out_of_range`. The draws are made on
    // a copy so that `records` is left untouched.
    EXPECT_THROW(drawReel(copy, 1, 0), std::out_of_range);
    EXPECT_THROW(drawReel(copy, 1, 23), std::out_of_range);
    EXPECT_THROW(drawReel(copy, 6, 1), std::out_of_range);
}

TEST(Draw, ClearLeavesNothingOfTheLastSpin) {
    SpinRecords records = drawn({2, 1, 21, 10, 8}); // wilds, scatter on reel 5, wins
    clearSpinRecords(records);
    for (int line = 0; line <= kPaylines; ++line) {
        for (const LineArray& scores : records.score) {
            EXPECT_EQ(scores[line], 0);
        }
        EXPECT_EQ(records.wildline[line], 0);
    }
    EXPECT_EQ(records.wildcell, ReelArray{});
    EXPECT_EQ(records.scattercell, ReelArray{});
    EXPECT_EQ(records.scattercount, 0);
    EXPECT_EQ(records.scatterreels, 0);

    // A redraw after the clear gives what a fresh draw gives.
    for (int reel = 1; reel <= kReels; ++reel) {
        drawReel(records, reel, 12);
    }
    const SpinRecords fresh = drawn({12, 12, 12, 12, 12});
    // The clear must reset every accumulating field, or the redraw would add on top of the old
    // spin.
    EXPECT_EQ(records.score, fresh.score);
    EXPECT_EQ(records.wildline, fresh.wildline);
    EXPECT_EQ(records.wildcell, fresh.wildcell);
    EXPECT_EQ(records.scattercell, fresh.scattercell);
    EXPECT_EQ(records.scattercount, fresh.scattercount);
}

TEST(Draw, StopFromUniform) {
    // The uniform is split into 22 equal shares starting at stop 1. A value of 1.0 is clamped to
    // 22, and negative values and NaN give 1.
    EXPECT_EQ(stopFromUniform(0.0), 1);
    EXPECT_EQ(stopFromUniform(1.0 / 22 - 1e-12), 1);
    EXPECT_EQ(stopFromUniform(1.0 / 22), 2);
    EXPECT_EQ(stopFromUniform(0.5), 12);
    EXPECT_EQ(stopFromUniform(std::nextafter(1.0, 0.0)), 22);
    EXPECT_EQ(stopFromUniform(1.0), 22);
    EXPECT_EQ(stopFromUniform(-0.5), 1);
    EXPECT_EQ(stopFromUniform(std::numeric_limits<double>::quiet_NaN()), 1);
    // Each stop takes an equal share of [0, 1).
    std::array<int, 23> counts{};
    for (int i = 0; i < 22 * 1000; ++i) {
        // The 22000 midpoints spread over the stops; an equal share of [0, 1) means exactly 1000
        // land on each.
        ++counts[stopFromUniform((i + 0.5) / (22 * 1000))];
    }
    for (int stop = 1; stop <= kStops; ++stop) {
        EXPECT_EQ(counts[stop], 1000);
    }
}

// --- Line-score codes and pays ------------------------------------------------------------------

TEST(Pays, LineScoreCodes) {
    std::map<int, int> nineCodes, otherCodes;
    for (int score = -1; score <= 70; ++score) {
        // Nine also pays two of a kind (codes 15, 25, 35, 45). Other paying symbols need three,
        // and wild and scatter never match.
        if (int m = lineMatch(nine, score); m != 0) {
            nineCodes[score] = m;
        }
        if (int m = lineMatch(panelmachine, score); m != 0) {
            otherCodes[score] = m;
        }
        EXPECT_EQ(lineMatch(wild, score), 0);
        EXPECT_EQ(lineMatch(scatter, score), 0);
    }
    EXPECT_EQ(nineCodes,
              (std::map<int, int>{
                  {15, 2}, {25, 2}, {35, 2}, {45, 2}, {21, 3}, {41, 3}, {31, 4}, {51, 5}}));
    EXPECT_EQ(otherCodes, (std::map<int, int>{{21, 3}, {41, 3}, {31, 4}, {51, 5}}));
}

TEST(Pays, ScatterMultiples) {
    const std::int16_t multiples[] = {0, 0, 1, 5, 10, 20};
    for (int count = 0; count <= 5; ++count) {
        EXPECT_EQ(scatterMultiple(count), multiples[count]);
    }
    // The pay is the multiple × the second argument × the third: 20 × 5 × 25 = 2500 and 1 × 20 ×
    // 25 = 500. One scatter pays nothing.
    EXPECT_EQ(scatterPay(5, 5, 25), 2500);
    EXPECT_EQ(scatterPay(2, 20, 25), 500);
    EXPECT_EQ(scatterPay(3, 1, 1), 5);
    EXPECT_EQ(scatterPay(1, 20, 25), 0);
}

struct OutcomeCase {
    const char* what;
    std::array<int, 5> stops;
    std::int16_t lines;
    std::int16_t bet;
    std::int32_t spinwin;
    // Only paylines that win appear in the map, and each maps to its run length.
    std::map<int, int> linematch; // winning paylines -> symbols counted
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.what;
}

class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcomes, Evaluate) {
    const OutcomeCase& c = GetParam();
    // `evaluateSpin` takes the bet before the lines.
    const SpinResult result = evaluateSpin(drawn(c.stops), c.bet, c.lines);
    EXPECT_EQ(result.spinwin, c.spinwin);
    std::map<int, int> linematch;
    for (int line = 0; line <= kPaylines; ++line) {
        if (result.linematch[line] != 0) {
            linematch[line] = result.linematch[line];
        }
        // `winline` holds a payline's own number exactly when that payline pays, and 0 otherwise.
        EXPECT_EQ(result.winline[line], result.linematch[line] != 0 ? line : 0) << line;
    }
    EXPECT_EQ(linematch, c.linematch);
}

// Expected values worked out by hand from the strips (the lines named in `what`); the full
// line sets were cross-checked with the reference evaluator.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        // Line 4 takes reel 2's middle row (king); the wild in its top row still counts.
        OutcomeCase{
            "wild off the line's row: blue, (wild), blue", {1, 2, 3, 2, 1}, 25, 1, 100, {{4, 3}}},
        OutcomeCase{
            "two wilds: blue, W, blue, W, nine -> four", {1, 1, 3, 9, 1}, 25, 1, 250, {{4, 4}}},
        // Line 1: scatter on reel 1, wilds on 2 and 4, nine on 3 and 5: nothing. Lines 6 and 12
        // (nine, W, nine, W, cream) pay four nines, five more lines two nines.
        OutcomeCase{"reel-1 scatter blocks payline 1",
                    {11, 1, 1, 10, 10},
                    25,
                    1,
                    50,
                    {{2, 2}, {4, 2}, {6, 4}, {12, 4}, {14, 2}, {18, 2}, {24, 2}}},
        OutcomeCase{"nine two of a kind (15)", {2, 5, 1, 1, 1}, 25, 1, 2, {{19, 2}}},
        OutcomeCase{"nine two of a kind with reel 4 (25)", {2, 5, 1, 13, 1}, 25, 1, 2, {{19, 2}}},
        OutcomeCase{"nine two of a kind with reel 5 (35)", {2, 5, 1, 1, 21}, 25, 1, 2, {{19, 2}}},
        OutcomeCase{
            "nine two of a kind with reels 4, 5 (45)", {2, 5, 1, 13, 21}, 25, 1, 2, {{19, 2}}},
        // Payline 1: nine on reels 1 and 3 only (14) pays nothing.
        OutcomeCase{"nine on reels 1 and 3 (14)",
                    {3, 3, 1, 1, 1},
                    25,
                    1,
                    24,
                    {{9, 2}, {17, 3}, {21, 2}, {23, 3}}},
        OutcomeCase{"five scatters, 25 lines x 5 coins", {10, 7, 4, 5, 7}, 25, 5, 2500, {}},
        OutcomeCase{"two scatters pay the stake once", {10, 8, 1, 1, 1}, 25, 3, 75, {}},
        OutcomeCase{"two scatters, 10 lines", {12, 1, 1, 1, 8}, 10, 1, 10, {}},
        // Payline 1: king on reels 1, 2, 3 and 5, blue on reel 4 (41): three kings.
        OutcomeCase{
            "score 41 pays three", {2, 14, 21, 1, 2}, 25, 1, 21, {{1, 3}, {3, 2}, {7, 2}, {25, 2}}},
        OutcomeCase{"one line played: only payline 1", {1, 1, 13, 1, 1}, 1, 2, 10, {{1, 3}}},
        OutcomeCase{"the same outcome on 25 lines",
                    {1, 1, 13, 1, 1},
                    25,
                    2,
                    50,
                    {{1, 3}, {15, 3}, {17, 3}, {22, 3}, {23, 3}}},
        // Payline 1: king, W, king, W, king (51) pays five kings, 175 x 20.
        OutcomeCase{"five kings at 20 coins",
                    {2, 1, 21, 10, 2},
                    25,
                    20,
                    19380,
                    {{1, 5},
                     {2, 4},
                     {3, 2},
                     {5, 2},
                     {7, 2},
                     {13, 2},
                     {14, 4},
                     {15, 5},
                     {16, 2},
                     {17, 5},
                     {18, 4},
                     {19, 2},
                     {22, 5},
                     {23, 5},
                     {24, 4},
                     {25, 2}}},
        OutcomeCase{"no lines played: nothing", {2, 1, 21, 10, 2}, 0, 1, 0, {}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) {
        // The `what` strings hold spaces and punctuation, which gtest does not allow in test
        // names, so each case is named by its index.
        return "case" + std::to_string(info.index);
    });

TEST(Pays, EvaluationAgreesWithTheReferenceOnTheTableCases) {
    // Guards the table above against a slip in its own numbers.
    for (const std::array<int, 5>& stops : {std::array<int, 5>{1, 2, 3, 2, 1},
                                            {11, 1, 1, 10, 10},
                                            {2, 1, 21, 10, 2},
                                            {3, 3, 1, 1, 1}}) {
        // Bet 3 with 1, 7 and 25 lines checks both the line count and the bet scaling against the
        // reference.
        for (std::int16_t lines : {1, 7, 25}) {
            const reference::Outcome want = reference::evaluate(stops, lines, 3);
            EXPECT_EQ(evaluateSpin(drawn(stops), 3, lines).spinwin, want.win);
        }
    }
}

TEST(Pays, PaylinesScoredOnlyWhenAsked) {
    const SpinRecords records = drawn({2, 1, 21, 10, 2});
    // Payline sets: the played ones and the paying ones.
    EXPECT_EQ(playedPaylines(1), 0b10u);
    EXPECT_EQ(playedPaylines(25), 0x3FFFFFEu);
    EXPECT_EQ(playedPaylines(40), 0x3FFFFFEu);
    EXPECT_EQ(playedPaylines(-1), 0u);
    // Paylines whose recorded score pays, whatever the line count. These must match the lines that
    // `evaluateSpin` reports at 25.
    const PaylineSet paying = payingPaylines(records);
    PaylineSet won = 0;
    const SpinResult all = evaluateSpin(records, 1, 25);
    for (int line = 1; line <= kPaylines; ++line) {
        won |= all.winline[line] != 0 ? PaylineSet{1} << line : 0;
    }
    EXPECT_EQ(paying, won);

    // Scoring paylines 1..10 and then 11..25 into one result gives the 25-line line pays.
    SpinResult parts;
    // `scorePaylines` adds into the result it is given, so two calls over disjoint sets add up to
    // a single 25-line scoring.
    scorePaylines(records, 1, paying & playedPaylines(10), parts);
    EXPECT_EQ(parts.spinwin, evaluateSpin(records, 1, 10).spinwin);
    scorePaylines(records, 1, paying & ~playedPaylines(10), parts);
    EXPECT_EQ(parts.spinwin, all.spinwin);
    EXPECT_EQ(parts.linematch, all.linematch);
}

// --- Payout level -------------------------------------------------------------------------------

TEST(PayoutLevel, Roll) {
    // The roll is 1 + floor(u × machinepay), so 0.2 × 5 gives 2. A u of 1.0 is held just below 1,
    // and NaN gives 1.
    EXPECT_EQ(payoutRoll(5, 0.0), 1);
    EXPECT_EQ(payoutRoll(5, 0.1999), 1);
    EXPECT_EQ(payoutRoll(5, 0.2), 2);
    EXPECT_EQ(payoutRoll(5, 0.9999), 5);
    EXPECT_EQ(payoutRoll(4, 0.25), 2);
    EXPECT_EQ(payoutRoll(1, 0.9999), 1);
    EXPECT_EQ(payoutRoll(3, 1.0), 3); // clamped below 1
    EXPECT_EQ(payoutRoll(3, std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(PayoutLevel, WinningOutcomeStandsWithProbabilityOneInMachinepay) {
    for (std::int16_t machinepay : {1, 3, 4, 5}) {
        int stands = 0;
        const int draws = 1000 * machinepay;
        for (int i = 0; i < draws; ++i) {
            const double u = (i + 0.5) / draws;
            // Rolls over equally spaced midpoints. A winning outcome must stand for exactly 1000
            // of the 1000 × machinepay draws.
            stands += outcomeStands(payoutRoll(machinepay, u), 10) ? 1 : 0;
        }
        EXPECT_EQ(stands, 1000) << "machinepay " << machinepay;
    }
    // An outcome without a win always stands.
    EXPECT_TRUE(outcomeStands(payoutRoll(5, 0.99), 0));
    EXPECT_FALSE(outcomeStands(payoutRoll(5, 0.99), 1));
    // With machinepay 1 the roll is always 1, and even a large win stands.
    EXPECT_TRUE(outcomeStands(payoutRoll(1, 0.99), 30000));
}

} // namespace
