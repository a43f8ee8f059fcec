// The controls' rules the game relies on: twips, the pressed look of a hidden picture button,
// disabled controls, windowless items painted and hit-tested by their container, labels.

#include "platform/controls.h"
#include "support/paint_counter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace tindaro::ui;
using tindaro::testing::PaintCounter;

namespace {

// Each case pairs twips with the pixels px must give at 15 twips a pixel, rounded to the nearest
// pixel and mirrored for negatives: 7 is 0.47 of a pixel and gives 0, 8 is 0.53 and gives 1, 23 is
// 1.53 and gives 2, -8 gives -1, and 1105 is 73.67 and gives 74.
TEST(Twips, OneRoundingRuleEverywhere) {
    struct Case {
        int twips, pixels;
    } cases[] = {{0, 0},          {15, 1},      {7, 0},      {8, 1},      {22, 1},
                 {23, 2},         {12165, 811}, {9030, 602}, {1875, 125}, {-1875, 125 * -1},
                 {-41250, -2750}, {-7, 0},      {-8, -1},    {1105, 74}};
    // The twips value is streamed into each failure, so a broken case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(px(c.twips), c.pixels) << c.twips;
}

TEST(Colours, BgrValuesAndDesktopColours) {
    // Values are in blue-green-red order with red in the lowest byte: 0xFF alone is red, 0xFF0000
    // is blue, and 0xFFFF sets red and green, giving yellow.
    EXPECT_EQ(colorOf(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorOf(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorOf(0x0000FFFF), QColor(255, 255, 0));
    // With its top bit set the value is outside the plain colour range; the check asks only that
    // colorOf still gives a valid colour.
    EXPECT_TRUE(colorOf(0x80000005).isValid());
}

// A 3000-twip parent, 200 pixels square, holds a Container that plays the picture button, placed
// 10 pixels in and sized 100 by 40 pixels; the press point 5,5 used below is in the button's own
// pixels.
class PictureButton : public ::testing::Test {
protected:
    void SetUp() override {
        parent.setTwipsGeometry(0, 0, 3000, 3000);
        button = new Container(&parent);
        button->setTwipsGeometry(150, 150, 1500, 600);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    Container parent{nullptr};
    Container* button = nullptr;
};

// The handlers hide the button on the press and show it on the release, the way a picture button
// draws a pressed look; the release must still arrive although the control was hidden in between.
TEST_F(PictureButton, HiddenWhilePressedStillGetsItsMouseUp) {
    int downs = 0, ups = 0;
    button->onMouseDown = [&](const MouseArgs&) {
        ++downs;
        button->hideControl(); // the pressed look
    };
    button->onMouseUp = [&](const MouseArgs&) {
        ++ups;
        button->showControl();
    };
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs, 1);
    // visibleFlag is the control's own state and turns false at once, while isVisible, the
    // widget's, is only checked after the release.
    EXPECT_FALSE(button->visibleFlag());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(button->visibleFlag());
    EXPECT_TRUE(button->isVisible());
}

// Nothing shows the button again here: while the mouse is held it stays a visible widget, holding
// the grab, and only the release takes it off the screen.
TEST_F(PictureButton, HiddenWhilePressedLeavesTheScreenAtMouseUp) {
    button->onMouseDown = [&](const MouseArgs&) { button->hideControl(); };
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button->isVisible()) << "keeps its grab while the button is down";
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->isVisible());
}

TEST_F(PictureButton, AnyMouseButtonIsReported) {
    std::vector<int> buttons;
    button->onMouseDown = [&](const MouseArgs& a) { buttons.push_back(a.button); };
    for (auto b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(button, b, {}, QPoint(5, 5));
        QTest::mouseRelease(button, b, {}, QPoint(5, 5));
    }
    // The reported codes 1, 2 and 4 are the same numbers as Qt's left, right and middle button
    // flags.
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 4}));
}

// The picture has the button's own size, 100 by 40 pixels. A press while disabled calls no handler
// and the flag reads back false; enabled again, the next press gets through.
TEST_F(PictureButton, DisabledTakesNoMouseAndKeepsItsLook) {
    button->setPicture(QPixmap(100, 40));
    int downs = 0;
    button->onMouseDown = [&](const MouseArgs&) { ++downs; };
    button->setEnabledFlag(false);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(button->enabledFlag());
    button->setEnabledFlag(true);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs, 1);
}

