// The pressed look of the console buttons coming back, and the side windows: each opens with
// the main window disabled, and every way of closing it enables the main window again.

#include "support/kelbo_fixture.h"

#include "options/aboutbox.h"
#include "options/optionswindow.h"
#include "options/paytablewindow.h"

#include <QTest>
#include <QWindow>

namespace tindaro::testing {
namespace {

using table::kTrue;

// Tests two things on a main window built once per test by the fixture. First, the console picture
// buttons hide while pressed and are shown again either by their own mouse-up or by the restore
// tick. Second, the options, pay table and about windows each open with a click, disable the main
// window and leave its timers running. Every way of closing them enables the main window again.
// Tests reach the window through the fixture's `window` and observe sound and stored settings
// through its `fake` platform. The parameterised suite pairs each side window with each closing
// route it supports.
class Menus : public KelboTest {
protected:
    // Sound is stored as -1, the only value the start-up tests find plays a sound, so the clicks
    // that side windows make can be heard. The bank of 1250 coins is what the options test later
    // shows as "$ 12.5".
    void SetUp() override {
        fake.settings.set(QStringLiteral("player1"), QStringLiteral("soundonoff"),
                          QStringLiteral("-1"));
        fake.settings.set(QStringLiteral("player1"), QStringLiteral("currentplayer"),
                          QStringLiteral("Bea"));
        fake.settings.set(QStringLiteral("player1"), QStringLiteral("bank"),
                          QStringLiteral("1250"));
        createWindow();
        // Start-up with sound on plays its own clip, so it is cleared here to keep each test's
        // sound assertions about the action under test only.
        fake.sound.clear();
    }
};

// Each button is pressed and released at the same point inside it; the mouse-up alone must bring
// the picture back, with no tick involved.
TEST_F(Menus, APressedPictureButtonComesBackAtItsMouseUp) {
    std::vector<ui::PictureBox*> buttons = {window->coinsin, window->notes};
    for (int k = 1; k <= 5; ++k)
        buttons.push_back(window->payline[k]);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        ui::PictureBox* b = buttons[i];
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(b->visibleFlag());
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(b->visibleFlag());
    }
    // The options button, refused here, comes back at its mouse-up too.
    window->state().freespinmode = kTrue;
    // With a free-spin series on, the press is refused and no options window opens, yet the button
    // still hides and its mouse-up still shows it.
    QTest::mousePress(window->btnoptions, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->btnoptions->visibleFlag());
    QTest::mouseRelease(window->btnoptions, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->btnoptions->visibleFlag());
}

TEST_F(Menus, TheRestoreTickShowsItsFixedSetWithinHalfASecond) {
    // The show-buttons tick runs every 500 ms; moving a quarter interval in first means the next
    // 500 ms still holds exactly one tick wherever the tick's phase sits.
    fake.runtime.runFor(250); // anywhere in the tick's rhythm
    std::vector<ui::PictureBox*> restored = {window->btnoptions, window->autoplayon,
                                             window->doublebutton};
    for (int k = 1; k <= 6; ++k)
        restored.push_back(window->pplay[k]);
    // These buttons are outside the tick's fixed set, so after the same 500 ms they must still be
    // hidden.
    const std::vector<ui::PictureBox*> ownMouseUp = {window->payline[1], window->coinsin,
                                                     window->notes, window->autoplayoff};
    for (ui::PictureBox* b : restored)
        b->hideControl();
    for (ui::PictureBox* b : ownMouseUp)
        b->hideControl();
    fake.runtime.runFor(500);
    for (ui::PictureBox* b : restored)
        EXPECT_TRUE(b->visibleFlag());
    for (ui::PictureBox* b : ownMouseUp)
        EXPECT_FALSE(b->visibleFlag()) << "shown again only by its own mouse-up";
    // Only the look comes back: a disabled button stays disabled.
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    // The tick restores looks silently; no clip may play on it.
    EXPECT_TRUE(fake.sound.names().isEmpty());
}

// --- Side windows -----------------------------------------------------------------------------

enum class Side { Options, PayTable, About };
// Enter and Escape are only instantiated for the about box.
enum class Closing { Button, CloseBox, Code, Enter, Escape };

struct SideCase {
    Side side;
    Closing closing;
};

// Google Test uses this to name each parameter in test output; the two arrays are indexed by the
// enums' values, so their order must follow the enum declarations.
void PrintTo(const SideCase& c, std::ostream* os) {
    const char* sides[] = {"options", "pay table", "about"};
    const char* ways[] = {"button", "close box", "code", "Enter", "Escape"};
    *os << sides[static_cast<int>(c.side)] << " by " << ways[static_cast<int>(c.closing)];
}

class SideWindows : public Menus, public ::testing::WithParamInterface<SideCase> {
protected:
    // Each side window has its own route: the options button's mouse-down, or a menu item's
    // choose. The window's accessor is read only after that call, since nothing exists before. The
    // trailing nullptr lets the test's assertion catch an unhandled enum value.
    ui::FormWindow* open(Side side) {
        switch (side) {
        case Side::Options:
            window->btnoptions_MouseDown();
            return window->optionsWindow();
        case Side::PayTable:
            window->mnuptble->choose();
            return window->payTableWindow();
        case Side::About:
            window->mnuabout->choose();
            return window->aboutBox();
        }
        return nullptr;
    }
    // Returns the button each side window closes with; it is read from the already open window, so
    // call it only after open.
    ui::ThreeDButton* closeButton(Side side) {
        switch (side) {
        case Side::Options:
            return window->optionsWindow()->btnokplayer;
        case Side::PayTable:
            return window->payTableWindow()->btnunloadpays;
        case Side::About:
            return window->aboutBox()->cmdOK;
        }
        return nullptr;
    }
};

TEST_P(SideWindows, OpenWithTheMainWindowDisabledAndEveryClosingEnablesIt) {
    const SideCase c = GetParam();
    // The gamble button is enabled and a cell highlight is shown so the options close can be seen
    // to undo both, while the other two windows must leave them as they are.
    window->doublebutton->setEnabledFlag(true);
    window->flasher[7]->showControl();
    ui::FormWindow* side = open(c.side);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->isVisible());
    EXPECT_TRUE(side->isWindow());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(side->isEnabled()) << "a side window is no child of the main window";
    // The main window is disabled directly rather than by modality, which is why the side window
    // stays enabled and its modality is NonModal.
    EXPECT_EQ(side->windowModality(), Qt::NonModal);
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("clicksound")});

    // The main window's timers run on meanwhile.
    window->pplay[3]->hideControl();
    fake.runtime.runFor(500);
    EXPECT_TRUE(window->pplay[3]->visibleFlag());

    // Opening options already stores the record (11 writes), so the log is cleared to count only
    // what closing writes.
    fake.settings.clearWrites();
    switch (c.closing) {
    case Closing::Button:
        QTest::mouseClick(closeButton(c.side), Qt::LeftButton);
        break;
    case Closing::CloseBox:
        side->windowHandle()->close();
        break;
    case Closing::Code:
        side->requestClose();
        break;
    case Closing::Enter:
        QTest::keyClick(side, Qt::Key_Return);
        break;
    case Closing::Escape:
        QTest::keyClick(side, Qt::Key_Escape);
        break;
    }
    EXPECT_FALSE(side->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());

    if (c.side == Side::Options) {
        // The closing sequence also disables the gamble button, hides the cell highlights and
        // stores the record (the OK button stores it once more before the unload).
        EXPECT_FALSE(window->doublebutton->enabledFlag());
        EXPECT_FALSE(window->flasher[7]->visibleFlag());
        // One store of the record is the 11 keys; the OK button stores once before the closing
        // sequence stores again, giving 2 × 11 = 22.
        EXPECT_EQ(fake.settings.writes().size(), c.closing == Closing::Button ? 22u : 11u);
    } else {
        EXPECT_TRUE(window->doublebutton->enabledFlag());
        EXPECT_TRUE(fake.settings.writes().empty());
    }
}

