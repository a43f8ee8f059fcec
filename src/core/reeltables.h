/*
 * Constant tables for the five reels: each strip's 24 positions, the extra cells of each strip
 * picture, each reel's weight, each payline's row on every reel, and for each reel and row the
 * paylines that run through it. drawReel() in scoring.cpp reads the strips, weights and row lists
 * directly. It indexes them without range checks, so its callers must check reel and stop first. A
 * compile-time check ties the row lists to the payline rows, so editing one table without the
 * other stops the build. cellOfRow() turns a reel and row into the cell number that the spin
 * records keep.
 */
#pragma once

// The tables behind gamedata.h, for the core's own sources that read them without the range
// checks (after checking their arguments once). Every table keeps the game's 1-based indices:
// element 0 of each dimension is unused.

#include "core/gamedata.h"

#include <array>
#include <cstdint>

namespace tindaro::core::tables {

using enum Symbol;

// strip[reel][position], positions 1..24.
inline constexpr std::array<std::array<Symbol, kStripPositions + 1>, kReels + 1> kStrips = {{
    {},
    {{jack, // unused
      bluemachine,  jack,         king,  nine,           goldmachine, jack,
      creammachine, nine,         queen, greenmachine,   nine,        scatter,
      jack,         greenmachine, queen, panelmachine,   jack,        bluemachine,
      king,         goldmachine,  king,  hexagonmachine, nine,        goldmachine}},
    {{jack, // unused
      nine,  wild,         king,           queen,        nine,        jack,
      queen, greenmachine, scatter,        creammachine, bluemachine, queen,
      jack,  panelmachine, king,           nine,         goldmachine, panelmachine,
      queen, jack,         hexagonmachine, greenmachine, nine,        creammachine}},
    {{jack, // unused
      hexagonmachine, nine,         queen,        goldmachine,  bluemachine,    scatter,
      creammachine,   goldmachine,  greenmachine, bluemachine,  panelmachine,   nine,
      goldmachine,    jack,         queen,        creammachine, hexagonmachine, panelmachine,
      nine,           creammachine, jack,         king,         bluemachine,    nine}},
    {{jack, // unused
      creammachine, bluemachine,  greenmachine, king,  nine,        greenmachine,
      scatter,      creammachine, bluemachine,  queen, wild,        jack,
      nine,         king,         goldmachine,  nine,  jack,        hexagonmachine,
      panelmachine, nine,         creammachine, queen, goldmachine, hexagonmachine}},
    {{jack, // unused
      nine,           goldmachine,    king,    queen,        bluemachine,  creammachine,
      jack,           hexagonmachine, scatter, creammachine, nine,         greenmachine,
      queen,          bluemachine,    jack,    goldmachine,  creammachine, panelmachine,
      hexagonmachine, greenmachine,   king,    jack,         nine,         goldmachine}},
}};

// The extra cells of each strip picture: cell 1, then cells 26..29.
struct ExtraCells {
    // The symbol drawn in cell 1 of this reel's strip picture, before strip position 1.
    Symbol first;
    std::array<Symbol, 4> last;
};
// These cells are not read by the scoring code.
inline constexpr std::array<ExtraCells, kReels + 1> kExtraCells = {{
    {jack, {}}, // unused
    {nine, {creammachine, queen, king, goldmachine}},
    {king, {wild, king, queen, jack}},
    {goldmachine, {creammachine, queen, goldmachine, king}},
    {scatter, {wild, king, creammachine, jack}},
    {king, {queen, hexagonmachine, greenmachine, queen}},
}};

// The weights are chosen so that each paying sum names the reels behind it. For example, 8+7+6 =
// 21 is reels 1 to 3, and 8+7+6+20 = 41 is reels 1, 2, 3 and 5. All five reels give 51, the
// largest score a payline can reach.
inline constexpr std::array<std::int16_t, kReels + 1> kReelWeights = {0, 8, 7, 6, 10, 20};

// paylineRows[line][reel].
inline constexpr std::array<std::array<std::int8_t, kReels + 1>, kPaylines + 1> kPaylineRows = {{
    {0, 0, 0, 0, 0, 0}, // unused
    {0, 2, 2, 2, 2, 2}, {0, 1, 1, 1, 1, 1}, {0, 3, 3, 3, 3, 3}, {0, 1, 2, 3, 2, 1},
    {0, 3, 2, 1, 2, 3}, {0, 1, 1, 2, 1, 1}, {0, 3, 3, 2, 3, 3}, {0, 2, 1, 1, 1, 2},
    {0, 2, 3, 3, 3, 2}, {0, 2, 2, 1, 2, 2}, {0, 2, 2, 3, 2, 2}, {0, 1, 2, 2, 2, 1},
    {0, 3, 2, 2, 2, 3}, {0, 1, 2, 1, 2, 1}, {0, 2, 1, 2, 1, 2}, {0, 3, 2, 3, 2, 3},
    {0, 2, 3, 2, 3, 2}, {0, 1, 3, 1, 3, 1}, {0, 3, 1, 3, 1, 3}, {0, 2, 1, 3, 1, 2},
    {0, 2, 3, 1, 3, 2}, {0, 2, 1, 2, 3, 2}, {0, 2, 3, 2, 1, 2}, {0, 1, 1, 1, 2, 3},
    {0, 3, 3, 3, 2, 1},
}};

// rowLists[reel][row]: `r1toplines` .. `r5botlines`.
inline constexpr std::array<std::array<RowList, kRows + 1>, kReels + 1> kRowLists = {{
    {},
    {{{},
      {0, 2, 4, 6, 12, 14, 18, 24},
      {0, 1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
      {0, 3, 5, 7, 13, 16, 19, 25}}},
    {{{},
      {0, 2, 6, 8, 15, 19, 20, 22, 24},
      {0, 1, 4, 5, 10, 11, 12, 13, 14, 16},
      {0, 3, 7, 9, 17, 18, 21, 23, 25}}},
    {{{},
      {0, 2, 5, 8, 10, 14, 18, 21, 24},
      {0, 1, 6, 7, 12, 13, 15, 17, 22, 23},
      {0, 3, 4, 9, 11, 16, 19, 20, 25}}},
    {{{},
      {0, 2, 6, 8, 15, 19, 20, 23},
      {0, 1, 4, 5, 10, 11, 12, 13, 14, 16, 24, 25},
      {0, 3, 7, 9, 17, 18, 21, 22}}},
    {{{},
      {0, 2, 4, 6, 12, 14, 18, 25},
      {0, 1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23},
      {0, 3, 5, 7, 13, 16, 19, 24}}},
}};

// The row lists name exactly the paylines whose row on that reel is that row.
constexpr bool rowListsMatchPaylineRows() {
    // Checks every reel and row. For each one, it walks the paylines in ascending order and
    // compares them one by one with the list's entries.
    for (int reel = 1; reel <= kReels; ++reel) {
        for (int row = 1; row <= kRows; ++row) {
            const RowList& list = kRowLists[reel][row];
            // Entry 0 must stay 0, because drawReel() starts reading at entry 1.
            if (list[0] != 0) {
                return false;
            }
            int entry = 1;
            for (int line = 1; line <= kPaylines; ++line) {
                if (kPaylineRows[line][reel] == row) {
                    // A list must hold its paylines in ascending order, with no gaps, and must not
                    // run past kRowListSize.
                    if (entry >= kRowListSize || list[entry] != line) {
                        return false;
                    }
                    ++entry;
                }
            }
            // Trailing entries must be 0. drawReel() stops at the first 0, so a stray value after
            // it would be skipped silently.
            for (; entry < kRowListSize; ++entry) {
                if (list[entry] != 0) {
                    return false;
                }
            }
        }
    }
    return true;
}
static_assert(rowListsMatchPaylineRows());

// The cell of row w on reel r.
constexpr int cellOfRow(int reel, int row) {
    // Cells run in a serpentine order across the reels. Odd reels count down the column and even
    // reels count up it. For example, reel 1 rows 1..3 give cells 1..3, reel 2 gives 6, 5, 4, reel
    // 3 gives 7..9, and reel 5 gives 13..15.
    return (reel % 2 == 1) ? 3 * reel - 3 + row : 3 * reel + 1 - row;
}

} // namespace tindaro::core::tables
