// Opening the options window: the current place stored, the six places captioned from the
// store, the current place chosen, the options matching the record and the statistics shown.

#include "options_fixture.h"

#include "platform/qsettings_store.h"
#include "support/read_only_folder.h"
#include "support/settings_file.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <ostream>

namespace tindaro::testing {
namespace {

using table::kTrue;

// Derives from OptionsTest and adds nothing, so the parameterized suites below that derive from it
// get the same fake platform, window creation and helpers as the plain tests.
class Opening : public OptionsTest {};

// Sections 2, 4 and 5 get only a name before the window exists. The opening must store place 4
// from the record first, then build the six captions from the store, so place 4 shows the record's
// name.
TEST_F(Opening, StoresTheCurrentPlaceAndCaptionsTheSixPlaces) {
    // Place 4 current with values of its own; a fresh store otherwise, but for three names.
    fake.settings.set(section(2), QStringLiteral("currentplayer"), QStringLiteral("abc"));
    // A name of three blanks is expected back unchanged as the caption, not as "Vacant", so a
    // stored blank name still counts as a name.
    fake.settings.set(section(5), QStringLiteral("currentplayer"), QStringLiteral("   "));
    // This name must never surface: the opening's eleven writes replace it with the record's "Zoë"
    // before the captions are read.
    fake.settings.set(section(4), QStringLiteral("currentplayer"), QStringLiteral("old name"));
    createWindow();
    // Set after createWindow, so the load has already run for the default place; only the number
    // changes here, and nothing is read for place 4.
    window->program().playerno = QStringLiteral("4");
    rec().currentplayer = "Zoë";
    rec().bank = 1250;
    rec().reelspeed = 8;
    rec().soundonoff = kTrue;
    // Drops the writes made by createWindow, so writesSince(0) below sees only what the opening
    // stores.
    fake.settings.clearWrites();

    options::OptionsWindow& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Kelbo Options"));
    // The main window stays disabled while the options window is open.
    EXPECT_FALSE(window->isEnabled());

    // The eleven keys of place 4 come first, in order, as the record holds them.
    const QStringList writes = writesSince(0);
    // Checked first so that a short write list stops the test instead of comparing a truncated
    // mid().
    ASSERT_GE(writes.size(), 11);
    // The expected order is the record's key order, with currentplayer last. kTrue is stored as
    // -1, and machinepay 4 is the value of a fresh record.
    EXPECT_EQ(
        writes.mid(0, 11),
        (QStringList{"player4/howmanyspins=0", "player4/soundonoff=-1", "player4/machinepay=4",
                     "player4/winroll=0", "player4/reelspeed=8", "player4/amountinvested=0",
                     "player4/wager=0", "player4/total=0", "player4/bank=1250", "player4/games=0",
                     QStringLiteral("player4/currentplayer=Zoë")}));
    // Exactly eleven writes, so the read-back of the place stores nothing more.
    EXPECT_EQ(writes.size(), 11) << "the opening stores once";

    // machine is indexed from 1 to 6. selected() below skips null entries, so a null slot 0 can
    // never be reported.
    const QStringList captions = {w.machine[1]->caption(), w.machine[2]->caption(),
                                  w.machine[3]->caption(), w.machine[4]->caption(),
                                  w.machine[5]->caption(), w.machine[6]->caption()};
    EXPECT_EQ(captions,
              (QStringList{"Vacant", "ABC", "Vacant", QStringLiteral("ZOË"), "   ", "Vacant"}));
    EXPECT_EQ(selected(w.machine), 4);
    // The place was read back: the record is the one stored a moment ago.
    EXPECT_EQ(rec().currentplayer, "Zoë");
    EXPECT_EQ(rec().bank, 1250);
    EXPECT_EQ(window->caption(), QStringLiteral("Current Player       ZOË"));
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("1250"));
    // The credit label is the bank in hundredths: 1250 shows as "$ 12.5", with no trailing zero.
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 12.5"));
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.player1->edit()))
        << "the name box takes the focus";
}

// With nothing stored at all, the opening still writes every key of place 1 and none of any other
// place.
TEST_F(Opening, OnAFreshStoreEveryPlaceIsVacantAndPlaceOneIsWrittenWhole) {
    createWindow();
    options::OptionsWindow& w = open();
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(w.machine[k]->caption(), QStringLiteral("Vacant")) << k;
    EXPECT_EQ(selected(w.machine), 1);
    for (const char* key : {"howmanyspins", "soundonoff", "machinepay", "winroll", "reelspeed",
                            "amountinvested", "wager", "total", "bank", "games"})
        EXPECT_FALSE(stored(1, key).isEmpty()) << key;
    EXPECT_TRUE(fake.settings.has(section(1), QStringLiteral("currentplayer")));
    // Only the current place is written. Place 2 has no key even though its caption was built.
    EXPECT_FALSE(fake.settings.has(section(2), QStringLiteral("bank")));
}

