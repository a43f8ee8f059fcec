// The reel animation: the strips run onto the drawn stops. The steps (frames, landings, sounds,
// the yield after each pass of reel 5) come from the core's reel motion; here each frame moves
// the strip pictures and then sleeps, which puts the frame on the screen first (moving an
// image asks its reel window for a repaint, and the runtime's sleep paints pending repaints).

#include "core/reelmotion.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

class StripMotion final : public core::ReelMotionSink {
public:
    explicit StripMotion(Kelbo& w) : w_(w) {}

    // Read afresh for every pause: the options window may change it at a yield.
    std::int16_t reelspeed() override { return w_.record().reelspeed; }

    void setTop(int reel, std::int32_t top) override { w_.reel[reel]->move(0, top); }

    void pause(std::int32_t ms) override { w_.platform().runtime.sleep(static_cast<int>(ms)); }

    // The reels are silent in a free-spin series; playSound keeps to the sound switch.
    void playSound(core::ReelSound sound) override {
        if (w_.state().freespinmode == kFalse) {
            w_.playSound(reelSoundBuffer(w_.sounds(), sound));
        }
    }

    void yieldEvents() override { w_.platform().runtime.yield(); }

private:
    Kelbo& w_;
};

} // namespace

void Kelbo::animateReels() {
    core::ReelMotionInput input;
    input.reeltop = s_.records.reeltop;
    input.scattercell = s_.records.scattercell;
    input.scattercount = s_.records.scattercount;
    input.scatterreels = s_.records.scatterreels;
    StripMotion motion(*this);
    s_.reel5delay = core::runReelMotion(input, motion);
}

} // namespace tindaro::table