// The container is 200 pixels square; at 15 twips a pixel back covers pixels 0 to 99 and front 50
// to 149, so this Image geometry is in twips.
TEST(Container, ItemsAreHitTestedFrontMostFirstAndDisabledOnesIgnored) {
    Container c(nullptr);
    c.setTwipsGeometry(0, 0, 3000, 3000);
    Image back(&c), front(&c);
    back.setGeometry(0, 0, 1500, 1500);
    front.setGeometry(750, 750, 1500, 1500);
    std::vector<char> moved;
    back.onMouseMove = [&](const MouseArgs&) { moved.push_back('b'); };
    front.onMouseMove = [&](const MouseArgs&) { moved.push_back('f'); };
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QTest::mouseMove(&c, QPoint(60, 60)); // both cover it: the later one is in front
    QTest::mouseMove(&c, QPoint(10, 10)); // only the back one
    // Once front is disabled, the move to 62,62 adds nothing to the list: not from front, and not
    // from back either, although back also covers that point.
    front.setEnabled(false);
    QTest::mouseMove(&c, QPoint(62, 62)); // the disabled front one takes nothing
    // Two moves were recorded, front first, so each move reached one item at most.
    EXPECT_EQ(moved, (std::vector<char>{'f', 'b'}));
}

// The surface is 100 pixels square, the segment runs along row 50, and the black box covers
// columns 40 to 59 over the whole height.
TEST(Container, ItemsArePaintedBehindWindowedChildren) {
    Container c(nullptr);
    c.setTwipsGeometry(0, 0, 1500, 1500);
    c.setBackColor(0x00FFFFFF);
    LineSegment seg(&c);
    seg.setPenWidth(10);
    seg.setColor(0x000000FF);
    seg.setPoints(0, 750, 1500, 750);
    Container box(&c);
    box.setBackColor(0x00000000);
    box.setTwipsGeometry(600, 0, 300, 1500);
    // The container is never shown; grab still renders it, items and windowed children together.
    const QImage img = c.grab().toImage();
    // Column 20 lies left of the box, on the segment.
    EXPECT_EQ(img.pixelColor(20, 50), QColor(255, 0, 0)) << "segment on the surface";
    EXPECT_EQ(img.pixelColor(50, 50), QColor(0, 0, 0)) << "the box hides the segment";
}

// A 45 by 25 pixel picture gives 675 by 375 twips, replacing the 780 by 405 set before, while left
// and top stay at 130 and 720.
TEST(Image, TakesThePicturesSizeKeepingItsPlace) {
    Container c(nullptr);
    Image marker(&c);
    marker.setGeometry(130, 720, 780, 405);
    marker.setPicture(QPixmap(45, 25));
    EXPECT_EQ(marker.left(), 130);
    EXPECT_EQ(marker.top(), 720);
    EXPECT_EQ(marker.width(), 675);
    EXPECT_EQ(marker.height(), 375);
}

// Both labels start 900 twips wide at 4995, centred at 5445. The left-aligned one must keep its
// left edge when autosize resizes it, the centred one its centre, within 15 twips or one pixel,
// for a longer text and for a shorter one.
TEST(Label, AutoSizeKeepsLeftEdgeOrCentre) {
    Container c(nullptr);
    Label left(&c), centre(&c);
    for (Label* l : {&left, &centre}) {
        l->setFont(fontOf(QStringLiteral("Liberation Serif"), 15.75, true));
        l->setGeometry(4995, 420, 900, 360);
    }
    left.setAutoSize(true);
    centre.setAlignment(Label::Align::Centre);
    centre.setAutoSize(true);
    const int centreBefore = centre.left() + centre.width() / 2;
    left.setText(QStringLiteral("Good Luck"));
    centre.setText(QStringLiteral("Good Luck"));
    EXPECT_EQ(left.left(), 4995);
    EXPECT_NEAR(centre.left() + centre.width() / 2, centreBefore, 15);
    centre.setText(QStringLiteral("1"));
    EXPECT_NEAR(centre.left() + centre.width() / 2, centreBefore, 15);
}

TEST(Label, ShowsTextAsItStands) {
    // An ampersand or markup in data is shown, not interpreted.
    Container c(nullptr);
    c.setTwipsGeometry(0, 0, 3000, 600);
    Label l(&c);
    l.setFont(fontOf(QStringLiteral("Liberation Serif"), 12, false));
    l.setAutoSize(true);
    l.setText(QStringLiteral("&b"));
    Label plain(&c);
    plain.setFont(l.font());
    plain.setAutoSize(true);
    plain.setText(QStringLiteral("b"));
    // Were the ampersand taken as a mnemonic it would vanish and leave the width of plain b; a
    // wider label shows it was drawn.
    EXPECT_GT(l.width(), plain.width());
}

