/*
 * Converts a PlayerRecord to and from the eleven stored texts, and corrects values read at
 * start-up. A table of member pointers, in storedKeys order, lets one loop serve both writing and
 * reading. std::visit picks the string or number overload for each field: numbers are written by
 * decimalText() and read by readNumberAs(), while the name is copied. applyStoredTexts() drives
 * readStoredText() over every key, counting and reporting the ones that fail.
 */
#include "core/playerrecord.h"

#include "core/checked.h"
#include "core/money.h"

#include <variant>

namespace tindaro::core {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes to value only through checkedAssign at the end, so every earlier false leaves it
// untouched. Blanks are trimmed before the sign is taken, so " -5 " reads but "- 5" fails on the
// blank. A lone "+" or "-" leaves nothing and fails.
template <CheckedValue T> bool readNumberAs(std::string_view text, T& value) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    // Accumulate towards the sign so the most negative value of T reads as well; a wide
    // intermediate that overflows is out of range of T anyway.
    long long wide = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
        const long long digit = c - '0';
        // For "-32768" wide runs 0, -3, -32, -327, -3276, -32768; whether the result fits T is
        // left to checkedAssign.
        if (__builtin_mul_overflow(wide, 10LL, &wide) ||
            __builtin_add_overflow(wide, negative ? -digit : digit, &wide)) {
            return false;
        }
    }
    return checkedAssign(value, wide);
}

// The value each stored key holds, in the order of storedKeys.
using Field = std::variant<std::int16_t PlayerRecord::*, std::int32_t PlayerRecord::*,
                           std::string PlayerRecord::*>;
// Must list one member per key, in storedKeys order. storedTexts and readStoredText pair
// storedFields[i] with storedKeys[i], so a shifted entry stores a value under another key's name.
const std::array<Field, storedKeys.size()> storedFields = {
    &PlayerRecord::howmanyspins, &PlayerRecord::soundonoff,   &PlayerRecord::machinepay,
    &PlayerRecord::winroll,      &PlayerRecord::reelspeed,    &PlayerRecord::amountinvested,
    &PlayerRecord::wager,        &PlayerRecord::total,        &PlayerRecord::bank,
    &PlayerRecord::games,        &PlayerRecord::currentplayer};

std::string textOf(const PlayerRecord& record, std::string PlayerRecord::*name) {
    return record.*name;
}

template <CheckedValue T> std::string textOf(const PlayerRecord& record, T PlayerRecord::*number) {
    return decimalText(record.*number);
}

// The name reads whatever the text is, so only numeric keys can count as unread.
bool readField(PlayerRecord& record, std::string PlayerRecord::*name, std::string_view text) {
    record.*name = std::string(text);
    return true;
}

template <CheckedValue T>
bool readField(PlayerRecord& record, T PlayerRecord::*number, std::string_view text) {
    return readNumberAs(text, record.*number);
}

} // namespace

std::string placeSection(std::string_view playerno) {
    return "player" + std::string(playerno);
}

std::array<std::pair<std::string_view, std::string>, 11> storedTexts(const PlayerRecord& record) {
    std::array<std::pair<std::string_view, std::string>, 11> texts;
    for (std::size_t i = 0; i < storedKeys.size(); ++i) {
        // The key views storedKeys' own literals, so it outlives the returned array.
        texts[i].first = storedKeys[i];
        texts[i].second =
            std::visit([&](auto field) { return textOf(record, field); }, storedFields[i]);
    }
    return texts;
}

bool readNumber(std::string_view text, std::int16_t& value) {
    return readNumberAs(text, value);
}

bool readNumber(std::string_view text, std::int32_t& value) {
    return readNumberAs(text, value);
}

bool readStoredText(PlayerRecord& record, std::string_view key, std::string_view text) {
    for (std::size_t i = 0; i < storedKeys.size(); ++i) {
        if (storedKeys[i] == key) {
            return std::visit([&](auto field) { return readField(record, field, text); },
                              storedFields[i]);
        }
    }
    // An unknown key matches nothing and leaves the record unchanged.
    return false;
}

int applyStoredTexts(PlayerRecord& record, const StoredLookup& lookup,
                     const UnreadHandler& onUnread) {
    int unread = 0;
    for (const std::string_view key : storedKeys) {
        // lookup is called once per key, in storedKeys order. A failed number keeps its earlier
        // value, which onUnread may replace before the next key is read, and an empty onUnread is
        // skipped. Since the name always reads, the count runs from 0 to 10.
        if (!readStoredText(record, key, lookup(key))) {
            ++unread;
            if (onUnread) {
                onUnread(record, key);
            }
        }
    }
    return unread;
}

void clearBeforePlaceRead(PlayerRecord& record) {
    record.howmanyspins = 0;
    record.winroll = 0;
    record.reelspeed = 0;
    record.amountinvested = 0;
    record.wager = 0;
    record.total = 0;
    record.bank = 0;
    record.games = 0;
    record.currentplayer.clear();
}

std::int16_t correctedMachinePay(std::int16_t machinepay) {
    // Examples: 0 becomes 4, -3 becomes 4, and 7 stays 7.
    return machinepay < 1 ? defaultMachinePay : machinepay;
}

std::int16_t correctedReelSpeed(std::int16_t reelspeed) {
    // Examples: 0 becomes 1, 15 becomes 10, and 5 stays 5.
    if (reelspeed < 1) {
        return 1;
    }
    if (reelspeed > 10) {
        return 10;
    }
    return reelspeed;
}

void correctAfterLoad(PlayerRecord& record) {
    record.machinepay = correctedMachinePay(record.machinepay);
    record.reelspeed = correctedReelSpeed(record.reelspeed);
}

} // namespace tindaro::core
