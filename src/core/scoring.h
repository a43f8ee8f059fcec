#pragma once

// The draws of the reels, the line scores they build, and the pays read from them.
//
// A spin's outcome is made in three steps, each called by the window code in the order of its
// spin routines:
//
//   clearSpinRecords(records);                  // what `startspin` clears
//   drawReel(records, 1, stop1); ... (reel 5);  // each reel's draw, reels 1 to 5 in turn
//   SpinResult result = evaluateSpin(records, betperline, linesplayed);
//
// then outcomeStands() decides whether a winning outcome stands under the payout level.
//
// Line scores. For each line symbol and payline, the sum of the weights of the reels whose cell
// on that payline shows the symbol, plus the weight of each reel that shows the `wild` (such a
// reel counts as every line symbol on every payline). Every set of reels has a weight sum of
// its own, so a score names the reels that carry the symbol; the paying scores all contain
// reels 1 and 2 and stand for a run from the left reel (see lineMatch()).

#include "core/gamedata.h"

#include <array>
#include <cstdint>

namespace tindaro::core {

using LineArray = std::array<std::int16_t, kPaylines + 1>; // index 0..25, 0 is no payline
using ReelArray = std::array<std::int16_t, kReels + 1>;    // index 0..5, 0 is no reel

// The records of one spin that the draws build.
struct SpinRecords {
    // The ten per-line score arrays, by score index (see scoreIndex()): `jackscore`,
    // `kingscore`, `ninescore`, `bluescore`, `creamscore`, `queenscore`, `goldscore`,
    // `hexagonscore`, `greenscore`, `panelscore`.
    std::array<LineArray, kLineSymbols> score{};
    // Per payline: 0 when no `wild` shows, else the weight of the last reel drawn that shows it.
    LineArray wildline{};
    // Per reel: the cell 1..15 of the `wild` (reels 2 and 4 only) or the `scatter`; 0 for none.
    ReelArray wildcell{};
    ReelArray scattercell{};
    // The number of reels showing the `scatter` (0..5) and the sum of their weights (0..51).
    std::int16_t scattercount = 0;
    std::int16_t scatterreels = 0;
    // Per reel: its stop 1..22 and the Top (twips) its strip picture rests at, -1875 x stop.
    // Rewritten by every draw of the reel; not cleared by clearSpinRecords().
    ReelArray stop{};
    std::array<std::int32_t, kReels + 1> reeltop{};

