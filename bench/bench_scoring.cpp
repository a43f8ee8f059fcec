// Time of scoring one outcome: the five draws and the evaluation, and the evaluation alone.

#include "core/gamedata.h"
#include "core/scoring.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace tindaro::core;

// A fixed spread of outcomes, so that no single outcome's branches are learnt.
std::vector<std::array<int, 5>> outcomes() {
    std::vector<std::array<int, 5>> stops;
    // A fixed-seed linear congruential step. Bits 16 and up map each stop into 1..kStops, giving
    // the same 4096 outcomes on every run.
    unsigned x = 12345;
    for (int i = 0; i < 4096; ++i) {
        std::array<int, 5> s{};
        for (int& stop : s) {
            x = x * 1103515245u + 12345u;
            stop = static_cast<int>((x >> 16) % kStops) + 1;
        }
        stops.push_back(s);
    }
    return stops;
}

// Each timed iteration also clears the records and draws all reels. The argument gives the line
// count, 1 or 25.
void BM_DrawAndEvaluate(benchmark::State& state) {
    const auto stops = outcomes();
    const auto lines = static_cast<std::int16_t>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the 4096 outcomes in order.
        const std::array<int, 5>& s = stops[i++ % stops.size()];
        SpinRecords records;
        clearSpinRecords(records);
        for (int reel = 1; reel <= kReels; ++reel) {
            drawReel(records, reel, s[reel - 1]);
        }
        benchmark::DoNotOptimize(evaluateSpin(records, 1, lines));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawAndEvaluate)->Arg(1)->Arg(25);

// Draws every outcome before the timed loop, so only evaluateSpin is measured, on stored copies of
// the records.
void BM_Evaluate(benchmark::State& state) {
    std::vector<SpinRecords> drawn;
    for (const auto& s : outcomes()) {
        SpinRecords records;
        clearSpinRecords(records);
        for (int reel = 1; reel <= kReels; ++reel) {
            drawReel(records, reel, s[reel - 1]);
        }
        drawn.push_back(records);
    }
    const auto lines = static_cast<std::int16_t>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluateSpin(drawn[i++ % drawn.size()], 1, lines));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evaluate)->Arg(1)->Arg(25);

} // namespace

BENCHMARK_MAIN();
