/*
 * Tests loading and saving a player record as eleven keyed texts. readNumber parses text into 16-
 * or 32-bit fields with range checks, and storedTexts writes the keys in storedKeys order.
 * applyStoredTexts reads them back through a lookup callback and calls an optional handler for
 * each key that fails to read. FakePlace stands in for the store and logs each key it is asked
 * for, so tests can check order. Separate tests pin single-key reads, the clearing done before a
 * place is read, and the corrections applied to machinepay and reelspeed after loading.
 */
#include "core/playerrecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tindaro::core {
namespace {

// Each text read into both widths starting from a sentinel; nullopt means it does not read
// and the sentinel stays.
TEST(ReadNumber, Table) {
    // as16 is nullopt wherever the value leaves the int16 range, even though the text is a valid
    // number. Overlong digit strings fail for both widths, but leading zeros alone do not make a
    // number too long.
    const struct {
        const char* text;
        std::optional<std::int16_t> as16;
        std::optional<std::int32_t> as32;
    } cases[] = {
        {"0", 0, 0},
        {"-1", -1, -1},
        {"4", 4, 4},
        {"123456", std::nullopt, 123456},
        {"32767", 32767, 32767},
        {"32768", std::nullopt, 32768},
        {"-32768", -32768, -32768},
        {"-32769", std::nullopt, -32769},
        {"2147483647", std::nullopt, 2147483647},
        {"2147483648", std::nullopt, std::nullopt},
        {"-2147483648", std::nullopt, -2147483647 - 1},
        {"-2147483649", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
        {"-99999999999999999999999", std::nullopt, std::nullopt},
        // Forms the program never writes but accepts.
        {" 7 ", 7, 7},
        {"\t-12\t", -12, -12},
        {"+3", 3, 3},
        {"007", 7, 7},
        {"-0", 0, 0},
        {"00000000000000000000000000042", 42, 42},
        // Not numbers.
        {"", std::nullopt, std::nullopt},
        {" ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1,000", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"- 3", std::nullopt, std::nullopt},
        {"+-3", std::nullopt, std::nullopt},
        {"--3", std::nullopt, std::nullopt},
        {"\n5", std::nullopt, std::nullopt},
        {"\xd9\xa3", std::nullopt, std::nullopt}, // an Arabic-Indic digit three
    };
    for (const auto& c : cases) {
        // The sentinels show that a failed read leaves the target untouched rather than zeroing
        // it.
        std::int16_t v16 = 1111;
        EXPECT_EQ(readNumber(c.text, v16), c.as16.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(v16, c.as16.value_or(1111)) << '"' << c.text << '"';
        std::int32_t v32 = 2222;
        EXPECT_EQ(readNumber(c.text, v32), c.as32.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(v32, c.as32.value_or(2222)) << '"' << c.text << '"';
    }
}

// The field values are distinct and include negatives (soundonoff -1, bank -25), so a swapped or
// sign-dropping field shows up.
PlayerRecord sampleRecord() {
    PlayerRecord r;
    r.howmanyspins = 3;
    r.soundonoff = -1;
    r.machinepay = 5;
    r.winroll = 1;
    r.reelspeed = 8;
    r.amountinvested = 10000;
    r.wager = 2500;
    r.total = 1200;
    r.bank = -25;
    r.games = 17;
    r.currentplayer = "Ann";
    return r;
}

// Each text is the field's shortest decimal, and a default record writes "0". placeSection only
// prefixes "player" to the text it is given.
TEST(StoredTexts, ElevenKeysInOrderAsShortestDecimals) {
    const auto texts = storedTexts(sampleRecord());
    const std::pair<std::string_view, std::string> expected[] = {
        {"howmanyspins", "3"}, {"soundonoff", "-1"},     {"machinepay", "5"},
        {"winroll", "1"},      {"reelspeed", "8"},       {"amountinvested", "10000"},
        {"wager", "2500"},     {"total", "1200"},        {"bank", "-25"},
        {"games", "17"},       {"currentplayer", "Ann"},
    };
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], expected[i]) << i;
        EXPECT_EQ(texts[i].first, storedKeys[i]);
    }
    EXPECT_EQ(storedTexts(PlayerRecord{})[1].second, "0");
    EXPECT_EQ(placeSection("1"), "player1");
    EXPECT_EQ(placeSection("6"), "player6");
}

// A store that keeps texts by key; a key never written reads empty.
struct FakePlace {
    // std::less<> makes the map transparent, so find accepts the string_view key without building
    // a std::string.
    std::map<std::string, std::string, std::less<>> texts;
    // Every key requested, in order, including keys that are missing from texts.
    std::vector<std::string> asked;

