// Scores every combination of the five stops (22^5 outcomes) at 1 coin per line for 1, 5, 10,
// 15 and 25 lines and prints, one line per choice:
//
//   lines=N total=T hits=H max=M scatters=c0,c1,c2,c3,c4,c5
//
// T is the sum of the spin wins, H the number of outcomes that win, M the largest win and ci
// the number of outcomes that show i scatters. The run time (wall clock and CPU) goes to stderr.
//
// The outcomes are drawn and scored by the game's own code: each prefix of stops (reels 1 to 4)
// is drawn once and its records are copied for every stop of the next reel. Each outcome is
// scored once for all five choices: the paying paylines are found once, then the played
// paylines are scored in five steps (1, 2-5, 6-10, 11-15, 16-25) into one running line pay,
// to which each choice adds its own scatter pay. That is what evaluateSpin() does for each
// choice, without repeating the lines the choices share.

#include "core/gamedata.h"
#include "core/scoring.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

using namespace tindaro::core;

constexpr std::array<std::int16_t, 5> kLineChoices = {1, 5, 10, 15, 25};

struct Totals {
    std::int64_t total = 0;
    std::int64_t hits = 0;
    std::int32_t max = 0;
};

struct Enumeration {
    std::array<Totals, kLineChoices.size()> totals{};
    std::array<std::int64_t, kReels + 1> scatters{};
    // Only `spinwin` is read; scorePaylines() adds the line pays into it.
    SpinResult lines;

    void score(const SpinRecords& records) {
        ++scatters[records.scattercount];
        const PaylineSet paying = payingPaylines(records);
        lines.spinwin = 0;
        PaylineSet scored = 0;
        for (std::size_t i = 0; i < kLineChoices.size(); ++i) {
            const PaylineSet played = playedPaylines(kLineChoices[i]);
            if (const PaylineSet step = paying & played & ~scored; step != 0) {
                scorePaylines(records, 1, step, lines);
            }
            scored = played;
            const std::int32_t spinwin =
                lines.spinwin + scatterPay(records.scattercount, 1, kLineChoices[i]);
            Totals& t = totals[i];
            t.total += spinwin;
            t.hits += spinwin > 0 ? 1 : 0;
            t.max = spinwin > t.max ? spinwin : t.max;
        }
    }

    void drawFrom(const SpinRecords& prefix, int reel) {
        for (int stop = 1; stop <= kStops; ++stop) {
            SpinRecords records = prefix;
            drawReel(records, reel, stop);
            if (reel == kReels) {
                score(records);
            } else {
                drawFrom(records, reel + 1);
            }
        }
    }
};

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    Enumeration enumeration;
    SpinRecords cleared;
    clearSpinRecords(cleared);
    enumeration.drawFrom(cleared, 1);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    for (std::size_t i = 0; i < kLineChoices.size(); ++i) {
        const Totals& t = enumeration.totals[i];
        const auto& c = enumeration.scatters;
        std::printf("lines=%d total=%lld hits=%lld max=%d scatters=%lld,%lld,%lld,%lld,%lld,%lld\n",
                    kLineChoices[i], static_cast<long long>(t.total),
                    static_cast<long long>(t.hits), t.max, static_cast<long long>(c[0]),
                    static_cast<long long>(c[1]), static_cast<long long>(c[2]),
                    static_cast<long long>(c[3]), static_cast<long long>(c[4]),
                    static_cast<long long>(c[5]));
    }
    std::fprintf(stderr,
                 "enumerate_outcomes: 22^5 outcomes x %zu line choices in %.3f s (%.3f s of CPU)\n",
                 kLineChoices.size(), elapsed.count(), cpuSeconds);
    return 0;
}
