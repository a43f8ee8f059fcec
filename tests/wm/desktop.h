#pragma once

// The desktop of the window suite: an Xvfb of its own with a window manager managing it (openbox
// unless a test names another, or none), real clicks and keys (xdotool), what the window manager
// reports (Xlib), and the program as built started on it with a settings folder of its own.
// Where Xvfb, the window manager or xdotool cannot be started the tests skip and say why.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "support/give_to.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <unistd.h>

namespace wm {

// Generous: the sanitizer build on a loaded machine starts slowly.
constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;
// How long a window that has stopped moving is watched before its place counts as final.
constexpr int kStillMs = 5000;

// The designed client area (811 x 602 pixels) and the outer width 12200 twips.
constexpr int kClientHeight = 602;
constexpr int kOuterWidth = 813;

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Xvfb on a free display with a window manager managing it, and a connection to read what it
// shows.
class Desktop {
public:
    ~Desktop() { stop(); }

    // Empty when the desktop runs; otherwise why it does not. `manager`: a window manager
    // manages it, the program named `which` (openbox, or another one that names itself on the
    // root window as the desktop conventions ask).
    QString start(bool manager = true, const QString& which = QStringLiteral("openbox")) {
        for (const QString& tool : {QStringLiteral("Xvfb"), QStringLiteral("xdotool"),
                                    manager ? which : QStringLiteral("Xvfb")}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QStringLiteral("%1 is not installed").arg(tool);
        }
        // Xvfb picks a free display and writes its number on its standard output.
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1024x768x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(kWaitMs))
            return QStringLiteral("Xvfb cannot be started");
        QByteArray number;
        if (!waitFor([&] {
                xvfb_.waitForReadyRead(100);
                number += xvfb_.readAllStandardOutput();
                return number.contains('\n') || xvfb_.state() == QProcess::NotRunning;
            }) ||
            !number.contains('\n'))
            return QStringLiteral("Xvfb gave no display: ") +
                   QString::fromLocal8Bit(xvfb_.readAllStandardError());
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        // A window may go between listing it and reading it: such errors are passed over.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        x_ = XOpenDisplay(display_.toLatin1().constData());
        if (!x_)
            return QStringLiteral("cannot connect to Xvfb on ") + display_;

        if (!manager)
            return {};
        // The manager keeps its settings in a home of its own, made fresh for each desktop:
        // nothing a user or an earlier run left there changes what it does.
        if (!managerHome_.isValid())
            return QStringLiteral("no folder for the window manager's settings");
        if (which == QStringLiteral("fluxbox")) {
            // fluxbox's own defaults, but its style does not set a wallpaper: where the image
            // tool it calls is missing it says so in a window of its own, which takes the focus.
            QDir(managerHome_.path()).mkpath(QStringLiteral(".fluxbox"));
            QFile overlay(managerHome_.filePath(QStringLiteral(".fluxbox/overlay")));
            if (!overlay.open(QIODevice::WriteOnly) || overlay.write("background: none\n") < 0)
                return QStringLiteral("cannot write fluxbox's style overlay");
        }
        QProcessEnvironment managerEnvironment = environment();
        managerEnvironment.insert(QStringLiteral("HOME"), managerHome_.path());
        managerEnvironment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        managerEnvironment.remove(QStringLiteral("XDG_DATA_HOME"));
        managerEnvironment.remove(QStringLiteral("XDG_CACHE_HOME"));
        // A manager built on Qt (KWin) shows on this display, whatever the tests run on.
        managerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        manager_.setProcessEnvironment(managerEnvironment);
        manager_.start(which, which == QStringLiteral("openbox")
                                  ? QStringList{QStringLiteral("--sm-disable")}
                                  : QStringList{});
        if (!manager_.waitForStarted(kWaitMs))
            return which + QStringLiteral(" cannot be started");
        // A window manager that follows the desktop conventions names itself on the root.
        if (!waitFor([&] { return !cardinals(root(), "_NET_SUPPORTING_WM_CHECK").empty(); },
                     kStartMs))
            return which + QStringLiteral(" did not take over the display");
        // The first key sent after the manager has started changes the keyboard map the server
        // reports, once: the manager then drops its key bindings and takes them again, and a
        // key pressed meanwhile (a test's first Alt+F4) reaches the focused window instead, and
        // is lost. So a key that no binding uses is pressed here, and the start waits until the
        // manager has dealt with the change: it answers a request sent after it. fluxbox names
        // that request among those it supports, but leaves it unanswered for a window not yet
        // mapped: there the start cannot wait for it.
        xdotool({QStringLiteral("key"), QStringLiteral("shift")});
        if (which != QStringLiteral("fluxbox") && !answersARequest())
            return which + QStringLiteral(" did not answer a request for a frame's extents");
        return {};
    }

