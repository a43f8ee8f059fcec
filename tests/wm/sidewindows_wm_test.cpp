// The three side windows and the message boxes under a window manager: none offers minimise or
// maximise; the border resizes the options window and the pay table but not the about box; and
// each takes the keyboard when it opens and when it is clicked.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <algorithm>

namespace {

using namespace wm;

struct SideWindow {
    const char* name;
    const char* title;
    bool resizable;
};

const SideWindow kOptions{"options", "Kelbo Options", true};
const SideWindow kPayTable{"pay table", "KELBO  PAYTABLE", true};
const SideWindow kAbout{"about box", "About Tindaro", false};

class SideWindowsOnTheDesktop : public UnderAWindowManager {
protected:
    // Opens the window as the player does, from the main window holding the keyboard, and
    // waits until the window manager has framed it.
    Window open(const SideWindow& side) {
        EXPECT_TRUE(waitFor([&] { return desktop.active() == main; }));
        if (&side == &kOptions)
            desktop.click(onTable(583, 485)); // OPTIONS
        else if (&side == &kPayTable)
            desktop.key(QStringLiteral("alt+p"));
        else
            desktop.key(QStringLiteral("alt+a"));
        return waitForWindow(QString::fromLatin1(side.title));
    }
    // Closes it through the window manager (Alt+F4) and waits until it is gone.
    void close(const SideWindow& side) {
        desktop.key(QStringLiteral("alt+F4"));
        EXPECT_TRUE(waitFor([&] { return !desktop.find(QString::fromLatin1(side.title)); }));
    }
};

bool has(const std::vector<QString>& names, const char* name) {
    return std::find(names.begin(), names.end(), QString::fromLatin1(name)) != names.end();
}

TEST_F(SideWindowsOnTheDesktop, OfferNeitherMinimiseNorMaximiseAndOnlyTheAboutBoxKeepsItsSize) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    for (const SideWindow* side : {&kOptions, &kPayTable, &kAbout}) {
        SCOPED_TRACE(side->name);
        const Window w = open(*side);
        ASSERT_NE(w, static_cast<Window>(None));

        std::vector<QString> actions;
        ASSERT_TRUE(waitFor([&] {
            actions = desktop.atomNames(w, "_NET_WM_ALLOWED_ACTIONS");
            return has(actions, "_NET_WM_ACTION_CLOSE");
        })) << "the window manager offers the close box";
        std::printf("%s: allowed actions", side->name);
        for (const QString& a : actions)
            std::printf(" %s", qPrintable(a));
        std::printf("\n");
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
        EXPECT_EQ(has(actions, "_NET_WM_ACTION_RESIZE"), side->resizable);

        // The player drags the frame's bottom-right corner 90 pixels right and 50 down.
        const QRect before = settled(w);
        const QPoint corner = desktop.frame(w).bottomRight() - QPoint(5, 0);
        desktop.drag(corner, corner + QPoint(90, 50));
        if (side->resizable) {
            EXPECT_TRUE(waitFor([&] {
                return desktop.client(w).size() == before.size() + QSize(90, 50);
            })) << "client "
                << desktop.client(w).width() << " x " << desktop.client(w).height();
            EXPECT_EQ(desktop.client(w).topLeft(), before.topLeft());
        } else {
            // The program asks for a larger size too; then a move, which the window manager
            // carries out after both.
            const QString id = QString::number(w);
            desktop.xdotool({QStringLiteral("windowsize"), id, QString::number(before.width() + 90),
                             QString::number(before.height() + 50)});
            const QPoint moved = before.topLeft() + QPoint(20, 10);
            desktop.xdotool({QStringLiteral("windowmove"), id, QString::number(moved.x()),
                             QString::number(moved.y())});
            EXPECT_TRUE(waitFor([&] { return desktop.client(w).topLeft() == moved; }));
            EXPECT_EQ(desktop.client(w).size(), before.size());
        }
        close(*side);
    }
    EXPECT_EQ(game.state(), QProcess::Running);
}

// A message box has its close box only, as minimised it would take the game off the screen
// with it, waiting for an answer; it has the keyboard, so Return answers it.
TEST_F(SideWindowsOnTheDesktop, AMessageBoxOffersNeitherMinimiseNorMaximiseAndHasTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
    desktop.click(onTable(435, 485)); // AUTO ON: the notice shown the first time
    const Window box = waitForWindow(QStringLiteral("Tindaro"));
    ASSERT_NE(box, static_cast<Window>(None));
    std::vector<QString> actions;
    ASSERT_TRUE(waitFor([&] {
        actions = desktop.atomNames(box, "_NET_WM_ALLOWED_ACTIONS");
        return has(actions, "_NET_WM_ACTION_CLOSE");
    }));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_TRUE(waitFor([&] { return desktop.active() == box; }));
    desktop.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitFor([&] { return !desktop.find(QStringLiteral("Tindaro")); }));
    EXPECT_EQ(game.state(), QProcess::Running);
}

TEST_F(SideWindowsOnTheDesktop, TakeTheKeyboardWhenTheyOpenAndWhenClickedAfterAnotherProgramHadIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    for (const SideWindow* side : {&kPayTable, &kAbout}) {
        SCOPED_TRACE(side->name);
        const Window w = open(*side);
        EXPECT_TRUE(waitFor([&] { return desktop.active() == w; }));
        close(*side);
    }

    // The options window: another program takes the keyboard while it is open; a click in the
    // name box gives it back, and the name typed there is committed.
    const Window options = open(kOptions);
    ASSERT_TRUE(waitFor([&] { return desktop.active() == options; }));
    // The name box: 1780, 240, 1455 x 375 twips in "Kelbo Options" at 0, 120.
    const QRect c = settled(options);
    const QPoint nameBox(c.left() + 160, c.top() + 34);
    const Window other = desktop.otherProgramWindow(QRect(700, 600, 200, 100));
    ASSERT_TRUE(waitFor([&] { return desktop.extents(other).size() == 4; }));
    desktop.xdotool({QStringLiteral("windowactivate"), QString::number(other)});
    ASSERT_TRUE(waitFor([&] { return desktop.active() == other; }));
    // At once, as a player switching back does.
    desktop.click(nameBox);
    EXPECT_TRUE(waitFor([&] { return desktop.active() == options; }));
    desktop.type(QStringLiteral("Cy"));
    desktop.key(QStringLiteral("Return"));
    EXPECT_TRUE(waitFor([&] { return desktop.name(main).endsWith(QStringLiteral("CY")); }))
        << desktop.name(main).toStdString();
}

} // namespace
