// The line flash on the window: each winning line's path, marker and cells tick by tick, the
// pause of every tick, the held wild cell, the flash resuming where it stopped, and a flash
// with nothing to show.

#include "presentation_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tindaro::testing {
namespace {

class LineFlash : public PresentationTest {
protected:
    void SetUp() override {
        setUpTable(1000);
        st().linesplayed = 25;
        prog().loopindex = 27; // as the bet handler leaves it after every spin
    }

    // One tick of the flash: it yields once and pauses 150 ms.
    void tick() {
        fake.runtime.clearCounts();
        window->tmrlineflash_Timer();
        EXPECT_EQ(fake.runtime.yields(), 1);
        EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{150});
    }

    // What a tick of line `line` with `matched` symbols shows.
    void expectDrawn(int line, int matched, bool shown, const std::string& where) {
        SCOPED_TRACE(where);
        const core::Payline& p = core::payline(line);
        for (int j = 1; j <= p.segmentCount; ++j) {
            EXPECT_TRUE(segmentOfLine(j, line));
        }
        std::string segments(6, '.');
        if (shown) {
            segments.replace(0, static_cast<std::size_t>(p.segmentCount),
                             static_cast<std::size_t>(p.segmentCount), '1');
        }
        EXPECT_EQ(segmentsShown(), segments);
        // The marker blinks against the path; line 1 has two.
        std::vector<int> hidden;
        if (shown) {
            hidden = line == 1 ? std::vector<int>{1, 26} : std::vector<int>{line};
        }
        EXPECT_EQ(markersHidden(), hidden);
        std::vector<int> boxes;
        if (shown) {
            for (int r = 1; r <= matched; ++r) {
                boxes.push_back(p.cells[static_cast<std::size_t>(r - 1)]);
            }
            std::sort(boxes.begin(), boxes.end());
        }
        EXPECT_EQ(boxesShown(), boxes);
    }
};

// Two winning lines, five ticks each, then the first again. After a spin the first tick is
// hidden; a line that follows another starts shown; every fifth tick is hidden, which leaves
// nothing of a line drawn when the next one begins.
TEST_F(LineFlash, TwoWinningLinesTickByTick) {
    setWinningLines({{7, 3}, {14, 5}});
    const struct {
        int line, matched;
        bool shown;
    } ticks[] = {{7, 3, false}, {7, 3, true},   {7, 3, false}, {7, 3, true},   {7, 3, false},
                 {14, 5, true}, {14, 5, false}, {14, 5, true}, {14, 5, false}, {14, 5, false},
                 {7, 3, true},  {7, 3, false},  {7, 3, true},  {7, 3, false},  {7, 3, false}};
    int n = 0;
    for (const auto& t : ticks) {
        tick();
        ++n;
        expectDrawn(t.line, t.matched, t.shown, "tick " + std::to_string(n));
        EXPECT_EQ(st().flashline, t.line);
        EXPECT_EQ(st().flashtick, (n - 1) % 5 + 1);
        EXPECT_EQ(prog().loopindex, t.shown ? 1 : 0);
    }
}

TEST_F(LineFlash, LineOneBlinksBothItsMarkers) {
    setWinningLines({{1, 5}});
    tick();
    expectDrawn(1, 5, false, "tick 1");
    tick();
    expectDrawn(1, 5, true, "tick 2");
}

// The tick timer runs every 50 ms, but the pause sets the pace: by the time a tick ends the
// next one is due, and it follows as soon as the main loop runs again.
TEST_F(LineFlash, EachTickFollowsThePauseOfTheLastOne) {
    setWinningLines({{3, 3}});
    window->timerwild->stop();
    window->tmrshowbuttons->stop();
    std::vector<long long> pausedAt;
    fake.runtime.onSleep = [&](int) { pausedAt.push_back(fake.runtime.now()); };
    window->tmrlineflash->start();
    fake.runtime.runFor(500);
    ASSERT_GE(pausedAt.size(), 4u);
    pausedAt.resize(4);
    EXPECT_EQ(pausedAt, (std::vector<long long>{50, 200, 350, 500}));
}

