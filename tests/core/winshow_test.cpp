// The rules of the win presentation: the line flash's order and blink, the animation frames,
// the banner's blink, the count-up's steps and the free-spin hold.

#include "core/winshow.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace tindaro::core;

// --- Line flash -------------------------------------------------------------------------------

LineArray won(std::initializer_list<int> lines) {
    // Each listed line's slot holds its own number and every other slot stays 0, e.g. won({3, 12})
    // sets w[3] = 3 and w[12] = 12; the tests pass this as the set of winning lines.
    LineArray w{};
    for (int k : lines) {
        w[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
    }
    return w;
}

// The ticks of a flash as "line+" (shown) or "line-" (hidden), blank-separated.
std::string flash(FlashPosition& p, const LineArray& winline, std::int16_t lines, int ticks) {
    // Runs up to `ticks` steps and returns early with "stop" once flashStep yields no tick. Every
    // tick entry ends in a blank, so an expected string ends in a blank unless it ends in "stop".
    std::string out;
    for (int i = 0; i < ticks; ++i) {
        const auto t = flashStep(p, winline, lines);
        if (!t) {
            return out + "stop";
        }
        out += std::to_string(t->line) + (t->shown ? "+ " : "- ");
    }
    return out;
}

// One table row: the position the flash resumes from, the winning lines, the number of lines
// played, how many ticks to run and the expected flash string.
struct FlashCase {
    const char* name;
    FlashPosition from;
    std::vector<int> lines;
    std::int16_t linesplayed;
    int ticks;
    const char* expected;
};

// Lets gtest name a failing row by its name rather than by its bytes.
void PrintTo(const FlashCase& c, std::ostream* os) {
    *os << c.name;
}

class Flash : public ::testing::TestWithParam<FlashCase> {};

TEST_P(Flash, Ticks) {
    const FlashCase& c = GetParam();
    // Same rule as won(), written out because the lines come as a vector.
    LineArray w{};
    for (int k : c.lines) {
        w[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
    }
    // A copy, since flashStep advances the position it is given and the row is const.
    FlashPosition p = c.from;
    EXPECT_EQ(flash(p, w, c.linesplayed, c.ticks), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Flash,
    ::testing::Values(
        // After a spin the loop over the markers has left 27: the first tick is hidden.
        FlashCase{"two lines from start-up",
                  {0, 0, 27},
                  {3, 12},
                  25,
                  15,
                  "3- 3+ 3- 3+ 3- 12+ 12- 12+ 12- 12- 3+ 3- 3+ 3- 3- "},
        FlashCase{
            "one line over and over", {0, 0, 26}, {1}, 25, 10, "1- 1+ 1- 1+ 1- 1+ 1- 1+ 1- 1- "},
        // Stopped after tick 2 of line 7; the new spin won 3 and 12: line 12 goes first.
        FlashCase{"resumes past a line that lost",
                  {7, 2, 27},
                  {3, 12},
                  25,
                  11,
                  "12- 12+ 12- 12+ 12- 3+ 3- 3+ 3- 3- 12+ "},
        // The same, but line 7 won again: it gets its ticks 3 to 5 first.
        FlashCase{"resumes a line that won again", {7, 2, 27}, {7, 12}, 25, 4, "7- 7+ 7- 12+ "},
        // A line choice from 25 to 10 lines (the loop leaves 16) during line 12's turn.
        FlashCase{"fewer lines skip the higher winners",
                  {12, 3, 16},
                  {3, 12},
                  10,
                  6,
                  "3- 3+ 3- 3+ 3- 3+ "},
        FlashCase{"winners only above the lines played", {0, 0, 27}, {12}, 10, 1, "stop"},
        FlashCase{"no winner at all", {4, 2, 1}, {}, 25, 1, "stop"}));

TEST(Flash, StopLeavesThePositionAsItWas) {
    FlashPosition p{4, 2, 1};
    EXPECT_FALSE(flashStep(p, won({12}), 10).has_value());
    EXPECT_EQ(p.flashline, 4);
    EXPECT_EQ(p.flashtick, 2);
    EXPECT_EQ(p.loopindex, 1);
}

// flashline stays 5 while flashtick counts 1 to 5. The loop index follows the blink: 1 after ticks
// 2 and 4, and 0 after ticks 1, 3 and the line-ending fifth.
TEST(Flash, PositionAfterEachTick) {
    FlashPosition p{0, 0, 26};
    const LineArray w = won({5});
    for (int tick = 1; tick <= 5; ++tick) {
        ASSERT_TRUE(flashStep(p, w, 25).has_value());
        EXPECT_EQ(p.flashline, 5);
        EXPECT_EQ(p.flashtick, tick);
        EXPECT_EQ(p.loopindex, tick % 2 == 0 && tick != 5 ? 1 : 0) << "tick " << tick;
    }
}

// --- Scatter and wild frames ------------------------------------------------------------------

TEST(ScatterFrames, RiseToTheEmptyCellAndFallBackTo1) {
    // 57 steps make two full cycles of 28 frames (15 rising from 1 to 15, 13 falling from 14 to 2)
    // plus the 1 that starts the third.
    std::int16_t frame = 0, dir = 0;
    std::vector<int> seen;
    for (int i = 0; i < 57; ++i) {
        stepScatterFrame(frame, dir);
        seen.push_back(frame);
    }
    std::vector<int> expected;
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int f = 1; f <= 15; ++f) {
            expected.push_back(f);
        }
        for (int f = 14; f >= 2; --f) {
            expected.push_back(f);
        }
    }
    expected.push_back(1);
    EXPECT_EQ(seen, expected);
}

TEST(ScatterFrames, AFallingAnimationRestartedFrom0IsHeldAt1ThenRises) {
    // The frame restarts at 0 while dir still says falling. The first step gives 1 rather than
    // going below it and turns dir back to rising, so 2 and 3 follow.
    std::int16_t frame = 0, dir = 1; // the last animation stopped falling
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        stepScatterFrame(frame, dir);
        seen.push_back(frame);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dir, 0);
}

