/*
 * Tests the reel animation: the speed table, which reels run longer for a given `scatterreels`
 * value, and the sequence of calls `runReelMotion` makes into its sink. A `Recorder` sink logs
 * every `setTop`, pause, sound and yield as a `Step` and keeps running totals. The tests then
 * check frame counts, paused milliseconds, the frame at which each sound plays, and the Top of
 * each strip frame by frame. `inputFor` builds the motion input from five stops and optional
 * scatter reels. `onYield` lets a test change the speed partway through a run.
 */
#include "core/reelmotion.h"

#include "core/gamedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tindaro::core;

// --- Tables ---------------------------------------------------------------------------------

TEST(SpeedTable, RowsAndFramesPerPass) {
    // Each speed's row as the engine returns it, plus `framesPerPass(reelstep)`. For example, a
    // step of 1200 takes 4 frames a pass and a step of 400 takes 10.
    const std::map<int, std::array<int, 5>> expected = {
        // reelspeed: reelstep, defaultpasses, pause, reel5delay, frames per pass
        {1, {1200, 6, 1, 1, 4}},
        {2, {1000, 5, 2, 2, 4}},
        {4, {800, 4, 4, 3, 5}},
        {8, {600, 3, 8, 4, 7}},
        {10, {400, 2, 10, 5, 10}}};
    for (const auto& [speed, row] : expected) {
        const SpeedRow& got = speedRow(speed);
        EXPECT_EQ(got.reelspeed, speed);
        EXPECT_EQ(got.reelstep, row[0]) << speed;
        EXPECT_EQ(got.defaultpasses, row[1]) << speed;
        EXPECT_EQ(got.pause, row[2]) << speed;
        EXPECT_EQ(got.reel5delay, row[3]) << speed;
        EXPECT_EQ(framesPerPass(got.reelstep), row[4]) << speed;
    }
}

TEST(SpeedTable, OtherSpeedsTakeTheNearestRow) {
    // Speeds between or beyond the five rows take the closest row, and ties (3, 6, 9) take the
    // lower one: 6 is 2 from both 4 and 8 and gets 4. Anything below 1, including the 16-bit
    // minimum, gets row 1. Anything above 10 gets row 10.
    const std::map<int, int> rowOf = {{-32768, 1}, {-1, 1}, {0, 1}, {3, 2},   {5, 4},
                                      {6, 4},      {7, 8},  {9, 8}, {11, 10}, {32767, 10}};
    for (const auto& [speed, row] : rowOf) {
        EXPECT_EQ(speedRow(speed).reelspeed, row) << speed;
    }
}

TEST(Anticipation, ScatterreelsNameTheReelsThatRunLonger) {
    const std::set<int> fromReel3 = {15, 21, 25, 31, 35, 41, 45, 51};
    const std::set<int> fromReel4 = {13, 14, 23, 24, 33, 34, 43, 44};
    const std::set<int> reel5Only = {16, 17, 18, 36, 37, 38};
    // Sweeps well past both ends of the sets, so every value not listed in any of the three sets
    // must give 0.
    for (int value = -10; value <= 70; ++value) {
        const int want = fromReel3.count(value)   ? 3
                         : fromReel4.count(value) ? 4
                         : reel5Only.count(value) ? 5
                                                  : 0;
        EXPECT_EQ(firstAnticipatedReel(value), want) << value;
    }
}