// Each of the three windows is closed by button, close box and code; only the about box is also
// closed by Enter and Escape.
INSTANTIATE_TEST_SUITE_P(EveryWay, SideWindows,
                         ::testing::Values(SideCase{Side::Options, Closing::Button},
                                           SideCase{Side::Options, Closing::CloseBox},
                                           SideCase{Side::Options, Closing::Code},
                                           SideCase{Side::PayTable, Closing::Button},
                                           SideCase{Side::PayTable, Closing::CloseBox},
                                           SideCase{Side::PayTable, Closing::Code},
                                           SideCase{Side::About, Closing::Button},
                                           SideCase{Side::About, Closing::CloseBox},
                                           SideCase{Side::About, Closing::Code},
                                           SideCase{Side::About, Closing::Enter},
                                           SideCase{Side::About, Closing::Escape}));

TEST_F(Menus, TheOptionsWindowShowsThePlayerAndStoresTheRecordWhenItOpens) {
    // A reel speed of 0 is stored here to check the options close corrects it to 1, the same floor
    // start-up applies.
    window->record().reelspeed = 0;
    window->btnoptions_MouseDown();
    options::OptionsWindow* o = window->optionsWindow();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->caption(), QStringLiteral("Kelbo Options"));
    // The stored name "Bea" is shown in capitals.
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player    BEA"));
    // The credit label shows the bank in coins divided by 100: 1250 becomes 12.5.
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 12.5"));
    EXPECT_EQ(o->btnokplayer->caption(), QStringLiteral("O.K. Close and save changes"));
    // Eleven writes mean the whole record was stored once on opening.
    EXPECT_EQ(fake.settings.writes().size(), 11u);
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    o->requestClose();
    EXPECT_EQ(window->record().reelspeed, 1);
    // Opened again, it is loaded afresh.
    window->btnoptions_MouseDown();
    EXPECT_TRUE(window->optionsWindow()->isVisible());
}

