#pragma once

// The paylines as the player sees them: each line's own colour.

#include <cstdint>

namespace tindaro::core {

// The colour of payline `line` (1 to 25) as 0x00BBGGRR: its path, and the badge of its lit
// marker. 0 (black) for a number outside 1 to 25.
std::uint32_t lineColour(int line);

} // namespace tindaro::core
