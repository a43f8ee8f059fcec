// The options window's name box under a window manager, with real clicks and keys: the player
// types "Ab", clicks somewhere that is no control taking keys (a label, a frame, the window's
// face, its title bar, the table behind it) or turns to another program and back, then types
// "Cd" and Enter. The place is named "AbCd", as the settings file shows.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <QSettings>

#include <algorithm>

namespace {

using namespace wm;

// The window manager's active window, change by change, from the moment the watch is made: on a
// connection of its own, which the manager tells of every change.
class ActiveWatch {
public:
    explicit ActiveWatch(const Desktop& desktop) : desktop_(desktop) {
        x_ = XOpenDisplay(desktop.environment().value(QStringLiteral("DISPLAY")).toLatin1());
        if (!x_)
            return;
        atom_ = XInternAtom(x_, "_NET_ACTIVE_WINDOW", False);
        XSelectInput(x_, DefaultRootWindow(x_), PropertyChangeMask);
        XSync(x_, False);
    }
    ~ActiveWatch() {
        if (x_)
            XCloseDisplay(x_);
    }
    ActiveWatch(const ActiveWatch&) = delete;
    ActiveWatch& operator=(const ActiveWatch&) = delete;

    // The active window as read on each change seen so far.
    const std::vector<Window>& changes() {
        while (x_ && XPending(x_)) {
            XEvent e;
            XNextEvent(x_, &e);
            if (e.type == PropertyNotify && e.xproperty.atom == atom_)
                seen_.push_back(desktop_.active());
        }
        return seen_;
    }

private:
    const Desktop& desktop_;
    Display* x_ = nullptr;
    Atom atom_ = None;
    std::vector<Window> seen_;
};

class OptionsKeysOnTheDesktop : public UnderAWindowManager {
protected:
    // The name place 1 holds in the settings file. Read from a copy of a name of its own: within
    // a process QSettings keeps what it read of a file.
    QString storedName() const {
        QFile file(home.filePath(QStringLiteral("config/tindaro/tindaro.ini")));
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("copy.ini"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.readAll()) < 0)
            return {};
        out.close();
        return QSettings(copy, QSettings::IniFormat)
            .value(QStringLiteral("player1/currentplayer"))
            .toString();
    }

    // Clicks at `at` on the program's window `w` and waits until the program has taken the press.
    void clickInto(Window w, QPoint at) {
        const long before = desktop.userTime(w);
        desktop.click(at);
        EXPECT_TRUE(waitFor([&] { return desktop.userTime(w) != before; }))
            << "the click reached the program";
    }

    // A point of the options window's client area, given in twips.
    QPoint inOptions(int xTwips, int yTwips) const {
        return client.topLeft() + QPoint((xTwips + 7) / 15, (yTwips + 7) / 15);
    }
    // The name box: 1780, 240, 1455 x 375 twips in "Kelbo Options" at 0, 120.
    QPoint nameBox() const { return inOptions(1780 + 700, 120 + 240 + 180); }
    QPoint titleBar() const {
        const QRect f = desktop.frame(options);
        return QPoint(f.left() + f.width() / 3,
                      f.top() + static_cast<int>(desktop.extents(options)[2]) / 2);
    }

    // Commits what the name box holds with Enter and returns the name stored then; an empty
    // box is answered by a message box, which is closed.
    QString commit(const QString& before) {
        desktop.key(QStringLiteral("Return"));
        QString name;
        std::optional<Window> box;
        EXPECT_TRUE(waitFor([&] {
            name = storedName();
            box = desktop.find(QStringLiteral("Tindaro"));
            return name != before || box;
        }));
        if (box) {
            EXPECT_TRUE(waitFor([&] { return desktop.active() == *box; }));
            desktop.key(QStringLiteral("Return"));
            EXPECT_TRUE(waitFor([&] { return !desktop.find(QStringLiteral("Tindaro")); }));
            return {};
        }
        return name;
    }

    QRect client;
};

struct Target {
    const char* what;
    std::function<void()> click;
};

