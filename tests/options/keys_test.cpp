// The options window's keys: typed keys go to the control that has the keyboard, the name box
// from the opening, and only a control that takes keys can take them from it. A click on a
// label, a frame or the window's own face, Tab, or a way back to the window after another one
// had the keyboard leaves them where they were.
//
// Clicks and keys arrive as the window system delivers them: at a point of the window, which
// finds the widget there, and to the window, which hands keys to its focus.

#include "options_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>

namespace tindaro::testing {
namespace {

class OptionsKeys : public OptionsTest {
protected:
    void SetUp() override {
        createWindow();
        window->show();
        open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&o()));
        ASSERT_EQ(QApplication::focusWidget(), nameBox()) << "the name box has the keyboard";
    }

    QWidget* nameBox() { return o().player1->edit(); }

    // Typed as the player types: to the window that has the keyboard.
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
    }
    // A click at a point of the window, given in twips from the top-left corner of `on`.
    void clickOn(QWidget* on, int x, int y) {
        const QPoint at = on->mapTo(&o(), QPoint(ui::px(x), ui::px(y)));
        QTest::mouseClick(o().windowHandle(), Qt::LeftButton, {}, at);
    }
    // Makes `w` the active window, as the desktop does when the player turns to it.
    static void activate(QWidget& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// --- Clicks that are on no control taking keys ------------------------------------------------

struct Target {
    const char* what;
    // The widget the click lands on, and for a windowless label the label it hits there.
    std::function<QWidget*(options::OptionsWindow&)> widget;
    int x, y; // twips from the widget's top-left corner
    std::function<const ui::Item*(options::OptionsWindow&)> label = {};
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.what;
}

class ClickedTarget : public OptionsKeys, public ::testing::WithParamInterface<Target> {};

TEST_P(ClickedTarget, LeavesTheKeysInTheNameBox) {
    const Target& t = GetParam();
    options::OptionsWindow& w = o();
    QWidget* on = t.widget(w);
    const QPoint at = on->mapTo(&w, QPoint(ui::px(t.x), ui::px(t.y)));
    ASSERT_EQ(w.childAt(at), on) << "the click lands on " << t.what;
    if (t.label) {
        ASSERT_TRUE(t.label(w)->pixelRect().contains(QPoint(ui::px(t.x), ui::px(t.y))))
            << "and on its label";
    }

    type(QStringLiteral("Ab"));
    EXPECT_EQ(w.player1->text().toStdString(), "Ab");
    clickOn(on, t.x, t.y);
    EXPECT_EQ(QApplication::focusWidget(), nameBox());
    type(QStringLiteral("Cd"));
    press(Qt::Key_Return);

    EXPECT_EQ(rec().currentplayer, "AbCd");
    EXPECT_EQ(stored(1, "currentplayer").toStdString(), "AbCd");
    EXPECT_EQ(window->caption().toStdString(), "Current Player       ABCD");
    EXPECT_EQ(w.player1->text().toStdString(), "");
}

using W = options::OptionsWindow;

INSTANTIATE_TEST_SUITE_P(
    LabelsFramesAndTheWindow, ClickedTarget,
    ::testing::Values(
        Target{"\"Input Player Name\"", [](W& w) { return w.Framemain; }, 540, 480,
               [](W& w) { return w.lblplayername; }},
        Target{"\"Then Enter\"", [](W& w) { return w.Framemain; }, 3800, 480,
               [](W& w) { return w.lblplayername; }},
        Target{"\"Current Player\"", [](W& w) { return w.lblcurrentplayer; }, 600, 150},
        Target{"\"Games Played\"", [](W& w) { return w.lblgames; }, 600, 150},
        Target{"\"Total Wagered\"", [](W& w) { return w.lblwager; }, 600, 150},
        Target{"\"Total Won\"", [](W& w) { return w.lbltotalwon; }, 600, 150},
        Target{"\"Winning/Losing\"", [](W& w) { return w.lblwinlose; }, 600, 150},
        Target{"\"Returned To Player\"", [](W& w) { return w.lblreturned; }, 600, 150},
        Target{"\"Total Invested\"", [](W& w) { return w.lblinvested; }, 600, 150},
        Target{"\"Freespins Won\"", [](W& w) { return w.lblfreespins; }, 600, 150},
        Target{"the caption \"Kelbo Options\"", [](W& w) { return w.Framemain; }, 300, 60},
        Target{"the frame beside the statistics", [](W& w) { return w.Framemain; }, 4600, 2000},
        Target{"the caption \"Win Counter\"", [](W& w) { return w.Framecounter; }, 300, 60},
        Target{"inside \"Win Counter\"", [](W& w) { return w.Framecounter; }, 1450, 500},
        Target{"inside \"toggle sound\"", [](W& w) { return w.soundonof; }, 1500, 500},
        Target{"inside \"Reel Speed\"", [](W& w) { return w.Framespeed; }, 3300, 500},
        Target{"\"<<<Faster   Slower>>>\"", [](W& w) { return w.Framespeed; }, 1500, 820,
               [](W& w) { return w.fastslow; }},
        Target{"the reel speed's text", [](W& w) { return w.Framespeed; }, 600, 1100,
               [](W& w) { return w.speedlab; }},
        Target{"inside \"Payout %\"", [](W& w) { return w.payout[1]; }, 1500, 200},
        Target{"inside \"Screen Size\"", [](W& w) { return w.Frame1; }, 1000, 650},
        Target{"the screen-size note", [](W& w) { return w.Text1; }, 800, 300},
        Target{"the window above the frames", [](W& w) { return w.client(); }, 3000, 60},
        Target{"the window's empty lower part", [](W& w) { return w.client(); }, 3000, 5400},
        Target{"the sound option already selected", [](W& w) { return w.sounds[1]; }, 300, 150}));

// --- Tab --------------------------------------------------------------------------------------

TEST_F(OptionsKeys, OnlyTheNameBoxTakesTheKeyboardSoTabStaysThere) {
    options::OptionsWindow& w = o();
    // Of the window and everything in it, only the name box takes the keyboard by a click or Tab.
    QList<QWidget*> all = w.findChildren<QWidget*>();
    all.prepend(&w);
    for (QWidget* widget : all) {
        if (widget == w.player1 || widget == nameBox())
            continue;
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus)
            << widget->metaObject()->className() << " " << widget->geometry().x() << ","
            << widget->geometry().y();
    }

    type(QStringLiteral("Ab"));
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), nameBox()) << "Tab " << i + 1;
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), nameBox()) << "Shift+Tab " << i + 1;
    }
    type(QStringLiteral("Cd"));
    press(Qt::Key_Return);
    EXPECT_EQ(rec().currentplayer, "AbCd");
}

