#pragma once

// The player record: the values of the current player place, and the rules by which they are
// stored as texts and read back.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tindaro::core {

struct PlayerRecord {
    std::int16_t howmanyspins = 0;   // free-spin awards won
    std::int16_t soundonoff = 0;     // flag: sounds play only while this is -1 (True)
    std::int16_t machinepay = 0;     // payout level: a win stands with probability 1/machinepay
    std::int16_t winroll = 0;        // 1 counts wins up in the meters, 0 shows them at once
    std::int16_t reelspeed = 0;      // milliseconds the reel animation sleeps per frame
    std::int32_t amountinvested = 0; // coins put in
    std::int32_t wager = 0;          // stakes of paid spins in total
    std::int32_t total = 0;          // wins in total
    std::int32_t bank = 0;           // the credit, in coins
    std::int32_t games = 0;          // paid spins played
    std::string currentplayer;       // the place's player name (UTF-8), empty for a vacant place

    friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

// The settings store: application, and one section per player place ("player1" .. "player6").
inline constexpr std::string_view settingsApplication = "tindaro";
inline constexpr int playerPlaces = 6;
// "player" followed by the place number as text, e.g. placeSection("1") == "player1".
std::string placeSection(std::string_view playerno);

// The eleven keys of a place's section, in the order they are written and read.
inline constexpr std::array<std::string_view, 11> storedKeys = {
    "howmanyspins", "soundonoff", "machinepay", "winroll", "reelspeed",    "amountinvested",
    "wager",        "total",      "bank",       "games",   "currentplayer"};

// The payout level the record holds before the start-up read, and that a level below 1 becomes.
inline constexpr std::int16_t defaultMachinePay = 4;

// The eleven (key, text) pairs to write, in key order. Numbers are written as their shortest
// decimal form (the sound flag as its value, so True is "-1"); the name is written unchanged.
std::array<std::pair<std::string_view, std::string>, 11> storedTexts(const PlayerRecord& record);

// The reading rule of a stored number. If the text converts to the value's type, the value
// becomes the result and true is returned; otherwise (empty text, not a number, out of range)
// the value is left as it was and false is returned.
// Accepted: optional blanks (space or tab) before and after, an optional '+' or '-' directly
// before the digits, then one or more ASCII digits (leading zeros allowed: "007" is 7).
// Not accepted: fractions ("1.5"), exponents, hex ("0x10"), group separators, blanks inside.
// Every text storedTexts writes reads back as the same value.
bool readNumber(std::string_view text, std::int16_t& value);
bool readNumber(std::string_view text, std::int32_t& value);

// Reads one stored key's text into the record by the reading rule; the name is taken unchanged
// (a missing name, an empty text, makes the name empty). Returns false for a number that does
// not read, leaving its value, and for a key that is not one of storedKeys.
bool readStoredText(PlayerRecord& record, std::string_view key, std::string_view text);

// The text of a key in the place being read; a key never written gives an empty text.
using StoredLookup = std::function<std::string(std::string_view key)>;
// Called right after a key that did not read, before the next key is read.
using UnreadHandler = std::function<void(PlayerRecord& record, std::string_view key)>;

// Reads the eleven keys in order with readStoredText. Returns how many did not read.
int applyStoredTexts(PlayerRecord& record, const StoredLookup& lookup,
                     const UnreadHandler& onUnread = {});

// What the place choice of the options window clears before it reads the chosen place:
// howmanyspins, winroll, reelspeed, amountinvested, wager, total, bank, games and the name.
// soundonoff and machinepay keep their values: they are preferences of whoever sits at the
// table, while the free-spin series won belong to the place and start at 0 where it has none.
void clearBeforePlaceRead(PlayerRecord& record);

// Start-up corrections of stored values.
// A payout level below 1 (0 from the store, or a negative number) becomes 4: below 1 no win
// could ever stand.
std::int16_t correctedMachinePay(std::int16_t machinepay);
// A reel speed below 1 becomes 1; one above 10 (only a store changed by hand holds it) becomes
// 10, the slowest speed offered. Values from 1 to 10 stay as they are.
std::int16_t correctedReelSpeed(std::int16_t reelspeed);
// Applies both corrections to the record; every other value is taken as read.
void correctAfterLoad(PlayerRecord& record);

} // namespace tindaro::core
