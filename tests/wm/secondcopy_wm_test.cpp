// Two copies of the program started at the same moment on one settings folder, on a desktop
// with a window manager: one runs the table, the other one's "already running" box stands in
// front of every window with the program's icon, and its OK ends it and brings the running
// table forward.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <array>

namespace {

using namespace wm;

// A window of another program, standing in front of the table until the table is asked
// forward: it is made and shown through a connection of its own.
class Cover {
public:
    explicit Cover(const QString& display) : x_(XOpenDisplay(display.toLatin1().constData())) {
        if (!x_)
            return;
        window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 40, 40, 700, 500, 0, 0,
                                      WhitePixel(x_, DefaultScreen(x_)));
        const QByteArray name("cover");
        XChangeProperty(x_, window_, XInternAtom(x_, "_NET_WM_NAME", False),
                        XInternAtom(x_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name.constData()),
                        static_cast<int>(name.size()));
        XMapWindow(x_, window_);
        XFlush(x_);
    }
    ~Cover() {
        if (x_)
            XCloseDisplay(x_);
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    Window window() const { return window_; }

private:
    Display* x_ = nullptr;
    Window window_ = None;
};

class SecondCopy : public UnderAWindowManager {
protected:
    void TearDown() override {
        for (QProcess& copy : copies)
            end(copy);
        UnderAWindowManager::TearDown();
    }

    // Starts a copy of the program on the fixture's settings folder, as startGame() does,
    // without waiting for it.
    void start(QProcess& copy) {
        copy.setProcessEnvironment(gameEnvironment());
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QStringLiteral(TINDARO_PROGRAM), {});
    }

    static void end(QProcess& copy) {
        if (copy.state() == QProcess::NotRunning)
            return;
        copy.terminate();
        if (!copy.waitForFinished(kStartMs))
            copy.kill();
        copy.waitForFinished(kWaitMs);
    }

    // A managed window with its frame drawn, whose name starts so, of that process (any: 0).
    std::optional<Window> framed(const QString& prefix, long pid = 0) const {
        for (Window w : desktop.stacking()) {
            const std::vector<long> p = desktop.cardinals(w, "_NET_WM_PID");
            if (desktop.name(w).startsWith(prefix) && desktop.extents(w).size() == 4 &&
                (pid == 0 || (!p.empty() && p.front() == pid)))
                return w;
        }
        return std::nullopt;
    }

    std::array<QProcess, 2> copies;
};

TEST_F(SecondCopy, TheBoxOfCopiesStartedTogetherStandsInFrontAndItsOkBringsTheTableForward) {
    constexpr int kRounds = 8;
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        for (QProcess& copy : copies)
            start(copy);
        for (QProcess& copy : copies)
            ASSERT_TRUE(copy.waitForStarted(kWaitMs));

        // One copy runs the table; the other one shows its box.
        std::optional<Window> table;
        ASSERT_TRUE(
            waitFor([&] { return (table = framed(QStringLiteral("Current Player"))).has_value(); },
                    kStartMs))
            << "the table did not show";
        const std::vector<long> tablePid = desktop.cardinals(*table, "_NET_WM_PID");
        ASSERT_EQ(tablePid.size(), 1u);
        QProcess& running = copies[0].processId() == tablePid[0] ? copies[0] : copies[1];
        QProcess& refused = &running == &copies[0] ? copies[1] : copies[0];
        ASSERT_EQ(running.processId(), tablePid[0]);
        std::optional<Window> box;
        ASSERT_TRUE(waitFor(
            [&] {
                return (box = framed(QStringLiteral("Tindaro"), refused.processId())).has_value();
            },
            kStartMs))
            << "the box did not show";
        EXPECT_EQ(desktop.name(*box), QStringLiteral("Tindaro"));

        // In front of the table, whichever showed first, and of a window shown after both.
        EXPECT_EQ(desktop.stacking().back(), *box) << "the box is the topmost window";
        // The window manager gives a window without an icon of its own a plain one of its own.
        const std::vector<long> icon = desktop.cardinals(*box, "_NET_WM_ICON");
        EXPECT_FALSE(icon.empty());
        EXPECT_TRUE(icon == desktop.cardinals(*table, "_NET_WM_ICON"))
            << "the box bears the program's icon, as the table does";
        const Cover cover(desktop.environment().value(QStringLiteral("DISPLAY")));
        ASSERT_TRUE(waitFor([&] { return desktop.above(cover.window(), *table); }))
            << "the other window stands in front of the table";
        EXPECT_EQ(desktop.stacking().back(), *box) << "the box stays the topmost window";

        // OK: a click on the button, or Return once the box has the keyboard.
        if (round % 2 == 1) {
            // The button stands at the box's lower right corner, once the box lies still.
            QRect c;
            ASSERT_TRUE(waitFor([&] {
                const QRect before = desktop.client(*box);
                QThread::msleep(100);
                c = desktop.client(*box);
                return c == before;
            }));
            desktop.click(QPoint(c.right() - 51, c.bottom() - 23));
        } else {
            desktop.xdotool({QStringLiteral("windowactivate"), QString::number(*box)});
            ASSERT_TRUE(waitFor([&] { return desktop.active() == *box; }));
            desktop.key(QStringLiteral("Return"));
        }
        EXPECT_TRUE(refused.waitForFinished(kStartMs)) << "the refused copy ends";
        EXPECT_EQ(refused.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(refused.exitCode(), 0);
        EXPECT_TRUE(waitFor([&] {
            return desktop.active() == *table && desktop.above(*table, cover.window());
        })) << "the table is asked forward";
        EXPECT_EQ(running.state(), QProcess::Running);

        end(running);
        end(refused);
        if (HasFatalFailure() || HasFailure())
            break;
    }
}

} // namespace