TEST(Anticipation, PassesPerReel) {
    using Passes = std::array<std::int16_t, kReels + 1>;
    // Entries 0 and 1 are always 0. Reels 2..5 get the base passes, and from the first anticipated
    // reel on they get 20 instead. With 41, reels 3 to 5 run 20 passes while reel 2 keeps 2.
    EXPECT_EQ(reelPasses(41, 2), (Passes{0, 0, 2, 20, 20, 20})); // reels 1, 2, 3, 5
    EXPECT_EQ(reelPasses(44, 2), (Passes{0, 0, 2, 2, 20, 20}));  // reels 1, 3, 4, 5
    EXPECT_EQ(reelPasses(16, 6), (Passes{0, 0, 6, 6, 6, 20}));   // reels 1, 4
    EXPECT_EQ(reelPasses(27, 3), (Passes{0, 0, 3, 3, 3, 3}));    // reels 2, 5: none
    EXPECT_EQ(reelPasses(0, 4), (Passes{0, 0, 4, 4, 4, 4}));
}

// --- The animation ----------------------------------------------------------------------------

struct Step {
    // One kind per sink callback. `value` holds the Top for `top` steps and the milliseconds for
    // `pause` steps. `played` matters only for `sound` steps.
    enum Kind { top, pause, sound, yield } kind;
    int reel = 0;
    std::int32_t value = 0; // Top, or ms
    ReelSound played = ReelSound::reelstopsound;
};

// Sink that records everything. Each frame ends in one pause, so `frames` counts pauses, and each
// sound is tagged with the number of frames finished before it.
class Recorder : public ReelMotionSink {
public:
    explicit Recorder(std::int16_t speed) : speed(speed) {}

    std::int16_t reelspeed() override { return speed; }
    void setTop(int reel, std::int32_t top) override {
        steps.push_back({Step::top, reel, top});
        tops[reel] = top;
        highest[reel] = std::max(highest[reel], top);
    }
    void pause(std::int32_t ms) override {
        steps.push_back({Step::pause, 0, ms});
        ++frames;
        pausedMs += ms;
    }
    void playSound(ReelSound sound) override {
        steps.push_back({Step::sound, 0, 0, sound});
        sounds.push_back(std::string(reelSoundName(sound)) + "@" + std::to_string(frames));
    }
    void yieldEvents() override {
        steps.push_back({Step::yield});
        ++yields;
        // Runs after the yield is counted, so a hook that changes `speed` affects only what the
        // engine reads from `reelspeed()` afterwards.
        if (onYield) {
            onYield(*this);
        }
    }

    std::int16_t speed;
    std::function<void(Recorder&)> onYield;
    std::vector<Step> steps;
    std::vector<std::string> sounds; // name@frames before it
    std::array<std::int32_t, kReels + 1> tops{};
    // Starts far below any Top used here, so the first `setTop` of each reel always replaces it.
    std::array<std::int32_t, kReels + 1> highest{-100000, -100000, -100000,
                                                 -100000, -100000, -100000};
    int frames = 0;
    int yields = 0;
    std::int64_t pausedMs = 0;
};

// `stops[0..4]` are the stops of reels 1..5, and each strip starts at its rest Top. Each scatter
// reel gets a scatter in its middle-row cell, and the count and the weighted `scatterreels` sum
// are built up the way a draw builds them.
ReelMotionInput inputFor(const std::array<int, 5>& stops, std::vector<int> scatterReels = {}) {
    ReelMotionInput input;
    for (int reel = 1; reel <= kReels; ++reel) {
        input.reeltop[reel] = restTop(stops[reel - 1]);
    }
    for (int reel : scatterReels) {
        input.scattercell[reel] = static_cast<std::int16_t>(cellOf(reel, 2));
        input.scattercount = static_cast<std::int16_t>(input.scattercount + 1);
        input.scatterreels = static_cast<std::int16_t>(input.scatterreels + reelWeight(reel));
    }
    return input;
}

struct TotalsCase {
    std::int16_t speed;
    int frames;
    int pausedMs;
};

void PrintTo(const TotalsCase& c, std::ostream* os) {
    *os << "speed " << c.speed;
}

