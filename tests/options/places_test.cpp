// The player places: choosing one (values cleared, then read by the reading rule), naming the
// current place with Enter, and deleting its credit and statistics.

#include "options_fixture.h"

#include <QTest>

#include <ostream>

namespace tindaro::testing {
namespace {

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;
using table::kTrue;

// Each test starts with place 1 stored, the window loaded from it, and the options window open;
// choose() and type() act on that window.
class Places : public OptionsTest {
protected:
    void SetUp() override {
        // Place 1: a named player with games played, sound on, Loose.
        core::PlayerRecord one;
        one.currentplayer = "bea";
        one.soundonoff = kTrue;
        one.machinepay = 3;
        one.winroll = 1;
        one.reelspeed = 4;
        // Invested 10000, wagered 8450, won 7925, bank 9475 and 338 games. Tests below check that
        // naming keeps these values and that deleting zeroes them.
        one.amountinvested = 10000;
        one.wager = 8450;
        one.total = 7925;
        one.bank = 9475;
        one.games = 338;
        one.howmanyspins = 4;
        // Stored before createWindow, so the window's load reads place 1 from these keys.
        storeRecordAs(1, one);
        createWindow();
        open();
    }
    // Clicks at (5, 5) inside the option, so the option's own mouse handling makes the choice.
    void choose(int k) { QTest::mouseClick(o().machine[k], Qt::LeftButton, {}, QPoint(5, 5)); }
    void type(const QString& text) {
        QTest::keyClicks(o().player1->edit(), text);
        // Return commits what was typed; the Naming cases show that the box is emptied afterwards.
        QTest::keyClick(o().player1->edit(), Qt::Key_Return);
    }
};

TEST_F(Places, AChosenPlaceThatWasNeverStored) {
    // Cleared so the final check proves that choosing a never-stored place writes nothing.
    fake.settings.clearWrites();
    choose(3);
    EXPECT_EQ(window->program().playerno, QStringLiteral("3"));
    core::PlayerRecord expected;
    // Kept from the place before: the sound and the payout level; no free-spin series won.
    expected.soundonoff = kTrue;
    expected.machinepay = 3;
    // Every read fails on an empty section, and any failing read forces the speed to 1. All other
    // fields keep a fresh record's values.
    expected.reelspeed = 1; // every key fails to read
    EXPECT_EQ(rec(), expected);
    // An empty name leaves only the padding after "Current Player".
    EXPECT_EQ(window->caption(), QStringLiteral("Current Player       "));
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("0"));
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 0"));
    EXPECT_EQ(o().machine[3]->caption(), QStringLiteral("Vacant"));
    EXPECT_EQ(selected(o().machine), 3);
    EXPECT_EQ(o().lblcurrentplayer->text(), QStringLiteral("Current Player    "));
    // A place without games shows the label prefixes with no numbers.
    EXPECT_EQ(statistics(),
              (QStringList{"Games Played          ", "Total Wagered         ",
                           "Total Won          ", "Winning/Losing      ", "Returned To Player ",
                           "Total Invested     ", "Freespins Won     "}));
    // winroll 0 selects the OFF option (index 2) and blanks the ON caption.
    EXPECT_EQ(selected(o().wincounter), 2);
    EXPECT_EQ(o().wincounter[2]->caption(), QStringLiteral(" OFF"));
    EXPECT_EQ(o().wincounter[1]->caption(), QString());
    EXPECT_EQ(selected(o().setspeed), 0);
    EXPECT_EQ(o().speedlab->text(), QStringLiteral("Current Speed =   1"));
    // Sound and payout options keep their selection; nothing is stored.
    EXPECT_EQ(selected(o().sounds), 1);
    EXPECT_EQ(selected(o().Amtpayout), 1);
    EXPECT_TRUE(fake.settings.writes().empty());
}

// A place with 40 games is read back whole, and every statistic shows a number.
TEST_F(Places, AChosenPlaceWithGamesShowsItsNumberedStatistics) {
    core::PlayerRecord two;
    two.currentplayer = "Max";
    two.machinepay = 1;
    two.winroll = 0;
    two.reelspeed = 10;
    two.amountinvested = 100;
    two.wager = 1000;
    two.total = 950;
    two.bank = 50;
    two.games = 40;
    two.howmanyspins = 7;
    storeRecordAs(2, two);
    choose(2);
    // The whole record equals the stored one, including sound off: a stored place does not take
    // the sound of the place before.
    EXPECT_EQ(rec(), two);
    EXPECT_EQ(window->caption(), QStringLiteral("Current Player       MAX"));
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("50"));
    // Bank 50 in hundredths shows as "$ 0.5".
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 0.5"));
    EXPECT_EQ(o().machine[2]->caption(), QStringLiteral("MAX"));
    EXPECT_EQ(o().lblcurrentplayer->text(), QStringLiteral("Current Player   MAX"));
    EXPECT_EQ(statistics(),
              (QStringList{"Games Played            40", "Total Wagered           1000",
                           "Total Won                   950", "Winning/Losing           -50",
                           "Returned To Player     % 95", "Total Invested             100",
                           "Freespins Won     7"}));
    // Speed 10 selects the last speed option (index 4), and winroll 0 selects OFF.
    EXPECT_EQ(selected(o().setspeed), 4);
    EXPECT_EQ(selected(o().wincounter), 2);
}

