// Entering the gamble and collecting: the amount leaves the credit, the panel opens on a locked
// table, and TAKE WIN pays what is at risk back and gives the table back.

#include "gamble_fixture.h"

#include "core/money.h"
#include "options/optionswindow.h"

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

QString num(std::int64_t v) {
    return QString::fromStdString(core::decimalText(v));
}
QString dollars(std::int32_t v) {
    return QString::fromStdString(core::dollarMeterText(v));
}

TEST_F(GambleTest, EntryFromASpinWinTakesItOutOfTheCreditAndLocksTheTable) {
    winASpin();
    const std::int32_t win = st().spinwin;
    // The presentation is running when GAMBLE is pressed.
    window->timerwild->start();
    window->Timerscatters->start();
    window->wildimage1->showControl();
    window->flasher[7]->showControl();
    ASSERT_TRUE(window->Timerwincounter->enabled());
    ASSERT_TRUE(window->tmrlineflash->enabled());

    enter();

    EXPECT_EQ(st().atrisk, win);
    EXPECT_EQ(rec().bank, bankBeforeEntry - win);
    EXPECT_EQ(window->PANELBANK->text(), num(bankBeforeEntry - win));
    EXPECT_EQ(window->Lblcredit->text(), dollars(bankBeforeEntry - win));
    EXPECT_EQ(window->LABWIN->text(), num(win));
    EXPECT_EQ(window->lblwin->text(), dollars(win));
    EXPECT_EQ(window->risklab->text(), "At Risk  " + num(win));
    EXPECT_EQ(window->lblblackred->text(), "Black/Red Win = " + num(2 * win));
    EXPECT_EQ(window->lblsuit->text(), "Suit Win = " + num(4 * win));
    EXPECT_TRUE(window->lblblackred->visible());
    EXPECT_TRUE(window->lblsuit->visible());

    EXPECT_TRUE(window->pandouble->visibleFlag());
    EXPECT_TRUE(showsPicture(window->piccardholder->picture(), 5)); // the card back
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(showsPicture(window->suitbet[i]->picture(), i + 5)) << "suit " << i;
    }
    for (ui::ThreeDButton* b : panelButtons()) {
        EXPECT_TRUE(b->enabledFlag());
    }
    EXPECT_FALSE(window->gamblewin->visible());
    EXPECT_FALSE(window->gamblelose->visible());

    expectTableInputs(false);
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    // The presentation stopped.
    EXPECT_FALSE(window->tmrlineflash->enabled());
    EXPECT_FALSE(window->timerwild->enabled());
    EXPECT_FALSE(window->Timerscatters->enabled());
    EXPECT_FALSE(window->Timerwincounter->enabled());
    EXPECT_FALSE(window->wildimage1->visibleFlag());
    EXPECT_FALSE(window->flasher[7]->visibleFlag());

    EXPECT_EQ(sounds(), "clicksound");
    EXPECT_EQ(fake.runtime.yields(), 1);
    expectMoneyKept("after the entry");

    // The space bar spins nothing now.
    QTest::keyClick(window.get(), ' ');
    fake.runtime.runPending();
    EXPECT_EQ(rec().games, 1);
    EXPECT_TRUE(window->pandouble->visibleFlag());
}

TEST_F(GambleTest, EntryTextsForAWinOf250) {
    winASpin(5000);
    st().spinwin = 250; // as a bigger spin would have left it
    enter();
    EXPECT_EQ(window->risklab->text(), "At Risk  250");
    EXPECT_EQ(window->lblblackred->text(), "Black/Red Win = 500");
    EXPECT_EQ(window->lblsuit->text(), "Suit Win = 1000");
    EXPECT_EQ(window->LABWIN->text(), "250");
    EXPECT_EQ(window->lblwin->text(), "$ 2.5");
    EXPECT_EQ(rec().bank, bankBeforeEntry - 250);
}

TEST_F(GambleTest, EntryWithACollectedFreeSpinTotalStakesTheSeries) {
    winASpin();
    // A series of 750 coins, counted in the total spin by spin, collected in manual play.
    st().freespinwin = 750;
    rec().total += 750;
    window->takewin_Click();
    window->doublebutton->setEnabledFlag(true);
    ASSERT_EQ(st().freespinheld, 750);
    expectMoneyKept("after the series");
    const std::int32_t spinwin = st().spinwin;

    enter();
    EXPECT_EQ(st().atrisk, 750);
    EXPECT_EQ(st().freespinheld, 0);
    EXPECT_EQ(st().spinwin, spinwin);
    EXPECT_EQ(rec().bank, bankBeforeEntry - 750);
    EXPECT_EQ(window->risklab->text(), "At Risk  750");
    expectMoneyKept("in the gamble");

    // Won once on red, then collected: the total counts the series as the 1500 collected.
    bet(Bet::red, 3);
    window->cancelbet->press();
    EXPECT_EQ(rec().bank, bankBeforeEntry + 750);
    EXPECT_EQ(rec().total, totalBeforeEntry + 750);
    expectMoneyKept("after the collect");
}

