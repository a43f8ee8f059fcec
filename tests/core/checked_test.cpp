/*
 * Tests the checked arithmetic helpers by running tables of steps on 16- and 32-bit signed values
 * and checking both the returned flag and the value left behind. Each CheckedCase names a start
 * value, an operation and a 64-bit operand. apply sends the case to checkedAdd, checkedSub or
 * checkedMul, and expectCases compares the outcome. Every table expects a failed step to leave the
 * value unchanged. Separate tests cover increment, decrement, fits and checkedAssign at the type
 * limits.
 */
#include "core/checked.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tindaro::core {
namespace {

// Chooses which checked helper apply calls; its integer value is printed in failure messages.
enum class Op { Add, Sub, Mul };

template <class T> struct CheckedCase {
    T start;
    Op op;
    // A long long, so cases can pass deltas wider than the target type, such as 40000 to an
    // int16_t or 2^32 to either width.
    long long operand;
    // The flag the helper should return: true when the exact result fit and was written.
    bool stored;
    T expected; // the value afterwards: the result, or the start when the step failed
};

template <class T> bool apply(T& value, Op op, long long operand) {
    switch (op) {
    case Op::Add:
        return checkedAdd(value, operand);
    case Op::Sub:
        return checkedSub(value, operand);
    case Op::Mul:
        return checkedMul(value, operand);
    }
    // Reached only for a value outside the three enumerators, and reported like a failed step.
    return false;
}

template <class T> void expectCases(std::initializer_list<CheckedCase<T>> cases) {
    for (const auto& c : cases) {
        // Works on a fresh copy of start, so a case never sees the result of an earlier one.
        T value = c.start;
        EXPECT_EQ(apply(value, c.op, c.operand), c.stored)
            << c.start << " op " << static_cast<int>(c.op) << " " << c.operand;
        EXPECT_EQ(value, c.expected)
            << c.start << " op " << static_cast<int>(c.op) << " " << c.operand;
    }
}

TEST(CheckedArithmetic, SixteenBitStepsStoreOnlyWhatFits) {
    constexpr std::int16_t max = std::numeric_limits<std::int16_t>::max();
    constexpr std::int16_t min = std::numeric_limits<std::int16_t>::min();
    // Worked example: 200 * 163 = 32600 fits under 32767, but 200 * 164 = 32800 does not, so that
    // step returns false and keeps 200. min * -1 = 32768 fails the same way.
    expectCases<std::int16_t>({
        {5, Op::Add, 3, true, 8},
        {32766, Op::Add, 1, true, max},
        {max, Op::Add, 1, false, max},
        {max, Op::Add, -1, true, 32766},
        {min, Op::Add, -1, false, min},
        {0, Op::Add, 40000, false, 0},
        {-1, Op::Add, -32768, false, -1},
        {-1, Op::Add, -32767, true, min},
        {min, Op::Sub, 1, false, min},
        {0, Op::Sub, -32768, false, 0}, // 0 - (-32768) is one past the top
        {0, Op::Sub, 32768, true, min},
        {10, Op::Sub, 4, true, 6},
        {200, Op::Mul, 163, true, 32600},
        {200, Op::Mul, 164, false, 200},
        {min, Op::Mul, -1, false, min},
        {-7, Op::Mul, 0, true, 0},
        // A delta that does not fit 32 bits still gives the exact answer.
        {1, Op::Add, 4294967296LL, false, 1},
        {1, Op::Mul, 4294967296LL, false, 1},
    });
}

TEST(CheckedArithmetic, ThirtyTwoBitStepsStoreOnlyWhatFits) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    // -1 - min = 2147483647 just fits, while 0 - min is one past max. 65536 * -32768 is exactly
    // -2^31 = min, but 65536 * 32768 is one too high.
    expectCases<std::int32_t>({
        {2147483600, Op::Add, 47, true, max},
        {max, Op::Add, 1, false, max},
        {2147483000, Op::Add, 1000, false, 2147483000},
        {min, Op::Add, -1, false, min},
        {min, Op::Sub, 1, false, min},
        {-2147483647, Op::Sub, 1, true, min},
        {0, Op::Sub, min, false, 0},
        {-1, Op::Sub, min, true, max},
        {min, Op::Sub, min, true, 0},
        {65536, Op::Mul, 32768, false, 65536},
        {65536, Op::Mul, -32768, true, min},
        {min, Op::Mul, -1, false, min},
        {1000, Op::Mul, 2147483, true, 2147483000},
        {1, Op::Sub, -9223372036854775807LL, false, 1},
        {2, Op::Mul, std::numeric_limits<long long>::min(), false, 2},
    });
}

// The step at the limit returns false and leaves the counter pinned there rather than wrapping.
TEST(CheckedArithmetic, IncrementAndDecrementStopAtTheLimits) {
    std::int16_t spins = 32766;
    EXPECT_TRUE(checkedIncrement(spins));
    EXPECT_EQ(spins, 32767);
    EXPECT_FALSE(checkedIncrement(spins));
    EXPECT_EQ(spins, 32767);

    std::int32_t games = std::numeric_limits<std::int32_t>::max();
    EXPECT_FALSE(checkedIncrement(games));
    EXPECT_EQ(games, std::numeric_limits<std::int32_t>::max());

    std::int32_t bank = std::numeric_limits<std::int32_t>::min();
    EXPECT_FALSE(checkedDecrement(bank));
    EXPECT_EQ(bank, std::numeric_limits<std::int32_t>::min());
    std::int16_t low = -32767;
    EXPECT_TRUE(checkedDecrement(low));
    EXPECT_EQ(low, -32768);
}

// fits only tests the range. checkedAssign keeps the old 9 when 70000 is outside the int16_t
// range.
TEST(CheckedArithmetic, AssignAndFitsCheckTheWidth) {
    EXPECT_TRUE(fits<std::int16_t>(-32768));
    EXPECT_FALSE(fits<std::int16_t>(32768));
    EXPECT_TRUE(fits<std::int32_t>(2147483647LL));
    EXPECT_FALSE(fits<std::int32_t>(-2147483649LL));

    std::int16_t value = 9;
    EXPECT_FALSE(checkedAssign(value, 70000));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(checkedAssign(value, -32768));
    EXPECT_EQ(value, -32768);
}

} // namespace
} // namespace tindaro::core
