#include "platform/std_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace tindaro::platform {
namespace {

TEST(StdRandom, UniformInTheHalfOpenUnitIntervalWithFiftyThreeBits) {
    StdRandom random;
    constexpr int n = 100000;
    std::vector<int> tenths(10, 0);
    std::set<double> seen;
    int fine = 0; // values with bits below 2^-32: more than one 32-bit draw went in
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double x = random.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ++tenths[static_cast<size_t>(x * 10)];
        seen.insert(x);
        sum += x;
        if (std::ldexp(x, 32) != std::floor(std::ldexp(x, 32)))
            ++fine;
        // Every value lies on the grid of 2^-53.
        ASSERT_EQ(std::ldexp(x, 53), std::floor(std::ldexp(x, 53)));
    }
    EXPECT_NEAR(sum / n, 0.5, 0.005);
    for (int count : tenths)
        EXPECT_NEAR(count, n / 10, n / 100); // each tenth within 10 % of its share
    EXPECT_GT(seen.size(), static_cast<size_t>(n - 10));
    EXPECT_GT(fine, n * 9 / 10);
}

// Seeded from the machine's entropy, not from a constant or the clock: two sources made at
// the same moment give different sequences.
TEST(StdRandom, TwoInstancesDiffer) {
    StdRandom a;
    StdRandom b;
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += a.next() == b.next();
    EXPECT_LT(same, 3);
}

} // namespace
} // namespace tindaro::platform