TEST_F(GambleTest, GambleButtonTakesAnyMouseButtonOnlyWhileEnabledAndComesBackDisabled) {
    winASpin();
    window->doublebutton->setEnabledFlag(false);
    QTest::mousePress(window->doublebutton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window->doublebutton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->pandouble->visibleFlag()) << "a disabled GAMBLE button takes no press";

    window->doublebutton->setEnabledFlag(true);
    QTest::mousePress(window->doublebutton, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->pandouble->visibleFlag());
    EXPECT_FALSE(window->doublebutton->visibleFlag()) << "hidden while pressed";
    QTest::mouseRelease(window->doublebutton, Qt::RightButton, {}, QPoint(5, 5));
    fake.runtime.runFor(500);
    EXPECT_TRUE(window->doublebutton->visibleFlag());
    EXPECT_FALSE(window->doublebutton->enabledFlag());
}

// TAKE WIN after a run of won bets: what is at risk goes into the credit and the total.
struct CollectCase {
    const char* name;
    std::vector<std::pair<Bet, int>> bets; // each one wins
    int factor;
};

void PrintTo(const CollectCase& c, std::ostream* os) {
    *os << c.name;
}

class Collect : public GambleTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collect, PaysWhatIsAtRiskAndUnlocksTheTable) {
    winASpin();
    const std::int32_t win = st().spinwin;
    enter();
    for (const auto& [b, card] : GetParam().bets) {
        bet(b, card);
    }
    const std::int32_t amount = win * GetParam().factor;
    ASSERT_EQ(st().atrisk, amount);
    fake.sound.clear();

    click(window->cancelbet);

    EXPECT_FALSE(window->pandouble->visibleFlag());
    EXPECT_EQ(rec().bank, bankBeforeEntry - win + amount);
    EXPECT_EQ(rec().total, totalBeforeEntry - win + amount);
    EXPECT_EQ(st().atrisk, amount) << "kept after the collect";
    EXPECT_EQ(window->PANELBANK->text(), num(rec().bank));
    EXPECT_EQ(window->Lblcredit->text(), dollars(rec().bank));
    EXPECT_EQ(window->LABWIN->text(), num(amount));
    EXPECT_EQ(window->lblwin->text(), dollars(amount));
    EXPECT_EQ(sounds(), "winsound5");
    expectTableInputs(true);
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    expectMoneyKept("after the collect");

    // The space bar spins again.
    script(noWinStops());
    QTest::keyClick(window.get(), ' ');
    fake.runtime.runPending();
    EXPECT_EQ(rec().games, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Collect,
    ::testing::Values(CollectCase{"at once", {}, 1},
                      CollectCase{"two colour wins", {{Bet::black, 2}, {Bet::red, 1}}, 4},
                      CollectCase{"a suit win", {{Bet::spades, 4}}, 4},
                      CollectCase{"colour then suit", {{Bet::red, 3}, {Bet::diamonds, 3}}, 8}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n) {
            if (c == ' ') {
                c = '_';
            }
        }
        return n;
    });

TEST_F(GambleTest, WithoutSoundNothingPlaysAndEverythingElseIsTheSame) {
    winASpin(1000, false);
    const std::int32_t win = st().spinwin;
    enter();
    bet(Bet::black, 2);  // won
    bet(Bet::hearts, 1); // won
    bet(Bet::red, 2);    // lost
    EXPECT_TRUE(fake.sound.plays().empty());
    EXPECT_EQ(st().atrisk, 8 * win);
    EXPECT_FALSE(window->pandouble->visibleFlag());
    EXPECT_EQ(rec().bank, bankBeforeEntry - win);
}

