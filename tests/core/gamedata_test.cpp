/*
 * Checks the game's reel, screen and payline tables against a reference copy and against
 * hand-worked cases. It covers the strips, the three symbols shown at each stop, where the wild
 * and the scatter appear, how screen cells are numbered, payline rows and the per-row payline
 * lists, reel weights and rest positions. Most tests loop over every reel, position, stop or line
 * up to the header's constants, so a changed table entry fails with its coordinates. The last test
 * pins the std::out_of_range thrown at each lookup's bounds.
 */
#include "core/gamedata.h"

#include "reference_game.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace {

using namespace tindaro::core;
using enum Symbol;

// Both arguments are 1-based, while the reference table is indexed the other way round, as
// [position-1][reel-1]: rows are positions and columns are reels.
TEST(GameData, StripsMatchTheReferenceTable) {
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int position = 1; position <= kStripPositions; ++position) {
            EXPECT_EQ(stripSymbol(reel, position), reference::kStripTable[position - 1][reel - 1])
                << "reel " << reel << " position " << position;
        }
    }
}

// stripCell is the strip framed by extra cells. Cell 1 is an extra symbol, and cell position+1
// repeats strip position, so stripCell(r, 2) == stripSymbol(r, 1). Cells 26..29 are four more
// extras.
TEST(GameData, StripPictureCells) {
    struct Extra {
        int reel;
        Symbol first;
        Symbol last[4]; // cells 26..29
    };
    const Extra extras[] = {
        {1, nine, {creammachine, queen, king, goldmachine}},
        {2, king, {wild, king, queen, jack}},
        {3, goldmachine, {creammachine, queen, goldmachine, king}},
        {4, scatter, {wild, king, creammachine, jack}},
        {5, king, {queen, hexagonmachine, greenmachine, queen}},
    };
    for (const Extra& extra : extras) {
        SCOPED_TRACE(extra.reel);
        EXPECT_EQ(stripCell(extra.reel, 1), extra.first);
        for (int position = 1; position <= kStripPositions; ++position) {
            EXPECT_EQ(stripCell(extra.reel, position + 1), stripSymbol(extra.reel, position));
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(stripCell(extra.reel, 26 + i), extra.last[i]);
        }
    }
}

// One stop's expected window, top to bottom. wildCell and scatterCell are screen cell numbers from
// cellOf, not rows.
struct ShownCase {
    int reel;
    int stop;
    Symbol top, middle, bottom;
    int wildCell;    // 0: no wild
    int scatterCell; // 0: no scatter
};

// Lets gtest name a failing case by reel and stop instead of dumping the struct's bytes.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << "reel " << c.reel << " stop " << c.stop;
}

class ShownSymbols : public ::testing::TestWithParam<ShownCase> {};

// wildRow and scatterRow give 0 when the symbol is not in the window, so 0 is passed through
// rather than fed to cellOf. For example, reel 2 stop 1 has the wild in row 2, and cellOf(2, 2) is
// 5.
TEST_P(ShownSymbols, RowsAndSpecialCells) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(shownSymbol(c.reel, c.stop, 1), c.top);
    EXPECT_EQ(shownSymbol(c.reel, c.stop, 2), c.middle);
    EXPECT_EQ(shownSymbol(c.reel, c.stop, 3), c.bottom);
    const int wr = wildRow(c.reel, c.stop);
    const int sr = scatterRow(c.reel, c.stop);
    EXPECT_EQ(wr == 0 ? 0 : cellOf(c.reel, wr), c.wildCell);
    EXPECT_EQ(sr == 0 ? 0 : cellOf(c.reel, sr), c.scatterCell);
}

// The cases sit at the edges: a wild or scatter entering the window at the bottom row or leaving
// it at the top, stop 22 as the last valid stop, and stop 1 as the first.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ShownSymbols,
                         ::testing::Values(ShownCase{2, 1, nine, wild, king, 5, 0},
                                           ShownCase{2, 2, wild, king, queen, 6, 0},
                                           ShownCase{4, 9, bluemachine, queen, wild, 10, 0},
                                           ShownCase{4, 11, wild, jack, nine, 12, 0},
                                           ShownCase{1, 12, scatter, jack, greenmachine, 0, 1},
                                           ShownCase{2, 9, scatter, creammachine, bluemachine, 0,
                                                     6},
                                           ShownCase{5, 7, jack, hexagonmachine, scatter, 0, 15},
                                           ShownCase{3, 22, king, bluemachine, nine, 0, 0},
                                           ShownCase{1, 1, bluemachine, jack, king, 0, 0}));