// --- Ways back to the window ------------------------------------------------------------------

enum class WayBack { TheWindowItself, TheTableBehindIt };

void PrintTo(WayBack w, std::ostream* os) {
    *os << (w == WayBack::TheWindowItself ? "the options window itself" : "the table behind it");
}

class Returning : public OptionsKeys, public ::testing::WithParamInterface<WayBack> {};

// After a click on a label, another window has the keyboard; the player comes back.
TEST_P(Returning, TheKeysGoWhereTheyWentBefore) {
    type(QStringLiteral("Ab"));
    clickOn(o().lbltotalwon, 600, 150);
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.resize(200, 100);
    other.show();
    ASSERT_NO_FATAL_FAILURE(activate(other));
    ASSERT_FALSE(o().isActiveWindow());

    if (GetParam() == WayBack::TheWindowItself)
        activate(o());
    else
        window->activateWindow(); // disabled while the options window is open: it comes forward
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o()));
    EXPECT_EQ(QApplication::focusWidget(), nameBox());
    type(QStringLiteral("Cd"));
    press(Qt::Key_Return);
    EXPECT_EQ(rec().currentplayer, "AbCd");
}

INSTANTIATE_TEST_SUITE_P(AfterAnotherWindow, Returning,
                         ::testing::Values(WayBack::TheWindowItself, WayBack::TheTableBehindIt));

} // namespace
} // namespace tindaro::testing