    LineArray& scores(Symbol lineSymbol) { return score[scoreIndex(lineSymbol)]; }
    const LineArray& scores(Symbol lineSymbol) const { return score[scoreIndex(lineSymbol)]; }
};

// Clears what a spin start clears: `scattercell` and `wildcell` of every reel, `scattercount`,
// `scatterreels`, and the ten score arrays and `wildline` on every payline. The stops and the
// Tops at rest stay until the reels are drawn again.
void clearSpinRecords(SpinRecords& records);

// The draw of reel 1..5 at stop 1..22 (throws std::out_of_range otherwise): records the stop
// and the Top at rest, then adds the reel's weight into the records. A stop that shows the
// reel's `wild` adds the weight to every line symbol on every payline, sets `wildline` to the
// weight on every payline and records the `wild`'s cell; otherwise each row adds the weight to
// the score of the symbol it shows on the paylines of its row list, and a row showing the
// `scatter` adds to `scattercount` and `scatterreels` and records the cell.
void drawReel(SpinRecords& records, int reel, int stop);

// The stop drawn from a uniform number x in [0, 1): floor(22 x) + 1. Values outside [0, 1)
// (which a correct generator never gives) are clamped into 1..22.
int stopFromUniform(double x);

// --- Pays -------------------------------------------------------------------------------------

// One row of the pay table: multiples of `betperline` by the number of symbols counted.
struct PayRow {
    Symbol symbol;
    std::int16_t two;   // `nine` only
    std::int16_t three; // scores 21 and 41
    std::int16_t four;  // score 31
    std::int16_t five;  // score 51
    constexpr std::int16_t multiple(int match) const {
        switch (match) {
        case 2:
            return two;
        case 3:
            return three;
        case 4:
            return four;
        case 5:
            return five;
        default:
            return 0;
        }
    }
};

// The pay table, in the order in which every played line tests the symbols.
inline constexpr std::array<PayRow, kLineSymbols> kPayTable = {{
    {Symbol::creammachine, 0, 20, 40, 125},
    {Symbol::hexagonmachine, 0, 300, 600, 1500},
    {Symbol::panelmachine, 0, 100, 250, 800},
    {Symbol::greenmachine, 0, 20, 50, 150},
    {Symbol::bluemachine, 0, 100, 250, 800},
    {Symbol::nine, 2, 10, 20, 100},
    {Symbol::king, 0, 15, 50, 175},
    {Symbol::queen, 0, 10, 20, 100},
    {Symbol::goldmachine, 0, 50, 75, 150},
    {Symbol::jack, 0, 5, 20, 100},
}};

// The number of symbols a line score counts for a line symbol: 5 for 51, 4 for 31, 3 for 21
// and 41, 2 for 15, 25, 35 and 45 (`nine` only); 0 for every other score (no pay).
int lineMatch(Symbol lineSymbol, int score);

// The number of paylines played, clamped into 0..25.
constexpr int clampLines(std::int16_t linesplayed) {
    return linesplayed < 0 ? 0 : (linesplayed > kPaylines ? kPaylines : linesplayed);
}

// The scatter multiple of the whole stake by `scattercount`: 2 -> 1, 3 -> 5, 4 -> 10, 5 -> 20,
// otherwise 0.
constexpr std::int16_t scatterMultiple(int scattercount) {
    switch (scattercount) {
    case 2:
        return 1;
    case 3:
        return 5;
    case 4:
        return 10;
    case 5:
        return 20;
    default:
        return 0;
    }
}

// The scatter pay in coins: `betperline` x multiple x `linesplayed` (clamped into 0..25, so
// the product stays within 32768 x 20 x 25 in magnitude).
constexpr std::int32_t scatterPay(std::int16_t scattercount, std::int16_t betperline,
                                  std::int16_t linesplayed) {
    return std::int32_t{betperline} * scatterMultiple(scattercount) * clampLines(linesplayed);
}

// What an evaluation finds.
struct SpinResult {
    std::int32_t spinwin = 0;    // scatter pay plus line pays, coins
    std::int32_t scatterwin = 0; // the scatter pay, coins
    LineArray winline{};         // k when payline k won, else 0
    LineArray linematch{};       // symbols counted in payline k's win (2..5), else 0
};

// A set of paylines: bit k for payline k (1..25).
using PaylineSet = std::uint32_t;

// Paylines 1 to `linesplayed` (clamped into 0..25): the lines played are always the first ones.
constexpr PaylineSet playedPaylines(std::int16_t linesplayed) {
    return (PaylineSet{2} << clampLines(linesplayed)) - 2;
}

// The paylines on which some line symbol has a paying score: tests every line symbol on every
// payline at once.
PaylineSet payingPaylines(const SpinRecords& records);

// Scores the paylines of the set in ascending order, each by testing every line symbol in the
// order of the pay table: a paying score adds its pay (multiple x `betperline`) to `spinwin`
// and sets the payline's `winline` and `linematch`. Entries of other paylines are not touched.
// One call adds at most 25 x 1500 x |`betperline`| coins, well inside 32 bits.
void scorePaylines(const SpinRecords& records, std::int16_t betperline, PaylineSet paylines,
                   SpinResult& result);

// The evaluation of the spin: a clear result, the scatter pay, then the line pays of the played
// paylines that payingPaylines() finds.
SpinResult evaluateSpin(const SpinRecords& records, std::int16_t betperline,
                        std::int16_t linesplayed);

// --- Payout level -----------------------------------------------------------------------------

// The payout level's draw: floor(`machinepay` x u) + 1 for u in [0, 1). u outside [0, 1) is
// clamped into it (a correct generator never gives such a value).
std::int32_t payoutRoll(std::int16_t machinepay, double u);

// A winning outcome stands when the roll is 1; an outcome without a win always stands.
constexpr bool outcomeStands(std::int32_t roll, std::int32_t spinwin) {
    return roll == 1 || spinwin <= 0;
}

} // namespace tindaro::core
