// The side windows and the message boxes under window managers that minimise them on request
// whatever they are named: a side window or a box that is minimised does not leave the table (or
// the options window behind a box) dead.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>

namespace {

using namespace wm;

// Which window is minimised.
enum class Kind { Options, PayTable, About, NothingEntered, AutoplayNotice };

// One side window or box: what it is called, and whether it blocks the options window (a box
// over it) rather than the table.
struct Kept {
    const char* name;
    const char* title;
    Kind kind;
    bool overOptions;
};

const Kept kKept[] = {
    {"options_window", "Kelbo Options", Kind::Options, false},
    {"pay_table", "KELBO  PAYTABLE", Kind::PayTable, false},
    {"about_box", "About Tindaro", Kind::About, false},
    {"nothing_entered_over_the_options_window", "Tindaro", Kind::NothingEntered, true},
    {"autoplay_notice_over_the_table", "Tindaro", Kind::AutoplayNotice, false},
};

// The window managers here that minimise a window on request whatever it is named.
const char* const kManagers[] = {"fluxbox", "metacity", "kwin_x11"};

using Param = std::tuple<const char*, int>;

class Minimised : public UnderAWindowManager, public ::testing::WithParamInterface<Param> {
protected:
    QString manager() const override { return QString::fromLatin1(std::get<0>(GetParam())); }
    const Kept& kept() const { return kKept[std::get<1>(GetParam())]; }

    // Opens a window from the main window holding the keyboard, as the player does: a click on
    // the table's blank strip at the bottom right gives it the keys, where the window manager
    // gave them to no window when the last one closed.
    Window openFromTable(const std::function<void()>& opening, const char* title) {
        desktop.click(onTable(805, 598));
        EXPECT_TRUE(waitFor([&] { return desktop.active() == main; }))
            << "the main window has the keyboard; active: \""
            << desktop.name(desktop.active()).toStdString() << "\"";
        opening();
        return waitForWindow(QString::fromLatin1(title));
    }

    // Opens the window `kept()` names; the options window, when it stands behind, is kept in
    // `options`.
    Window open() {
        const auto openTheOptions = [&] {
            return openFromTable([&] { desktop.click(onTable(583, 485)); }, "Kelbo Options");
        };
        switch (kept().kind) {
        case Kind::Options:
            return options = openTheOptions();
        case Kind::PayTable:
            return openFromTable([&] { desktop.key(QStringLiteral("alt+p")); }, kept().title);
        case Kind::About:
            return openFromTable([&] { desktop.key(QStringLiteral("alt+a")); }, kept().title);
        case Kind::NothingEntered:
            options = openTheOptions();
            EXPECT_TRUE(waitFor([&] { return desktop.active() == options; }));
            desktop.key(QStringLiteral("Return")); // the name box empty
            return waitForWindow(QString::fromLatin1(kept().title));
        case Kind::AutoplayNotice: // AUTO ON: the notice shows the first time
            return openFromTable([&] { desktop.click(onTable(435, 485)); }, kept().title);
        }
        return None;
    }

    // Typed keys reach the window: the name box names the place, a box's Return closes it.
    void typeAndCheck() {
        switch (kept().kind) {
        case Kind::Options:
            desktop.type(QStringLiteral("Mi"));
            desktop.key(QStringLiteral("Return"));
            EXPECT_TRUE(waitFor([&] { return desktop.name(main).endsWith(QStringLiteral("MI")); }))
                << desktop.name(main).toStdString();
            break;
        case Kind::PayTable: // takes no keys of its own
            break;
        case Kind::About:
        case Kind::NothingEntered:
        case Kind::AutoplayNotice:
            returnCloses(kept().title);
            break;
        }
    }
    // Return closes a box, or the about box, whose default button is OK.
    void returnCloses(const char* title) {
        desktop.key(QStringLiteral("Return"));
        EXPECT_TRUE(waitFor([&] { return !desktop.find(QString::fromLatin1(title)); }))
            << "Return reached it";
    }

    // A point of `blocked`'s client area outside `w`'s frame.
    QPoint besides(Window blocked, Window w) const {
        const QRect c = desktop.client(blocked);
        const QRect f = desktop.frame(w);
        for (const QPoint p : {c.bottomRight() - QPoint(20, 12), c.bottomLeft() + QPoint(20, -12),
                               c.topLeft() + QPoint(20, 12), c.topRight() + QPoint(-20, 12)}) {
            if (!f.contains(p))
                return p;
        }
        ADD_FAILURE() << "the window covers the one it blocks";
        return c.center();
    }
};

// Each side window and a box over each window it can block, minimised by the window manager at
// a real request, then the window it blocks clicked (or, where the manager minimised that one
// with it, brought back as a taskbar does): the window is on the screen and takes the keys.
TEST_P(Minimised, ComesBackWithTheKeysWhenTheWindowItBlocksIsClicked) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const Window w = open();
    ASSERT_NE(w, static_cast<Window>(None));
    ASSERT_TRUE(waitFor([&] { return desktop.active() == w; })) << "it opens with the keys";
    (void)settled(w);

    desktop.watchUnmaps(w);
    desktop.xdotool({QStringLiteral("windowminimize"), QString::number(w)});
    ASSERT_TRUE(waitFor([&] { return desktop.unmapsOf(w) > 0; }))
        << "the window manager minimises it on request";

    // The manager minimises what it minimises with it (KWin the window a modal box belongs to)
    // and holds the window minimised, or the program has brought it back already.
    const Window blocked = kept().overOptions ? options : main;
    ASSERT_TRUE(waitFor(
        [&] { return desktop.viewable(w) || desktop.iconic(w) || !desktop.viewable(blocked); }));
    // The player clicks the window it blocks where it shows. Where the manager minimises that
    // one with it (at once, or while the click is on its way), the player brings it back as a
    // taskbar does.
    if (desktop.viewable(blocked))
        desktop.click(besides(blocked, w));
    bool broughtBack = false;
    const bool back = waitFor([&] {
        if (!broughtBack && !desktop.viewable(blocked)) {
            desktop.xdotool({QStringLiteral("windowactivate"), QString::number(blocked)});
            broughtBack = true;
        }
        const std::vector<QString> states = desktop.atomNames(w, "_NET_WM_STATE");
        return desktop.viewable(w) &&
               std::find(states.begin(), states.end(), QStringLiteral("_NET_WM_STATE_HIDDEN")) ==
                   states.end() &&
               desktop.active() == w && desktop.focus() == w;
    });
    std::printf("%s, %s minimised, %s %s: %s\n", qPrintable(manager()), kept().name,
                kept().overOptions ? "the options window" : "the table",
                broughtBack ? "minimised with it and brought back" : "clicked",
                back ? "on the screen with the keys" : "still away");
    EXPECT_TRUE(back) << "mapped " << desktop.viewable(w) << ", active \""
                      << desktop.name(desktop.active()).toStdString() << "\", keyboard "
                      << (desktop.focus() == w);
    if (back)
        typeAndCheck();
    EXPECT_EQ(game.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(Managers, Minimised,
                         ::testing::Combine(::testing::ValuesIn(kManagers),
                                            ::testing::Range(0,
                                                             static_cast<int>(std::size(kKept)))),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    kKept[std::get<1>(info.param)].name;
                         });

} // namespace
