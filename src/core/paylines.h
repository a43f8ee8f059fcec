#pragma once

// The paylines as the player sees them: each line's colour, the five cells it passes through,
// and the path that draws it on the main window.
//
// A path is one to six straight segments in twips of the main window's client area (origin at
// the top left, y downwards). The line flash and the payline view both draw a line from here,
// segment j with the window's segment control j, end points in the order given.

#include <array>
#include <cstdint>

namespace tindaro::core {

inline constexpr int kPathSegments = 6; // the segment controls a path is drawn with
inline constexpr int kLineMarkers = 26; // lin(1..25), and lin(26), line 1's second marker

struct Segment {
    int x1, y1, x2, y2;
    constexpr bool operator==(const Segment&) const = default;
};

struct Payline {
    std::uint32_t colour;     // 0x00BBGGRR, every segment of the line
    std::array<int, 5> cells; // the line's cell on reels 1 to 5 (cell numbering 1..15)
    int segmentCount;         // 1 to 6
    std::array<Segment, kPathSegments> segments; // the first segmentCount are the path
};

// Payline 1 to 25; throws std::out_of_range for any other number.
const Payline& payline(int line);

// The colour of payline `line` (1 to 25) as 0x00BBGGRR: its path, and the badge of its lit
// marker. 0 (black) for a number outside 1 to 25.
std::uint32_t lineColour(int line);

// The line a marker stands for: lin(k) for line k, lin(26) for line 1; 0 for no marker.
constexpr int markerLine(int marker) {
    if (marker == kLineMarkers) {
        return 1;
    }
    return marker >= 1 && marker < kLineMarkers ? marker : 0;
}

} // namespace tindaro::core
