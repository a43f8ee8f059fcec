#include "core/paylines.h"

#include <array>

namespace tindaro::core {

namespace {

// 0x00BBGGRR, line 1 first. Lines 20 to 25 share line 4's purple.
constexpr std::array<std::uint32_t, 25> lineColours = {
    0x00FFFF00, // 1 cyan
    0x0000FF00, // 2 green
    0x00C0C0FF, // 3 light red
    0x00C000C0, // 4 purple
    0x00FF0000, // 5 blue
    0x000040C0, // 6 dark orange
    0x000000FF, // 7 red
    0x00FFC0C0, // 8 light blue
    0x00C00000, // 9 dark blue
    0x00C0E0FF, // 10 pale orange
    0x00FF00FF, // 11 magenta
    0x00808000, // 12 teal
    0x0000C0C0, // 13 olive
    0x00FFC0FF, // 14 light magenta
    0x00404080, // 15 brown
    0x00000080, // 16 maroon
    0x00C0C000, // 17 dark cyan
    0x000080FF, // 18 orange
    0x0000FFFF, // 19 yellow
    0x00C000C0, // 20 purple
    0x00C000C0, // 21 purple
    0x00C000C0, // 22 purple
    0x00C000C0, // 23 purple
    0x00C000C0, // 24 purple
    0x00C000C0, // 25 purple
};

} // namespace

std::uint32_t lineColour(int line) {
    if (line < 1 || line > static_cast<int>(lineColours.size())) {
        return 0;
    }
    return lineColours[static_cast<std::size_t>(line - 1)];
}

} // namespace tindaro::core
