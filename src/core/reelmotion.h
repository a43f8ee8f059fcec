#pragma once

// The numbers of the reel animation that brings the strips onto their drawn stops, and the
// whole animation as a sequence of steps replayed through a sink.
//
// The animation, in order:
//   1. All five strips run 6 passes together over reel 1's Top at rest.
//   2. Reel 1 lands; reels 2, 3 and 4 in turn run their passes over their own Top at rest while
//      the reels to their right run with them and the reel that landed last settles; each
//      lands in turn. Reels in anticipation run 20 passes.
//   3. Reel 5 runs its passes alone (2980 twips lower, with longer pauses and a yield after
//      every pass) while reel 4 settles, then lands and settles slowly over 31 frames.
// A pass over a base Top B runs the frame positions B - 3600, B - 3600 + reelstep, ... up to
// B at most.

#include "core/gamedata.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tindaro::core {

// One row of the speed table. The pause per frame is `reelspeed` ms (read afresh for every
// pause), plus `reel5delay` in reel 5's phase and landing; `pause` is that base pause.
struct SpeedRow {
    std::int16_t reelspeed;
    std::int16_t reelstep;      // twips a running strip moves per frame
    std::int16_t defaultpasses; // passes of a reel's own phase without anticipation
    std::int16_t pause;         // ms per frame in phases 1 to 4
    std::int16_t reel5delay;    // extra ms per frame in reel 5's phase and landing
};

inline constexpr std::array<SpeedRow, 5> kSpeedTable = {{
    {1, 1200, 6, 1, 1},
    {2, 1000, 5, 2, 2},
    {4, 800, 4, 4, 3},
    {8, 600, 3, 8, 4},
    {10, 400, 2, 10, 5},
}};

inline constexpr std::int32_t kPassSpan = 3600;    // twips a pass starts above its base
inline constexpr int kPhase1Passes = 6;            // passes of phase 1 at every speed
inline constexpr int kAnticipationPasses = 20;     // passes of a reel in anticipation
inline constexpr std::int32_t kBounce = 600;       // twips a landed reel starts below its rest
inline constexpr std::int32_t kBounceStep = 60;    // rise per frame of a landed reel 1..4
inline constexpr std::int32_t kReel5Settle = 20;   // rise per frame of reel 5's landing
inline constexpr std::int32_t kReel5Offset = 2980; // reel 5 runs this much below the position

// The row for a `reelspeed`: the row of that speed; for another value the nearest row (of two
// equally near rows the one of the lower speed: 3 takes 2's row, 6 4's and 9 8's), so below 1
// the row of 1 and above 10 the row of 10.
const SpeedRow& speedRow(int reelspeed);

// Frames of one pass: 3600 / reelstep (whole part) + 1. reelstep must be positive.
int framesPerPass(int reelstep);

// The first reel in anticipation (3, 4 or 5) named by `scatterreels`, the weight sum of the
// reels showing the scatter: the reels after the second scatter from the left, when that second
// scatter is on reel 2, 3 or 4; 0 for none (fewer than two scatters, the second on reel 5, or
// a value that is no weight sum).
int firstAnticipatedReel(int scatterreels);

// `passes2` .. `passes5` (index 2..5; 0 and 1 unused, 0): `defaultpasses`, or 20 for the
// reels in anticipation. Reel 2 always runs `defaultpasses`.
std::array<std::int16_t, kReels + 1> reelPasses(int scatterreels, std::int16_t defaultpasses);

enum class ReelSound : std::uint8_t {
    reelstopsound,
    scattersound1,
    scattersound2,
    scattersound3,
    scattersound4,
    scattersound5,
    anticipationsound,
};

// The sound buffer's name ("reelstopsound", "scattersound1", ..., "anticipationsound").
std::string_view reelSoundName(ReelSound sound);

// What the animation starts from: the records of the drawn outcome.
struct ReelMotionInput {
    std::array<std::int32_t, kReels + 1> reeltop{};     // Top at rest of reels 1..5
    std::array<std::int16_t, kReels + 1> scattercell{}; // cell of each reel's scatter, or 0
    std::int16_t scattercount = 0;
    std::int16_t scatterreels = 0;
};

// Receives the steps of the animation in order. A frame is one or more setTop() calls followed
// by one pause().
class ReelMotionSink {
public:
    virtual ~ReelMotionSink() = default;
    // The current `reelspeed`: read once at the start for the speed row and again for every
    // pause, since the player may change it at a yield.
    virtual std::int16_t reelspeed() = 0;
    // Sets the Top (twips) of strip picture `reel1` .. `reel5`.
    virtual void setTop(int reel, std::int32_t top) = 0;
    // Blocks for `ms` milliseconds (never negative) without handling events.
    virtual void pause(std::int32_t ms) = 0;
    // A sound of the animation. Every one is reported; whether it plays (sound switch, free-spin
    // series) is the receiver's decision.
    virtual void playSound(ReelSound sound) = 0;
    // Handles pending events: after every pass of reel 5.
    virtual void yieldEvents() = 0;
};

// Runs the whole animation into the sink and returns the `reel5delay` it used.
std::int16_t runReelMotion(const ReelMotionInput& input, ReelMotionSink& sink);

} // namespace tindaro::core
