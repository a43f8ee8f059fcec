#include "core/money.h"

#include <charconv>

namespace tindaro::core {

std::string decimalText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Dividing by 100 as a double and writing 15 significant digits gives exactly the dollars and
// cents of every 32-bit amount (at most 10 digits), so the text is built from whole numbers.
// That keeps it exact and independent of the locale's decimal separator.
std::string moneyText(std::int32_t coins) {
    const std::int64_t wide = coins;
    const std::int64_t magnitude = wide < 0 ? -wide : wide;
    const std::int64_t dollars = magnitude / 100;
    const std::int64_t cents = magnitude % 100;

    std::string text = wide < 0 ? "-" : "";
    text += decimalText(dollars);
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) {
            text += static_cast<char>('0' + cents % 10);
        }
    }
    return text;
}

std::string dollarMeterText(std::int32_t coins) {
    return "$ " + moneyText(coins);
}

} // namespace tindaro::core