    // Whether the manager, where it offers to tell a window's frame before the window is
    // mapped, tells it for a new window: it has handled everything the server sent it before.
    // The request is sent again at each look: a manager still starting may pass over one.
    bool answersARequest() const {
        const std::vector<QString> supported = atomNames(root(), "_NET_SUPPORTED");
        if (std::find(supported.begin(), supported.end(),
                      QStringLiteral("_NET_REQUEST_FRAME_EXTENTS")) == supported.end())
            return true;
        const Window w = XCreateSimpleWindow(x_, root(), 0, 0, 100, 100, 0, 0, 0);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x_, "_NET_REQUEST_FRAME_EXTENTS", False);
        e.xclient.format = 32;
        const bool answered = waitFor(
            [&] {
                if (cardinals(w, "_NET_FRAME_EXTENTS").size() == 4)
                    return true;
                XSendEvent(x_, root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                           &e);
                XSync(x_, False);
                return false;
            },
            kStartMs);
        XDestroyWindow(x_, w);
        XSync(x_, False);
        return answered;
    }

    void stop() {
        if (x_)
            XCloseDisplay(x_);
        x_ = nullptr;
        for (QProcess* p : {&manager_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                // Some managers (fluxbox) stay on after SIGTERM: nothing of theirs is kept.
                if (!p->waitForFinished(p == &manager_ ? 3000 : kWaitMs))
                    p->kill();
                p->waitForFinished(kWaitMs);
            }
        }
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        return env;
    }

    Window root() const { return DefaultRootWindow(x_); }

    std::vector<long> cardinals(Window w, const char* property) const {
        std::vector<long> out;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XSync(x_, False);
        if (XGetWindowProperty(x_, w, XInternAtom(x_, property, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const long* values = reinterpret_cast<const long*>(data);
            out.assign(values, values + count);
        }
        if (data)
            XFree(data);
        return out;
    }

    // The names of the atoms a property of a window lists.
    std::vector<QString> atomNames(Window w, const char* property) const {
        std::vector<QString> out;
        for (long atom : cardinals(w, property)) {
            char* n = XGetAtomName(x_, static_cast<Atom>(atom));
            if (n) {
                out.push_back(QString::fromLatin1(n));
                XFree(n);
            }
        }
        return out;
    }

    QString name(Window w) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QString out;
        if (XGetWindowProperty(x_, w, XInternAtom(x_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(x_, "UTF8_STRING", False), &type, &format, &count,
                               &after, &data) == Success &&
            data)
            out = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                    static_cast<qsizetype>(count));
        if (data)
            XFree(data);
        return out;
    }

    // The managed windows, bottom to top.
    std::vector<Window> stacking() const {
        std::vector<Window> out;
        for (long w : cardinals(root(), "_NET_CLIENT_LIST_STACKING"))
            out.push_back(static_cast<Window>(w));
        return out;
    }
    // The windows on the screen: those managed, or without a manager the root's children.
    std::vector<Window> windows() const {
        std::vector<Window> out = stacking();
        if (!out.empty())
            return out;
        Window rootReturn = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x_, root(), &rootReturn, &parent, &children, &count) && children)
            out.assign(children, children + count);
        if (children)
            XFree(children);
        return out;
    }
    std::optional<Window> find(const QString& prefix) const {
        for (Window w : windows()) {
            if (name(w).startsWith(prefix))
                return w;
        }
        return std::nullopt;
    }
    // Where a window's frame is in front of another's.
    bool above(Window upper, Window lower) const {
        const std::vector<Window> s = stacking();
        const auto u = std::find(s.begin(), s.end(), upper);
        const auto l = std::find(s.begin(), s.end(), lower);
        return u != s.end() && l != s.end() && u > l;
    }
    // Whether the window is on the screen: mapped, with every window above it in the tree.
    bool viewable(Window w) const {
        XWindowAttributes a{};
        XSync(x_, False);
        return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
    }
    // Whether the window manager holds the window minimised (ICCCM's iconic state).
    bool iconic(Window w) const {
        const std::vector<long> state = cardinals(w, "WM_STATE");
        return !state.empty() && state.front() == IconicState;
    }
    // The window that has the keyboard, as the server says.
    Window focus() const {
        Window f = None;
        int revert = 0;
        XSync(x_, False);
        XGetInputFocus(x_, &f, &revert);
        return f;
    }
    // From now on the desktop counts the times `w` leaves the screen (is unmapped).
    void watchUnmaps(Window w) {
        XSelectInput(x_, w, StructureNotifyMask);
        XSync(x_, False);
        unmaps_[w] = 0;
    }
    int unmapsOf(Window w) {
        XSync(x_, False);
        XEvent e;
        while (XCheckTypedWindowEvent(x_, w, UnmapNotify, &e))
            ++unmaps_[w];
        return unmaps_[w];
    }
    Window active() const {
        const std::vector<long> a = cardinals(root(), "_NET_ACTIVE_WINDOW");
        return a.empty() ? None : static_cast<Window>(a.front());
    }
    // The last time the program stamped on a window for the player's input (a press or a key):
    // Qt keeps it on a window of its own that the window names, or else on the window.
    long userTime(Window w) const {
        const std::vector<long> timeWindow = cardinals(w, "_NET_WM_USER_TIME_WINDOW");
        const std::vector<long> t = cardinals(
            timeWindow.empty() ? w : static_cast<Window>(timeWindow.front()), "_NET_WM_USER_TIME");
        return t.empty() ? 0 : t.front();
    }
    Window transientFor(Window w) const {
        Window owner = None;
        return XGetTransientForHint(x_, w, &owner) ? owner : None;
    }
    // The client area on the screen.
    QRect client(Window w) const {
        XWindowAttributes a{};
        XSync(x_, False);
        if (!XGetWindowAttributes(x_, w, &a))
            return {};
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(x_, w, root(), 0, 0, &x, &y, &child);
        return QRect(x, y, a.width, a.height);
    }
    // The frame's extents left, right, top, bottom, as the window manager gives them.
    std::vector<long> extents(Window w) const { return cardinals(w, "_NET_FRAME_EXTENTS"); }
    QRect frame(Window w) const {
        const std::vector<long> e = extents(w);
        if (e.size() != 4)
            return {};
        return client(w).adjusted(-static_cast<int>(e[0]), -static_cast<int>(e[2]),
                                  static_cast<int>(e[1]), static_cast<int>(e[3]));
    }

    // A plain window of a program other than the game (the suite's own connection), mapped at
    // `place`.
    Window otherProgramWindow(const QRect& place) const {
        const Window w = XCreateSimpleWindow(x_, root(), place.x(), place.y(),
                                             static_cast<unsigned>(place.width()),
                                             static_cast<unsigned>(place.height()), 0, 0, 0xFFFFFF);
        XStoreName(x_, w, "Another program");
        XMapWindow(x_, w);
        XSync(x_, False);
        return w;
    }

    // Real input, through the X server's test extension.
    void xdotool(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), args);
        EXPECT_TRUE(p.waitForFinished(kWaitMs))
            << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << " did not finish";
    }
    void click(QPoint at) const {
        // The server takes the motion and the press in order; no --sync, which waits for ever
        // when the pointer is there already.
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    // Presses the left button at `from`, moves past the drag threshold to `to`, and lets go.
    void drag(QPoint from, QPoint to) const {
        const auto at = [](QPoint p) {
            return QStringList{QString::number(p.x()), QString::number(p.y())};
        };
        xdotool(QStringList{QStringLiteral("mousemove")} + at(from));
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        xdotool(QStringList{QStringLiteral("mousemove")} + at((from + to) / 2));
        xdotool(QStringList{QStringLiteral("mousemove")} + at(to));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    void key(const QString& keys) const { xdotool({QStringLiteral("key"), keys}); }
    void type(const QString& text) const {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    }

private:
    std::map<Window, int> unmaps_;
    QProcess xvfb_, manager_;
    QTemporaryDir managerHome_;
    QString display_;
    Display* x_ = nullptr;
};

class UnderAWindowManager : public ::testing::Test {
protected:
    virtual bool withManager() const { return true; }
    virtual QString manager() const { return QStringLiteral("openbox"); }
    void SetUp() override {
        const QString why = desktop.start(withManager(), manager());
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(home.path()).mkpath(QStringLiteral("bin"));
    }
    void TearDown() override {
        if (game.state() != QProcess::NotRunning) {
            game.terminate();
            if (!game.waitForFinished(kWaitMs))
                game.kill();
            game.waitForFinished(kWaitMs);
        }
        desktop.stop();
    }

    // What the program starts with: the fixture's home and settings folder, Qt on X11, and the
    // fixture's bin folder first on PATH.
    QProcessEnvironment gameEnvironment() const {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   configHome.isEmpty() ? home.filePath(QStringLiteral("config")) : configHome);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // In the sanitizer build: the X keyboard library that Qt's X11 support loads copies a
        // string that strict checks reject; that check is left to the tests of the game's
        // own code.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":strict_string_checks=0"));
        env.insert(QStringLiteral("PATH"), home.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                               env.value(QStringLiteral("PATH")));
        return env;
    }

    // Starts the program with a settings folder of its own and waits for its window, framed
    // and in its place.
    void startGame() {
        game.setProcessEnvironment(gameEnvironment());
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QStringLiteral(TINDARO_PROGRAM), {});
        ASSERT_TRUE(game.waitForStarted(kWaitMs));
        ASSERT_TRUE(mainWindowShows()) << "the main window did not show";
        // Framed, the window still moves: the program fits it to the frame the manager drew
        // (its width, then its place) once it learns of the frame, and then the frame stands at
        // the top-left corner of the screen (without a manager, the client area does). Where
        // the program has not learnt of the frame the window stays as it is: a window that has
        // not moved for a while is where it stays too. A check of the place is the tests' own.
        QRect client, outer;
        std::vector<long> extents;
        QElapsedTimer still;
        still.start();
        ASSERT_TRUE(waitFor(
            [&] {
                const QRect nowClient = desktop.client(main);
                const std::vector<long> nowExtents = desktop.extents(main);
                if (nowClient != client || nowExtents != extents) {
                    client = nowClient;
                    extents = nowExtents;
                    still.restart();
                }
                outer = client;
                if (withManager() && extents.size() == 4)
                    outer.adjust(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]),
                                 static_cast<int>(extents[1]), static_cast<int>(extents[3]));
                return outer.topLeft() == QPoint(0, 0) || still.elapsed() >= kStillMs;
            },
            kStartMs))
            << "the main window keeps moving";
        if (outer.topLeft() != QPoint(0, 0)) {
            std::printf("the main window stays at %d, %d: the program did not fit it to its "
                        "frame\n",
                        outer.x(), outer.y());
        }
    }

    // After a close of the program: waits until it has ended or tells first, in a message box
    // ("Tindaro"), that the record could not be stored; false when it does neither. `told`: the
    // box, framed, while the program runs on.
    bool endedOrTold(std::optional<Window>& told) {
        std::optional<Window> box;
        const bool either = waitFor(
            [&] {
                box = desktop.find(QStringLiteral("Tindaro"));
                // QProcess learns of the end only while it waits.
                return (box && desktop.extents(*box).size() == 4) || game.waitForFinished(10);
            },
            kStartMs);
        told = game.state() == QProcess::NotRunning ? std::nullopt : box;
        return either;
    }

    // Waits for the main window, framed where a manager runs, and keeps it in `main`;
    // `meanwhile` runs at each look. The window kept is the one looked at: the manager may
    // rewrite its lists between two reads.
    bool mainWindowShows(const std::function<void()>& meanwhile = {}) {
        main = None;
        return waitFor(
            [&] {
                if (meanwhile)
                    meanwhile();
                const auto w = desktop.find(QStringLiteral("Current Player"));
                if (w && (!withManager() || desktop.extents(*w).size() == 4))
                    main = *w;
                return main != None;
            },
            kStartMs);
    }

    // A point of the main window's client area, in pixels from the top-left of the table
    // (below the menu bar).
    QPoint onTable(int x, int y) const {
        const QRect c = desktop.client(main);
        return QPoint(c.left() + x, c.top() + (c.height() - kClientHeight) + y);
    }

    // A window's client area once the window manager and the window's own placing are done
    // with it.
    QRect settled(Window w) {
        QRect now;
        EXPECT_TRUE(waitFor([&] {
            const QRect before = desktop.client(w);
            QThread::msleep(250);
            now = desktop.client(w);
            return now == before;
        })) << "the window keeps moving";
        return now;
    }

    // Opens the options window as the player does, from the main window holding the keyboard,
    // and waits until it has the keyboard; keeps it in `options`.
    void openOptions() {
        ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
        desktop.click(onTable(583, 485)); // OPTIONS
        options = waitForWindow(QStringLiteral("Kelbo Options"));
        ASSERT_NE(options, static_cast<Window>(None));
        ASSERT_TRUE(waitFor([&] { return desktop.active() == options; }));
    }

    Window waitForWindow(const QString& prefix) {
        std::optional<Window> w;
        EXPECT_TRUE(waitFor([&] {
            w = desktop.find(prefix);
            return w && desktop.extents(*w).size() == 4;
        })) << prefix.toStdString()
            << " did not show";
        return w.value_or(None);
    }

    Desktop desktop;
    QTemporaryDir home;
    // Where the program keeps its settings (XDG_CONFIG_HOME); empty: "config" in `home`.
    QString configHome;
    QProcess game;
    Window main = None;
    Window options = None; // by openOptions
};

} // namespace wm
