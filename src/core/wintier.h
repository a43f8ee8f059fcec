#pragma once

// The win tiers: outside a free-spin series a spin's win chooses the autoplay pause after the
// spin and the win sound.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tindaro::core {

enum class WinSound : std::uint8_t {
    none,
    winsound1,
    winsound2,
    winsound3,
    winsound4,
    winsound5,
    winsound6,
    winsound7,
    winsound8,
    winsound9,
    winsound10,
    winsound11,
    winsound12,
};

// The sound buffer's name ("winsound1" .. "winsound12"); empty for none.
std::string_view winSoundName(WinSound sound);

struct WinTier {
    // The `autospinwait` the tier sets; empty for no win, which leaves it unchanged.
    std::optional<std::int16_t> autospinwait;
    // Whether 20 more ticks are added when the line flash is not running at that moment.
    bool plus20 = false;
    WinSound sound = WinSound::none;
};

// The tier of a spin's win in coins; a win of 0 or less is the "no win" row.
WinTier winTier(std::int32_t spinwin);

// `autospinwait` after the tier (before the +10 for counted-up wins, which the caller adds):
// the tier's value, plus 20 when the tier says so and the line flash is not running; the
// current value for no win.
std::int16_t tierAutospinwait(const WinTier& tier, std::int16_t autospinwait,
                              bool lineflashRunning);

} // namespace tindaro::core
