#pragma once

// The constant data of the reels: symbols, strips, stops, strip-picture cells, reel weights,
// the fifteen visible cells, the payline rows and the per-reel row lists. Nothing here changes
// at run time.
//
// Reels, rows, cells, paylines, strip positions and stops are counted from 1, as the game
// counts. The lookups throw std::out_of_range for an argument outside its range.

#include <array>
#include <cstdint>
#include <string_view>

namespace tindaro::core {

inline constexpr int kReels = 5;           // reels 1..5
inline constexpr int kRows = 3;            // rows 1 (top), 2 (middle), 3 (bottom)
inline constexpr int kPaylines = 25;       // paylines 1..25
inline constexpr int kStripPositions = 24; // strip positions 1..24
inline constexpr int kStops = 22;          // stops 1..22
inline constexpr int kStripCells = 29;     // cells 1..29 of a strip picture
inline constexpr int kCells = 15;          // visible cells 1..15; 0 is no cell
inline constexpr int kLineSymbols = 10;    // symbols with a per-line score array
inline constexpr int kRowListSize = 12;    // a row list: entries 0..11, 0 names no line

// Twips of one cell of a strip picture (125 pixels).
inline constexpr std::int32_t kCellTwips = 1875;

// The twelve symbols. The ten line symbols come first, in the order of their per-line score
// arrays (`jackscore` .. `panelscore`), so a line symbol's value is its score index.
enum class Symbol : std::uint8_t {
    jack,
    king,
    nine,
    bluemachine,
    creammachine,
    queen,
    goldmachine,
    hexagonmachine,
    greenmachine,
    panelmachine,
    wild,
    scatter,
};

inline constexpr std::array<Symbol, kLineSymbols> kLineSymbolOrder = {
    Symbol::jack,         Symbol::king,        Symbol::nine,        Symbol::bluemachine,
    Symbol::creammachine, Symbol::queen,       Symbol::goldmachine, Symbol::hexagonmachine,
    Symbol::greenmachine, Symbol::panelmachine};

constexpr bool isLineSymbol(Symbol s) {
    return static_cast<int>(s) < kLineSymbols;
}

// Index 0..9 of a line symbol's per-line score array; only for line symbols.
constexpr int scoreIndex(Symbol s) {
    return static_cast<int>(s);
}

// The symbol's name as the game spells it ("jack", "bluemachine", "wild", ...).
std::string_view symbolName(Symbol s);

// The symbol at strip position 1..24 of reel 1..5.
Symbol stripSymbol(int reel, int position);

// The symbol in cell 1..29 of reel 1..5's strip picture, counted from the picture's top.
// Cells 2..25 show positions 1..24; cells 1 and 26..29 are the extra cells seen only while the
// strip moves (and, for cell 1, before the first spin).
Symbol stripCell(int reel, int cell);

// The strip position shown in row 1..3 at stop 1..22: stop + row - 1.
int shownPosition(int stop, int row);

// The symbol shown in row 1..3 of reel 1..5 at stop 1..22.
Symbol shownSymbol(int reel, int stop, int row);

// The row 1..3 in which reel 1..5 at stop 1..22 shows its `wild` (or its `scatter`); 0 when it
// shows none. Only reels 2 and 4 have a `wild`.
int wildRow(int reel, int stop);
int scatterRow(int reel, int stop);

// The weight of reel 1..5: 8, 7, 6, 10, 20. Every set of reels has a weight sum of its own.
std::int16_t reelWeight(int reel);

// The cell 1..15 of row 1..3 on reel 1..5: reels 1, 3 and 5 count their cells from the top row
// down, reels 2 and 4 from the bottom row up.
int cellOf(int reel, int row);
// The reel 1..5 and row 1..3 of cell 1..15.
int reelOfCell(int cell);
int rowOfCell(int cell);

// The row 1..3 that payline 1..25 takes on reel 1..5.
int paylineRow(int line, int reel);

// The row list of reel 1..5 and row 1..3 (`r1toplines` .. `r5botlines`): entries 1 onward hold
// the paylines through that row in ascending order; entry 0 and the entries after the last
// line hold 0.
using RowList = std::array<std::int16_t, kRowListSize>;
const RowList& rowList(int reel, int row);

// The Top (twips) at which a strip picture rests for stop 1..22: -1875 x stop.
std::int32_t restTop(int stop);

} // namespace tindaro::core