TEST(WildFrames, DrawInOnceThenLoop6To17) {
    // 30 steps: the 17 draw-in frames, then the 12 of the loop 6 to 17, then 6 again as the loop
    // restarts.
    std::int16_t frame = 0;
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        frame = nextWildFrame(frame);
        seen.push_back(frame);
    }
    std::vector<int> expected;
    for (int f = 1; f <= 17; ++f) {
        expected.push_back(f);
    }
    for (int f = 6; f <= 17; ++f) {
        expected.push_back(f);
    }
    expected.push_back(6);
    EXPECT_EQ(seen, expected);
}

// --- Banner -----------------------------------------------------------------------------------

TEST(Banner, BlinksFiveTimesAndEndsHiddenOnTheTwentiethTick) {
    // Over 20 ticks the banner shows in five pairs and the twentieth tick ends it. Both counters
    // are back at 0 afterwards, so the second round must give the same string.
    std::int16_t ticks = 0, blink = 0;
    for (int round = 0; round < 2; ++round) { // the counters come back to 0 for the next blink
        std::string seen;
        for (int i = 1; i <= 20; ++i) {
            const BannerTick t = stepBanner(ticks, blink);
            // An ending tick is written 'E' whatever its shown flag; the next test checks that
            // flag separately.
            seen += t.ends ? 'E' : (t.shown ? 'S' : '-');
        }
        EXPECT_EQ(seen, "-SS--SS--SS--SS--SSE") << "blink " << round + 1;
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(blink, 0);
    }
}

TEST(Banner, TheEndingTickIsHidden) {
    // From 19 the next tick is the twentieth, the ending one, and it stays hidden even though the
    // blink count would reach a shown phase.
    std::int16_t ticks = 19, blink = 1; // blink would make 2, a shown phase
    const BannerTick t = stepBanner(ticks, blink);
    EXPECT_TRUE(t.ends);
    EXPECT_FALSE(t.shown);
}

// --- Count-up ---------------------------------------------------------------------------------

struct StepCase {
    // The amount counted so far and the step winStepAfter must give for it.
    std::int32_t counted;
    std::int16_t step;
};

class WinSteps : public ::testing::TestWithParam<StepCase> {};

// Each row pairs the two ends of one range, e.g. 100 gives step 1 and 101 gives 14. Every amount
// up to 0, down to INT_MIN, gives 0, and everything from 1501 to INT_MAX gives 500.
TEST_P(WinSteps, Row) {
    EXPECT_EQ(winStepAfter(GetParam().counted), GetParam().step);
}

