// The reel animation as the window runs it: frames, pauses, strip moves, yields and sounds.

#include "spin_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <numeric>

namespace tindaro::testing {
namespace {

// Stops without a scatter on any reel, and stops with scatters on chosen reels (never three:
// the free-spin trigger has pauses of its own). A reel shows its scatter at these stops:
// reel 1 at 12, reel 2 at 9, reel 3 at 6, reel 4 at 7, reel 5 at 9; none at the stops of
// kPlain.
constexpr Stops kPlain = {0, 1, 12, 10, 12, 12};
constexpr Stops kScatterStop = {0, 12, 9, 6, 7, 9};

Stops withScatters(std::initializer_list<int> reels) {
    Stops stops = kPlain;
    for (int r : reels) {
        stops[r] = kScatterStop[r];
    }
    return stops;
}

class AnimationTest : public SpinTest {
protected:
    struct Run {
        std::size_t frames = 0; // sleeps
        long long pauses = 0;   // milliseconds slept
        std::size_t moving = 0; // frames before which some strip moved
        int yields = 0;         // yields of the whole press
        QString sounds;
    };

    // One paid spin at `speed` onto `stops`, counting what it does frame by frame.
    Run spin(std::int16_t speed, const Stops& stops) {
        setUpTable(1000, true, speed);
        script(stops);
        Run run;
        auto last = stripTops();
        fake.runtime.onSleep = [&](int) {
            const auto now = stripTops();
            if (now != last) {
                ++run.moving;
            }
            last = now;
        };
        clickBet(1);
        fake.runtime.onSleep = nullptr;
        run.frames = fake.runtime.sleeps().size();
        run.pauses = fake.runtime.sleptMs();
        run.yields = fake.runtime.yields();
        run.sounds = sounds();
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(window->reel[r]->top(), -1875 * stops[r]) << "reel " << r;
        }
        return run;
    }
};

TEST_F(AnimationTest, FramesAndPausesForEveryReelSpeed) {
    struct Case {
        std::int16_t speed;
        std::size_t frames;
        long long pauses;
        int reel5Passes;
    };
    const Case cases[] = {
        {1, 151, 206, 6}, {2, 135, 372, 5}, {4, 141, 717, 4}, {8, 157, 1464, 3}, {10, 171, 1965, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const Run run = spin(c.speed, kPlain);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_EQ(run.pauses, c.pauses);
        EXPECT_EQ(run.moving, c.frames); // every frame moves a strip before its pause
        // Three yields before the draw, one after the credit, one per pass of reel 5, one
        // after the win tier and one when the press ends; none elsewhere in the animation.
        EXPECT_EQ(run.yields, 3 + 1 + c.reel5Passes + 1 + 1);
        EXPECT_EQ(run.sounds, "spinsound reelstopsound reelstopsound reelstopsound "
                              "reelstopsound reelstopsound");
    }
}

TEST_F(AnimationTest, ScattersOnTheEarlyReelsMakeTheLaterReelsRunLonger) {
    struct Case {
        std::int16_t speed;
        std::initializer_list<int> scatterReels;
        std::size_t frames;
        long long pauses;
        int reel5Passes;
        const char* reelSounds; // between the spin sound and the win sound
    };
    const Case cases[] = {
        // Reels 1 and 2: reels 3, 4 and 5 run 20 passes instead of 2.
        {10,
         {1, 2},
         711,
         8265,
         20,
         "scattersound1 scattersound2 anticipationsound reelstopsound anticipationsound "
         "reelstopsound anticipationsound reelstopsound"},
        // Reels 1 and 3: reels 4 and 5.
        {1,
         {1, 3},
         263,
         374,
         20,
         "scattersound1 reelstopsound scattersound3 anticipationsound reelstopsound "
         "anticipationsound reelstopsound"},
        // Reels 3 and 4: reel 5 alone.
        {8,
         {3, 4},
         276,
         2892,
         20,
         "reelstopsound reelstopsound scattersound3 scattersound4 anticipationsound "
         "reelstopsound"},
        // Reels 2 and 5 only: no anticipation; reel 5 lands with its scatter sound.
        {1,
         {2, 5},
         151,
         206,
         6,
         "reelstopsound scattersound2 reelstopsound reelstopsound reelstopsound "
         "scattersound5"},
        // Reel 5 alone: its landing has the stop sound only.
        {1,
         {5},
         151,
         206,
         6,
         "reelstopsound reelstopsound reelstopsound reelstopsound reelstopsound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "speed " << c.speed << ", scatters on " << *c.scatterReels.begin() << "..");
        const Run run = spin(c.speed, withScatters(c.scatterReels));
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_EQ(run.pauses, c.pauses);
        EXPECT_EQ(run.moving, c.frames);
        EXPECT_EQ(run.yields, 3 + 1 + c.reel5Passes + 1 + 1);
        QString reelSounds = run.sounds;
        reelSounds.remove(0, QStringLiteral("spinsound ").size());
        const qsizetype winSound = reelSounds.lastIndexOf(QStringLiteral(" winsound"));
        if (winSound >= 0) {
            reelSounds.truncate(winSound);
        }
        EXPECT_EQ(reelSounds, c.reelSounds);
    }
}

TEST_F(AnimationTest, PauseFollowsAReelSpeedChangedAtAYield) {
    // The player picks speed 10 at the yield after reel 5's first pass: the rest of the
    // animation pauses 10 + 1 ms per frame, while the frame step chosen at the start stays.
    setUpTable(1000, true, 1);
    script(kPlain);
    int frames = 0;
    fake.runtime.onSleep = [&](int) {
        if (++frames == 97) { // the first frame of reel 5's phase
            fake.runtime.post([this] { rec().reelspeed = 10; });
        }
    };
    clickBet(1);
    const std::vector<int>& sleeps = fake.runtime.sleeps();
    ASSERT_EQ(sleeps.size(), 151u);
    EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.begin() + 96, 0), 96);
    EXPECT_EQ(std::accumulate(sleeps.begin() + 96, sleeps.begin() + 100, 0), 4 * 2);
    for (std::size_t i = 100; i < sleeps.size(); ++i) {
        EXPECT_EQ(sleeps[i], 11) << "frame " << i + 1;
    }
}

TEST_F(AnimationTest, UnlistedReelSpeedTakesTheNearestRow) {
    const Run run = spin(7, kPlain); // nearest to 8: 157 frames, paused 7 (+4) ms each
    EXPECT_EQ(run.frames, 157u);
    EXPECT_EQ(run.pauses, (42 + 3 * 21) * 7 + (21 + 31) * 11);
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

TEST_F(AnimationTest, EveryFrameAsksItsReelWindowsForARepaintBeforeThePause) {
    // The real runtime's sleep paints the repaints asked for so far; here the test does it at
    // every pause and counts what the reel windows paint.
    setUpTable(1000, true, 10);
    script(kPlain);
    QCoreApplication::processEvents(); // the window system shows the window
    std::array<PaintCounter, 6> counters;
    for (int r = 1; r <= 5; ++r) {
        window->Picture[r]->installEventFilter(&counters[r]);
    }
    std::vector<std::array<int, 6>> paintsAtFrame;
    fake.runtime.onSleep = [&](int) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        std::array<int, 6> paints{};
        for (int r = 1; r <= 5; ++r) {
            paints[r] = counters[r].paints;
        }
        paintsAtFrame.push_back(paints);
    };
    clickBet(1);
    fake.runtime.onSleep = nullptr;
    for (int r = 1; r <= 5; ++r) {
        window->Picture[r]->removeEventFilter(&counters[r]);
    }
    ASSERT_EQ(paintsAtFrame.size(), 171u);
    // Phase 1 (60 frames) moves every strip: each window paints at every frame.
    for (std::size_t f = 1; f < 60; ++f) {
        for (int r = 1; r <= 5; ++r) {
            EXPECT_GT(paintsAtFrame[f][r], paintsAtFrame[f - 1][r]) << "frame " << f + 1;
        }
    }
    // Reel 5's landing moves reel 5 alone: its window paints at every frame.
    for (std::size_t f = 141; f < 171; ++f) {
        EXPECT_GT(paintsAtFrame[f][5], paintsAtFrame[f - 1][5]) << "frame " << f + 1;
    }
}

} // namespace
} // namespace tindaro::testing