TEST_F(Menus, TheOptionsButtonIsRefusedInAFreeSpinSeriesAndWhileTheGambleShows) {
    // The true pass has a series with the gamble panel hidden, the false pass has no series with
    // the gamble panel shown; either alone must refuse the options button.
    for (const bool series : {true, false}) {
        SCOPED_TRACE(series);
        window->state().freespinmode = series ? kTrue : table::kFalse;
        window->pandouble->setVisibleFlag(!series);
        window->doublebutton->setEnabledFlag(true);
        window->btnoptions_MouseDown();
        EXPECT_FALSE(window->btnoptions->visibleFlag()) << "still looks pressed";
        EXPECT_EQ(window->optionsWindow(), nullptr);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_TRUE(window->doublebutton->enabledFlag());
        EXPECT_TRUE(fake.sound.names().isEmpty());
        // Even a refused press gets its look back at mouse-up.
        window->btnoptions_MouseUp();
        EXPECT_TRUE(window->btnoptions->visibleFlag());
    }
}

TEST_F(Menus, AboutAndPayTableDoNothingInAFreeSpinSeries) {
    window->state().freespinmode = kTrue;
    window->mnuabout->choose();
    window->mnuptble->choose();
    EXPECT_EQ(window->aboutBox(), nullptr);
    EXPECT_EQ(window->payTableWindow(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(fake.sound.names().isEmpty());
}

TEST_F(Menus, ThePayTableHidesTheNoCreditPanelTheAboutBoxLeavesIt) {
    window->pannomoney->showControl();
    window->mnuabout->choose();
    EXPECT_TRUE(window->pannomoney->visibleFlag());
    window->aboutBox()->requestClose();
    window->mnuptble->choose();
    // Only the pay table hides the no-credit panel; the about box was just shown to leave it
    // visible.
    EXPECT_FALSE(window->pannomoney->visibleFlag());
    options::PayTableWindow* pays = window->payTableWindow();
    EXPECT_EQ(pays->caption(), QStringLiteral("KELBO  PAYTABLE"));
    EXPECT_EQ(pays->btnunloadpays->caption(), QStringLiteral("Close Paytable"));
    // Centred over the main window.
    EXPECT_NEAR(pays->frameGeometry().center().x(), window->frameGeometry().center().x(), 1);
    EXPECT_NEAR(pays->frameGeometry().center().y(), window->frameGeometry().center().y(), 1);
}

TEST_F(Menus, TheAboutBoxNamesTheProgramCentredWithItsOpenedHeight) {
    window->mnuabout->choose();
    options::AboutBox* about = window->aboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->caption(), QStringLiteral("About Tindaro"));
    EXPECT_TRUE(about->lblTitle->visible());
    EXPECT_TRUE(about->lblTitle->text().startsWith(QStringLiteral("Tindaro")));
    // The opened height is 1815 twips as laid out, with a title bar of 20 pixels and a border
    // of 1: the inside is 100 pixels high whatever frame the desktop draws.
    EXPECT_EQ(about->size(), QSize(382, 100));
    EXPECT_NEAR(about->frameGeometry().center().x(), window->frameGeometry().center().x(), 1);
    EXPECT_NEAR(about->frameGeometry().center().y(), window->frameGeometry().center().y(), 1);
    about->requestClose();

    // centreform leaves the box where it is while the main window is not in its normal state.
    window->showMinimized();
    about->move(40, 30);
    about->centreform(*about);
    EXPECT_EQ(about->pos(), QPoint(40, 30));
}

} // namespace
} // namespace tindaro::testing