// Both ends of every row.
INSTANTIATE_TEST_SUITE_P(
    Table, WinSteps,
    ::testing::Values(StepCase{INT_MIN, 0}, StepCase{0, 0}, StepCase{1, 1}, StepCase{100, 1},
                      StepCase{101, 14}, StepCase{120, 14}, StepCase{121, 20}, StepCase{150, 20},
                      StepCase{151, 30}, StepCase{200, 30}, StepCase{201, 40}, StepCase{300, 40},
                      StepCase{301, 60}, StepCase{450, 60}, StepCase{451, 80}, StepCase{600, 80},
                      StepCase{601, 100}, StepCase{700, 100}, StepCase{701, 150},
                      StepCase{1000, 150}, StepCase{1001, 200}, StepCase{1500, 200},
                      StepCase{1501, 500}, StepCase{INT_MAX, 500}));

// Counts `win` up from 0 with a first step of 1; the amounts shown and the ticks taken.
struct Count {
    // The amounts displayed tick by tick and the number of ticks, counting the one that ends the
    // count.
    std::vector<std::int32_t> shown;
    int ticks = 0;
};
// The count starts at 0 with step 1, and each tick carries the returned amount and step into the
// next. The ending tick pushes `win` itself, so the last amount shown equals the win even when the
// last step would have passed it.
Count countUp(std::int32_t win, bool rollUp) {
    Count c;
    std::int32_t counted = 0;
    std::int16_t step = 1;
    for (;;) {
        ++c.ticks;
        const CountTick t = countTick(counted, step, win, rollUp);
        if (t.ends) {
            c.shown.push_back(win);
            return c;
        }
        counted = t.counted;
        step = t.step;
        c.shown.push_back(counted);
    }
}

TEST(CountUp, PassesThroughTheGrowingSteps) {
    const Count c = countUp(3000, true);
    // From 101 on, the step follows the amount: 101 + 14 = 115, 115 + 14 = 129, then 129 is past
    // 120 so the step is 20 and gives 149. At the end 2649 + 500 would pass 3000, so the count
    // ends on 3000.
    const std::vector<std::int32_t> after100(c.shown.begin() + 100, c.shown.end());
    EXPECT_EQ(after100, (std::vector<std::int32_t>{101,  115,  129,  149,  169,  199,  229, 269,
                                                   309,  369,  429,  489,  569,  649,  749, 899,
                                                   1049, 1249, 1449, 1649, 2149, 2649, 3000}));
    // The first 100 ticks step by 1: shown[i] is i + 1.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(c.shown[static_cast<std::size_t>(i)], i + 1);
    }
}

struct TicksCase {
    std::int32_t win;
    bool rollUp;
    int ticks;
};

class CountTicks : public ::testing::TestWithParam<TicksCase> {};

// Besides the tick count, every row must end with the win itself on display.
TEST_P(CountTicks, EndsOnTheWin) {
    const Count c = countUp(GetParam().win, GetParam().rollUp);
    EXPECT_EQ(c.ticks, GetParam().ticks);
    EXPECT_EQ(c.shown.back(), GetParam().win);
}

// Worked row: 250 takes 100 ticks to reach 100, then 101, 115, 129, 149, 169, 199 and 229 on ticks
// 101 to 107. On tick 108, 229 + 30 would pass 250 and the count ends. Without roll-up the first
// tick ends it, whatever the amount.
INSTANTIATE_TEST_SUITE_P(Table, CountTicks,
                         ::testing::Values(TicksCase{1, true, 1}, TicksCase{101, true, 101},
                                           TicksCase{102, true, 102}, TicksCase{250, true, 108},
                                           TicksCase{1000, true, 117}, TicksCase{10000, true, 137},
                                           TicksCase{250, false, 1}, TicksCase{INT_MAX, false, 1}));

TEST(CountUp, ASumPastTheLargest32BitAmountEndsTheCount) {
    // INT_MAX - 100 plus a step of 500 cannot be held in 32 bits; the tick must end the count
    // instead of producing that sum.
    const CountTick t = countTick(INT_MAX - 100, 500, INT_MAX, true);
    EXPECT_TRUE(t.ends);
}

TEST(CountUp, TheHoldEndsOnItsTwentyFirstTick) {
    // holdTick returns false for twenty calls, then true on the twenty-first and resets the
    // counter to 0, so the second round behaves the same.
    std::int16_t holdticks = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 20; ++i) {
            EXPECT_FALSE(holdTick(holdticks)) << "tick " << i;
        }
        EXPECT_TRUE(holdTick(holdticks));
        EXPECT_EQ(holdticks, 0);
    }
}

} // namespace
