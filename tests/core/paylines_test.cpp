// The drawn payline table: its cells against the rows the evaluation scores, the shape of each
// path, and the marker of each line.

#include "core/gamedata.h"
#include "core/paylines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace tindaro::core;

// The reel windows: Left of reels 1..5, Top, width, and the height of one row.
constexpr int kReelLeft[6] = {0, 970, 3020, 5050, 7100, 9140};
constexpr int kReelTop = 1025;
constexpr int kReelWidth = 1875;
constexpr int kRowHeight = 1875;

TEST(PaylinePaths, CellsAreTheRowsTheEvaluationScores) {
    for (int line = 1; line <= kPaylines; ++line) {
        for (int r = 1; r <= kReels; ++r) {
            EXPECT_EQ(payline(line).cells[static_cast<std::size_t>(r - 1)],
                      cellOf(r, paylineRow(line, r)))
                << "line " << line << " reel " << r;
        }
    }
}

TEST(PaylinePaths, SegmentCounts) {
    constexpr int kCounts[26] = {0, 1, 1, 1, 2, 2, 4, 4, 5, 5, 4, 4, 5,
                                 5, 6, 6, 6, 6, 6, 6, 6, 6, 5, 5, 2, 2};
    for (int line = 1; line <= kPaylines; ++line) {
        EXPECT_EQ(payline(line).segmentCount, kCounts[line]) << "line " << line;
    }
}

// Where the path crosses the middle of each reel window it lies in the line's row, so the
// player sees the line run through the cells it pays on.
TEST(PaylinePaths, EachPathCrossesEveryReelInTheLinesRow) {
    for (int line = 1; line <= kPaylines; ++line) {
        const Payline& p = payline(line);
        for (int r = 1; r <= kReels; ++r) {
            const double x = kReelLeft[r] + kReelWidth / 2.0;
            bool crossed = false;
            for (int j = 0; j < p.segmentCount; ++j) {
                const Segment& s = p.segments[static_cast<std::size_t>(j)];
                if (x < std::min(s.x1, s.x2) || x > std::max(s.x1, s.x2) || s.x1 == s.x2) {
                    continue;
                }
                const double y = s.y1 + (x - s.x1) * (s.y2 - s.y1) / (s.x2 - s.x1);
                const int row = static_cast<int>((y - kReelTop) / kRowHeight) + 1;
                EXPECT_EQ(row, paylineRow(line, r)) << "line " << line << " reel " << r;
                crossed = true;
            }
            EXPECT_TRUE(crossed) << "line " << line << " reel " << r;
        }
    }
}

TEST(PaylinePaths, RunFromTheLeftMarkersToTheRightOnes) {
    for (int line = 1; line <= kPaylines; ++line) {
        const Payline& p = payline(line);
        int minX = 1 << 20, maxX = 0;
        for (int j = 0; j < p.segmentCount; ++j) {
            const Segment& s = p.segments[static_cast<std::size_t>(j)];
            minX = std::min({minX, s.x1, s.x2});
            maxX = std::max({maxX, s.x1, s.x2});
        }
        EXPECT_EQ(minX, line == 6 ? 720 : 870) << "line " << line;
        EXPECT_EQ(maxX, 11160) << "line " << line;
        for (int j = p.segmentCount; j < kPathSegments; ++j) {
            EXPECT_EQ(p.segments[static_cast<std::size_t>(j)], (Segment{0, 0, 0, 0}))
                << "line " << line << " unused segment " << j + 1;
        }
    }
}

// Consecutive segments share an end point (in whichever order they are given), except the two
// joints the table draws a few twips apart.
TEST(PaylinePaths, SegmentsJoinExceptTheTwoKnownJoints) {
    auto joined = [](const Segment& a, const Segment& b) {
        const int ends[2][2] = {{a.x1, a.y1}, {a.x2, a.y2}};
        const int starts[2][2] = {{b.x1, b.y1}, {b.x2, b.y2}};
        for (const auto& e : ends) {
            for (const auto& s : starts) {
                if (e[0] == s[0] && e[1] == s[1]) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int line = 1; line <= kPaylines; ++line) {
        const Payline& p = payline(line);
        for (int j = 1; j < p.segmentCount; ++j) {
            const Segment& a = p.segments[static_cast<std::size_t>(j - 1)];
            const Segment& b = p.segments[static_cast<std::size_t>(j)];
            const bool known = (line == 23 && j == 2) || (line == 24 && j == 1);
            EXPECT_EQ(joined(a, b), !known) << "line " << line << " joint " << j;
        }
    }
    EXPECT_EQ(payline(23).segments[1], (Segment{2000, 4600, 4000, 5755}));
    EXPECT_EQ(payline(23).segments[2], (Segment{4000, 5750, 8000, 1890}));
    EXPECT_EQ(payline(24).segments[0], (Segment{870, 1920, 6000, 1920}));
    EXPECT_EQ(payline(24).segments[1], (Segment{6000, 1890, 11160, 6500}));
}

TEST(PaylinePaths, EndPointsKeepTheirOrder) {
    // Drawn outwards from the middle, or from right to left, as given.
    EXPECT_EQ(payline(4).segments[0], (Segment{6000, 5750, 870, 870}));
    EXPECT_EQ(payline(5).segments[1], (Segment{6000, 1920, 11160, 6690}));
    EXPECT_EQ(payline(14).segments[5], (Segment{11160, 1420, 10100, 1420}));
    EXPECT_EQ(payline(16).segments[1], (Segment{4000, 3825, 2000, 5750}));
}

TEST(PaylinePaths, ColoursAndLookups) {
    for (int line = 1; line <= kPaylines; ++line) {
        EXPECT_EQ(lineColour(line), payline(line).colour) << "line " << line;
    }
    for (int line = 20; line <= 25; ++line) {
        EXPECT_EQ(lineColour(line), lineColour(4)) << "line " << line;
    }
    EXPECT_EQ(lineColour(0), 0u);
    EXPECT_EQ(lineColour(26), 0u);
    EXPECT_THROW(payline(0), std::out_of_range);
    EXPECT_THROW(payline(26), std::out_of_range);
}

TEST(PaylinePaths, MarkersStandForTheirLines) {
    for (int k = 1; k <= 25; ++k) {
        EXPECT_EQ(markerLine(k), k);
    }
    EXPECT_EQ(markerLine(26), 1);
    EXPECT_EQ(markerLine(0), 0);
    EXPECT_EQ(markerLine(27), 0);
    EXPECT_EQ(markerLine(-1), 0);
}

} // namespace
