/*
 * Computes the reel animation's parameters and plays the whole animation into a ReelMotionSink.
 * speedRow() picks a speed-table row from the sink's reelspeed. reelPasses() uses
 * firstAnticipatedReel() to give reels in anticipation 20 passes. runReelMotion() walks the
 * phases, issuing setTop(), pause(), playSound() and yieldEvents() in order. Inside it, three
 * lambdas share state: pause re-reads the speed for each frame, pass steps the positions of one
 * pass, and settle raises the last landed reel through bouncetop and bounceoffset.
 */
#include "core/reelmotion.h"

#include "core/reeltables.h"

#include <cstdlib>

namespace tindaro::core {

// For example, 7 is 3 away from row 4 and 1 away from row 8, so row 8 wins.
const SpeedRow& speedRow(int reelspeed) {
    const SpeedRow* best = &kSpeedTable.front();
    for (const SpeedRow& row : kSpeedTable) {
        // Strictly nearer only: of two equally near rows the first (lower speed) stays.
        if (std::abs(row.reelspeed - reelspeed) < std::abs(best->reelspeed - reelspeed)) {
            best = &row;
        }
    }
    return *best;
}

int framesPerPass(int reelstep) {
    // Matches pass(). A reelstep of 800 gives 3600 / 800 + 1 = 5 frames, at B - 3600 through B -
    // 400, never B itself. A reelstep of 1200 gives 4 frames, ending exactly at B.
    return kPassSpan / reelstep + 1;
}

int firstAnticipatedReel(int scatterreels) {
    // Walks all 32 reel subsets in increasing bitmask order. The first subset whose kReelWeights
    // sum equals scatterreels decides; later subsets with the same sum are never tried. For {2, 4}
    // the second reel is 4, so 5 is returned; for {1, 2, 5} the result is 3.
    for (unsigned set = 0; set < (1u << kReels); ++set) {
        int sum = 0;
        for (int reel = 1; reel <= kReels; ++reel) {
            if (set & (1u << (reel - 1))) {
                sum += tables::kReelWeights[reel];
            }
        }
        if (sum != scatterreels) {
            continue;
        }
        int seen = 0;
        for (int reel = 1; reel <= kReels; ++reel) {
            if ((set & (1u << (reel - 1))) && ++seen == 2) {
                return reel < kReels ? reel + 1 : 0;
            }
        }
        // A matching subset with fewer than two reels, such as the empty one for 0, means no
        // anticipation.
        return 0;
    }
    return 0;
}

std::array<std::int16_t, kReels + 1> reelPasses(int scatterreels, std::int16_t defaultpasses) {
    // Entries 0 and 1 stay 0. For example, if the first reel in anticipation is 4, reels 2 and 3
    // get defaultpasses and reels 4 and 5 get twenty.
    std::array<std::int16_t, kReels + 1> passes{};
    const int first = firstAnticipatedReel(scatterreels);
    for (int reel = 2; reel <= kReels; ++reel) {
        passes[reel] =
            (first != 0 && reel >= first) ? std::int16_t{kAnticipationPasses} : defaultpasses;
    }
    return passes;
}

std::string_view reelSoundName(ReelSound sound) {
    switch (sound) {
    case ReelSound::reelstopsound:
        return "reelstopsound";
    case ReelSound::scattersound1:
        return "scattersound1";
    case ReelSound::scattersound2:
        return "scattersound2";
    case ReelSound::scattersound3:
        return "scattersound3";
    case ReelSound::scattersound4:
        return "scattersound4";
    case ReelSound::scattersound5:
        return "scattersound5";
    case ReelSound::anticipationsound:
        return "anticipationsound";
    }
    // Reached only for a value outside the named enumerators.
    return "";
}

namespace {

ReelSound landingSound(const ReelMotionInput& input, int reel) {
    if (input.scattercell[reel] > 0) {
        // Relies on scattersound1..scattersound5 being consecutive: reel 3 gives scattersound1 +
        // 2, which is scattersound3. This is used for reels 1 to 4; reel 5's landing chooses its
        // own sounds.
        return static_cast<ReelSound>(static_cast<int>(ReelSound::scattersound1) + reel - 1);
    }
    return ReelSound::reelstopsound;
}

} // namespace

std::int16_t runReelMotion(const ReelMotionInput& input, ReelMotionSink& sink) {
    // The row, and with it reelstep and the pass counts, is fixed from this one read; a later
    // speed change alters only the pauses.
    const SpeedRow& speed = speedRow(sink.reelspeed());
    const std::int32_t reelstep = speed.reelstep;
    const std::int16_t defaultpasses = speed.defaultpasses;
    const std::int16_t reel5delay = speed.reel5delay;
    const auto passes = reelPasses(input.scatterreels, defaultpasses);

    auto pause = [&](bool reel5Phase) {
        const std::int32_t ms = std::int32_t{sink.reelspeed()} + (reel5Phase ? reel5delay : 0);
        // Clamps a negative sum so that pause() never receives a negative time.
        sink.pause(ms < 0 ? 0 : ms);
    };
    // Calls frame(position) for each frame of one pass over `base`.
    auto pass = [&](std::int32_t base, auto&& frame) {
        for (std::int32_t position = base - kPassSpan; position <= base; position += reelstep) {
            frame(position);
        }
    };

    std::int32_t bounceoffset = 0;
    std::int32_t bouncetop = 0;
    // The reel that landed last rises 60 twips per frame until it rests.
    auto settle = [&](int reel) {
        // With bouncetop at rest + 600, the settling reel shows rest + 540, rest + 480, and so on,
        // reaching its rest on the tenth frame and staying there.
        if (bounceoffset < kBounce) {
            bounceoffset += kBounceStep;
            sink.setTop(reel, bouncetop - bounceoffset);
        }
    };

    // Phase 1: all reels together over reel 1's rest.
    for (int n = 1; n <= kPhase1Passes; ++n) {
        pass(input.reeltop[1], [&](std::int32_t position) {
            for (int reel = 1; reel <= kReels; ++reel) {
                sink.setTop(reel, position);
            }
            pause(false);
        });
    }
    bouncetop = input.reeltop[1] + kBounce;
    sink.playSound(landingSound(input, 1));

    // Phases 2 to 4.
    for (int reel = 2; reel <= 4; ++reel) {
        for (int n = 1; n <= passes[reel]; ++n) {
            pass(input.reeltop[reel], [&](std::int32_t position) {
                settle(reel - 1);
                for (int right = reel; right <= kReels; ++right) {
                    sink.setTop(right, position);
                }
                pause(false);
            });
            // n == 5 with more than the default passes means the reel is in anticipation, so the
            // sound plays once, during the fifth pass, for reels 3 and 4.
            if (reel >= 3 && n == 5 && passes[reel] > defaultpasses) {
                sink.playSound(ReelSound::anticipationsound);
            }
        }
        bouncetop = input.reeltop[reel] + kBounce;
        // Resetting the offset hands settle() over to the reel that has just landed.
        bounceoffset = 0;
        sink.playSound(landingSound(input, reel));
    }

    // Phase 5: reel 5 alone.
    for (int n = 1; n <= passes[5]; ++n) {
        pass(input.reeltop[5], [&](std::int32_t position) {
            settle(4);
            // Reel 5 runs kReel5Offset below the pass position, and its pauses add reel5delay.
            sink.setTop(5, position + kReel5Offset);
            pause(true);
        });
        if (n == 2 && passes[5] > defaultpasses) {
            sink.playSound(ReelSound::anticipationsound);
        }
        // Events are handled after each pass, so the reelspeed that the next pauses read may
        // change here.
        sink.yieldEvents();
    }

    // Reel 5 lands and settles.
    bouncetop = input.reeltop[5] + kBounce;
    bounceoffset = 0;
    sink.playSound(ReelSound::reelstopsound);
    // Unlike reels 1 to 4, reel 5's scatter sound also needs at least two scatters.
    if (input.scattercell[5] > 0 && input.scattercount >= 2) {
        sink.playSound(ReelSound::scattersound5);
    }
    // Offsets 0, 20, ..., 600 make 31 frames from rest + 600 down to exactly the rest, without the
    // running offset.
    for (; bounceoffset <= kBounce; bounceoffset += kReel5Settle) {
        sink.setTop(5, bouncetop - bounceoffset);
        pause(true);
    }
    // Returns the delay of the row chosen at the start, even if the speed changed during the
    // animation.
    return reel5delay;
}

} // namespace tindaro::core
