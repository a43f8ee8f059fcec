// The payout level, reel speed, sound and win counter: each option writes the player record at
// once, stores nothing, and acts while the window is still open.

#include "options_fixture.h"

#include "options/aboutbox.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

// Every test starts from payout 4, win counter 1, reel speed 2 and sound on, so each case below
// picks a value other than the one the record already holds.
class Settings : public OptionsTest {
protected:
    // The record is set after the window is created and before open(), so these are the values the
    // record holds when the options window opens.
    void SetUp() override {
        createWindow();
        rec().machinepay = 4;
        rec().winroll = 1;
        rec().reelspeed = 2;
        rec().soundonoff = kTrue;
        open();
    }
    // (5, 5) lies near the top-left corner, inside any option at least six pixels wide and tall.
    void click(ui::ThreeDOption* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, 5));
    }
};

// One case of the table test: the option to click, how to read the field it sets, the value that
// field must hold after the click, and the expected speed label.
struct SettingCase {
    const char* what;
    std::function<ui::ThreeDOption*(options::OptionsWindow&)> option;
    std::function<std::int16_t(const core::PlayerRecord&)> value;
    std::int16_t expected;
    QString speedlab; // empty: not looked at
};

// Makes gtest name a failing case by its `what` text instead of printing the bytes of the
// std::function members.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.what;
}

class EachOption : public Settings, public ::testing::WithParamInterface<SettingCase> {};

// The writes are cleared before the click, so the empty list checked at the end covers both the
// click and the later setValue(1).
TEST_P(EachOption, WritesTheRecordAtOnceAndStoresNothing) {
    const SettingCase& c = GetParam();
    fake.settings.clearWrites();
    click(c.option(o()));
    EXPECT_EQ(c.value(rec()), c.expected);
    if (!c.speedlab.isEmpty()) {
        EXPECT_EQ(o().speedlab->text(), c.speedlab);
    }
    // Run again from code for the option already chosen: nothing changes.
    const core::PlayerRecord after = rec();
    const QString label = o().speedlab->text();
    c.option(o())->setValue(1);
    // Comparing the whole record catches a change to any field, not only the one the case reads.
    EXPECT_EQ(rec(), after);
    EXPECT_EQ(o().speedlab->text(), label);
    EXPECT_TRUE(fake.settings.writes().empty());
}

const auto payout = [](const core::PlayerRecord& r) { return r.machinepay; };
const auto speed = [](const core::PlayerRecord& r) { return r.reelspeed; };
const auto sound = [](const core::PlayerRecord& r) { return r.soundonoff; };
const auto counter = [](const core::PlayerRecord& r) { return r.winroll; };

// The payout options give 5, 3 and 1 in the order 0, 1, 2. Speed options 1, 3, 4 and 5 give pauses
// of 1, 4, 8 and 10. Tests are named by index because the `what` texts hold spaces.
INSTANTIATE_TEST_SUITE_P(
    Options, EachOption,
    ::testing::Values(
        SettingCase{"Realistic", [](auto& w) { return w.Amtpayout[0]; }, payout, 5, {}},
        SettingCase{"Loose", [](auto& w) { return w.Amtpayout[1]; }, payout, 3, {}},
        SettingCase{"Dream Machine", [](auto& w) { return w.Amtpayout[2]; }, payout, 1, {}},
        SettingCase{"speed 1", [](auto& w) { return w.setspeed[0]; }, speed, 1,
                    "Current Speed =   1"},
        SettingCase{"speed 3 pauses 4 ms", [](auto& w) { return w.setspeed[2]; }, speed, 4,
                    "Current Speed =   3"},
        SettingCase{"speed 4 pauses 8 ms", [](auto& w) { return w.setspeed[3]; }, speed, 8,
                    "Current Speed =   4"},
        SettingCase{"speed 5 pauses 10 ms", [](auto& w) { return w.setspeed[4]; }, speed, 10,
                    "Current Speed =   5"},
        SettingCase{"sound off", [](auto& w) { return w.sounds[2]; }, sound, kFalse, {}},
        SettingCase{"win counter off", [](auto& w) { return w.wincounter[2]; }, counter, 0, {}}),
    [](const auto& info) { return std::to_string(info.index); });

// The captions carry a leading space. Clicking one option clears the caption of the other, and
// clicking ON again sets winroll back to 1.
TEST_F(Settings, OnlyTheChosenWinCounterOptionCarriesACaption) {
    click(o().wincounter[2]);
    EXPECT_EQ(o().wincounter[1]->caption(), QString());
    EXPECT_EQ(o().wincounter[2]->caption(), QStringLiteral(" OFF"));
    click(o().wincounter[1]);
    EXPECT_EQ(rec().winroll, 1);
    EXPECT_EQ(o().wincounter[1]->caption(), QStringLiteral(" ON"));
    EXPECT_EQ(o().wincounter[2]->caption(), QString());
}

// Sound is switched off and the window closed with OK, so the about menu plays nothing. Sound is
// then switched on and the window closed with requestClose, not OK, and the next about choice
// plays the click.
TEST_F(Settings, SoundOffSilencesTheNextSoundAndOnBringsItBack) {
    click(o().sounds[2]);
    o().btnokplayer->press();
    fake.sound.clear();
    window->mnuabout->choose();
    EXPECT_TRUE(fake.sound.names().isEmpty());
    window->aboutBox()->requestClose();
    open();
    click(o().sounds[1]);
    o().requestClose();
    window->mnuabout->choose();
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("clicksound")});
}

// After 200 ms at a step of 1 the label is still short of 5000. Once the counter is switched off,
// one 50 ms run shows the whole win and stops the timer.
TEST_F(Settings, TheWinCounterSwitchedOffEndsARunningCountUpAtItsNextTick) {
    // A win of 5000 counting up when the window opened; the main window's timers run on.
    window->state().spinwin = 5000;
    window->state().wincounted = 0;
    window->state().winstep = 1;
    window->Timerwincounter->start();
    fake.runtime.runFor(200);
    ASSERT_TRUE(window->Timerwincounter->enabled());
    ASSERT_NE(window->LABWIN->text(), QStringLiteral("5000"));
    click(o().wincounter[2]);
    fake.runtime.runFor(50);
    EXPECT_EQ(window->LABWIN->text(), QStringLiteral("5000"));
    EXPECT_FALSE(window->Timerwincounter->enabled());
}

// The fixture's speed 2 would show as pauses of 2 ms, so their absence shows the new speed was
// used. Counts are cleared just before the spin so only its pauses are counted, and the bank is
// set so the spin can be made.
TEST_F(Settings, TheChosenReelSpeedIsThePauseOfTheNextSpin) {
    rec().bank = 1000;
    click(o().setspeed[3]); // "4": 8 ms a frame
    o().btnokplayer->press();
    fake.runtime.clearCounts();
    window->pplay_MouseDown(1);
    const std::vector<int>& sleeps = fake.runtime.sleeps();
    ASSERT_FALSE(sleeps.empty());
    EXPECT_GT(std::count(sleeps.begin(), sleeps.end(), 8), 10);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 2), 0) << "not the speed from before";
}

} // namespace
} // namespace tindaro::testing