TEST_F(GambleTest, OptionsButtonDoesNothingWhileThePanelShowsAndANoteStillCounts) {
    winASpin();
    enter();
    fake.sound.clear();
    QTest::mousePress(window->btnoptions, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->btnoptions->visibleFlag()) << "its pressed look";
    QTest::mouseRelease(window->btnoptions, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window->optionsWindow(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->pandouble->visibleFlag());
    EXPECT_TRUE(sounds().isEmpty());

    // A note adds 5000 at once; the collect adds the amount at risk to that.
    const std::int32_t atrisk = st().atrisk;
    QTest::mousePress(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window->notes, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(rec().bank, bankBeforeEntry - atrisk + 5000);
    EXPECT_EQ(window->PANELBANK->text(), num(rec().bank));
    window->cancelbet->press();
    EXPECT_EQ(rec().bank, bankBeforeEntry + 5000);
    expectMoneyKept("after a note and the collect");
}

TEST_F(GambleTest, ASecondGambleFindsTheRowKeptTheBannersHiddenAndTheCardBack) {
    winASpin();
    enter();
    bet(Bet::clubs, 2); // won
    bet(Bet::black, 3); // lost
    ASSERT_FALSE(window->pandouble->visibleFlag());

    script(lineWinStops());
    clickBet(1);
    enter();
    EXPECT_FALSE(window->gamblewin->visible());
    EXPECT_FALSE(window->gamblelose->visible());
    EXPECT_TRUE(showsPicture(window->piccardholder->picture(), 5));
    EXPECT_TRUE(window->lblblackred->visible());
    EXPECT_TRUE(window->lblsuit->visible());
    EXPECT_EQ(window->risklab->text(), "At Risk  " + num(st().spinwin));
    EXPECT_TRUE(window->historypic[1]->visibleFlag());
    EXPECT_TRUE(window->historypic[2]->visibleFlag());
    EXPECT_FALSE(window->historypic[3]->visibleFlag());
    for (ui::ThreeDButton* b : panelButtons()) {
        EXPECT_TRUE(b->enabledFlag()) << "the loss disabled them; the entry enables them";
    }
    EXPECT_EQ(st().historypos, 2);
}

// A coin put in while the panel is open turns the keyboard back on at its second tick; neither
// the space bar nor a press from code may then start a spin, which would clear the amount at
// risk.
TEST_F(GambleTest, NoSpinStartsWhileThePanelIsOpenEvenAfterACoin) {
    winASpin();
    enter();
    const std::int32_t atRisk = st().atrisk;
    window->coinsin_MouseDown();
    window->coinsin_MouseUp();
    fake.runtime.runFor(300);
    ASSERT_TRUE(window->keyPreview());
    const std::int32_t games = rec().games;

    QTest::keyClick(window.get(), ' ');
    fake.runtime.runPending();
    window->play[1]->press();

    EXPECT_EQ(rec().games, games);
    EXPECT_EQ(st().atrisk, atRisk);
    EXPECT_TRUE(window->pandouble->visibleFlag());
    expectMoneyKept("after the refused spins");
}

// GAMBLE pressed while the win is still counted up and its line flashes: whichever tick of the
// count the press lands in (at the yield that opens the tick, or at the next one, inside the
// line flash's tick), the win meters end on the whole amount at risk and the credit meters on
// the credit without it.
TEST_F(GambleTest, EntryDuringTheCountUpShowsTheWholeWinAtEveryTick) {
    static const Stops stops = findStops([](const core::SpinRecords& r) {
        const auto win = winOf(r);
        return r.scattercount == 0 && win >= 12 && win <= 40;
    });
    auto spin = [&] {
        setUpTable(1000, /*sound=*/false);
        rec().winroll = 1; // counted up
        script(stops);
        clickBet(1);
    };
    auto counterOf = [](table::Kelbo& w) {
        return dynamic_cast<FakeTimer*>(w.Timerwincounter.get());
    };

    // The ticks of the whole count, with the line flash beside it.
    spin();
    const std::int32_t win = st().spinwin;
    ASSERT_TRUE(window->tmrlineflash->enabled());
    fake.runtime.runFor(10000);
    ASSERT_FALSE(window->Timerwincounter->enabled());
    const int ticks = counterOf(*window)->ticks();
    ASSERT_GE(ticks, 12);

    for (const bool aYieldLater : {false, true}) {
        for (int n = 1; n <= ticks; ++n) {
            SCOPED_TRACE(::testing::Message()
                         << "tick " << n << (aYieldLater ? ", a yield later" : ""));
            spin();
            ASSERT_TRUE(window->tmrlineflash->enabled());
            ASSERT_TRUE(window->Timerwincounter->enabled());
            FakeTimer* counter = counterOf(*window);
            table::Kelbo* w = window.get();
            bool pressed = false;
            w->Timerwincounter->setHandler([&, w] {
                if (counter->ticks() == n && !pressed) {
                    pressed = true;
                    if (aYieldLater) {
                        fake.runtime.post([&] { fake.runtime.post([&] { enter(); }); });
                    } else {
                        fake.runtime.post([&] { enter(); });
                    }
                }
                w->Timerwincounter_Timer();
            });
            fake.runtime.runFor(3000);
            ASSERT_TRUE(w->pandouble->visibleFlag());
            EXPECT_EQ(st().atrisk, win);
            EXPECT_EQ(w->LABWIN->text(), num(win));
            EXPECT_EQ(w->lblwin->text(), dollars(win));
            EXPECT_EQ(w->risklab->text(), "At Risk  " + num(win));
            EXPECT_EQ(w->PANELBANK->text(), num(rec().bank));
            EXPECT_EQ(w->Lblcredit->text(), dollars(rec().bank));
            EXPECT_EQ(rec().bank, bankBeforeEntry - win);
            EXPECT_FALSE(w->Timerwincounter->enabled());
            EXPECT_FALSE(w->tmrlineflash->enabled());
            if (HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace tindaro::testing