// --- The options as the record has them -------------------------------------------------------

struct OptionCase {
    const char* what;
    // Record values put in place after createWindow and before the opening.
    std::int16_t winroll, reelspeed, machinepay, soundonoff;
    // Expected selected indices in wincounter, setspeed, Amtpayout and sounds; -1 means no option
    // is selected.
    int wincounter, setspeed, amtpayout, sounds; // selected index, -1 none
    // Expected captions of wincounter[1] and wincounter[2], and the speed label; an empty string
    // means the caption or label is blank.
    QString onCaption, offCaption, speedlab;
};

// gtest calls this to print a parameter in failure output, so a failing case is named by its
// description.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.what;
}

class OpeningOptions : public Opening, public ::testing::WithParamInterface<OptionCase> {};

// Each case sets four record values, opens the window, and checks which option of each group is
// selected and what the captions say.
TEST_P(OpeningOptions, SelectTheOptionsOfTheRecord) {
    const OptionCase& c = GetParam();
    createWindow();
    rec().winroll = c.winroll;
    rec().reelspeed = c.reelspeed;
    rec().machinepay = c.machinepay;
    rec().soundonoff = c.soundonoff;
    options::OptionsWindow& w = open();
    EXPECT_EQ(selected(w.wincounter), c.wincounter);
    EXPECT_EQ(selected(w.setspeed), c.setspeed);
    EXPECT_EQ(selected(w.Amtpayout), c.amtpayout);
    EXPECT_EQ(selected(w.sounds), c.sounds);
    // Only the selected win counter option carries a caption (" ON" on 1, " OFF" on 2); the other
    // one is empty.
    EXPECT_EQ(w.wincounter[1]->caption(), c.onCaption);
    EXPECT_EQ(w.wincounter[2]->caption(), c.offCaption);
    EXPECT_EQ(w.speedlab->text(), c.speedlab);
    // The values in force are those of the record, none of them changed by the opening.
    EXPECT_EQ(rec().winroll, c.winroll);
    EXPECT_EQ(rec().reelspeed, c.reelspeed);
    EXPECT_EQ(rec().machinepay, c.machinepay);
    EXPECT_EQ(rec().soundonoff, c.soundonoff);
}

// Traced speeds: 1 selects index 0, 2 selects 1, 4 selects 2 (label "3"), 8 selects 3 and 10
// selects 4 (label "5"); 3 selects nothing and blanks the label. Payout 5, 3 and 1 select indices
// 0, 1 and 2, and 4 selects nothing. Sound -1 selects 1, 0 selects 2, and 1 leaves index 1
// selected as the form had it.
INSTANTIATE_TEST_SUITE_P(
    Record, OpeningOptions,
    ::testing::Values(OptionCase{"win counter on, speed 1, realistic, sound on", 1, 1, 5, -1, 1, 0,
                                 0, 1, " ON", "", "Current Speed =   1"},
                      OptionCase{"win counter off, speed 10, loose, sound off", 0, 10, 3, 0, 2, 4,
                                 1, 2, "", " OFF", "Current Speed =   5"},
                      OptionCase{"speed 4 shows its option's caption 3, dream machine", 1, 4, 1, -1,
                                 1, 2, 2, 1, " ON", "", "Current Speed =   3"},
                      OptionCase{"level 4 from the start-up matches no payout option", 0, 8, 4, -1,
                                 2, 3, -1, 1, "", " OFF", "Current Speed =   4"},
                      OptionCase{"speed 3 matches no speed option", 0, 3, 5, -1, 2, -1, 0, 1, "",
                                 " OFF", ""},
                      OptionCase{"sound 1 matches no sound option: ON stays from the design", 0, 2,
                                 5, 1, 2, 1, 0, 1, "", " OFF", "Current Speed =   2"}),
    [](const auto& info) { return std::to_string(info.index); });

// --- Statistics -----------------------------------------------------------------------------

struct StatisticsCase {
    const char* what;
    // Statistics of the record; bank minus amountinvested gives the Winning/Losing figure.
    std::int32_t games, wager, total, bank, amountinvested;
    std::int16_t howmanyspins;
    // Expected texts of the seven labels, top to bottom, as statistics() returns them.
    QStringList labels;
};