// The boxes of the reels that made the win blink; a wild among them stays covered.
struct CellCase {
    const char* name;
    int matched;
    int wild2, wild4;              // wildcell(2), wildcell(4)
    std::vector<int> onShownTick;  // boxes shown
    std::vector<int> onHiddenTick; // boxes shown on the next, hidden tick
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class LineFlashCells : public LineFlash, public ::testing::WithParamInterface<CellCase> {};

TEST_P(LineFlashCells, BlinkAndHold) {
    const CellCase& c = GetParam();
    // Line 14 runs through cells 1, 5, 7, 11, 13.
    setWinningLines({{14, c.matched}});
    st().wildcell[2] = static_cast<std::int16_t>(c.wild2);
    st().wildcell[4] = static_cast<std::int16_t>(c.wild4);
    prog().loopindex = 0; // the next tick is a shown one
    tick();
    ASSERT_EQ(segmentsShown(), "111111");
    EXPECT_EQ(boxesShown(), c.onShownTick);
    tick();
    ASSERT_EQ(segmentsShown(), "......");
    EXPECT_EQ(boxesShown(), c.onHiddenTick);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineFlashCells,
    ::testing::Values(
        CellCase{"nine on two reels", 2, 0, 0, {1, 5}, {}},
        CellCase{"three", 3, 0, 0, {1, 5, 7}, {}}, CellCase{"five", 5, 0, 0, {1, 5, 7, 11, 13}, {}},
        CellCase{"wild of reel 2 on the line", 3, 5, 0, {1, 5, 7}, {5}},
        CellCase{"wilds of reels 2 and 4 on the line", 5, 5, 11, {1, 5, 7, 11, 13}, {5, 11}},
        CellCase{"wild of reel 4 beyond the match", 3, 0, 11, {1, 5, 7}, {}},
        CellCase{"wild off the line", 3, 6, 0, {1, 5, 7}, {}},
        CellCase{"no count of symbols", 0, 5, 0, {}, {}},
        CellCase{"a count out of range", 7, 0, 0, {}, {}}));

// Stopping keeps the position: a restart goes on with the line's next tick, and what the last
// tick drew stays meanwhile.
TEST_F(LineFlash, ResumesWhereItStopped) {
    setWinningLines({{3, 3}, {12, 3}});
    tick();
    tick(); // line 3, tick 2: shown
    window->tmrlineflash->stop();
    EXPECT_EQ(segmentsShown(), "1.....");
    window->tmrlineflash->start();
    tick();
    EXPECT_EQ(st().flashline, 3);
    EXPECT_EQ(st().flashtick, 3);
    EXPECT_EQ(segmentsShown(), "......");
}

// A line choice during the flash: the winners above the new count are skipped, the first tick
// after it is hidden, and nothing of the longer path drawn before is left beside the new line.
TEST_F(LineFlash, FewerLinesChosenDuringTheFlash) {
    setWinningLines({{7, 3}, {14, 3}});
    for (int i = 0; i < 7; ++i) {
        tick(); // line 7's five ticks, then line 14 shown and hidden
    }
    tick(); // line 14, tick 3: all six segments shown
    ASSERT_EQ(st().flashline, 14);
    ASSERT_EQ(segmentsShown(), "111111");
    window->payline_MouseDown(3); // 10 lines
    window->payline_MouseUp(3);
    ASSERT_EQ(st().linesplayed, 10);
    tick();
    expectDrawn(7, 3, false, "after the line choice");
    tick();
    expectDrawn(7, 3, true, "next tick");
    EXPECT_EQ(segmentsShown(), "1111..");
}

// No played line won: the tick stops the timer and draws, hides, yields and pauses nothing.
TEST_F(LineFlash, NothingToFlashStopsAtOnce) {
    setWinningLines({{12, 3}});
    st().linesplayed = 10;
    window->Lineflash[2]->show(); // left from earlier: stays as it is
    window->tmrlineflash->start();
    fake.runtime.runFor(50);
    EXPECT_FALSE(window->tmrlineflash->enabled());
    EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{});
    EXPECT_EQ(segmentsShown(), ".1....");
    EXPECT_EQ(markersHidden(), std::vector<int>{});
    EXPECT_EQ(st().flashline, 0);
    EXPECT_EQ(st().flashtick, 0);
    EXPECT_EQ(prog().loopindex, 27);
}

// A real winning spin starts the flash; its first tick draws the lowest winning line, hidden.
TEST_F(LineFlash, AWinningSpinFlashesItsLines) {
    const Stops stops = lineWinStops();
    const core::SpinResult result = resultOf(stops);
    int first = 0;
    for (int k = 25; k >= 1; --k) {
        if (result.winline[static_cast<std::size_t>(k)] > 0) {
            first = k;
        }
    }
    ASSERT_NE(first, 0);
    script(stops);
    clickBet(1);
    ASSERT_TRUE(window->tmrlineflash->enabled());
    EXPECT_EQ(prog().loopindex, 27);
    // Only the flash from here on.
    window->Timerwincounter->stop();
    window->timerwild->stop();
    window->tmrtick->stop();
    fake.runtime.clearCounts();
    fake.runtime.runFor(50);
    EXPECT_EQ(st().flashline, first);
    EXPECT_EQ(st().flashtick, 1);
    EXPECT_TRUE(segmentOfLine(1, first));
    EXPECT_EQ(segmentsShown(), "......");
    EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{150});
    fake.runtime.runFor(1);
    EXPECT_EQ(st().flashtick, 2);
    EXPECT_TRUE(window->Lineflash[1]->visible());
}

} // namespace
} // namespace tindaro::testing
