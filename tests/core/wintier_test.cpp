/*
 * Checks the table that turns a spin's win into an optional autospin wait, a flag that adds 20 to
 * that wait, and the win sound, at both ends of every win range. It also checks tierAutospinwait,
 * which takes a tier, the current wait and whether the line flash is running. It returns the wait
 * the next autospin uses.
 */
#include "core/wintier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tindaro::core;

// One row of the tier table; the sound is given by the name winSoundName returns, which is empty
// for no win.
struct TierCase {
    std::int32_t win;
    int autospinwait; // -1: unchanged
    bool plus20;
    const char* sound;
};

// Names a failing row by its win amount.
void PrintTo(const TierCase& c, std::ostream* os) {
    *os << "win " << c.win;
}

class WinTiers : public ::testing::TestWithParam<TierCase> {};

// A negative expected wait means the tier must carry no wait at all; otherwise the value must
// match exactly.
TEST_P(WinTiers, Row) {
    const TierCase& c = GetParam();
    const WinTier tier = winTier(c.win);
    if (c.autospinwait < 0) {
        EXPECT_FALSE(tier.autospinwait.has_value());
    } else {
        ASSERT_TRUE(tier.autospinwait.has_value());
        EXPECT_EQ(*tier.autospinwait, c.autospinwait);
    }
    EXPECT_EQ(tier.plus20, c.plus20);
    // Wins of 0 or less must map to the empty sound name, e.g. -5 and 0 in the first rows.
    EXPECT_EQ(std::string(winSoundName(tier.sound)), c.sound);
}

// Both ends of every row.
INSTANTIATE_TEST_SUITE_P(
    Table, WinTiers,
    ::testing::Values(TierCase{-5, -1, false, ""}, TierCase{0, -1, false, ""},
                      TierCase{1, 6, false, "winsound1"}, TierCase{5, 6, false, "winsound1"},
                      TierCase{6, 20, false, "winsound1"}, TierCase{10, 20, false, "winsound1"},
                      TierCase{11, 20, false, "winsound2"}, TierCase{21, 20, false, "winsound2"},
                      TierCase{22, 20, true, "winsound3"}, TierCase{30, 20, true, "winsound3"},
                      TierCase{31, 20, false, "winsound4"}, TierCase{40, 20, false, "winsound4"},
                      TierCase{41, 20, false, "winsound5"}, TierCase{50, 20, false, "winsound5"},
                      TierCase{51, 20, false, "winsound6"}, TierCase{100, 20, false, "winsound6"},
                      TierCase{101, 30, true, "winsound7"}, TierCase{120, 30, true, "winsound7"},
                      TierCase{121, 30, true, "winsound8"}, TierCase{150, 30, true, "winsound8"},
                      TierCase{151, 12, true, "winsound9"}, TierCase{200, 12, true, "winsound9"},
                      TierCase{201, 30, true, "winsound9"}, TierCase{300, 30, true, "winsound9"},
                      TierCase{301, 15, true, "winsound10"}, TierCase{450, 15, true, "winsound10"},
                      TierCase{451, 30, true, "winsound10"}, TierCase{600, 30, true, "winsound10"},
                      TierCase{601, 30, true, "winsound11"}, TierCase{750, 30, true, "winsound11"},
                      TierCase{751, 35, true, "winsound12"}, TierCase{1000, 35, true, "winsound12"},
                      TierCase{1001, 40, true, "winsound12"},
                      TierCase{2147483647, 40, true, "winsound12"}));

// The current wait is 7. Win 25 has wait 20 with plus20, so it gives 40 without the line flash and
// 20 with it. Wins 35, 45 and 75 lack plus20 and give 20 either way. 1001 gives 40 + 20 = 60. A
// win of 0 has no wait, so 7 comes back.
TEST(WinTiers, AutospinwaitWithAndWithoutTheLineFlash) {
    auto wait = [](std::int32_t win, bool lineflashRunning) {
        return tierAutospinwait(winTier(win), 7, lineflashRunning);
    };
    EXPECT_EQ(wait(5, false), 6);
    EXPECT_EQ(wait(6, false), 20);
    EXPECT_EQ(wait(25, false), 40);
    EXPECT_EQ(wait(25, true), 20);
    for (std::int32_t win : {35, 45, 75}) {
        EXPECT_EQ(wait(win, false), 20) << win;
        EXPECT_EQ(wait(win, true), 20) << win;
    }
    EXPECT_EQ(wait(1001, false), 60);
    EXPECT_EQ(wait(0, false), 7); // no win leaves it as it was
    EXPECT_EQ(wait(0, true), 7);
}

} // namespace
