#pragma once

// The main window on the fake platform, set up for spins: outcomes are scripted as the stops of
// the five reels and the payout-level draw, each one number of the platform's generator.

#include "core/scoring.h"
#include "support/kelbo_fixture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tindaro::testing {

using Stops = std::array<int, 6>; // stops of reels 1..5 (element 0 unused)

// The core's evaluation of a set of stops, the oracle the tests pick their outcomes with.
inline core::SpinRecords recordsOf(const Stops& stops) {
    core::SpinRecords records;
    core::clearSpinRecords(records);
    for (int r = 1; r <= 5; ++r) {
        core::drawReel(records, r, stops[r]);
    }
    return records;
}

inline core::SpinResult resultOf(const Stops& stops, int betperline = 1, int lines = 25) {
    return core::evaluateSpin(recordsOf(stops), static_cast<std::int16_t>(betperline),
                              static_cast<std::int16_t>(lines));
}

// The first stops of a fixed walk over the stop combinations that fit `wanted`.
inline Stops findStops(const std::function<bool(const core::SpinRecords&)>& wanted) {
    std::uint32_t x = 2463534242u;
    for (int tries = 0; tries < 1000000; ++tries) {
        Stops stops{};
        for (int r = 1; r <= 5; ++r) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            stops[r] = static_cast<int>(x % 22) + 1;
        }
        if (wanted(recordsOf(stops))) {
            return stops;
        }
    }
    ADD_FAILURE() << "no stops found";
    return Stops{0, 1, 1, 1, 1, 1};
}

inline std::int32_t winOf(const core::SpinRecords& records, int bet = 1, int lines = 25) {
    return core::evaluateSpin(records, static_cast<std::int16_t>(bet),
                              static_cast<std::int16_t>(lines))
        .spinwin;
}

// Outcomes used throughout (25 lines at 1 coin).
inline Stops noWinStops() {
    static const Stops stops =
        findStops([](const core::SpinRecords& r) { return winOf(r) == 0 && r.scattercount < 2; });
    return stops;
}
inline Stops lineWinStops() { // a small line win, no scatter
    static const Stops stops = findStops([](const core::SpinRecords& r) {
        const auto win = winOf(r);
        return r.scattercount == 0 && win > 0 && win <= 5;
    });
    return stops;
}
inline Stops bigWinStops() { // a line win above 100 coins, no scatter
    static const Stops stops =
        findStops([](const core::SpinRecords& r) { return r.scattercount == 0 && winOf(r) > 100; });
    return stops;
}
inline Stops twoScatterStops() { // two scatters (reels 1 and 3), anticipation of reels 4, 5
    static const Stops stops = findStops([](const core::SpinRecords& r) {
        return r.scattercount == 2 && r.scattercell[1] > 0 && r.scattercell[3] > 0;
    });
    return stops;
}
inline Stops triggerStops() { // three scatters
    static const Stops stops =
        findStops([](const core::SpinRecords& r) { return r.scattercount == 3; });
    return stops;
}

class SpinTest : public KelboTest {
protected:
    // The window after start-up, with the credit and options a test needs, and nothing played.
    void setUpTable(std::int32_t bank, bool sound = true, std::int16_t reelspeed = 1,
                    std::int16_t machinepay = 1) {
        createWindow();
        core::PlayerRecord& rec = window->record();
        rec.bank = bank;
        rec.amountinvested = bank;
        rec.soundonoff = sound ? table::kTrue : table::kFalse;
        rec.reelspeed = reelspeed;
        rec.machinepay = machinepay;
        window->showCredit();
        fake.runtime.runPending();
        fake.sound.clear();
        fake.runtime.clearCounts();
        fake.random.clear();
        drawsBefore_ = fake.random.draws();
    }

    // Numbers taken from the generator since the table was set up.
    int draws() const { return fake.random.draws() - drawsBefore_; }

    // Scripts one evaluation: the five stops, then the payout-level draw.
    void script(const Stops& stops, double payout = 0.0) {
        for (int r = 1; r <= 5; ++r) {
            fake.random.push(ScriptedRandom::pick(stops[r], 22));
        }
        fake.random.push(payout);
    }

    // The player presses and releases a bet picture.
    void clickBet(int k) {
        window->pplay_MouseDown(k);
        window->pplay_MouseUp(k);
    }

    std::array<int, 6> stripTops() const {
        std::array<int, 6> tops{};
        for (int r = 1; r <= 5; ++r) {
            tops[r] = window->reel[r]->top();
        }
        return tops;
    }

    // Runs `call` at every yield from now on, as a handler would run there, until stopProbe().
    // (Stop it before runFor(), which would otherwise never find the queue empty.)
    void atEveryYield(std::function<void()> call) {
        probe_ = std::move(call);
        repost();
    }
    void stopProbe() { probe_ = nullptr; }

    // The clips played since the table was set up, by name, separated by blanks.
    QString sounds() const { return fake.sound.names().join(QLatin1Char(' ')); }

    core::PlayerRecord& rec() { return window->record(); }
    table::KelboState& st() { return window->state(); }

private:
    void repost() {
        fake.runtime.post([this] {
            if (!probe_) {
                return;
            }
            const auto call = probe_; // the probe may stop itself
            call();
            if (probe_) {
                repost();
            }
        });
    }
    std::function<void()> probe_;
    int drawsBefore_ = 0;
};

} // namespace tindaro::testing