// The expected lists are in loop order, reel then stop. Each special symbol shows at consecutive
// stops, sliding from row 3 up to row 1 as the stop grows. Reel 2's wild shows at only two stops
// because it sits on strip position 2, which reaches row 3 only at a stop 0 that does not exist.
TEST(GameData, StopsShowingTheWildAndTheScatter) {
    // (reel, stop, row) of every stop that shows the wild, and of every one that shows the scatter.
    std::vector<std::array<int, 3>> wilds, scatters;
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int stop = 1; stop <= kStops; ++stop) {
            if (int row = wildRow(reel, stop); row != 0) {
                wilds.push_back({reel, stop, row});
            }
            if (int row = scatterRow(reel, stop); row != 0) {
                scatters.push_back({reel, stop, row});
            }
            int scatterCount = 0;
            for (int row = 1; row <= kRows; ++row) {
                scatterCount += shownSymbol(reel, stop, row) == scatter ? 1 : 0;
            }
            EXPECT_LE(scatterCount, 1);
            EXPECT_FALSE(wildRow(reel, stop) != 0 && scatterRow(reel, stop) != 0);
        }
    }
    const std::vector<std::array<int, 3>> expectedWilds = {
        {2, 1, 2}, {2, 2, 1}, {4, 9, 3}, {4, 10, 2}, {4, 11, 1}};
    const std::vector<std::array<int, 3>> expectedScatters = {
        {1, 10, 3}, {1, 11, 2}, {1, 12, 1}, {2, 7, 3}, {2, 8, 2}, {2, 9, 1}, {3, 4, 3}, {3, 5, 2},
        {3, 6, 1},  {4, 5, 3},  {4, 6, 2},  {4, 7, 1}, {5, 7, 3}, {5, 8, 2}, {5, 9, 1}};
    EXPECT_EQ(wilds, expectedWilds);
    EXPECT_EQ(scatters, expectedScatters);
}

// Cells snake column by column: odd reels count down the rows and even reels count up. On reel 2,
// row 1 is cell 6 and row 3 is cell 4. reelOfCell and rowOfCell must invert cellOf for all 15
// cells.
TEST(GameData, CellsRunDownOnOddReelsAndUpOnEvenReels) {
    const int cells[3][5] = {{1, 6, 7, 12, 13}, {2, 5, 8, 11, 14}, {3, 4, 9, 10, 15}};
    for (int row = 1; row <= kRows; ++row) {
        for (int reel = 1; reel <= kReels; ++reel) {
            const int cell = cells[row - 1][reel - 1];
            EXPECT_EQ(cellOf(reel, row), cell);
            EXPECT_EQ(reelOfCell(cell), reel);
            EXPECT_EQ(rowOfCell(cell), row);
        }
    }
}

TEST(GameData, PaylineRowsAndCells) {
    for (int line = 1; line <= kPaylines; ++line) {
        for (int reel = 1; reel <= kReels; ++reel) {
            EXPECT_EQ(paylineRow(line, reel), reference::kLineRows[line - 1][reel - 1])
                << "payline " << line << " reel " << reel;
        }
    }
    auto cellsOf = [](int line) {
        std::vector<int> cells;
        for (int reel = 1; reel <= kReels; ++reel) {
            cells.push_back(cellOf(reel, paylineRow(line, reel)));
        }
        return cells;
    };
    EXPECT_EQ(cellsOf(1), (std::vector<int>{2, 5, 8, 11, 14}));
    EXPECT_EQ(cellsOf(25), (std::vector<int>{3, 4, 9, 11, 13}));
}

