/*
 * Tests the conversion of a signed 32-bit count of hundredths into text: two decimals at most,
 * trailing zeros dropped, and no decimal point for whole amounts. It also covers the "$ " meter
 * form and decimalText for 64-bit integers. One test cross-checks moneyText against a double-based
 * formatting over the whole int32 range.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace tindaro::core {
namespace {

// Includes both int32 extremes, where the magnitude of the minimum cannot be held after negation.
TEST(MoneyText, Table) {
    const struct {
        std::int32_t coins;
        const char* text;
    } cases[] = {
        {1234, "12.34"},
        {1200, "12"},
        {1250, "12.5"},
        {5, "0.05"},
        {0, "0"},
        {-25, "-0.25"},
        {1, "0.01"},
        {10, "0.1"},
        {99, "0.99"},
        {100, "1"},
        {101, "1.01"},
        {110, "1.1"},
        {100000, "1000"},
        {123456789, "1234567.89"},
        {-1, "-0.01"},
        {-10, "-0.1"},
        {-100, "-1"},
        {-1200, "-12"},
        {-123405, "-1234.05"},
        {2147483647, "21474836.47"},
        {-2147483648, "-21474836.48"},
        {2147483600, "21474836"},
        {-2147483600, "-21474836"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moneyText(c.coins), c.text) << c.coins;
    }
}

// The sign goes after the dollar sign and blank, so -25 reads "$ -0.25".
TEST(MoneyText, DollarMeterPutsTheSignAndOneBlankFirst) {
    EXPECT_EQ(dollarMeterText(5), "$ 0.05");
    EXPECT_EQ(dollarMeterText(1200), "$ 12");
    EXPECT_EQ(dollarMeterText(0), "$ 0");
    EXPECT_EQ(dollarMeterText(-25), "$ -0.25");
}

// The rule is stated for a double divided by 100 and written with 15 significant digits; the
// text is built from whole numbers instead. Check both agree over a spread of amounts.
std::string viaDouble(std::int32_t coins) {
    char buffer[64];
    // An int32 over 100 has at most 10 significant digits, 21474836.47 at most, so 15-digit
    // rounding reproduces the exact decimal. Its exponent stays between -2 and 7, so the general
    // format never switches to scientific notation.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, coins / 100.0,
                                      std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

TEST(MoneyText, AgreesWithFifteenSignificantDigitsOfTheQuotient) {
    // The bounds are held in int64 so the loops can step past INT32_MAX without overflowing.
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    auto check = [](std::int64_t coins) {
        const auto c = static_cast<std::int32_t>(coins);
        EXPECT_EQ(moneyText(c), viaDouble(c)) << c;
        EXPECT_NE(moneyText(c), "-0") << c;
    };
    for (std::int64_t coins = -20000; coins <= 20000; ++coins) {
        check(coins);
    }
    // A stride of 999983 samples the whole range in a few thousand steps.
    for (std::int64_t coins = min; coins <= max; coins += 999983) {
        check(coins);
    }
    for (std::int64_t coins = max - 1000; coins <= max; ++coins) {
        check(coins);
        // Mirrors the top-end loop, so the 1001 values nearest INT32_MIN are covered as well.
        check(min + (max - coins));
    }
}

// The int64 minimum has no positive counterpart, so its digits cannot come from negating it first.
TEST(DecimalText, ShortestForm) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-1, "-1"},
        {4, "4"},
        {10, "10"},
        {123456, "123456"},
        {2147483647, "2147483647"},
        {-2147483648LL, "-2147483648"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(c.value), c.text);
    }
}

} // namespace
} // namespace tindaro::core
