#pragma once

// The texts of the meters: coin meters show whole coins, dollar meters show dollars and cents.

#include <cstdint>
#include <string>

namespace tindaro::core {

// What the two credit buttons put in, in coins (one coin is one cent): a coin 25 ($0.25), a
// banknote 5000 ($50). The banknote's picture prints the dollars of `kNoteCoins`.
inline constexpr std::int32_t kCoinCoins = 25;
inline constexpr std::int32_t kNoteCoins = 5000;

// The shortest decimal form of a whole number: an optional '-' and digits, no leading zeros,
// blanks, '+' or group separators ("0", "-1", "123456"). Coin meters and the stored keys use it.
std::string decimalText(std::int64_t value);

// The amount of coins (cents) in dollars: at most 15 significant digits, no trailing zeros after
// the point and no point when whole, "0" before the point under one dollar, '-' for negative
// amounts, no group separators, always '.' as the point, whatever the process locale says.
// 1234 -> "12.34", 1200 -> "12", 1250 -> "12.5", 5 -> "0.05", 0 -> "0", -25 -> "-0.25".
std::string moneyText(std::int32_t coins);

// What a dollar meter shows: "$ " followed by the money text.
std::string dollarMeterText(std::int32_t coins);

} // namespace tindaro::core