class MotionTotals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(MotionTotals, FramesPausesYieldsAndRest) {
    const TotalsCase& c = GetParam();
    Recorder sink(c.speed);
    const ReelMotionInput input = inputFor({5, 9, 13, 17, 21});
    // The return value is the `reel5delay` of the speed row. At the end every strip must be back
    // at the rest Top it started from.
    EXPECT_EQ(runReelMotion(input, sink), speedRow(c.speed).reel5delay);
    EXPECT_EQ(sink.frames, c.frames);
    EXPECT_EQ(sink.pausedMs, c.pausedMs);
    // Without anticipation the run yields once per default pass: 2 times at speed 10 and 6 at
    // speed 1.
    EXPECT_EQ(sink.yields, speedRow(c.speed).defaultpasses);
    for (int reel = 1; reel <= kReels; ++reel) {
        EXPECT_EQ(sink.tops[reel], input.reeltop[reel]) << "reel " << reel;
    }
    EXPECT_EQ(sink.steps.back().kind, Step::pause);
    // Every yield comes straight after a frame's pause.
    for (std::size_t i = 0; i < sink.steps.size(); ++i) {
        if (sink.steps[i].kind == Step::yield) {
            // A yield may follow a sound rather than a pause, because a landing's sound is played
            // after that frame's pause.
            EXPECT_TRUE(sink.steps[i - 1].kind == Step::pause ||
                        sink.steps[i - 1].kind == Step::sound);
        }
    }
}

// Stops 5, 9, 13, 17, 21 with no scatters. At speed 10 there are 171 frames of 10 ms, and reel 5's
// 51 frames each add the `reel5delay` of 5: 1710 + 255 = 1965. At speed 2, 270 + 51 × 2 = 372.
INSTANTIATE_TEST_SUITE_P(WithoutAnticipation, MotionTotals,
                         ::testing::Values(TotalsCase{1, 151, 206}, TotalsCase{2, 135, 372},
                                           TotalsCase{4, 141, 717}, TotalsCase{8, 157, 1464},
                                           TotalsCase{10, 171, 1965}));

TEST(Motion, AnticipationAddsPassesAtSpeed10) {
    Recorder reels345(10);
    runReelMotion(inputFor({1, 1, 1, 1, 1}, {1, 2}), reels345);
    // Scatters on reels 1 and 2 make reels 3, 4 and 5 run 20 passes instead of 2. That is 18 extra
    // passes of 10 frames, or 180 frames each. Reels 3 and 4 pause 10 ms a frame (1800), and reel
    // 5 pauses 10 + 5 ms (2700). The yields follow the 20 passes.
    EXPECT_EQ(reels345.frames, 171 + 3 * 180);
    EXPECT_EQ(reels345.pausedMs, 1965 + 1800 + 1800 + 2700);
    EXPECT_EQ(reels345.yields, 20);

    Recorder reel5(10);
    runReelMotion(inputFor({1, 1, 1, 1, 1}, {3, 4}), reel5);
    // Scatters on reels 3 and 4 lengthen reel 5 only.
    EXPECT_EQ(reel5.frames, 171 + 180);
    EXPECT_EQ(reel5.pausedMs, 1965 + 2700);
}

TEST(Motion, SoundsWithoutScatter) {
    Recorder sink(1);
    // At speed 1 there are 6 default passes of 4 frames each, so one reel lands every 24 frames.
    runReelMotion(inputFor({2, 4, 6, 8, 10}), sink);
    // 24 frames of phase 1, then 24 per phase.
    EXPECT_EQ(sink.sounds,
              (std::vector<std::string>{"reelstopsound@24", "reelstopsound@48", "reelstopsound@72",
                                        "reelstopsound@96", "reelstopsound@120"}));
}

