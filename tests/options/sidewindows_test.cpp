// The pay-table window and the about box: their layout, their place over the main window, and
// the about box's web link with its busy pointer and its message when the link fails.

#include "options_fixture.h"

#include "assets.h"
#include "options/aboutbox.h"
#include "options/paytablewindow.h"
#include "options/weblink.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>

namespace tindaro::testing {
namespace {

using platform::BoxButtons;
using platform::BoxIcon;

// Opens the pay-table window through its menu entry, as the player does.
class PayTable : public OptionsTest {
protected:
    void SetUp() override {
        createWindow();
        window->mnuptble->choose();
    }
    options::PayTableWindow& pays() { return *window->payTableWindow(); }
};

// The picture is 498 by 376, two pixels smaller each way than the 500 by 378 client area, and
// equals the paytable asset. After a resize to 640 by 480, the button keeps its geometry and the
// top-left 500 by 378 pixels are identical to before.
TEST_F(PayTable, ShowsThePayTablePictureAtItsOwnSizeWithTheCloseButtonOnItsCorner) {
    EXPECT_EQ(pays().caption(), QStringLiteral("KELBO  PAYTABLE"));
    EXPECT_EQ(pays().client()->size(), QSize(500, 378));
    const QImage picture = pays().client()->picture().toImage();
    EXPECT_EQ(picture.size(), QSize(498, 376));
    EXPECT_EQ(picture, assets::picture(QStringLiteral("paytable")).toImage());
    EXPECT_EQ(pays().btnunloadpays->geometry(), QRect(384, 288, 101, 73));
    // The window can be resized; the picture and the button stay where they are.
    const QImage before = pays().grab(QRect(0, 0, 500, 378)).toImage();
    pays().resize(640, 480);
    EXPECT_EQ(pays().size(), QSize(640, 480));
    EXPECT_EQ(pays().btnunloadpays->geometry(), QRect(384, 288, 101, 73));
    EXPECT_EQ(pays().grab(QRect(0, 0, 500, 378)).toImage(), before);
}

// A minimised window moved to (40, 30) keeps its position through CenterForm. Once it is shown
// normally, CenterForm puts its frame centre within one pixel of the main window's centre
// horizontally.
TEST_F(PayTable, CenterFormLeavesAWindowThatIsNotInItsNormalState) {
    pays().showMinimized();
    pays().move(40, 30);
    const QPoint at = pays().pos();
    pays().CenterForm(pays());
    EXPECT_EQ(pays().pos(), at);
    pays().showNormal();
    pays().CenterForm(pays());
    EXPECT_NEAR(pays().frameGeometry().center().x(), window->frameGeometry().center().x(), 1);
}

// --- Whose windows they are, and their borders ------------------------------------------------

struct SideWindowCase {
    const char* name;
    // Opens the side window the way the player does and returns the window the main window then
    // holds.
    std::function<ui::FormWindow*(table::Kelbo&)> open;
    // An invalid QSize marks the about box, which has a fixed size.
    QSize designed; // the client area as designed, for the two that can be resized
};

const SideWindowCase kSideWindows[] = {
    {"options",
     [](table::Kelbo& w) -> ui::FormWindow* {
         w.btnoptions_MouseDown();
         return w.optionsWindow();
     },
     QSize(570, 384)},
    {"pay table",
     [](table::Kelbo& w) -> ui::FormWindow* {
         w.mnuptble->choose();
         return w.payTableWindow();
     },
     QSize(500, 378)},
    {"about box",
     [](table::Kelbo& w) -> ui::FormWindow* {
         w.mnuabout->choose();
         return w.aboutBox();
     },
     QSize()},
};

// Each case builds its own FakePlatform and main window, so a window opened in one case cannot
// affect the next.
TEST(SideWindowOwner, EachSideWindowIsADialogOfTheMainWindow) {
    // The desktop keeps a dialog in front of the window it belongs to (WM_TRANSIENT_FOR).
    for (const SideWindowCase& c : kSideWindows) {
        SCOPED_TRACE(c.name);
        FakePlatform fake;
        table::Kelbo window(fake.platform());
        window.Form_Load();
        ui::FormWindow* side = c.open(window);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->windowType(), Qt::Dialog);
        ASSERT_NE(side->windowHandle(), nullptr);
        EXPECT_EQ(side->windowHandle()->transientParent(), window.windowHandle());
        // A side window that was a child widget would be disabled along with the main window. With
        // only a transient parent it stays usable while the main window is disabled, as the About
        // tests show.
        EXPECT_EQ(side->parentWidget(), nullptr) << "not disabled with the main window";
        EXPECT_TRUE(side->isEnabled());
        EXPECT_EQ(side->windowModality(), Qt::NonModal) << "modeless";
    }
}

TEST(SideWindowBorder, NoMinimiseOrMaximiseBoxAndOnlyTheAboutBoxIsFixed) {
    for (const SideWindowCase& c : kSideWindows) {
        SCOPED_TRACE(c.name);
        FakePlatform fake;
        table::Kelbo window(fake.platform());
        window.Form_Load();
        ui::FormWindow* side = c.open(window);
        ASSERT_NE(side, nullptr);
        const Qt::WindowFlags flags = side->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        if (c.designed.isValid()) {
            // Larger without bound; never smaller than designed, so nothing is cut off.
            EXPECT_EQ(side->size(), c.designed);
            EXPECT_EQ(side->minimumSize(), c.designed);
            EXPECT_EQ(side->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            // Shrinking below the designed size is held at the designed size by the minimum;
            // growing by 100 each way is accepted.
            side->resize(c.designed - QSize(100, 100));
            EXPECT_EQ(side->size(), c.designed);
            side->resize(c.designed + QSize(100, 100));
            EXPECT_EQ(side->size(), c.designed + QSize(100, 100));
        } else {
            // The about box keeps the size it was opened with.
            EXPECT_EQ(side->minimumSize(), side->size());
            EXPECT_EQ(side->maximumSize(), side->size());
        }
    }
}

// --- The about box and its web link -----------------------------------------------------------

// Records the pointer shape while the desktop is asked to open the link.
class PointerWatchingLinks final : public platform::LinkOpener {
public:
    // Records the address and keeps the late-failure callback only when it accepts. It samples the
    // override pointer at the moment of the call (nullopt when none is set), then reports `error`
    // through errorCode and returns `accept`.
    bool open(const QString& address, int& errorCode, LateFailure failedLater) override {
        opened << address;
        if (accept)
            pending.push_back(std::move(failedLater));
        const QCursor* c = QGuiApplication::overrideCursor();
        pointerDuringCall = c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
        errorCode = error;
        return accept;
    }
    QStringList opened;
    bool accept = true;
    int error = 0;
    std::optional<Qt::CursorShape> pointerDuringCall;
    std::vector<LateFailure> pending;
};

class About : public OptionsTest {
protected:
    // Builds the main window itself so the platform carries these fake parts with `links` as its
    // link opener, then opens the about box from the menu.
    void SetUp() override {
        window = std::make_unique<table::Kelbo>(
            platform::Platform{fake.runtime, fake.sound, fake.settings, fake.messages, fake.random,
                               fake.display, links});
        window->Form_Load();
        window->mnuabout->choose();
    }
    // Each restoreOverrideCursor call removes one level, so the loop clears every pointer a test
    // left behind before the next test starts.
    void TearDown() override {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    options::AboutBox& about() { return *window->aboutBox(); }
    // Tests set `accept` and `error` before clicking, and read what was recorded afterwards.
    PointerWatchingLinks links;
};

// Line1 coordinates are converted with ui::px and compared with the client height: both separator
// ends lie below the shown area, while the web-site button ends inside it.
TEST_F(About, InvitesToTheMakersWebSite) {
    EXPECT_EQ(about().cmdquendra->caption(), QStringLiteral("Quendra"));
    EXPECT_FALSE(about().Label2->text().isEmpty());
    EXPECT_EQ(about().cmdOK->caption(), QStringLiteral("OK"));
    // At the opened height the separator lies below what shows.
    EXPECT_GT(ui::px(about().Line1[1]->y1()), about().client()->height());
    EXPECT_GT(ui::px(about().Line1[0]->y1()), about().client()->height());
    // The web-site button is within it.
    EXPECT_LE(about().cmdquendra->geometry().bottom(), about().client()->height());
}

// A successful open shows the wait pointer only during the call and no message. The box stays open
// and the main window stays disabled.
TEST_F(About, ALinkThatOpensShowsNothingAndLeavesTheBoxOpen) {
    QTest::mouseClick(about().cmdquendra, Qt::LeftButton);
    EXPECT_EQ(links.opened, QStringList{QStringLiteral("https://www.tindaro.example/")});
    EXPECT_EQ(links.pointerDuringCall, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default pointer afterwards";
    EXPECT_TRUE(fake.messages.shown().empty());
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(window->isEnabled());
}

TEST_F(About, ALinkThatFailsNamesTheLinkAndTheCodeWithTheDefaultPointer) {
    links.accept = false;
    links.error = 5;
    // An empty optional means the message hook never ran; a value of nullptr means it ran with no
    // override pointer set.
    std::optional<const QCursor*> pointerWhileShown;
    fake.messages.whileOpen = [&] { pointerWhileShown = QGuiApplication::overrideCursor(); };
    QTest::mouseClick(about().cmdquendra, Qt::LeftButton);
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    const auto& box = fake.messages.shown().front();
    EXPECT_EQ(box.title, QStringLiteral("ExecuteLink"));
    EXPECT_EQ(box.text,
              QStringLiteral("error Opening Link to https://www.tindaro.example/\r\n\r\n5"));
    EXPECT_EQ(box.icon, BoxIcon::None);
    EXPECT_EQ(box.buttons, BoxButtons::Ok);
    ASSERT_TRUE(pointerWhileShown.has_value());
    EXPECT_EQ(*pointerWhileShown, nullptr) << "the pointer is back before the message";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(window->isEnabled());
}

// The call is accepted, so the callback is kept in `pending`. Calling it with 1003 plays the
// launcher's later failure, which must then show the message with the default pointer.
TEST_F(About, ALauncherThatFailsAfterTheCallIsReportedWhenItEnds) {
    // The launcher was started; the game goes on without waiting for it. Its failure status
    // comes back later, from the event loop.
    QTest::mouseClick(about().cmdquendra, Qt::LeftButton);
    ASSERT_EQ(links.pending.size(), 1u);
    EXPECT_TRUE(fake.messages.shown().empty()) << "nothing while the launcher runs";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::optional<const QCursor*> pointerWhileShown;
    fake.messages.whileOpen = [&] { pointerWhileShown = QGuiApplication::overrideCursor(); };
    links.pending.front()(1003);
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    EXPECT_EQ(fake.messages.shown().front().title, QStringLiteral("ExecuteLink"));
    EXPECT_EQ(fake.messages.shown().front().text,
              QStringLiteral("error Opening Link to https://www.tindaro.example/\r\n\r\n1003"));
    EXPECT_EQ(pointerWhileShown, std::optional<const QCursor*>(nullptr));
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(window->isEnabled());
}

// OK closes the box, and runFor(0) lets queued work run, which re-enables the main window. A
// failure reported after that still shows its message and leaves the main window enabled.
TEST_F(About, ALateFailureIsStillReportedAfterTheBoxClosed) {
    QTest::mouseClick(about().cmdquendra, Qt::LeftButton);
    ASSERT_EQ(links.pending.size(), 1u);
    about().cmdOK->press();
    fake.runtime.runFor(0);
    EXPECT_TRUE(window->isEnabled());
    links.pending.front()(1004);
    ASSERT_EQ(fake.messages.shown().size(), 1u);
    EXPECT_TRUE(fake.messages.shown().front().text.endsWith(QStringLiteral("\r\n\r\n1004")));
    EXPECT_TRUE(window->isEnabled());
}

// ExecuteLink is called directly, without the box's button. Messages pile up across the loop, so
// each pass compares against the count taken before it; -1 shows as "-1".
TEST_F(About, EveryFailureIsReportedWhateverItsCode) {
    // A refusal with a code that looks like success is still a failure.
    for (int code : {0, 1, 32, 33, -1}) {
        SCOPED_TRACE(code);
        links.accept = false;
        links.error = code;
        const std::size_t before = fake.messages.shown().size();
        options::ExecuteLink(window->platform(), options::kMakerAddress);
        ASSERT_EQ(fake.messages.shown().size(), before + 1);
        EXPECT_TRUE(fake.messages.shown().back().text.endsWith(QStringLiteral("\r\n\r\n") +
                                                               QString::number(code)));
    }
}

} // namespace
} // namespace tindaro::testing