    StoredLookup lookup() {
        return [this](std::string_view key) {
            asked.emplace_back(key);
            const auto it = texts.find(key);
            return it == texts.end() ? std::string() : it->second;
        };
    }
    void store(const PlayerRecord& record) {
        for (const auto& [key, text] : storedTexts(record)) {
            texts[std::string(key)] = text;
        }
    }
};

// Round-trips records at each field's int16 or int32 limits and names containing quotes, '=', ';',
// brackets, newlines and trailing blanks. machinepay starts at 4 in the record that is read, so a
// value that was never overwritten would show. A return of 0 means every key read.
TEST(StoredTexts, WriteThenReadGivesTheSameRecord) {
    PlayerRecord lowest = sampleRecord();
    lowest.howmanyspins = -32768;
    lowest.machinepay = -32768;
    lowest.amountinvested = -2147483647 - 1;
    lowest.bank = -2147483647 - 1;
    lowest.currentplayer = "";
    PlayerRecord highest = sampleRecord();
    highest.howmanyspins = 32767;
    highest.soundonoff = 1; // not True, kept as it is
    highest.reelspeed = 32767;
    highest.wager = 2147483647;
    highest.total = 2147483647;
    highest.games = 2147483647;
    highest.currentplayer = "Zoë \"Z\" = a;b\nc\r\t  ";
    PlayerRecord named = sampleRecord();
    named.currentplayer = "  Ärger 王 ;[player2]# ";

    for (const PlayerRecord& original : {sampleRecord(), PlayerRecord{}, lowest, highest, named}) {
        FakePlace place;
        place.store(original);
        PlayerRecord read;
        read.machinepay = 4;
        EXPECT_EQ(applyStoredTexts(read, place.lookup()), 0);
        EXPECT_EQ(read, original) << original.currentplayer;
    }
}

// Three keys fail: an empty machinepay, a non-numeric bank and a missing games. Each failing key
// keeps its prior value, and the returned count is 3. currentplayer missing is not a failure,
// because the empty text is taken as the name. All eleven keys are still requested in storedKeys
// order.
TEST(ApplyStoredTexts, KeysThatDoNotReadKeepTheirValuesAndReadingGoesOn) {
    FakePlace place;
    place.store(sampleRecord());
    place.texts["bank"] = "lots";
    place.texts["machinepay"] = "";
    place.texts.erase("games");
    place.texts.erase("currentplayer");

    PlayerRecord record;
    record.machinepay = 4;
    record.bank = 77;
    record.games = 9;
    record.currentplayer = "old";
    std::vector<std::string> unread;
    const int count =
        applyStoredTexts(record, place.lookup(),
                         [&](PlayerRecord&, std::string_view key) { unread.emplace_back(key); });

    EXPECT_EQ(count, 3);
    EXPECT_EQ(unread, (std::vector<std::string>{"machinepay", "bank", "games"}));
    EXPECT_EQ(place.asked, std::vector<std::string>(storedKeys.begin(), storedKeys.end()));
    EXPECT_EQ(record.machinepay, 4);
    EXPECT_EQ(record.bank, 77);
    EXPECT_EQ(record.games, 9);
    EXPECT_EQ(record.currentplayer, ""); // a missing name reads as empty
    EXPECT_EQ(record.total, 1200);       // keys after a failure are still read
    EXPECT_EQ(record.soundonoff, -1);
}

// The place choice sets reelspeed to 1 after each key that does not read; a later key that
// reads may still change it, an earlier one may not.
TEST(ApplyStoredTexts, UnreadHandlerRunsBeforeTheNextKey) {
    // The handler runs right after the failing key. soundonoff comes before reelspeed, so the
    // later reelspeed read overwrites the 1. wager comes after reelspeed, so the 1 stands, and
    // wager keeps its default 0.
    const auto setSpeedToOne = [](PlayerRecord& r, std::string_view) { r.reelspeed = 1; };
    {
        FakePlace place;
        place.store(sampleRecord());
        place.texts["soundonoff"] = "x"; // before reelspeed: the stored 8 wins
        PlayerRecord record;
        EXPECT_EQ(applyStoredTexts(record, place.lookup(), setSpeedToOne), 1);
        EXPECT_EQ(record.reelspeed, 8);
    }
    {
        FakePlace place;
        place.store(sampleRecord());
        place.texts["wager"] = "x"; // after reelspeed: it ends at 1
        PlayerRecord record;
        EXPECT_EQ(applyStoredTexts(record, place.lookup(), setSpeedToOne), 1);
        EXPECT_EQ(record.reelspeed, 1);
        EXPECT_EQ(record.wager, 0);
    }
}

// Key matching is case-sensitive, so "Bank" is rejected. A leading blank in the value is accepted,
// as readNumber allows.
TEST(ReadStoredText, UnknownKeyReadsNothing) {
    PlayerRecord record = sampleRecord();
    EXPECT_FALSE(readStoredText(record, "autoplay", "5"));
    EXPECT_FALSE(readStoredText(record, "Bank", "5"));
    EXPECT_EQ(record, sampleRecord());
    EXPECT_TRUE(readStoredText(record, "bank", " 5"));
    EXPECT_EQ(record.bank, 5);
}

// Every field except soundonoff and machinepay returns to its default.
TEST(ClearBeforePlaceRead, KeepsOnlyTheMachineWidePreferences) {
    PlayerRecord record = sampleRecord();
    clearBeforePlaceRead(record);
    PlayerRecord expected;
    expected.soundonoff = -1;
    expected.machinepay = 5;
    EXPECT_EQ(record, expected);
}

// A machinepay below 1 becomes 4, and any other value, even 32767, is kept. reelspeed is clamped
// to 1..10. correctAfterLoad must apply both corrections and leave every other field as it was.
TEST(StartupCorrections, Table) {
    const struct {
        std::int16_t stored;
        std::int16_t machinepay;
        std::int16_t reelspeed;
    } cases[] = {
        {0, 4, 1}, {-3, 4, 1}, {-32768, 4, 1}, {1, 1, 1},    {3, 3, 3},          {4, 4, 4},
        {5, 5, 5}, {7, 7, 7},  {10, 10, 10},   {11, 11, 10}, {32767, 32767, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(correctedMachinePay(c.stored), c.machinepay) << c.stored;
        EXPECT_EQ(correctedReelSpeed(c.stored), c.reelspeed) << c.stored;

        PlayerRecord record = sampleRecord();
        record.machinepay = c.stored;
        record.reelspeed = c.stored;
        correctAfterLoad(record);
        PlayerRecord expected = sampleRecord();
        expected.machinepay = c.machinepay;
        expected.reelspeed = c.reelspeed;
        EXPECT_EQ(record, expected) << c.stored;
    }
}

} // namespace
} // namespace tindaro::core
