// The table's place under window managers that draw their frames in their own time: start after
// start, the frame stands at the top-left corner of the screen, its title bar and close box on
// the screen, and the about box stands centred over the table. A manager that carries out the
// place asked before it framed the window after the one asked for the frame (fluxbox does now
// and then, more often on a busy machine) must not leave the table where it asked first.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace wm;

// Starts under each manager: its placing races with the program's own only now and then.
constexpr int kStarts = 6;

class PlacedUnder : public UnderAWindowManager, public ::testing::WithParamInterface<const char*> {
protected:
    QString manager() const override { return QString::fromLatin1(GetParam()); }

    void endGame() {
        game.terminate();
        if (!game.waitForFinished(kWaitMs))
            game.kill();
        ASSERT_TRUE(game.state() == QProcess::NotRunning || game.waitForFinished(kWaitMs))
            << "the program did not end";
    }
};

TEST_P(PlacedUnder, TheTableStandsAtTheTopLeftCornerAndTheAboutBoxOverItStartAfterStart) {
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE(start);
        ASSERT_NO_FATAL_FAILURE(startGame());
        QRect frame;
        EXPECT_TRUE(waitFor([&] {
            frame = desktop.frame(main);
            return frame.topLeft() == QPoint(0, 0) && frame.width() == kOuterWidth;
        })) << "the frame stands at "
            << frame.x() << ", " << frame.y() << ", " << frame.width() << " wide";

        desktop.xdotool({QStringLiteral("windowactivate"), QString::number(main)});
        ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
        desktop.key(QStringLiteral("alt+a"));
        const Window about = waitForWindow(QStringLiteral("About Tindaro"));
        ASSERT_NE(about, static_cast<Window>(None));
        // Centred over the table's frame, to a pixel of rounding.
        QRect box;
        const auto centred = [&] {
            box = desktop.frame(about);
            const QPoint off = box.center() - desktop.frame(main).center();
            return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        };
        EXPECT_TRUE(waitFor(centred)) << "the about box's frame stands at " << box.x() << ", "
                                      << box.y() << ", " << box.width() << " x " << box.height();
        std::printf("%s, start %d: the table's frame at %d, %d; the about box's at %d, %d\n",
                    GetParam(), start, frame.x(), frame.y(), box.x(), box.y());
        ASSERT_NO_FATAL_FAILURE(endGame());
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, PlacedUnder,
                         ::testing::Values("openbox", "fluxbox", "icewm", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