TEST(Motion, SoundsWithScattersOnReels1And2AtSpeed10) {
    // Reels 1 and 2 play their scatter sound in place of the stop sound. Reel 3 starts at frame 80
    // and its fifth pass ends at 80 + 5 × 10 = 130, which is where its anticipation sound plays.
    Recorder sink(10);
    runReelMotion(inputFor({1, 1, 1, 1, 1}, {1, 2}), sink);
    // Phase 1 60 frames, reel 2 20, reels 3, 4 and 5 200 each; anticipation after pass 5 of
    // reels 3 and 4 and pass 2 of reel 5.
    EXPECT_EQ(sink.sounds, (std::vector<std::string>{
                               "scattersound1@60", "scattersound2@80", "anticipationsound@130",
                               "reelstopsound@280", "anticipationsound@330", "reelstopsound@480",
                               "anticipationsound@500", "reelstopsound@680"}));
}

TEST(Motion, Reel5ScatterSound) {
    Recorder alone(10);
    // A scatter on reel 5 alone still lands with the plain stop sound. There are five sounds, one
    // per reel, and at 20 frames a reel reel 5 lands at 140.
    runReelMotion(inputFor({1, 1, 1, 1, 1}, {5}), alone);
    EXPECT_EQ(alone.sounds.back(), "reelstopsound@140");
    EXPECT_EQ(alone.sounds.size(), 5u);

    Recorder oneOfTwo(10);
    // With a second scatter on reel 3, reel 3 swaps its stop sound for `scattersound3`, and reel 5
    // plays the stop sound followed by `scattersound5` in the same frame. The timings stay those
    // of the unanticipated run.
    runReelMotion(inputFor({1, 1, 1, 1, 1}, {3, 5}), oneOfTwo);
    EXPECT_EQ(oneOfTwo.sounds, (std::vector<std::string>{
                                   "reelstopsound@60", "reelstopsound@80", "scattersound3@100",
                                   "reelstopsound@120", "reelstopsound@140", "scattersound5@140"}));
}

TEST(Motion, FramesOfPhase1AndTheSettleOfReel1) {
    Recorder sink(8);
    const ReelMotionInput input = inputFor({3, 7, 11, 15, 19});
    runReelMotion(input, sink);
    // The first frame puts all five strips 3600 above reel 1's rest Top, not above each reel's own
    // rest.
    const std::int32_t start = input.reeltop[1] - 3600;
    // The first frame: all five strips 3600 twips above reel 1's rest, then the pause.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sink.steps[i].kind, Step::top);
        EXPECT_EQ(sink.steps[i].reel, i + 1);
        EXPECT_EQ(sink.steps[i].value, start);
    }
    EXPECT_EQ(sink.steps[5].kind, Step::pause);
    // Each frame's pause is `reelspeed`, here 8 ms.
    EXPECT_EQ(sink.steps[5].value, 8);

    // Reel 1's Tops after phase 1: 540 below its rest, rising 60 a frame, resting from the
    // tenth frame of phase 2 on; each settle step comes first in its frame.
    std::vector<std::int32_t> settle;
    int frame = 0;
    bool firstInFrame = true;
    for (const Step& step : sink.steps) {
        if (step.kind == Step::pause) {
            ++frame;
            firstInFrame = true;
            continue;
        }
        // Frame 42 is the end of phase 1 at speed 8: six passes of 7 frames, matching 24 = 6 × 4
        // at speed 1 and 60 = 6 × 10 at speed 10. Values are offsets from the rest Top.
        if (step.kind == Step::top && step.reel == 1 && frame >= 42) {
            EXPECT_TRUE(firstInFrame);
            settle.push_back(step.value - input.reeltop[1]);
        }
        // Only a pause sets the flag again. Any Top step in the frame clears it, while sounds and
        // yields do not.
        firstInFrame = firstInFrame && step.kind != Step::top;
    }
    EXPECT_EQ(settle, (std::vector<std::int32_t>{540, 480, 420, 360, 300, 240, 180, 120, 60, 0}));
}

