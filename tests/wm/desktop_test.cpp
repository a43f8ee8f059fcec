// The real program on a desktop with a window manager: its own Xvfb and openbox, the program
// as built, real clicks and keys (xdotool), and what the window manager reports (Xlib).
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

namespace {

using namespace wm;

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
        const long before = desktop.userTime(main);
        desktop.click(beside);
        // The click has reached the program once it has stamped the main window's user time.
        ASSERT_TRUE(waitFor([&] { return desktop.userTime(main) != before; }))
            << "the click did not reach the program";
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
        const QRect box = settled(about);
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