// The free-spin series won belong to the place: a place that stores none starts at 0 and keeps
// 0 when it is named, while the sound and the payout level carry over from the place before
// unless the place stores its own.
TEST_F(Places, FreeSpinSeriesWonAreThePlacesOwn) {
    const struct {
        const char* what;
        // Keys written over a fresh stored record of place 2. An empty list means place 2 has no
        // keys at all.
        std::vector<std::pair<const char*, QString>> stored; // place 2's keys; empty: none
        // A key removed after the others are written, giving a section that lacks only that key.
        const char* removed;                                 // a key taken out of them
        // Expected howmanyspins, soundonoff and machinepay after place 2 is chosen.
        std::int16_t howmanyspins, soundonoff, machinepay;
    } cases[] = {
        {"never stored", {}, nullptr, 0, kTrue, 3},
        {"stored without the key",
         {{"howmanyspins", "6"}, {"soundonoff", "0"}, {"machinepay", "5"}},
         "howmanyspins",
         0,
         0,
         5},
        {"stored with a value that does not convert",
         {{"howmanyspins", "many"}, {"soundonoff", "0"}, {"machinepay", "1"}},
         nullptr,
         0,
         0,
         1},
        {"stored with a value beyond 16 bits", {{"howmanyspins", "70000"}}, nullptr, 0, 0, 4},
        {"stored with a value", {{"howmanyspins", "9"}}, nullptr, 9, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Place 1 is current with 4 series won, sound on and Loose (the fixture's).
        choose(1);
        ASSERT_EQ(rec().howmanyspins, 4);
        // All of place 2's keys are removed, so nothing written in an earlier round, including the
        // name "Newcomer", leaks into this one.
        for (const std::string_view key : core::storedKeys)
            fake.settings.remove(
                section(2), QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
        if (!c.stored.empty()) {
            // A fresh record stored first, so every key exists before the case's texts replace
            // some of them.
            storeRecordAs(2, core::PlayerRecord{}); // every key, machinepay 4 and sound off
            for (const auto& [key, text] : c.stored)
                fake.settings.set(section(2), QString::fromLatin1(key), text);
        }
        if (c.removed)
            fake.settings.remove(section(2), QString::fromLatin1(c.removed));
        choose(2);
        EXPECT_EQ(rec().howmanyspins, c.howmanyspins);
        EXPECT_EQ(rec().soundonoff, c.soundonoff);
        EXPECT_EQ(rec().machinepay, c.machinepay);
        EXPECT_EQ(o().lblfreespins->text(), QStringLiteral("Freespins Won     "))
            << "a place without games shows no number";
        // Named, the place stores what it shows.
        type(QStringLiteral("Newcomer"));
        // Naming stores the record, and the count stored is the one in force, including 0 for an
        // unreadable value.
        EXPECT_EQ(stored(2, "howmanyspins"), QString::number(c.howmanyspins));
    }
}

// --- The reading rule -----------------------------------------------------------------------

struct ReadCase {
    const char* what;
    std::vector<std::pair<const char*, QString>> stored; // place 2's keys
    // Expected values after place 2 is chosen.
    std::int16_t reelspeed, winroll, machinepay;
    std::int32_t bank, games;
    // Expected speed option index; -1 means none is selected.
    int setspeed; // selected, -1 none
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

// Derives from Places, so every case runs with place 1 current and the options window open.
class ReadingRule : public Places, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadingRule, ClearsThenReadsAndAnyFailingStepMakesTheSpeedOne) {
    const ReadCase& c = GetParam();
    // Place 2 holds every key, then the case's texts over them.
    core::PlayerRecord two;
    // The base for place 2 reads as speed 8 (option index 3), winroll 1, payout 5 and bank 300.
    two.machinepay = 5;
    two.reelspeed = 8;
    two.winroll = 1;
    two.bank = 300;
    storeRecordAs(2, two);
    for (const auto& [key, text] : c.stored)
        fake.settings.set(section(2), QString::fromLatin1(key), text);
    choose(2);
    EXPECT_EQ(rec().reelspeed, c.reelspeed);
    EXPECT_EQ(rec().winroll, c.winroll);
    EXPECT_EQ(rec().machinepay, c.machinepay);
    EXPECT_EQ(rec().bank, c.bank);
    EXPECT_EQ(rec().games, c.games);
    EXPECT_EQ(selected(o().setspeed), c.setspeed);
}

// Traces: an unreadable games value, read after the speed, forces speed 1 but keeps bank 300. An
// unreadable winroll, read before the speed, makes winroll 0 and the speed then reads as 8. 40000
// does not fit 16 bits and gives speed 1. Speeds 3 and 0 are kept, and index 2 stays selected from
// place 1's speed 4. 32767 reads as 10. Payout 0 or a negative payout reads as 4. Winroll 2
// becomes 0 through its option.
INSTANTIATE_TEST_SUITE_P(
    Stored, ReadingRule,
    ::testing::Values(
        ReadCase{"every key reads", {}, 8, 1, 5, 300, 0, 3},
        ReadCase{"blanks around a number read", {{"bank", " 42 "}}, 8, 1, 5, 42, 0, 3},
        ReadCase{"a key after the speed that does not read", {{"games", "x"}}, 1, 1, 5, 300, 0, 0},
        ReadCase{"a key before the speed that does not read: the speed is read after it",
                 {{"winroll", "1.5"}},
                 8,
                 0,
                 5,
                 300,
                 0,
                 3},
        ReadCase{"a number beyond 16 bits", {{"reelspeed", "40000"}}, 1, 1, 5, 300, 0, 0},
        // No speed option is selected for these: the one selected before stays.
        ReadCase{
            "a speed of 3 matches no option and stays", {{"reelspeed", "3"}}, 3, 1, 5, 300, 0, 2},
        ReadCase{
            "a speed of 0 stays until the window closes", {{"reelspeed", "0"}}, 0, 1, 5, 300, 0, 2},
        ReadCase{"a hand-edited speed of 32767 is read as the slowest, 10",
                 {{"reelspeed", "32767"}},
                 10,
                 1,
                 5,
                 300,
                 0,
                 4},
        ReadCase{"a hand-edited payout level of 0 is read as 4",
                 {{"machinepay", "0"}},
                 8,
                 1,
                 4,
                 300,
                 0,
                 3},
        ReadCase{
            "a negative payout level is read as 4", {{"machinepay", "-3"}}, 8, 1, 4, 300, 0, 3},
        ReadCase{
            "a win counter of 2 is made 0 by its option", {{"winroll", "2"}}, 8, 0, 5, 300, 0, 3},
        ReadCase{"games with nothing wagered fail the return to player",
                 {{"games", "2"}, {"wager", "0"}},
                 1,
                 1,
                 5,
                 300,
                 2,
                 0}),
    [](const auto& info) { return std::to_string(info.index); });

// Two games with nothing wagered make the return to player fail. Its label keeps place 1's text,
// while the games label is updated.
TEST_F(Places, AFailedReturnToPlayerLeavesItsLabel) {
    core::PlayerRecord two;
    two.games = 2;
    two.reelspeed = 8;
    storeRecordAs(2, two);
    const QString before = o().lblreturned->text();
    choose(2);
    EXPECT_EQ(o().lblreturned->text(), before);
    EXPECT_EQ(o().lblgames->text(), QStringLiteral("Games Played            2"));
}

TEST_F(Places, OptionsChosenSinceAreNotStoredForThePlaceLeft) {
    core::PlayerRecord two;
    two.machinepay = 5;
    two.soundonoff = kTrue;
    storeRecordAs(2, two);
    choose(2);
    // Index 2 of the payout options sets level 1.
    QTest::mouseClick(o().Amtpayout[2], Qt::LeftButton, {}, QPoint(5, 5)); // Dream Machine
    EXPECT_EQ(rec().machinepay, 1);
    choose(3);
    // Place 3 has no keys, so the level in force stays.
    EXPECT_EQ(rec().machinepay, 1) << "an unstored place keeps the level in force";
    choose(2);
    EXPECT_EQ(rec().machinepay, 5) << "place 2's own stored level";
    // The options show the last click (index 2), not level 5's option, after the read.
    EXPECT_EQ(selected(o().Amtpayout), 2) << "the payout options show the last choice";
}

// Tests a second choice that arrives while the first one is still running.
TEST_F(Places, APlaceChosenWhileTheChoiceYieldsTakesOver) {
    core::PlayerRecord two, three;
    two.currentplayer = "two";
    three.currentplayer = "three";
    storeRecordAs(2, two);
    storeRecordAs(3, three);
    // The click on place 3 is waiting when the choice of place 2 yields.
    fake.runtime.post([this] { choose(3); });
    choose(2);
    EXPECT_EQ(window->program().playerno, QStringLiteral("3"));
    EXPECT_EQ(rec().currentplayer, "three");
    EXPECT_EQ(selected(o().machine), 3);
    EXPECT_EQ(o().machine[3]->caption(), QStringLiteral("THREE"));
    // Captions date from the opening, before place 2 was stored. The interrupted choice must not
    // write place 3's name onto place 2.
    EXPECT_EQ(o().machine[2]->caption(), QStringLiteral("Vacant")) << "not place 3's name";
    EXPECT_EQ(window->caption(), QStringLiteral("Current Player       THREE"));
}

TEST_F(Places, NoOtherPlaceWhileASpinStillRuns) {
    // The options window opened at a yield of a running spin: the spin books into the record
    // in force, so the place cannot change under it.
    window->state().spinning = true;
    const core::PlayerRecord before = rec();
    choose(2);
    EXPECT_EQ(window->program().playerno, QStringLiteral("1"));
    EXPECT_EQ(rec(), before);
    EXPECT_EQ(selected(o().machine), 1);
    // Once the spin ends, the same click changes the place.
    window->state().spinning = false;
    choose(2);
    EXPECT_EQ(window->program().playerno, QStringLiteral("2"));
}

// A click on the place already current reads nothing, so an unstored bank of 1 survives.
TEST_F(Places, AClickOnTheCurrentPlaceReadsNothing) {
    rec().bank = 1;
    choose(1);
    EXPECT_EQ(rec().bank, 1);
}

// --- Naming ---------------------------------------------------------------------------------

struct NameCase {
    const char* what;
    QString typed;
    // Text of the expected information box.
    QString message; // empty: the name is taken
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class Naming : public Places, public ::testing::WithParamInterface<NameCase> {};

TEST_P(Naming, EnterCommitsOneToTwelveCharacters) {
    const NameCase& c = GetParam();
    fake.settings.clearWrites();
    type(c.typed);
    // Accepted or rejected, the box is empty afterwards.
    EXPECT_EQ(o().player1->text(), QString()) << "the box is emptied, the Enter not taken";
    if (!c.message.isEmpty()) {
        ASSERT_EQ(fake.messages.shown().size(), 1u);
        const auto& box = fake.messages.shown().front();
        EXPECT_EQ(box.title, QStringLiteral("Tindaro"));
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.icon, BoxIcon::Information);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(rec().currentplayer, "bea");
        EXPECT_EQ(o().lblcurrentplayer->text(), QStringLiteral("Current Player  BEA"));
        EXPECT_EQ(window->caption(), QStringLiteral("Current Player       BEA"));
        // A rejected name leaves the record, both captions and the store untouched.
        EXPECT_TRUE(fake.settings.writes().empty());
        return;
    }
    EXPECT_TRUE(fake.messages.shown().empty());
    const QString shown = c.typed.toUpper();
    // The record keeps the name as typed; only the displays are upper-cased.
    EXPECT_EQ(QString::fromStdString(rec().currentplayer), c.typed);
    EXPECT_EQ(o().lblcurrentplayer->text(), QStringLiteral("Current Player  ") + shown);
    EXPECT_EQ(window->caption(), QStringLiteral("Current Player       ") + shown);
    EXPECT_EQ(o().machine[1]->caption(), shown);
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("9475"));
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 94.75"));
    // The whole record is stored, the name as typed; credit and statistics stay.
    const QStringList writes = writesSince(0);
    // Naming stores all eleven keys. In the key order, index 8 is bank and the last is the name.
    ASSERT_EQ(writes.size(), 11);
    EXPECT_EQ(writes.last(), QStringLiteral("player1/currentplayer=") + c.typed);
    EXPECT_EQ(writes[8], QStringLiteral("player1/bank=9475"));
    EXPECT_EQ(rec().games, 338);
}

// Limits: empty gives "Nothing Entered", 13 characters give "Name Too Long", and 1 to 12
// characters are taken. Blanks, small letters, signs and digits all pass.
INSTANTIATE_TEST_SUITE_P(
    Typed, Naming,
    ::testing::Values(NameCase{"nothing", QString(), QStringLiteral("Nothing Entered")},
                      NameCase{"thirteen characters", QStringLiteral("abcdefghijklm"),
                               QStringLiteral("Name Too Long")},
                      NameCase{"twelve characters", QStringLiteral("abcdefghijkl"), QString()},
                      NameCase{"one character", QStringLiteral("q"), QString()},
                      NameCase{"three blanks", QStringLiteral("   "), QString()},
                      NameCase{"small letters and signs", QStringLiteral("ann-marie 2"),
                               QString()}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Places, KeysOtherThanEnterReachTheBox) {
    // "ab c" followed by Backspace leaves "ab ", and the record's name stays "bea": only Return
    // commits.
    QTest::keyClicks(o().player1->edit(), QStringLiteral("ab c"));
    QTest::keyClick(o().player1->edit(), Qt::Key_Backspace);
    EXPECT_EQ(o().player1->text(), QStringLiteral("ab "));
    EXPECT_EQ(rec().currentplayer, "bea");
}

TEST_F(Places, ANewPlaceNamedKeepsItsNameWhenChosenAgain) {
    choose(5);
    // Naming the new place 5 stores its record, so choosing it again later reads the name back.
    type(QStringLiteral("Neo"));
    EXPECT_EQ(stored(5, "currentplayer"), QStringLiteral("Neo"));
    choose(1);
    choose(5);
    EXPECT_EQ(rec().currentplayer, "Neo");
    EXPECT_EQ(o().machine[5]->caption(), QStringLiteral("NEO"));
}

// --- Deleting -------------------------------------------------------------------------------

TEST_F(Places, DeletingAsksFirstAndNoChangesNothing) {
    // The confirmation box will be answered No.
    fake.messages.script(BoxAnswer::No);
    const core::PlayerRecord before = rec();
    fake.settings.clearWrites();
    QTest::mouseClick(o().Btndeletedetails, Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    const auto& box = fake.messages.shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Tindaro"));
    EXPECT_EQ(box.text,
              QStringLiteral("Are you sure you want to Delete Current Player's Details ?"));
    EXPECT_EQ(box.icon, BoxIcon::Critical);
    EXPECT_EQ(box.buttons, BoxButtons::YesNo);
    // Answering No changes no field of the record.
    EXPECT_EQ(rec(), before);
    // The window closes all the same, storing the record unchanged.
    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
    // The close stored the record, still with bank 9475.
    EXPECT_EQ(stored(1, "bank"), QStringLiteral("9475"));
}

TEST_F(Places, DeletingWithYesClearsCreditAndStatisticsAndKeepsNameAndPreferences) {
    fake.messages.script(BoxAnswer::Yes);
    // The labels as the delete leaves them, seen while its closing runs.
    QStringList labels;
    QString current;
    // The hook runs when the window is asked to close; it captures the labels and then calls
    // Form_QueryUnload so the close continues.
    o().onQueryUnload = [&] {
        labels = statistics();
        current = o().lblcurrentplayer->text();
        o().Form_QueryUnload();
    };
    QTest::mouseClick(o().Btndeletedetails, Qt::LeftButton);
    // The name, sound, payout, win counter and speed survive; invested, wager, won, bank, games
    // and series won become 0.
    core::PlayerRecord expected;
    expected.currentplayer = "bea";
    expected.soundonoff = kTrue;
    expected.machinepay = 3;
    expected.winroll = 1;
    expected.reelspeed = 4;
    EXPECT_EQ(rec(), expected);
    for (const char* key : {"amountinvested", "wager", "total", "bank", "games", "howmanyspins"})
        EXPECT_EQ(stored(1, key), QStringLiteral("0")) << key;
    EXPECT_EQ(stored(1, "currentplayer"), QStringLiteral("bea"));
    EXPECT_EQ(stored(1, "machinepay"), QStringLiteral("3"));
    EXPECT_EQ(current, QStringLiteral("Current Player   BEA"));
    // After the delete every figure reads 0, except the return to player, which shows "% " and no
    // number.
    EXPECT_EQ(labels, (QStringList{"Games Played            0", "Total Wagered           0",
                                   "Total Won                   0", "Winning/Losing           0",
                                   "Returned To Player     % ", "Total Invested             0",
                                   "Freespins Won     0"}));
    // The credit meters are emptied, not set to 0; the window is closed.
    EXPECT_EQ(window->PANELBANK->text(), QString());
    EXPECT_EQ(window->Lblcredit->text(), QString());
    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// Naming and deleting store the record; a store that fails is told once (deleting closes the
// window, whose closing stores again and tells it), and the handler goes on as it would have.
TEST_F(Places, AStoreThatFailsIsToldOnceByNamingAndDeleting) {
    // Every store fails from here on, for both rounds of the loop.
    fake.settings.refuseKeyGroups = true;
    // Naming runs first, so the delete afterwards acts on the record named "Cleo".
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete, answered Yes" : "name entered");
        const std::size_t before = fake.messages.shown().size();
        if (deleting) {
            fake.messages.script(BoxAnswer::Yes);
            QTest::mouseClick(o().Btndeletedetails, Qt::LeftButton);
        } else {
            type(QStringLiteral("Cleo"));
        }
        int told = 0;
        // Only messages shown in this round are counted, and only the store-failure text, so the
        // delete's Yes/No question is not counted.
        for (std::size_t i = before; i < fake.messages.shown().size(); ++i)
            told += fake.messages.shown()[i].text == table::Kelbo::storeFailureText();
        EXPECT_EQ(told, 1);
        // The window stays open after naming and is closed after the delete.
        EXPECT_EQ(o().isVisible(), !deleting);
    }
    // In memory the name is "Cleo" and the bank 0 after the delete, while the file still holds
    // "bea" and 9475.
    EXPECT_EQ(rec().currentplayer, "Cleo");
    EXPECT_EQ(rec().bank, 0);
    EXPECT_EQ(stored(1, "currentplayer"), QStringLiteral("bea"));
    EXPECT_EQ(stored(1, "bank"), QStringLiteral("9475"));
}

} // namespace
} // namespace tindaro::testing
