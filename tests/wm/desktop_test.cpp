// The real program on a desktop with a window manager: its own Xvfb and openbox, the program
// as built, real clicks and keys (xdotool), and what the window manager reports (Xlib).
// Where Xvfb, openbox or xdotool cannot be started the tests skip and say why.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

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
#include <optional>
#include <vector>

namespace {

// Generous: the sanitizer build on a loaded machine starts slowly.
constexpr int kStartMs = 120000;
constexpr int kWaitMs = 30000;

// The designed client area (811 x 602 pixels) and the outer width 12200 twips.
constexpr int kClientHeight = 602;
constexpr int kOuterWidth = 813;

bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Xvfb on a free display with openbox managing it, and a connection to read what it shows.
class Desktop {
public:
    ~Desktop() { stop(); }

    // Empty when the desktop runs; otherwise why it does not. `manager`: openbox manages it.
    QString start(bool manager = true) {
        for (const char* tool : {"Xvfb", "xdotool", manager ? "openbox" : "Xvfb"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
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
        openbox_.setProcessEnvironment(environment());
        openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!openbox_.waitForStarted(kWaitMs))
            return QStringLiteral("openbox cannot be started");
        // A window manager that follows the desktop conventions names itself on the root.
        if (!waitFor([&] { return !cardinals(root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
            return QStringLiteral("openbox did not take over the display");
        return {};
    }

    void stop() {
        if (x_)
            XCloseDisplay(x_);
        x_ = nullptr;
        for (QProcess* p : {&openbox_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(kWaitMs))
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
    Window active() const {
        const std::vector<long> a = cardinals(root(), "_NET_ACTIVE_WINDOW");
        return a.empty() ? None : static_cast<Window>(a.front());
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

    // Real input, through the X server's test extension.
    void xdotool(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(kWaitMs);
    }
    void click(QPoint at) const {
        // The server takes the motion and the press in order; no --sync, which waits for ever
        // when the pointer is there already.
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    void key(const QString& keys) const { xdotool({QStringLiteral("key"), keys}); }
    void type(const QString& text) const {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    }

private:
    QProcess xvfb_, openbox_;
    QString display_;
    Display* x_ = nullptr;
};

class UnderAWindowManager : public ::testing::Test {
protected:
    virtual bool withManager() const { return true; }
    void SetUp() override {
        const QString why = desktop.start(withManager());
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

    // Starts the program with a settings folder of its own and waits for its window, framed.
    void startGame() {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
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
        game.setProcessEnvironment(env);
        game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        game.start(QStringLiteral(TINDARO_PROGRAM), {});
        ASSERT_TRUE(game.waitForStarted(kWaitMs));
        ASSERT_TRUE(waitFor(
            [&] {
                const auto w = desktop.find(QStringLiteral("Current Player"));
                return w && (!withManager() || desktop.extents(*w).size() == 4);
            },
            kStartMs))
            << "the main window did not show";
        main = *desktop.find(QStringLiteral("Current Player"));
    }

    // A point of the main window's client area, in pixels from the top-left of the table
    // (below the menu bar).
    QPoint onTable(int x, int y) const {
        const QRect c = desktop.client(main);
        return QPoint(c.left() + x, c.top() + (c.height() - kClientHeight) + y);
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
    QProcess game;
    Window main = None;
};

TEST_F(UnderAWindowManager, TheFrameStandsAtTheTopLeftCornerWithTheOuterWidth) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    // The program meets the frame once the window manager has drawn it.
    const bool fitted = waitFor([&] {
        const QRect f = desktop.frame(main);
        return f.topLeft() == QPoint(0, 0) && f.width() == kOuterWidth;
    });
    const std::vector<long> e = desktop.extents(main);
    ASSERT_EQ(e.size(), 4u);
    const QRect client = desktop.client(main);
    const QRect frame = desktop.frame(main);
    std::printf("frame extents (left, right, top, bottom) %ld, %ld, %ld, %ld; client %d,%d "
                "%dx%d; frame %d,%d %dx%d\n",
                e[0], e[1], e[2], e[3], client.x(), client.y(), client.width(), client.height(),
                frame.x(), frame.y(), frame.width(), frame.height());
    EXPECT_TRUE(fitted);
    EXPECT_EQ(frame.topLeft(), QPoint(0, 0)) << "the caption and the close box on the screen";
    EXPECT_EQ(frame.width(), kOuterWidth) << "12200 twips";
    EXPECT_GT(e[2], 0) << "the window manager draws a title bar";
    // The height stays as designed: the client area below the menu bar.
    EXPECT_GT(client.height(), kClientHeight);
    EXPECT_LT(client.height(), kClientHeight + 40);
}

TEST_F(UnderAWindowManager, ASideWindowStaysInFrontOfTheMainWindowClickedBehindIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    struct Case {
        const char* name;
        const char* title;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"options", "Kelbo Options", [&] { desktop.click(onTable(583, 485)); }}, // OPTIONS
        {"pay table", "KELBO  PAYTABLE", [&] { desktop.key(QStringLiteral("alt+p")); }},
        {"about box", "About Tindaro", [&] { desktop.key(QStringLiteral("alt+a")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
        c.open();
        const Window side = waitForWindow(QString::fromLatin1(c.title));
        ASSERT_NE(side, static_cast<Window>(None));
        EXPECT_EQ(desktop.transientFor(side), main) << "it belongs to the main window";
        EXPECT_TRUE(waitFor([&] { return desktop.above(side, main); }));

        // A click on the disabled main window, beside the side window.
        const QPoint beside = onTable(790, 590);
        ASSERT_FALSE(desktop.frame(side).contains(beside));
        const std::vector<long> before = desktop.cardinals(main, "_NET_WM_USER_TIME");
        desktop.click(beside);
        // The click has reached the program once it has stamped the main window's user time.
        waitFor([&] { return desktop.cardinals(main, "_NET_WM_USER_TIME") != before; });
        EXPECT_TRUE(waitFor([&] { return desktop.active() == side; }))
            << "the side window comes forward and takes the keyboard";
        EXPECT_TRUE(desktop.above(side, main)) << "the side window stays in front";
        const std::vector<Window> s = desktop.stacking();
        std::printf("%s: stacking after the click, bottom to top:", c.name);
        for (Window w : s)
            std::printf(" \"%s\"", qPrintable(desktop.name(w)));
        std::printf("\n");

        // Its close through the window manager (Alt+F4) closes it and gives the main window
        // back.
        desktop.key(QStringLiteral("alt+F4"));
        EXPECT_TRUE(waitFor([&] { return !desktop.find(QString::fromLatin1(c.title)); }));
    }
    EXPECT_EQ(game.state(), QProcess::Running);
}

TEST_F(UnderAWindowManager, TheNameBoxTakesTypedKeysAsSoonAsTheOptionsWindowOpens) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
    desktop.click(onTable(583, 485)); // OPTIONS
    const Window options = waitForWindow(QStringLiteral("Kelbo Options"));
    ASSERT_TRUE(waitFor([&] { return desktop.active() == options; }));
    desktop.type(QStringLiteral("Ann"));
    desktop.key(QStringLiteral("Return"));
    // Enter commits the name: the main window's caption shows it.
    EXPECT_TRUE(waitFor([&] { return desktop.name(main).endsWith(QStringLiteral("ANN")); }))
        << desktop.name(main).toStdString();
}

TEST_F(UnderAWindowManager, TheWebLinkReportsEveryLauncherThatFails) {
    // xdg-open on the program's PATH ends with the status the test writes; removed, there is
    // none.
    const QString launcher = home.filePath(QStringLiteral("bin/xdg-open"));
    const QString status = home.filePath(QStringLiteral("status"));
    const QString ran = home.filePath(QStringLiteral("ran"));
    {
        QFile f(launcher);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ns=$(cat '%1')\necho x >> '%2'\nexit $s\n")
                    .arg(status, ran)
                    .toLocal8Bit());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
    desktop.key(QStringLiteral("alt+a"));
    const Window about = waitForWindow(QStringLiteral("About Tindaro"));
    ASSERT_TRUE(waitFor([&] { return desktop.active() == about; }));
    // The web-site button, "Quendra": 2400, 960, 2715 x 333 twips in the box, wherever the box
    // lies once the window manager and the box's own centring are done with it.
    const auto quendra = [&] {
        QRect box;
        EXPECT_TRUE(waitFor([&] {
            const QRect before = desktop.client(about);
            QThread::msleep(250);
            box = desktop.client(about);
            return box == before;
        })) << "the about box keeps moving";
        return QPoint(box.left() + 160 + 90, box.top() + 64 + 11);
    };

    auto runs = [&] {
        QFile f(ran);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('x') : 0;
    };
    struct Case {
        const char* name;
        std::optional<int> exitStatus; // none: no launcher
        bool message;
    };
    const Case cases[] = {
        {"exits 0", 0, false}, {"exits 3", 3, true}, {"none", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exitStatus) {
            QFile f(status);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(*c.exitStatus));
        } else {
            QFile::remove(launcher);
        }
        const int before = runs();
        desktop.click(quendra());
        if (c.exitStatus) {
            EXPECT_TRUE(waitFor([&] { return runs() == before + 1; })) << "the launcher ran";
        }
        if (c.message) {
            const Window box = waitForWindow(QStringLiteral("ExecuteLink"));
            EXPECT_EQ(desktop.transientFor(box), about) << "in front of the about box";
            std::printf("launcher %s: a message box \"ExecuteLink\"\n", c.name);
            ASSERT_TRUE(waitFor([&] { return desktop.active() == box; }));
            desktop.key(QStringLiteral("Return"));
            EXPECT_TRUE(waitFor([&] { return !desktop.find(QStringLiteral("ExecuteLink")); }));
        } else {
            // The launcher has ended; its status is read from the event loop. Nothing shows.
            QThread::msleep(1500);
            EXPECT_FALSE(desktop.find(QStringLiteral("ExecuteLink")));
            std::printf("launcher %s: no message\n", c.name);
        }
        EXPECT_TRUE(desktop.find(QStringLiteral("About Tindaro"))) << "the about box stays open";
    }
}

TEST_F(UnderAWindowManager, TheCloseBoxAltF4AndTheExitMenuEndTheProgramAndStoreThePlace) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"close box",
         [&] {
             // The rightmost button of the title bar.
             const QRect f = desktop.frame(main);
             desktop.click(QPoint(f.right() - 10, f.top() + 10));
         }},
        {"Alt+F4", [&] { desktop.key(QStringLiteral("alt+F4")); }},
        {"exit menu", [&] { desktop.key(QStringLiteral("alt+e")); }},
    };
    const QString settings = home.filePath(QStringLiteral("config/tindaro/tindaro.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(settings);
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_TRUE(waitFor([&] {
            return desktop.active() == main && desktop.frame(main).topLeft() == QPoint(0, 0);
        }));
        c.close();
        EXPECT_TRUE(game.waitForFinished(kStartMs)) << "the program ends";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
        QFile stored(settings);
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << "the place is stored";
        EXPECT_TRUE(stored.readAll().contains("[player1]"));
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
        }
    }
}

class WithoutAWindowManager : public UnderAWindowManager {
protected:
    bool withManager() const override { return false; }
};

TEST_F(WithoutAWindowManager, TheClientAreaStandsAtTheCornerWithTheAssumedFrame) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    // No frame of the desktop's own: 12200 twips less an assumed 3 pixels a side.
    // The window is mapped at its designed width and then given its outer width; wait for that.
    EXPECT_TRUE(waitFor([&] { return desktop.client(main).width() == kOuterWidth - 6; }));
    const QRect client = desktop.client(main);
    EXPECT_EQ(client.topLeft(), QPoint(0, 0));
    EXPECT_EQ(client.width(), kOuterWidth - 6);
    EXPECT_TRUE(desktop.extents(main).empty());
}

} // namespace
