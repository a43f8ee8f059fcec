// The screen size buttons: the switch to 800 x 600 (refused with a message on a screen of that
// size already), the way back, and the main window at the screen's top-left corner.

#include "options_fixture.h"

#include <QTest>

#include <ostream>

namespace tindaro::testing {
namespace {

using platform::BoxButtons;
using platform::BoxIcon;

// One setup for the large-screen button: the screen size the fake display reports, whether it
// accepts a mode change, the display calls expected in order, and whether a message, a recorded
// switch and a move to the top-left corner should follow.
struct LargeCase {
    const char* what;
    QSize screen;
    bool accepted;
    QStringList calls;
    bool message, switched, moved;
};

void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.what;
}

class LargeScreen : public OptionsTest, public ::testing::WithParamInterface<LargeCase> {};

// The window is placed at 40,30 before opening, so a move to 0,0 can be told apart from staying
// put. In every case the options window closes and the main window is enabled again.
TEST_P(LargeScreen, SwitchesUnlessTheScreenIs800x600) {
    const LargeCase& c = GetParam();
    fake.display.size = c.screen;
    fake.display.accept = c.accepted;
    createWindow();
    window->move(40, 30);
    open();
    QTest::mouseClick(o().cmdlargescreen, Qt::LeftButton);
    EXPECT_EQ(fake.display.calls, c.calls);
    EXPECT_EQ(window->program().displaySwitched, c.switched);
    if (c.message) {
        ASSERT_EQ(fake.messages.shown().size(), 1u);
        const auto& box = fake.messages.shown().front();
        EXPECT_EQ(box.title, QStringLiteral("Tindaro"));
        // The text is compared exactly, including its trailing carriage return.
        EXPECT_EQ(box.text, QStringLiteral("Already 800 X 600 resolution !!\r"));
        EXPECT_EQ(box.icon, BoxIcon::Information);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
    } else {
        EXPECT_TRUE(fake.messages.shown().empty());
    }
    EXPECT_EQ(window->pos(), c.moved ? QPoint(0, 0) : QPoint(40, 30));
    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// A screen counts as 800 x 600 only when both sides match, so 800 x 1024 and 1280 x 600 still
// switch. When the display refuses the mode, the switch is tried but not recorded as made, and the
// window still moves.
INSTANTIATE_TEST_SUITE_P(
    Screens, LargeScreen,
    ::testing::Values(
        LargeCase{"1024 x 768", {1024, 768}, true, {"switch 800x600"}, false, true, true},
        LargeCase{"800 x 600 already", {800, 600}, true, {}, true, false, false},
        LargeCase{"800 wide, 1024 high", {800, 1024}, true, {"switch 800x600"}, false, true, true},
        LargeCase{"1280 wide, 600 high", {1280, 600}, true, {"switch 800x600"}, false, true, true},
        LargeCase{"a screen without the mode",
                  {1024, 768},
                  false,
                  {"switch 800x600"},
                  false,
                  false,
                  true}),
    [](const auto& info) { return std::to_string(info.index); });

class OriginalScreen : public OptionsTest {
protected:
    void SetUp() override {
        createWindow();
        window->move(40, 30);
    }
};

// The second move back to 40,30 means the final 0,0 position comes from the original-size button
// alone.
TEST_F(OriginalScreen, PutsBackTheModeThisRunSwitched) {
    open();
    QTest::mouseClick(o().cmdlargescreen, Qt::LeftButton);
    window->move(40, 30);
    open();
    QTest::mouseClick(o().cmdorigonal, Qt::LeftButton);
    EXPECT_EQ(fake.display.calls, (QStringList{"switch 800x600", "restore"}));
    EXPECT_FALSE(window->program().displaySwitched);
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

// With no switch made in this run, the display gets no restore call.
TEST_F(OriginalScreen, WithoutASwitchLeavesTheDisplayAndStillMovesAndCloses) {
    open();
    QTest::mouseClick(o().cmdorigonal, Qt::LeftButton);
    EXPECT_TRUE(fake.display.calls.isEmpty());
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    EXPECT_FALSE(o().isVisible());
}

// The refused restore leaves displaySwitched true. The calls are cleared so that only shutdown's
// calls count: exiting throws ProgramEnded after exactly one restore, which is accepted this time.
TEST_F(OriginalScreen, AFailedRestoreIsTriedAgainAtShutDown) {
    open();
    QTest::mouseClick(o().cmdlargescreen, Qt::LeftButton);
    fake.display.accept = false;
    open();
    QTest::mouseClick(o().cmdorigonal, Qt::LeftButton);
    EXPECT_TRUE(window->program().displaySwitched);
    fake.display.accept = true;
    fake.display.calls.clear();
    EXPECT_THROW(window->mnuexit->choose(), ProgramEnded);
    EXPECT_EQ(fake.display.calls, QStringList{QStringLiteral("restore")});
}

} // namespace
} // namespace tindaro::testing