TEST_F(OptionsKeysOnTheDesktop, EveryKeyTypedReachesTheNameBoxWhateverIsClickedBetween) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(openOptions());
    client = settled(options);
    const Window other = desktop.otherProgramWindow(QRect(700, 600, 200, 100));
    ASSERT_TRUE(waitFor([&] { return desktop.extents(other).size() == 4; }));
    desktop.xdotool({QStringLiteral("windowactivate"), QString::number(options)});
    ASSERT_TRUE(waitFor([&] { return desktop.active() == options; }));

    // A click on the options window at a point in twips of its client area (onWindow), or of
    // the frame "Kelbo Options", which stands at 0, 120 in it (onMainFrame).
    const auto onWindow = [&](int x, int y) {
        return [=, this] { clickInto(options, inOptions(x, y)); };
    };
    const auto onMainFrame = [&](int x, int y) { return onWindow(x, 120 + y); };
    // Another program takes the keyboard; `back` returns to the options window.
    const auto afterAnotherProgram = [&](std::function<void()> back) {
        return [=, this] {
            desktop.xdotool({QStringLiteral("windowactivate"), QString::number(other)});
            ASSERT_TRUE(waitFor([&] { return desktop.active() == other; }));
            back();
            ASSERT_TRUE(waitFor([&] { return desktop.active() == options; }));
        };
    };
    // The table is disabled while the options window is open: a click on it activates it for a
    // moment, and the options window comes forward again with the keyboard.
    const auto onTheTable = [&](int x, int y) {
        return [=, this] {
            const QPoint at = onTable(x, y);
            ASSERT_FALSE(desktop.frame(options).contains(at));
            ActiveWatch watch(desktop);
            desktop.click(at);
            EXPECT_TRUE(waitFor([&] {
                const std::vector<Window>& c = watch.changes();
                return (std::find(c.begin(), c.end(), main) != c.end() || c.size() >= 2) &&
                       desktop.active() == options;
            })) << "the options window has the keyboard again";
        };
    };
    const auto onTheTitleBar = [&] { desktop.click(titleBar()); };

    const Target targets[] = {
        {"label \"Input Player Name\"", onMainFrame(540, 480)},
        {"label \"Then Enter\"", onMainFrame(3800, 480)},
        {"label \"Current Player\"", onMainFrame(700, 870)},
        {"label \"Games Played\"", onMainFrame(2600, 1350)},
        {"label \"Total Wagered\"", onMainFrame(2600, 1710)},
        {"label \"Total Won\"", onMainFrame(2600, 2070)},
        {"label \"Winning/Losing\"", onMainFrame(2600, 2430)},
        {"label \"Returned To Player\"", onMainFrame(2600, 2790)},
        {"label \"Total Invested\"", onMainFrame(2600, 3150)},
        {"label \"Freespins Won\"", onMainFrame(2600, 3510)},
        {"frame caption \"Kelbo Options\"", onMainFrame(300, 60)},
        {"frame beside the statistics", onMainFrame(4600, 2000)},
        {"frame caption \"Win Counter\"", onMainFrame(4710 + 300, 330 + 60)},
        {"inside \"Win Counter\"", onMainFrame(4710 + 1450, 330 + 500)},
        {"inside \"toggle sound\"", onMainFrame(4710 + 1500, 1380 + 500)},
        {"inside \"Reel Speed\"", onMainFrame(4710 + 3300, 2350 + 500)},
        {"label \"<<<Faster  Slower>>>\"", onMainFrame(4710 + 1500, 2350 + 820)},
        {"label of the reel speed", onMainFrame(4710 + 600, 2350 + 1100)},
        {"inside \"Payout %\"", onMainFrame(4740 + 1500, 3700 + 200)},
        {"inside \"Screen Size\"", onWindow(6400 + 1000, 455 + 650)},
        {"the screen-size note", onWindow(6400 + 100 + 800, 455 + 1200 + 300)},
        {"window face above the frames", onWindow(3000, 60)},
        {"window's empty lower part", onWindow(3000, 5400)},
        {"title bar", onTheTitleBar},
        {"table: reel 5", onTheTable(699, 260)},
        {"table: console below the window", onTheTable(150, 585)},
        {"another program, back by a label", afterAnotherProgram(onMainFrame(2600, 2070))},
        {"another program, back by the title bar", afterAnotherProgram(onTheTitleBar)},
        {"another program, back by the table",
         afterAnotherProgram([&] { desktop.click(onTable(699, 260)); })},
        {"another program, back by the window manager", afterAnotherProgram([&] {
             desktop.xdotool({QStringLiteral("windowactivate"), QString::number(options)});
         })},
    };

    int named = 0;
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        // Each round starts from a name of its own, typed into the box that has the keys.
        desktop.type(QStringLiteral("Zz"));
        ASSERT_EQ(commit(storedName()).toStdString(), "Zz") << "the name box has the keys";

        desktop.type(QStringLiteral("Ab"));
        ASSERT_NO_FATAL_FAILURE(t.click());
        desktop.type(QStringLiteral("Cd"));
        desktop.key(QStringLiteral("Return"));
        const bool whole = waitFor([&] { return storedName() == QStringLiteral("AbCd"); });
        QString typed = storedName();
        if (!whole) {
            // The keys went elsewhere: a click into the name box brings them back, and Enter
            // commits what reached it.
            clickInto(options, nameBox());
            typed = commit(QStringLiteral("Zz"));
        }
        std::printf("%-45s the place is named \"%s\"\n", t.what, qPrintable(typed));
        EXPECT_TRUE(whole) << "named \"" << typed.toStdString() << "\"";
        named += whole ? 1 : 0;
    }
    std::printf("named \"AbCd\" after %d of %d targets\n", named,
                static_cast<int>(std::size(targets)));
    EXPECT_EQ(game.state(), QProcess::Running);
}

} // namespace