// 12165 by 9030 twips is exactly 811 by 602 pixels, and the client area keeps that size with a
// menu added; equal minimum and maximum sizes keep the frame from being resized.
TEST(FormWindow, FixedClientAreaBelowTheMenuAndCaptionAsItStands) {
    FormWindow w;
    w.addMenuItem(QStringLiteral("&about"));
    w.setClientSize(12165, 9030);
    EXPECT_EQ(w.client()->width(), 811);
    EXPECT_EQ(w.client()->height(), 602);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the frame cannot be resized";
    // In Qt a "[*]" in a window title is the placeholder for the modified mark; the checks show
    // the caption reads back as given and the title still holds that text.
    w.setCaption(QStringLiteral("Current Player       [*]"));
    EXPECT_EQ(w.caption(), QStringLiteral("Current Player       [*]"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[*]")));
}

TEST(MenuItem, EnabledAndVisibleAreIndependent) {
    FormWindow w;
    MenuItem* m = w.addMenuItem(QStringLiteral("PayLines"));
    int clicks = 0;
    m->onClick = [&] { ++clicks; };
    m->setVisible(false);
    // Hidden, the item's choose runs nothing.
    m->choose();
    m->setVisible(true);
    m->setEnabled(false);
    // Shown but disabled it runs nothing either, and disabling it left visible true.
    m->choose();
    EXPECT_TRUE(m->visible());
    m->setEnabled(true);
    m->choose();
    // Three choose calls, one click: only the shown and enabled item ran its handler.
    EXPECT_EQ(clicks, 1);
}

// --- 3-D option buttons and frames -----------------------------------------------------------

class Options3D : public ::testing::Test {
protected:
    // The window is 400 by 200 pixels, split into two 200-pixel frames. a[1] to a[3] sit in the
    // left frame and b[0], b[1] in the right, each handler recording array, index and value; a[0]
    // stays null so the slots match the indices the options are given.
    void SetUp() override {
        window.setTwipsGeometry(0, 0, 6000, 3000);
        left = new ThreeDFrame(&window);
        left->setTwipsGeometry(0, 0, 3000, 3000);
        right = new ThreeDFrame(&window);
        right->setTwipsGeometry(3000, 0, 3000, 3000);
        for (int k = 1; k <= 3; ++k) {
            a[k] = new ThreeDOption(left, k);
            a[k]->setTwipsGeometry(150, 300 + 450 * (k - 1), 2400, 300);
            a[k]->onClick = [this](int index, int value) { clicks.push_back({'a', index, value}); };
        }
        for (int k = 0; k <= 1; ++k) {
            b[k] = new ThreeDOption(right, k);
            b[k]->setTwipsGeometry(150, 300 + 450 * k, 2400, 300);
            b[k]->onClick = [this](int index, int value) { clicks.push_back({'b', index, value}); };
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    struct Click {
        char array;
        int index, value;
        // The defaulted == lets whole vectors of clicks be compared at once.
        bool operator==(const Click&) const = default;
    };
    // Values come in a fixed order: a[1], a[2], a[3], b[0], b[1].
    std::vector<int> values() const {
        return {a[1]->value(), a[2]->value(), a[3]->value(), b[0]->value(), b[1]->value()};
    }
    Container window{nullptr};
    ThreeDFrame *left = nullptr, *right = nullptr;
    ThreeDOption* a[4] = {};
    ThreeDOption* b[2] = {};
    std::vector<Click> clicks;
};

TEST_F(Options3D, AMouseClickSelectsWithinItsContainerAndRunsTheHandlerOnce) {
    QTest::mouseClick(a[2], Qt::LeftButton, {}, QPoint(5, 5));
    // One click, from the newly selected option, with value 1 for selected.
    EXPECT_EQ(clicks, (std::vector<Click>{{'a', 2, 1}}));
    EXPECT_EQ(values(), (std::vector<int>{0, 1, 0, 0, 0}));
    // The option that loses the selection raises nothing; the other frame is independent.
    QTest::mouseClick(a[3], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(b[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, (std::vector<Click>{{'a', 2, 1}, {'a', 3, 1}, {'b', 1, 1}}));
    EXPECT_EQ(values(), (std::vector<int>{0, 0, 1, 0, 1}));
    // A click on the selected option changes nothing and runs nothing.
    QTest::mouseClick(a[3], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.size(), 3u);
    // A press released outside the option is no click.
    QTest::mousePress(a[1], Qt::LeftButton, {}, QPoint(5, 5));
    // 500 pixels is past the option's 160-pixel width and the frame's 200, so the release lands
    // outside it.
    QTest::mouseRelease(a[1], Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(a[1]->value(), 0);
}

TEST_F(Options3D, ValueFromCodeRunsTheHandlerNestedAlsoWhenSelectedOrDisabled) {
    // The handler runs inside the statement that sets the value and sees the new selection.
    std::vector<std::vector<int>> seen;
    a[1]->onClick = [&](int index, int value) {
        clicks.push_back({'a', index, value});
        seen.push_back(values());
    };
    // Disabling stops only the mouse; setValue still selects and runs the handler.
    a[1]->setEnabledFlag(false);
    a[1]->setValue(1);
    ASSERT_EQ(seen.size(), 1u);
    // Inside the handler a[1] already reads as selected and the others as cleared.
    EXPECT_EQ(seen[0], (std::vector<int>{1, 0, 0, 0, 0}));
    a[1]->setValue(1); // already selected: the handler runs again
    EXPECT_EQ(clicks, (std::vector<Click>{{'a', 1, 1}, {'a', 1, 1}}));
    // Disabled, it takes no click from the mouse.
    a[1]->setValue(0);
    // Setting 0 from code deselects without a handler call, as the count of 2 below confirms.
    EXPECT_EQ(a[1]->value(), 0);
    QTest::mouseClick(a[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(a[1]->value(), 0);
    EXPECT_EQ(clicks.size(), 2u) << "deselecting from code raises nothing either";
}

// setSelected selects quietly and clears the others in the same frame: a[1] replaces a[3], while
// b[0] in the other frame stays, and no click is raised.
TEST_F(Options3D, TheDesignSelectionRaisesNoClick) {
    a[3]->setSelected(true);
    b[0]->setSelected(true);
    a[1]->setSelected(true);
    EXPECT_EQ(values(), (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Options3D, FramesDrawTheirCaptionAndOptionsTheirMark) {
    left->setCaption(QStringLiteral("Reel Speed"));
    left->setFont(fontOf(QStringLiteral("Liberation Serif"), 11.25, true));
    // In blue-green-red order 0x00FF0000 is blue, for the frame caption; 0x000000FF below is red,
    // for the option's.
    left->setTextColor(0x00FF0000);
    a[1]->setCaption(QStringLiteral("Loose"));
    a[1]->setTextColor(0x000000FF);
    a[1]->setFont(fontOf(QStringLiteral("Liberation Serif"), 9.75, true));
    // countPixels walks every pixel of the rectangle, edges included, counting those the predicate
    // accepts.
    auto countPixels = [](const QImage& img, const QRect& area, auto&& test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(img.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // Loose thresholds let antialiased text pixels count.
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 100; };
    const auto red = [](const QColor& c) { return c.red() > 150 && c.blue() < 100; };
    const auto black = [](const QColor& c) { return c.lightness() < 40; };
    QImage img = window.grab().toImage();
    // The left frame sits at the window's corner, so its caption is sought in the top-left 100 by
    // 14 pixels.
    EXPECT_GT(countPixels(img, QRect(0, 0, 100, 14), blue), 20) << "the caption";
    const QRect optionArea(a[1]->geometry());
    EXPECT_GT(countPixels(img, optionArea, red), 10) << "the option's caption";
    // The mark is taken as the option's first 15 pixel columns; selecting must add dark pixels
    // there.
    const QRect mark(optionArea.left(), optionArea.top(), 15, optionArea.height());
    const int unselected = countPixels(img, mark, black);
    a[1]->setSelected(true);
    img = window.grab().toImage();
    EXPECT_GT(countPixels(img, mark, black), unselected) << "the dot of the selected option";
}

// --- The keyboard ------------------------------------------------------------------------------

// A window with two text boxes among controls of every other kind. Clicks and keys arrive as the
// window system delivers them: at a point of the window, and to the window, which hands keys
// to its focus.
class Keyboard : public ::testing::Test {
protected:
    // The client is 400 by 200 pixels. The left half is a frame with the first text box, a label,
    // a container holding a label, and an option; the right half has a button, a panel, a picture
    // container and the second text box, so the two boxes have different parents.
    void SetUp() override {
        window.setClientSize(6000, 3000);
        frame = new ThreeDFrame(window.client());
        frame->setTwipsGeometry(0, 0, 3000, 3000);
        frame->setCaption(QStringLiteral("Frame"));
        first = new TextBox(frame);
        first->setTwipsGeometry(150, 300, 1500, 300);
        label = new Label(frame);
        label->setGeometry(150, 900, 2400, 300);
        label->setText(QStringLiteral("A label"));
        boxed = new Container(frame);
        boxed->setTwipsGeometry(150, 1500, 2400, 300);
        (new Label(boxed))->setGeometry(0, 0, 2400, 300);
        option = new ThreeDOption(frame, 1);
        option->setTwipsGeometry(150, 2100, 2400, 300);
        button = new ThreeDButton(window.client());
        button->setTwipsGeometry(3300, 300, 1500, 450);
        panel = new ThreeDPanel(window.client());
        panel->setTwipsGeometry(3300, 900, 1500, 450);
        picture = new Container(window.client());
        picture->setTwipsGeometry(3300, 1500, 1500, 450);
        second = new TextBox(window.client());
        second->setTwipsGeometry(3300, 2100, 1500, 300);
        window.show();
        window.activateWindow();
        // Keys are sent to the window, so it must be active before any test types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A click at a point of the window given in twips from the top-left corner of `on`.
    void clickOn(QWidget* on, int x, int y) {
        // Twips become pixels inside on, then window coordinates.
        const QPoint at = on->mapTo(&window, QPoint(px(x), px(y)));
        // The widget found at the point must be on itself, not something over it, so the click
        // lands where intended; as an ASSERT inside a void helper, callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(window.childAt(at), on);
        // Sent to the window handle, not the widget, so Qt picks the widget and applies its focus
        // rules as for a click from the window system.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    }
    void type(const char* text) {
        for (; *text; ++text)
            QTest::keyClick(window.windowHandle(), *text);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }
    // Focus lands on the box's inner edit widget rather than the TextBox, so focus checks compare
    // with this.
    static QWidget* keysOf(TextBox* box) { return box->edit(); }

    FormWindow window;
    ThreeDFrame* frame = nullptr;
    TextBox *first = nullptr, *second = nullptr;
    Label* label = nullptr;
    Container *boxed = nullptr, *picture = nullptr;
    ThreeDOption* option = nullptr;
    ThreeDButton* button = nullptr;
    ThreeDPanel* panel = nullptr;
};

TEST_F(Keyboard, AClickOnAControlThatTakesNoKeysLeavesThemInTheTextBox) {
    struct Target {
        const char* what;
        QWidget* on;
        int x, y;
    } const targets[] = {
        {"the frame's caption", frame, 300, 60},
        {"inside the frame", frame, 2700, 1200},
        {"a label", frame, 600, 1000},
        {"a label with a box of its own", boxed, 600, 150},
        {"an option", option, 600, 150},
        {"a button", button, 600, 150},
        {"a panel", panel, 600, 150},
        {"a picture box", picture, 600, 150},
        {"the window's face", window.client(), 5500, 2800},
    };
    // The label targets are given as frame and boxed because clickOn requires that widget to be
    // found at the point: the labels have no widget of their own there.
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    for (TextBox* box : {first, second}) {
        for (const Target& t : targets) {
            SCOPED_TRACE(t.what);
            // Each round empties the box, focuses it from code, types two letters, clicks and
            // types two more; abcd shows the click neither took the focus nor lost a key.
            box->setText({});
            box->setFocus();
            type("ab");
            ASSERT_NO_FATAL_FAILURE(clickOn(t.on, t.x, t.y));
            EXPECT_EQ(QApplication::focusWidget(), keysOf(box));
            type("cd");
            EXPECT_EQ(box->text().toStdString(), "abcd");
        }
    }
    // Nine targets for each of two boxes hit the button once per box, so its handler ran twice
    // though it never took the focus.
    EXPECT_EQ(clicks, 2) << "the button was clicked, for all that";
    EXPECT_EQ(first->text().toStdString(), "abcd");
    EXPECT_EQ(second->text().toStdString(), "abcd");
    // A click into a text box gives it the keys.
    ASSERT_NO_FATAL_FAILURE(clickOn(keysOf(first), 150, 150));
    EXPECT_EQ(QApplication::focusWidget(), keysOf(first));
}

// Three tabs from first alternate the two boxes and end on second, so the backtab returns to
// first; the frame, option and button between them are never stops.
TEST_F(Keyboard, TabGoesFromTextBoxToTextBoxOnly) {
    first->setFocus();
    const QWidget* expected[] = {keysOf(second), keysOf(first), keysOf(second)};
    for (const QWidget* next : expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), keysOf(first));
}

// With both text boxes deleted each key reaches the window's onKeyPress whatever was clicked:
// seven clicks each followed by k, then a space, give seven k's and a space.
TEST_F(Keyboard, WithoutATextBoxTheKeysReachTheWindowAfterAnyClick) {
    delete first;
    delete second;
    first = second = nullptr;
    QString seen;
    // The handler gets the key's character code by reference.
    window.onKeyPress = [&](int& ascii) { seen += QChar(ascii); };
    const std::pair<QWidget*, QPoint> clicks[] = {{frame, {450, 150}},
                                                  {boxed, {450, 150}},
                                                  {option, {450, 150}},
                                                  {button, {450, 150}},
                                                  {panel, {450, 150}},
                                                  {picture, {450, 150}},
                                                  {window.client(), {5500, 2800}}};
    for (const auto& [on, at] : clicks) {
        ASSERT_NO_FATAL_FAILURE(clickOn(on, at.x(), at.y()));
        type("k");
    }
    press(Qt::Key_Space);
    EXPECT_EQ(seen.toStdString(), "kkkkkkk ");
    EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the window is no stop for the keys";
}

// --- Drawing cost ------------------------------------------------------------------------------

class Drawing : public ::testing::Test {
protected:
    // A red 200-pixel surface; a blue box at pixels 50 to 149; inside it a green strip 20 by 300
    // pixels, far taller than the box; a button at the top-left corner and a panel near the bottom
    // left, both clear of the box.
    void SetUp() override {
        surface.setTwipsGeometry(0, 0, 3000, 3000);
        surface.setBackColor(0x000000FF); // red
        box = new Container(&surface);
        box->setTwipsGeometry(750, 750, 1500, 1500);
        box->setBackColor(0x00FF0000); // blue
        strip = new Image(box);
        QPixmap picture(20, 300);
        picture.fill(Qt::green);
        strip->setPicture(picture);
        button = new ThreeDButton(&surface);
        button->setTwipsGeometry(0, 0, 600, 300);
        panel = new ThreeDPanel(&surface);
        panel->setTwipsGeometry(0, 2400, 600, 300);
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
        // Paints left over from showing are flushed here, so counters in the tests see only their
        // own.
        QApplication::processEvents();
    }
    Container surface{nullptr};
    Container* box = nullptr;
    Image* strip = nullptr;
    ThreeDButton* button = nullptr;
    ThreeDPanel* panel = nullptr;
};

TEST_F(Drawing, AnItemMovingInsideAnOpaqueBoxRepaintsOnlyTheBox) {
    // The counter is made after setup, so counts start here.
    PaintCounter paints;
    // Six moves, top from -3000 to 0 in steps of 600, each followed by processing events so it
    // gets painted.
    for (int top = -3000; top <= 0; top += 600) {
        strip->move(0, top);
        QApplication::processEvents();
    }
    EXPECT_GT(paints.of(box), 0);
    // The box is opaque, so nothing behind it is redrawn and the surface gets no paint.
    EXPECT_EQ(paints.of(&surface), 0);
}

TEST_F(Drawing, ShowingAControlThatIsShownRepaintsNothing) {
    PaintCounter paints;
    // All three are shown already.
    for (Control* c : std::initializer_list<Control*>{box, button, panel})
        c->showControl();
    QApplication::processEvents();
    EXPECT_EQ(paints.of(box) + paints.of(button) + paints.of(panel) + paints.of(&surface), 0);
    // A control hidden and shown again is drawn again.
    panel->hideControl();
    panel->showControl();
    QApplication::processEvents();
    EXPECT_GT(paints.of(panel), 0);
}

TEST_F(Drawing, ABoxHiddenWhilePressedShowsWhatLiesBehindIt) {
    box->onMouseDown = [&](const MouseArgs&) { box->hideControl(); };
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(box->isVisible()); // keeps its press
    // Surface pixel 100,100 is inside the box, yet while the hidden box still holds the press the
    // grab shows the red behind it.
    EXPECT_EQ(surface.grab().toImage().pixelColor(100, 100), QColor(255, 0, 0));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(50, 50));
    box->showControl();
    // Shown again after the release, the box's blue is back.
    EXPECT_EQ(surface.grab().toImage().pixelColor(100, 100), QColor(0, 0, 255));
}

// --- Pictures ----------------------------------------------------------------------------------

TEST(Picture, ADeferredPictureIsDecodedOnceWhenFirstNeededAndSharedByItsKey) {
    // decodes counts decoder calls, so laziness and sharing can both be checked.
    int decodes = 0;
    const auto decode = [&decodes] {
        ++decodes;
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        return image;
    };
    // Both pictures get the same key and size.
    const Picture a = Picture::deferred(QStringLiteral("test:shared"), QSize(30, 20), decode);
    const Picture b = Picture::deferred(QStringLiteral("test:shared"), QSize(30, 20), decode);
    Container c(nullptr);
    Image image(&c);
    image.setPicture(a);
    // The stated 30 by 20 gives the size, so the image takes 30 pixels' worth of twips before
    // anything is decoded.
    EXPECT_EQ(image.width(), twips(30)); // sized without its pixels
    EXPECT_FALSE(a.isDecoded());
    EXPECT_EQ(decodes, 0);
    // Asking b for its pixels decodes, and a then reads as decoded too because the key is shared.
    EXPECT_EQ(b.toImage().size(), QSize(30, 20));
    EXPECT_TRUE(a.isDecoded());
    EXPECT_EQ(image.picture().cacheKey(), b.cacheKey());
    // One decode served both pictures.
    EXPECT_EQ(decodes, 1);
}

TEST(Picture, PendingPicturesAreDecodedAheadOffTheUserInterfaceThreadOnceSomethingIsPainted) {
    // Atomic because the decoder writes it on another thread while this one polls.
    std::atomic<QThread*> decodedOn{nullptr};
    const Picture p = Picture::deferred(QStringLiteral("test:ahead"), QSize(8, 8), [&decodedOn] {
        decodedOn = QThread::currentThread();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        return image;
    });
    Container c(nullptr);
    c.setTwipsGeometry(0, 0, 300, 300);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    // Polls every 5 ms for up to 30 seconds, running events meanwhile.
    QDeadlineTimer deadline(30000);
    while (!p.isDecoded() && !deadline.hasExpired())
        QTest::qWait(5);
    ASSERT_TRUE(p.isDecoded());
    EXPECT_NE(decodedOn.load(), nullptr);
    // The decode ran, and on a thread other than this one.
    EXPECT_NE(decodedOn.load(), QThread::currentThread());
    EXPECT_EQ(p.toImage().pixelColor(3, 3), QColor(Qt::cyan));
}

} // namespace

namespace {

// A picture whose bands repeat: rows in blocks of a band's height, block b filled by
// colourOf(b), with an edge of other pixels (and alpha, when asked) to tell the rows apart.
QImage repeatingPicture(int width, int height, const std::vector<int>& blockColours, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The band y / kBandRows picks its block from the list, cycling: with {1, 2, 1, 3, 2},
        // bands 0, 2 and 5 all use block 1.
        const int block =
            blockColours[static_cast<std::size_t>(y / Picture::kBandRows) % blockColours.size()];
        for (int x = 0; x < width; ++x) {
            // Each pixel depends only on block, column and row within the band, so bands of the
            // same block are equal while rows within a band differ; alpha follows the same rule
            // when asked, otherwise it is 255.
            const int a = alpha ? (x * 37 + y % Picture::kBandRows * 11) % 256 : 255;
            image.setPixel(x, y,
                           qRgba((block * 53 + x) % 256,
                                 (block * 91 + y % Picture::kBandRows) % 256, block * 17 % 256, a));
        }
    }
    return image;
}

// Paints onto a dark green canvas of the given size, so see-through pixels show as a blend and two
// drawings compare pixel for pixel.
QImage drawn(const std::function<void(QPainter&)>& paint, QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::darkGreen);
    QPainter p(&canvas);
    paint(p);
    return canvas;
}

} // namespace

TEST(Picture, DrawnFromItsBandsItGivesTheWholePicturesPixels) {
    // Like a reel strip: the blocks repeat, the picture does not end on a whole band, and it
    // is drawn moved partly out of its window.
    const QImage strip = repeatingPicture(20, 7 * Picture::kBandRows + 9, {1, 2, 1, 3, 2}, false);
    // Two equal bands of block 4 plus 3 rows, with alpha varying per pixel.
    const QImage banner = repeatingPicture(30, 2 * Picture::kBandRows + 3, {4, 4}, true);
    const struct Case {
        const char* name;
        const QImage& image;
        QPoint at;
        std::optional<QRect> clip;
    } cases[] = {
        {"at the corner", strip, {0, 0}, {}},
        {"moved up out of the window", strip, {5, -61}, {}},
        {"moved down, clipped", strip, {2, 13}, QRect(0, 30, 40, 50)},
        {"see-through", banner, {4, 7}, {}},
    };
    const QSize window(40, 120);
    // Each case draws with draw and with plain drawPixmap on equal canvases and clips, and the two
    // must match exactly.
    for (const Case& c : cases) {
        const Picture picture(c.image);
        const auto setClip = [&c](QPainter& p) {
            if (c.clip)
                p.setClipRect(*c.clip);
        };
        const QImage expected = drawn(
            [&](QPainter& p) {
                setClip(p);
                p.drawPixmap(c.at, QPixmap::fromImage(c.image));
            },
            window);
        const QImage actual = drawn(
            [&](QPainter& p) {
                setClip(p);
                picture.draw(p, c.at);
            },
            window);
        EXPECT_EQ(actual, expected) << c.name;
        // Kept premultiplied, as a pixmap keeps it.
        EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  c.image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << c.name;
    }
    // Scaled into a face of another size, smoothly, as a button does.
    const Picture picture(strip);
    // A 31 by 90 pixel face makes the strip scale in both directions.
    const QRect face(3, 4, 31, 90);
    const auto scaled = [&](const std::function<void(QPainter&)>& draw) {
        return drawn(
            [&](QPainter& p) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                draw(p);
            },
            window);
    };
    EXPECT_EQ(scaled([&](QPainter& p) { picture.draw(p, face); }),
              scaled([&](QPainter& p) { p.drawPixmap(face, QPixmap::fromImage(strip)); }));
}

TEST(Picture, BandsWithTheSamePixelsAreKeptOnce) {
    // Blocks 201..204 appear in no other test's pictures.
    const int bandBytes = 24 * Picture::kBandRows * 4;
    // keptBytes totals every picture, so only growth from here is measured.
    const qint64 before = Picture::keptBytes();
    const Picture a(repeatingPicture(24, 4 * Picture::kBandRows, {201, 202, 201, 203}, false));
    // Blocks 201, 202, 201, 203: the repeated 201 is kept once, so three bands.
    EXPECT_EQ(Picture::keptBytes() - before, 3 * bandBytes);
    const Picture b(repeatingPicture(24, 3 * Picture::kBandRows, {203, 204, 202}, false));
    // Of 203, 204 and 202 only 204 is new.
    EXPECT_EQ(Picture::keptBytes() - before, 4 * bandBytes);
    // The same bands in a narrower picture are other pixels.
    const Picture c(repeatingPicture(12, Picture::kBandRows, {201}, false));
    // The 12-wide band of block 201 adds half a band.
    EXPECT_EQ(Picture::keptBytes() - before, 4 * bandBytes + bandBytes / 2);
    EXPECT_EQ(b.toImage(), repeatingPicture(24, 3 * Picture::kBandRows, {203, 204, 202}, false));

    // A frame that differs from one kept before in a few rows keeps only the blocks of rows
    // that differ, and still gives its own pixels.
    QImage frame = repeatingPicture(24, 2 * Picture::kBandRows, {205, 206}, false);
    const Picture first(frame);
    const qint64 afterFirst = Picture::keptBytes();
    // One row, kBandRows + 7, in the second band is overwritten.
    for (int x = 0; x < frame.width(); ++x)
        frame.setPixel(x, Picture::kBandRows + 7, qRgb(1, 2, 3));
    const Picture second(frame);
    const qint64 grown = Picture::keptBytes() - afterFirst;
    EXPECT_GT(grown, 0);
    // Growth is above zero but at most half a band, so less than the whole changed band was kept.
    EXPECT_LE(grown, bandBytes / 2);
    EXPECT_EQ(second.toImage(), frame);
    // first still gives its own pixels, so the change did not reach what it shares.
    EXPECT_EQ(first.toImage(), repeatingPicture(24, 2 * Picture::kBandRows, {205, 206}, false));
    const QImage drawnSecond =
        drawn([&](QPainter& p) { second.draw(p, QPoint(3, -4)); }, QSize(40, 60));
    EXPECT_EQ(drawnSecond, drawn([&](QPainter& p) { p.drawImage(3, -4, frame); }, QSize(40, 60)));
}

TEST(Picture, PicturesDecodedSideBySideAreKeptWholeUntilTheWorkerCutsThemIntoBands) {
    // Something painted: pictures made from now on are decoded ahead.
    Container c(nullptr);
    c.setTwipsGeometry(0, 0, 300, 300);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    const QImage pixels = repeatingPicture(16, 3 * Picture::kBandRows, {301, 302, 303}, false);
    const qint64 before = Picture::keptBytes();
    const Picture p = Picture::deferred(QStringLiteral("test:side-by-side"), pixels.size(),
                                        [pixels] { return pixels; });
    // decodeNow decodes at once on this thread.
    Picture::decodeNow({p});
    EXPECT_TRUE(p.isDecoded());
    EXPECT_EQ(Picture::keptBytes(), before); // whole, not in bands yet
    QDeadlineTimer deadline(30000);
    // Waits until the worker has nothing pending.
    while (Picture::pendingCount() > 0 && !deadline.hasExpired())
        QTest::qWait(5);
    ASSERT_EQ(Picture::pendingCount(), 0);
    // Blocks 301 to 303 differ, so three new bands 16 pixels wide are counted.
    EXPECT_EQ(Picture::keptBytes() - before, 3 * 16 * Picture::kBandRows * 4);
    EXPECT_EQ(p.toImage(), pixels);
}
