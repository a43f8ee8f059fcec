/*
 * Builds and reads the line scores of a spin. drawReel() adds each reel's weight into per-symbol,
 * per-payline score arrays, or into every array when the reel shows the wild. It also records
 * scatters and the reel's rest position. evaluateSpin() starts from the scatter pay. It then asks
 * payingPaylines() which paylines have any paying score and intersects that with the played
 * paylines. scorePaylines() then visits each payline in that set and tests every pay-table row
 * against kMatchByScore. payoutRoll() is independent of the records.
 */
#include "core/scoring.h"

#include "core/linescreen.h"
#include "core/reeltables.h"

#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace tindaro::core {

namespace {

// Number of symbols counted by each score 0..63, for every line symbol but `nine` (row 0) and
// for `nine` (row 1). Scores above 51 never occur; they count nothing.
constexpr std::array<std::array<std::uint8_t, 64>, 2> kMatchByScore = [] {
    // The table starts zero-filled, so every score not set below counts 0 symbols and pays
    // nothing.
    std::array<std::array<std::uint8_t, 64>, 2> table{};
    for (auto& row : table) {
        // For example, 21 = 8+7+6 is reels 1 to 3. 41 = 8+7+6+20 adds reel 5 after a gap at reel
        // 4, so it still counts only the run of 3 from the left.
        row[21] = 3;
        row[41] = 3;
        row[31] = 4;
        row[51] = 5;
    }
    // These are 8+7 plus any mix of reels 4 and 5 without reel 3, a run of two from the left. Only
    // the nine row pays these scores.
    for (int score : {15, 25, 35, 45}) {
        table[1][score] = 2;
    }
    return table;
}();

inline int matchOf(Symbol lineSymbol, int score) {
    if (score < 0 || score >= 64) {
        return 0;
    }
    return kMatchByScore[lineSymbol == Symbol::nine ? 1 : 0][score];
}

// The sum is computed in int and narrowed back to int16. If each reel is drawn once after
// clearSpinRecords(), a score stays within 0..51.
inline std::int16_t plus(std::int16_t value, std::int16_t delta) {
    return static_cast<std::int16_t>(value + delta);
}

} // namespace

// Index 0 of every array is never touched, because no reel or payline uses it.
void clearSpinRecords(SpinRecords& records) {
    for (int reel = 1; reel <= kReels; ++reel) {
        records.scattercell[reel] = 0;
        records.wildcell[reel] = 0;
    }
    records.scattercount = 0;
    records.scatterreels = 0;
    for (int line = 1; line <= kPaylines; ++line) {
        for (LineArray& scores : records.score) {
            scores[line] = 0;
        }
        records.wildline[line] = 0;
    }
}

void drawReel(SpinRecords& records, int reel, int stop) {
    if (reel < 1 || reel > kReels) {
        throw std::out_of_range("reel out of range: " + std::to_string(reel));
    }
    if (stop < 1 || stop > kStops) {
        throw std::out_of_range("stop out of range: " + std::to_string(stop));
    }
    const std::int16_t weight = tables::kReelWeights[reel];
    const auto& strip = tables::kStrips[reel];
    const auto& rowLists = tables::kRowLists[reel];

    records.stop[reel] = static_cast<std::int16_t>(stop);
    // Together with the subtraction at the end, the Top ends at -kCellTwips × stop. For example,
    // stop 3 gives -2k and then -3k.
    records.reeltop[reel] = -kCellTwips * (stop - 1);

    // Only the strips of reels 2 and 4 contain the wild, once each. This scan therefore finds at
    // most one row.
    int wildRow = 0;
    for (int row = 1; row <= kRows; ++row) {
        if (strip[stop + row - 1] == Symbol::wild) {
            wildRow = row;
        }
    }

    // The three row lists together name every payline once, so this adds the weight exactly once
    // to each payline of each score array. The other two symbols showing on this reel are not
    // added on top.
    if (wildRow != 0) {
        // The whole reel counts as every line symbol, on the paylines of all three rows.
        for (int row = 1; row <= kRows; ++row) {
            // Reading stops at the first 0 entry, which the static_assert guarantees ends each
            // list.
            for (int entry = 1; entry < kRowListSize && rowLists[row][entry] != 0; ++entry) {
                const int line = rowLists[row][entry];
                for (LineArray& scores : records.score) {
                    scores[line] = plus(scores[line], weight);
                }
                records.wildline[line] = weight;
            }
        }
        records.wildcell[reel] = static_cast<std::int16_t>(tables::cellOfRow(reel, wildRow));
    } else {
        int scatterRow = 0;
        for (int row = 1; row <= kRows; ++row) {
            const Symbol symbol = strip[stop + row - 1];
            if (symbol == Symbol::scatter) {
                scatterRow = row;
                // A scatter has no line score, so paylines through its row get nothing from this
                // reel.
                continue;
            }
            LineArray& scores = records.score[scoreIndex(symbol)];
            for (int entry = 1; entry < kRowListSize && rowLists[row][entry] != 0; ++entry) {
                const int line = rowLists[row][entry];
                scores[line] = plus(scores[line], weight);
            }
        }
        // Each strip holds one scatter, so a reel adds at most 1 here.
        if (scatterRow != 0) {
            records.scattercount = plus(records.scattercount, 1);
            records.scatterreels = plus(records.scatterreels, weight);
            records.scattercell[reel] =
                static_cast<std::int16_t>(tables::cellOfRow(reel, scatterRow));
        }
    }

    records.reeltop[reel] -= kCellTwips;
}