void PrintTo(const StatisticsCase& c, std::ostream* os) {
    *os << c.what;
}

class OpeningStatistics : public Opening, public ::testing::WithParamInterface<StatisticsCase> {};

// The name "abc" is set so the current-player label can be checked upper-cased; each case then
// compares all seven statistics labels.
TEST_P(OpeningStatistics, ShowTheOpeningsTexts) {
    const StatisticsCase& c = GetParam();
    createWindow();
    rec().currentplayer = "abc";
    rec().games = c.games;
    rec().wager = c.wager;
    rec().total = c.total;
    rec().bank = c.bank;
    rec().amountinvested = c.amountinvested;
    rec().howmanyspins = c.howmanyspins;
    rec().reelspeed = 2;
    open();
    EXPECT_EQ(o().lblcurrentplayer->text(), QStringLiteral("Current Player    ABC"));
    EXPECT_EQ(statistics(), c.labels);
}

// Traces: 75 wagered and 100 won give 100*100/75 = 133.3, shown as "% 133", and bank 125 minus
// invested 100 gives 25. 950 of 1000 gives 95, and 50 minus 100 gives -50. No games leaves every
// number off. Nothing wagered blanks the return label only. INT_MAX minus -5 does not fit 32 bits,
// so the Winning/Losing label is blank.
INSTANTIATE_TEST_SUITE_P(
    Record, OpeningStatistics,
    ::testing::Values(
        StatisticsCase{"no games, credit in the machine",
                       0,
                       0,
                       0,
                       5000,
                       5000,
                       2,
                       {"Games Played      ", "Total Wagered     ", "Total Won      ",
                        "Winning/Losing     ", "Returned To Player     ", "Total Invested      ",
                        "Freespins Won     "}},
        StatisticsCase{"three games",
                       3,
                       75,
                       100,
                       125,
                       100,
                       0,
                       {"Games Played            3", "Total Wagered           75",
                        "Total Won                   100", "Winning/Losing           25",
                        "Returned To Player     % 133", "Total Invested             100",
                        "Freespins Won            0"}},
        StatisticsCase{"losing, return rounded down",
                       40,
                       1000,
                       950,
                       50,
                       100,
                       1,
                       {"Games Played            40", "Total Wagered           1000",
                        "Total Won                   950", "Winning/Losing           -50",
                        "Returned To Player     % 95", "Total Invested             100",
                        "Freespins Won            1"}},
        StatisticsCase{"games with nothing wagered: no return to player",
                       2,
                       0,
                       10,
                       10,
                       0,
                       0,
                       {"Games Played            2", "Total Wagered           0",
                        "Total Won                   10", "Winning/Losing           10", "",
                        "Total Invested             0", "Freespins Won            0"}},
        StatisticsCase{"winning or losing beyond 32 bits",
                       1,
                       1,
                       0,
                       INT_MAX,
                       -5,
                       0,
                       {"Games Played            1", "Total Wagered           1",
                        "Total Won                   0", "", "Returned To Player     % 0",
                        "Total Invested             -5", "Freespins Won            0"}}),
    [](const auto& info) { return std::to_string(info.index); });

// Two games with nothing wagered make the return to player fail. The expected speed of 1 comes
// from the place choice inside the opening, not from the statistics step.
TEST_F(Opening, FailingStatisticsOfTheOpeningLeaveTheReelSpeedAlone) {
    // The place choice in the opening makes the reel speed 1 for the missing return to player;
    // the opening's own failing step does not touch it again.
    createWindow();
    rec().games = 2;
    rec().reelspeed = 8;
    open();
    EXPECT_EQ(rec().reelspeed, 1);
    // Speed 1 selects the first speed option.
    EXPECT_EQ(selected(o().setspeed), 0);
}

// A store of the opening that fails is told once the window stands; the opening goes on as it
// would have.
TEST_F(Opening, AStoreThatFailsIsToldOnceTheWindowStands) {
    createWindow();
    // Every group of key writes now fails, so the opening's store of place 1 fails.
    fake.settings.refuseKeyGroups = true;
    QString statisticsWhenTold;
    // Runs while the message box is up and records the free-spins label. It is already filled, so
    // the message comes after the window's load.
    fake.messages.whileOpen = [&] { statisticsWhenTold = o().lblfreespins->text(); };
    options::OptionsWindow& w = open();
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    EXPECT_EQ(fake.messages.shown()[0].title, QStringLiteral("Tindaro"));
    EXPECT_EQ(fake.messages.shown()[0].text, table::Kelbo::storeFailureText());
    EXPECT_EQ(fake.messages.shown()[0].icon, platform::BoxIcon::Warning);
    EXPECT_EQ(statisticsWhenTold, QStringLiteral("Freespins Won     "));
    EXPECT_TRUE(w.isVisible());
    // The opening carries on after the failure: place 1 is selected, and no key of it reached the
    // store.
    EXPECT_EQ(selected(w.machine), 1);
    EXPECT_FALSE(fake.settings.has(section(1), QStringLiteral("bank")));
}