TEST(GameData, RowListsNameThePaylinesOfEachRow) {
    // Indexed [reel-1][row-1], each holding in ascending order the paylines that pass through that
    // cell.
    const std::vector<int> expected[5][3] = {
        {{2, 4, 6, 12, 14, 18, 24},
         {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
         {3, 5, 7, 13, 16, 19, 25}},
        {{2, 6, 8, 15, 19, 20, 22, 24},
         {1, 4, 5, 10, 11, 12, 13, 14, 16},
         {3, 7, 9, 17, 18, 21, 23, 25}},
        {{2, 5, 8, 10, 14, 18, 21, 24},
         {1, 6, 7, 12, 13, 15, 17, 22, 23},
         {3, 4, 9, 11, 16, 19, 20, 25}},
        {{2, 6, 8, 15, 19, 20, 23},
         {1, 4, 5, 10, 11, 12, 13, 14, 16, 24, 25},
         {3, 7, 9, 17, 18, 21, 22}},
        {{2, 4, 6, 12, 14, 18, 25},
         {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
         {3, 5, 7, 13, 16, 19, 24}},
    };
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int row = 1; row <= kRows; ++row) {
            const RowList& list = rowList(reel, row);
            const std::vector<int>& lines = expected[reel - 1][row - 1];
            SCOPED_TRACE(testing::Message() << "reel " << reel << " row " << row);
            // Entry 0 of a RowList is always 0. The lines start at entry 1, and every slot after
            // them up to kRowListSize must be zero.
            EXPECT_EQ(list[0], 0);
            for (int entry = 1; entry < kRowListSize; ++entry) {
                const int want = entry <= static_cast<int>(lines.size()) ? lines[entry - 1] : 0;
                EXPECT_EQ(list[entry], want) << "entry " << entry;
            }
            for (int line : lines) {
                EXPECT_EQ(paylineRow(line, reel), row);
            }
        }
    }
}

// Each of the 32 bitmasks is one set of reels, with bit reel-1 set when that reel is in the set.
// With weights 8, 7, 6, 10 and 20, no two sets share a sum, so a sum identifies its reels; all
// five together give 51.
TEST(GameData, EverySetOfReelsHasItsOwnWeightSum) {
    std::set<int> sums;
    for (unsigned set = 0; set < 32; ++set) {
        int sum = 0;
        for (int reel = 1; reel <= kReels; ++reel) {
            if (set & (1u << (reel - 1))) {
                sum += reelWeight(reel);
            }
        }
        sums.insert(sum);
    }
    EXPECT_EQ(sums.size(), 32u);
    EXPECT_EQ(*sums.begin(), 0);
    EXPECT_EQ(*sums.rbegin(), 51);
    EXPECT_EQ(reelWeight(1), 8);
    EXPECT_EQ(reelWeight(2), 7);
    EXPECT_EQ(reelWeight(3), 6);
    EXPECT_EQ(reelWeight(4), 10);
    EXPECT_EQ(reelWeight(5), 20);
}

// For the stops checked, restTop is -1875 times the stop, and shownPosition(stop, row) is stop +
// row - 1.
TEST(GameData, RestTopsAndShownPositions) {
    EXPECT_EQ(restTop(1), -1875);
    EXPECT_EQ(restTop(11), -20625);
    EXPECT_EQ(restTop(22), -41250);
    EXPECT_EQ(shownPosition(22, 1), 22);
    EXPECT_EQ(shownPosition(22, 3), 24);
    EXPECT_EQ(shownPosition(1, 1), 1);
}

// Each call steps one past a bound. Reels run 1..5, strip positions stop before 25, strip cells
// run 1..29, stops stop before 23, rows run 1..3, cells run 1..15 and paylines stop before 26.
TEST(GameData, ArgumentsOutOfRangeThrow) {
    EXPECT_THROW(stripSymbol(0, 1), std::out_of_range);
    EXPECT_THROW(stripSymbol(6, 1), std::out_of_range);
    EXPECT_THROW(stripSymbol(1, 25), std::out_of_range);
    EXPECT_THROW(stripCell(1, 0), std::out_of_range);
    EXPECT_THROW(stripCell(1, 30), std::out_of_range);
    EXPECT_THROW(shownSymbol(1, 23, 1), std::out_of_range);
    EXPECT_THROW(shownSymbol(1, 1, 4), std::out_of_range);
    EXPECT_THROW(cellOf(1, 0), std::out_of_range);
    EXPECT_THROW(reelOfCell(0), std::out_of_range);
    EXPECT_THROW(reelOfCell(16), std::out_of_range);
    EXPECT_THROW(paylineRow(26, 1), std::out_of_range);
    EXPECT_THROW(rowList(1, 0), std::out_of_range);
    EXPECT_THROW(restTop(0), std::out_of_range);
}

} // namespace