// At speeds 2 and 4 a strip's last running frame stops 600 or 400 short of its rest Top. At the
// other speeds it reaches the rest Top exactly.
TEST(Motion, PassesEndShortOfTheBaseAtSpeeds2And4) {
    for (auto [speed, shortBy] :
         {std::pair<std::int16_t, int>{1, 0}, {2, 600}, {4, 400}, {8, 0}, {10, 0}}) {
        Recorder sink(speed);
        const ReelMotionInput input = inputFor({3, 7, 11, 15, 1});
        runReelMotion(input, sink);
        // Reel 2's Top when it lands: the last frame of its last pass.
        std::int32_t reel2 = 0;
        std::int32_t lastRunning = 0;
        int landings = 0;
        for (const Step& step : sink.steps) {
            if (step.kind == Step::top && step.reel == 2) {
                reel2 = step.value;
            }
            // With no scatters each reel plays one stop sound, in reel order, so the second sound
            // marks reel 2's landing. The Top recorded just before it is reel 2's last running
            // frame.
            if (step.kind == Step::sound && ++landings == 2) {
                lastRunning = reel2;
                break;
            }
        }
        EXPECT_EQ(lastRunning, input.reeltop[2] - shortBy) << "speed " << speed;
        // Reel 5 at stop 1 runs 2980 lower: the window's background shows above the strip.
        EXPECT_EQ(sink.highest[5], -1875 + 2980 - shortBy) << "speed " << speed;
    }
}

TEST(Motion, Reel5SettlesOver31Frames) {
    Recorder sink(2);
    const ReelMotionInput input = inputFor({3, 7, 11, 15, 19});
    runReelMotion(input, sink);
    std::vector<std::int32_t> last;
    // Walks back until 31 Top steps are found. Checking that each is for reel 5 shows that reels 1
    // to 4 have no Top steps left in this tail.
    for (auto it = sink.steps.rbegin(); it != sink.steps.rend() && last.size() < 31; ++it) {
        if (it->kind == Step::top) {
            EXPECT_EQ(it->reel, 5);
            last.push_back(it->value - input.reeltop[5]);
        }
    }
    std::reverse(last.begin(), last.end());
    ASSERT_EQ(last.size(), 31u);
    for (int i = 0; i < 31; ++i) {
        // Reel 5 settles from 600 above its rest down to 0, 20 per frame, over 31 frames, which
        // includes the final frame at rest.
        EXPECT_EQ(last[i], 600 - 20 * i);
    }
    // The final pause of a reel 5 frame is `reelspeed` plus `reel5delay`, here 2 + 2.
    EXPECT_EQ(sink.steps.back().value, 2 + 2); // reelspeed + reel5delay
}

TEST(Motion, SpeedChangedAtAYieldChangesOnlyTheLaterPauses) {
    Recorder sink(10);
    // Sets the speed to 1 at the first yield and leaves it there.
    sink.onYield = [](Recorder& r) { r.speed = 1; };
    // The return value is still speed 10's `reel5delay`, 5, so the row used for it is taken before
    // the first yield.
    EXPECT_EQ(runReelMotion(inputFor({3, 7, 11, 15, 19}), sink), 5);
    EXPECT_EQ(sink.frames, 171); // the frame step stays
    // Phases 1 to 4: 120 frames of 10 ms; reel 5's first pass 10 frames of 10 + 5; then its
    // second pass and landing, 41 frames of 1 + 5.
    EXPECT_EQ(sink.pausedMs, 120 * 10 + 10 * 15 + 41 * 6);
}

TEST(Motion, ReelSoundNames) {
    // Each name is the enumerator's own spelling, and the names appear in the `sounds` log.
    EXPECT_EQ(reelSoundName(ReelSound::reelstopsound), "reelstopsound");
    EXPECT_EQ(reelSoundName(ReelSound::scattersound1), "scattersound1");
    EXPECT_EQ(reelSoundName(ReelSound::scattersound5), "scattersound5");
    EXPECT_EQ(reelSoundName(ReelSound::anticipationsound), "anticipationsound");
}

} // namespace
