/*
 * Maps a spin's win in coins to a presentation tier. winTier() scans kTiers by rising bound and
 * returns that row's autoplay wait, the +20 flag and the sound. tierAutospinwait() then applies
 * the tier to the current wait, adding 20 only when the flag is set and the line flash is idle.
 * winSoundName() turns the tier's sound into the name of its sound buffer.
 */
#include "core/wintier.h"

#include <array>

namespace tindaro::core {

namespace {

struct TierRow {
    // Each row covers the wins above the previous row's upTo and up to this one.
    std::int32_t upTo; // the highest win of the row, coins
    std::int16_t autospinwait;
    bool plus20;
    WinSound sound;
};

// The rows by rising win; the last row holds every win above 1000.
constexpr std::array<TierRow, 16> kTiers = {{
    {5, 6, false, WinSound::winsound1},
    {10, 20, false, WinSound::winsound1},
    {21, 20, false, WinSound::winsound2},
    {30, 20, true, WinSound::winsound3},
    {40, 20, false, WinSound::winsound4},
    {50, 20, false, WinSound::winsound5},
    {100, 20, false, WinSound::winsound6},
    {120, 30, true, WinSound::winsound7},
    {150, 30, true, WinSound::winsound8},
    {200, 12, true, WinSound::winsound9},
    {300, 30, true, WinSound::winsound9},
    {450, 15, true, WinSound::winsound10},
    {600, 30, true, WinSound::winsound10},
    {750, 30, true, WinSound::winsound11},
    {1000, 35, true, WinSound::winsound12},
    {INT32_MAX, 40, true, WinSound::winsound12},
}};

} // namespace

std::string_view winSoundName(WinSound sound) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "",          "winsound1", "winsound2", "winsound3",  "winsound4",  "winsound5", "winsound6",
        "winsound7", "winsound8", "winsound9", "winsound10", "winsound11", "winsound12"};
    const auto index = static_cast<std::size_t>(sound);
    // The enum's underlying value is the array index. Any value past winsound12 gives an empty
    // name.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

WinTier winTier(std::int32_t spinwin) {
    if (spinwin <= 0) {
        return WinTier{};
    }
    for (const TierRow& row : kTiers) {
        // For example, a win of 25 first fits the row with bound 30. That gives a wait of 20, the
        // +20 flag and winsound3.
        if (spinwin <= row.upTo) {
            return WinTier{row.autospinwait, row.plus20, row.sound};
        }
    }
    return WinTier{}; // not reached: the last row holds every win
}

std::int16_t tierAutospinwait(const WinTier& tier, std::int16_t autospinwait,
                              bool lineflashRunning) {
    if (!tier.autospinwait) {
        return autospinwait;
    }
    // Continuing the win of 25: the wait becomes 40 with the flash idle, or 20 while it runs.
    const bool add20 = tier.plus20 && !lineflashRunning;
    return static_cast<std::int16_t>(*tier.autospinwait + (add20 ? 20 : 0));
}

} // namespace tindaro::core
