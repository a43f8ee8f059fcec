#pragma once

// The main window on the fake platform for the win presentation: the spin fixture, plus ways to
// set a spin's result directly and to read back what the segments, markers and boxes show.

#include "core/paylines.h"
#include "reels/spin_fixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tindaro::testing {

class PresentationTest : public SpinTest {
protected:
    // The winning lines of a spin as the evaluation leaves them: line and symbols matched.
    void setWinningLines(std::initializer_list<std::pair<int, int>> lines) {
        st().winline = {};
        st().linematch = {};
        for (const auto& [line, matched] : lines) {
            st().winline[static_cast<std::size_t>(line)] = static_cast<std::int16_t>(line);
            st().linematch[static_cast<std::size_t>(line)] = static_cast<std::int16_t>(matched);
        }
    }

    table::ProgramState& prog() { return window->program(); }

    // Whether segment j shows exactly segment j of line `line`'s path in the line's colour.
    ::testing::AssertionResult segmentOfLine(int j, int line) const {
        const core::Payline& p = core::payline(line);
        const core::Segment& s = p.segments[static_cast<std::size_t>(j - 1)];
        const ui::LineSegment& seg = *window->Lineflash[j];
        if (seg.x1() != s.x1 || seg.y1() != s.y1 || seg.x2() != s.x2 || seg.y2() != s.y2) {
            return ::testing::AssertionFailure()
                   << "segment " << j << " at (" << seg.x1() << ", " << seg.y1() << ")-("
                   << seg.x2() << ", " << seg.y2() << "), line " << line << " has (" << s.x1 << ", "
                   << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
        }
        if (seg.colorValue() != p.colour) {
            return ::testing::AssertionFailure()
                   << "segment " << j << " colour " << std::hex << seg.colorValue();
        }
        return ::testing::AssertionSuccess();
    }

    // The visible segments as a string of '1' (shown) and '.' (hidden), segments 1 to 6.
    std::string segmentsShown() const {
        std::string out;
        for (int j = 1; j <= core::kPathSegments; ++j) {
            out += window->Lineflash[j]->visible() ? '1' : '.';
        }
        return out;
    }

    // The highlight boxes shown, as the list of their cells.
    std::vector<int> boxesShown() const {
        std::vector<int> out;
        for (int c = 1; c <= 15; ++c) {
            if (window->flasher[c]->visibleFlag()) {
                out.push_back(c);
            }
        }
        return out;
    }

    // The markers hidden, as the list of their numbers.
    std::vector<int> markersHidden() const {
        std::vector<int> out;
        for (int k = 1; k <= core::kLineMarkers; ++k) {
            if (!window->lin[k]->visible()) {
                out.push_back(k);
            }
        }
        return out;
    }
};

} // namespace tindaro::testing