// With the store refusing, the opening reads back neither the current place nor, later, a place
// left and chosen again from the older record the file holds: the credit put in since the last
// store stays with the place for as long as the game runs.
TEST_F(Opening, ARefusedStoreKeepsTheTablesRecordInMemory) {
    // Place 1 is stored with bank 300 and place 2 with bank 40, so each later read can be told
    // apart by its bank.
    core::PlayerRecord one;
    one.currentplayer = "Ida";
    one.bank = 300;
    one.amountinvested = 300;
    one.reelspeed = 1;
    storeRecordAs(1, one);
    core::PlayerRecord two = one;
    two.currentplayer = "Bo";
    two.bank = two.amountinvested = 40;
    storeRecordAs(2, two);
    createWindow();
    // The window's load read place 1 from the store.
    ASSERT_EQ(rec().bank, 300);
    rec().bank = rec().amountinvested = 325; // a coin since the last store
    fake.settings.refuseKeyGroups = true;

    options::OptionsWindow& w = open();
    // With the store refused, the opening's read-back of the current place is skipped, so the
    // unstored 325 survives.
    EXPECT_EQ(rec().bank, 325);
    EXPECT_EQ(rec().currentplayer, "Ida");
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("325"));

    // Setting an option's value to 1 chooses that place as a click would; place 2 is read from its
    // stored keys.
    w.machine[2]->setValue(1);
    EXPECT_EQ(rec().bank, 40);
    // Choosing place 1 again yields 325 and "Ida" from memory, not the stored 300.
    w.machine[1]->setValue(1);
    EXPECT_EQ(rec().bank, 325);
    EXPECT_EQ(rec().amountinvested, 325);
    EXPECT_EQ(w.machine[1]->caption(), QStringLiteral("IDA"));
    EXPECT_EQ(stored(1, "bank"), QStringLiteral("300")) << "the file keeps what it held";
}

// The same through the real store in a folder that cannot be written: the opening and the
// closing each tell it once, and the file keeps what it held.
TEST(OpeningOnTheRealStore, AReadOnlyFolderIsToldAtTheOpeningAndTheClosing) {
    QTemporaryDir dir;
    // Writes a settings file whose player1 section holds the bank and name; an empty path means
    // the file could not be made.
    const QString file =
        seededSettingsFile(dir, {{QStringLiteral("bank"), QStringLiteral("300")},
                                 {QStringLiteral("currentplayer"), QStringLiteral("Ida")}});
    ASSERT_FALSE(file.isEmpty());
    const QString folder = QFileInfo(file).path();
    // Only the settings store is real; the runtime, sound, messages, random, display and links
    // come from the fake platform.
    FakePlatform fake;
    platform::QSettingsStore store(file);
    platform::Platform p{fake.runtime, fake.sound,   store,     fake.messages,
                         fake.random,  fake.display, fake.links};
    table::Kelbo window(p);
    // Loads place 1 from the file, so the bank is 300 before it is raised to 325 in memory.
    window.Form_Load();
    window.record().bank = 325;
    {
        // The folder is read-only within this block only; holds() confirms the change took effect,
        // otherwise the test would prove nothing.
        const ReadOnly guard(folder);
        ASSERT_TRUE(guard.holds());
        window.btnoptions_MouseDown();
        window.btnoptions_MouseUp();
        ASSERT_NE(window.optionsWindow(), nullptr);
        // The opening's failed store is told once, and the window still opens.
        EXPECT_EQ(fake.messages.shown().size(), 1u);
        // Closing stores the record again, and that failure is the second message.
        window.optionsWindow()->requestClose();
        EXPECT_EQ(fake.messages.shown().size(), 2u);
    }
    for (const auto& box : fake.messages.shown())
        EXPECT_EQ(box.text, table::Kelbo::storeFailureText());
    // A fresh store on the same file shows the bank still at 300, so neither store wrote 325.
    EXPECT_EQ(
        platform::QSettingsStore(file).read(QStringLiteral("player1"), QStringLiteral("bank")),
        QStringLiteral("300"));
}

} // namespace
} // namespace tindaro::testing
