// The engine against the reference evaluator over every combination of the five stops.
//
// A build with AddressSanitizer, or without optimisation, runs about fifty times slower; there
// the test takes every combination of reels 1 to 4 and, for each, reel 5 stepping by a stride
// from an offset that turns with the combination, so every reel-5 stop still meets many
// prefixes (about a fifth of all outcomes).

#include "core/scoring.h"

#include "reference_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
#define TINDARO_SAMPLED_OUTCOMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TINDARO_SAMPLED_OUTCOMES 1
#endif
#endif
#ifndef TINDARO_SAMPLED_OUTCOMES
#define TINDARO_SAMPLED_OUTCOMES 0
#endif

namespace {

using namespace tindaro::core;

constexpr bool kSampled = TINDARO_SAMPLED_OUTCOMES != 0;
constexpr int kReel5Stride = kSampled ? 5 : 1;

constexpr std::array<int, 5> kLineChoices = {1, 5, 10, 15, 25};

struct Totals {
    std::int64_t total = 0;
    std::int64_t hits = 0;
    int max = 0;
};

TEST(ScoringExhaustive, EngineAgreesWithTheReferenceOnEveryOutcome) {
    std::array<Totals, kLineChoices.size()> totals{};
    std::array<std::int64_t, 6> scatterCounts{};
    std::int64_t outcomes = 0;
    int failures = 0;
    int prefix = 0;

    SpinRecords cleared;
    clearSpinRecords(cleared);
    std::array<int, 5> stops{};
    for (stops[0] = 1; stops[0] <= kStops; ++stops[0]) {
        SpinRecords r1 = cleared;
        drawReel(r1, 1, stops[0]);
        for (stops[1] = 1; stops[1] <= kStops; ++stops[1]) {
            SpinRecords r2 = r1;
            drawReel(r2, 2, stops[1]);
            for (stops[2] = 1; stops[2] <= kStops; ++stops[2]) {
                SpinRecords r3 = r2;
                drawReel(r3, 3, stops[2]);
                for (stops[3] = 1; stops[3] <= kStops; ++stops[3], ++prefix) {
                    SpinRecords r4 = r3;
                    drawReel(r4, 4, stops[3]);
                    for (int j = 0; j * kReel5Stride < kStops; ++j) {
                        stops[4] = (prefix + j * kReel5Stride) % kStops + 1;
                        SpinRecords records = r4;
                        drawReel(records, 5, stops[4]);
                        ++outcomes;

                        const SpinResult got = evaluateSpin(records, 1, 25);
                        const reference::Outcome want = reference::evaluate(stops, 25, 1);
                        bool same =
                            got.spinwin == want.win && records.scattercount == want.scatters;
                        for (int line = 0; line <= kPaylines; ++line) {
                            same = same && got.winline[line] == want.winline[line] &&
                                   got.linematch[line] == want.linematch[line];
                        }
                        // A line count that turns with the outcome: the first N lines only.
                        const auto lines = static_cast<std::int16_t>(outcomes % 25 + 1);
                        int wantAtLines = reference::scatterWin(want.scatters, lines, 1);
                        for (int line = 1; line <= lines; ++line) {
                            wantAtLines += want.linewin[line];
                        }
                        same = same && evaluateSpin(records, 1, lines).spinwin == wantAtLines;
                        if (!same && ++failures <= 10) {
                            ADD_FAILURE()
                                << "stops " << stops[0] << "," << stops[1] << "," << stops[2] << ","
                                << stops[3] << "," << stops[4] << ": engine " << got.spinwin
                                << ", reference " << want.win;
                        }

                        ++scatterCounts[want.scatters];
                        int lineWins = 0;
                        int line = 1;
                        for (std::size_t i = 0; i < kLineChoices.size(); ++i) {
                            for (; line <= kLineChoices[i]; ++line) {
                                lineWins += want.linewin[line];
                            }
                            const int win =
                                lineWins + reference::scatterWin(want.scatters, kLineChoices[i], 1);
                            totals[i].total += win;
                            totals[i].hits += win > 0 ? 1 : 0;
                            totals[i].max = std::max(totals[i].max, win);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    RecordProperty("outcomes", static_cast<int>(outcomes));
    if (kSampled) {
        return; // the totals below are those of all outcomes
    }
    ASSERT_EQ(outcomes, 22LL * 22 * 22 * 22 * 22);
    // The reference evaluator's totals; `enumerate_outcomes` prints the same from the engine.
    const Totals expected[] = {{4865425, 966792, 1500},
                               {25891689, 1637891, 1520},
                               {51184730, 1995167, 3024},
                               {76536802, 2122809, 3048},
                               {126678927, 2418943, 7514}};
    for (std::size_t i = 0; i < kLineChoices.size(); ++i) {
        EXPECT_EQ(totals[i].total, expected[i].total) << "lines " << kLineChoices[i];
        EXPECT_EQ(totals[i].hits, expected[i].hits) << "lines " << kLineChoices[i];
        EXPECT_EQ(totals[i].max, expected[i].max) << "lines " << kLineChoices[i];
    }
    // 19 of the 22 stops of each reel show no scatter, 3 show it: 19^5, 5 x 3 x 19^4, ...
    EXPECT_EQ(scatterCounts,
              (std::array<std::int64_t, 6>{2476099, 1954815, 617310, 97470, 7695, 243}));
}

} // namespace
