#pragma once

// The rules of the win presentation, without its controls: which winning line the line flash
// draws and whether a tick shows or hides it, the frames of the scatter and wild animations,
// the blink of the free-spin banner, and the steps of the win count-up and its free-spin hold.
// The window's tick handlers call these and do the drawing.

#include "core/scoring.h"

#include <cstdint>
#include <optional>

namespace tindaro::core {

// --- Line flash -------------------------------------------------------------------------------

// The flash's position, kept from tick to tick and from one flash to the next: the line being
// flashed, its tick (1 to 5), and the blink phase, which lives in the program-wide loop counter
// (1 a shown tick, 0 a hidden one; a counting loop leaves it above 1, which makes the next tick
// a hidden one).
struct FlashPosition {
    std::int16_t flashline = 0;
    std::int16_t flashtick = 0;
    std::int16_t loopindex = 0;
};

struct FlashTick {
    int line;   // the winning line to draw, 1 to 25
    bool shown; // path and cells shown, marker hidden (else the other way round)
};

// One tick of the flash: none when no line among 1 to `linesplayed` has won (the position is
// then left as it was); otherwise the position moves on (the current line's next tick, or the
// next winning line in ascending order, wrapping to line 1) and the tick to draw. A line gets
// five ticks, the fifth always hidden.
std::optional<FlashTick> flashStep(FlashPosition& position, const LineArray& winline,
                                   std::int16_t linesplayed);

// --- Scatter and wild animations --------------------------------------------------------------

inline constexpr std::int16_t kScatterFrames = 15; // ImageList1: 14 coin frames and the empty cell
inline constexpr std::int16_t kWildFrames = 17;    // ImageList2
inline constexpr std::int16_t kWildLoopStart = 6;  // after drawing in, frames 6 to 17 loop

// The scatter animation's next frame: up from 1 to 15 and back down to 1, over and over
// (`direction` 0 rising, 1 falling). A frame below 1 counts as 1.
void stepScatterFrame(std::int16_t& frame, std::int16_t& direction);

// The wild animation's next frame: 1 to 17, then 6 to 17 again.
std::int16_t nextWildFrame(std::int16_t frame);

// --- Free-spin banner -------------------------------------------------------------------------

inline constexpr std::int16_t kBannerTicks = 20;

struct BannerTick {
    bool ends;  // the blink is over: the spins-left banner and count replace it
    bool shown; // the banner shows on this tick
};

// One tick of the banner's blink: hidden on the first tick, then two shown and two hidden, and
// hidden for good on the 20th, which ends the blink and puts both counters back to 0.
BannerTick stepBanner(std::int16_t& ticks, std::int16_t& blink);

// --- Win count-up -----------------------------------------------------------------------------

// The step the count adds next, by the amount counted so far: 1 up to 100, then growing to 500
// above 1500; 0 for nothing counted.
std::int16_t winStepAfter(std::int32_t counted);

struct CountTick {
    std::int32_t counted; // what the meters show if the count goes on
    std::int16_t step;    // the step of the next tick
    bool ends;            // the count has reached the win: the meters show the win itself
};

// One tick of the count towards `win`: with `rollUp` false the count jumps to the win first;
// then the step is added (a sum that does not fit 32 bits is past any win and ends the count)
// and the next step is chosen from the new amount.
CountTick countTick(std::int32_t counted, std::int16_t step, std::int32_t win, bool rollUp);

inline constexpr std::int16_t kHoldTicks = 21;

// One tick of the free-spin hold: true on the tick that ends it (the 21st), which puts the
// counter back to 0.
bool holdTick(std::int16_t& holdticks);

} // namespace tindaro::core