int stopFromUniform(double x) {
    // NaN fails every comparison, so it takes this branch.
    if (!(x >= 0.0)) { // also NaN
        return 1;
    }
    if (x >= 1.0) {
        return kStops;
    }
    // For example, x = 0.5 gives floor(11) + 1 = 12.
    const int stop = static_cast<int>(std::floor(kStops * x)) + 1;
    // For x just below 1, 22 × x can round up to 22.0 and give 23. This clamp keeps such a result
    // at 22.
    return stop > kStops ? kStops : stop;
}

int lineMatch(Symbol lineSymbol, int score) {
    // Scatter and wild have no line score, so they count 0.
    if (!isLineSymbol(lineSymbol)) {
        return 0;
    }
    return matchOf(lineSymbol, score);
}

namespace {

// One symbol's test on one payline, for the symbol of row I of the pay table.
template <std::size_t I>
inline void scoreSymbol(const SpinRecords& records, std::int32_t betperline, int payline,
                        SpinResult& result) {
    constexpr PayRow kRow = kPayTable[I];
    constexpr auto& kMatches = kMatchByScore[kRow.symbol == Symbol::nine ? 1 : 0];
    // Casting to uint16 turns a negative score into a large one, so the bounds test below treats
    // it as 0.
    const auto score = static_cast<std::uint16_t>(records.score[scoreIndex(kRow.symbol)][payline]);
    const int match = score < kMatches.size() ? kMatches[score] : 0;
    if (match != 0) {
        // The pay is computed in 32 bits. If a later pay-table row also pays on this payline, both
        // pays add to spinwin and the later row overwrites winline and linematch.
        const std::int32_t pay = std::int32_t{kRow.multiple(match)} * betperline;
        result.spinwin += pay;
        result.winline[payline] = static_cast<std::int16_t>(payline);
        result.linematch[payline] = static_cast<std::int16_t>(match);
    }
}

// The comma fold runs the calls left to right, so rows are tested in pay-table order.
template <std::size_t... I>
inline void scoreSymbols(const SpinRecords& records, std::int32_t betperline, int payline,
                         SpinResult& result, std::index_sequence<I...>) {
    (scoreSymbol<I>(records, betperline, payline, result), ...);
}

inline void scoreLine(const SpinRecords& records, std::int32_t betperline, int payline,
                      SpinResult& result) {
    scoreSymbols(records, betperline, payline, result,
                 std::make_index_sequence<kPayTable.size()>{});
}

} // namespace

PaylineSet payingPaylines(const SpinRecords& records) {
    // The check runs once, on the first call. Every later call uses the same path.
    static const bool avx2 = screen::avx2Available();
    return avx2 ? screen::avx2(records) : screen::sse2(records);
}

void scorePaylines(const SpinRecords& records, std::int16_t betperline, PaylineSet paylines,
                   SpinResult& result) {
    // Keeps only bits 1..25. Bit 0 and the bits above payline 25 never reach scoreLine().
    paylines &= playedPaylines(kPaylines);
    while (paylines != 0) {
        // The lowest set bit is the smallest payline left, so paylines are visited in ascending
        // order. For example, 0b1010 gives 1 and then 3, and the next line clears each bit after
        // it is read.
        const int payline = std::countr_zero(paylines);
        paylines &= paylines - 1;
        scoreLine(records, betperline, payline, result);
    }
}

SpinResult evaluateSpin(const SpinRecords& records, std::int16_t betperline,
                        std::int16_t linesplayed) {
    SpinResult result;
    result.scatterwin = scatterPay(records.scattercount, betperline, linesplayed);
    result.spinwin = result.scatterwin;
    // Only played paylines that some symbol pays on are scored, and spinwin already holds the
    // scatter pay.
    scorePaylines(records, betperline, payingPaylines(records) & playedPaylines(linesplayed),
                  result);
    return result;
}

std::int32_t payoutRoll(std::int16_t machinepay, double u) {
    if (!(u >= 0.0)) { // also NaN
        u = 0.0;
    }
    if (u >= 1.0) {
        // The largest double below 1 keeps floor(machinepay × u) below a positive machinepay. For
        // example, machinepay 10 with u = 0.55 gives 6, and machinepay 0 always gives 1.
        u = std::nextafter(1.0, 0.0);
    }
    return static_cast<std::int32_t>(std::floor(machinepay * u)) + 1;
}

} // namespace tindaro::core
