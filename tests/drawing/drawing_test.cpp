// What the table costs to draw, counted rather than timed: the frames of a spin repaint only the
// reel windows, the idle table paints nothing, and once the table has settled after start-up
// no spin or animation waits for a picture to be decoded.

#include "assets.h"
#include "core/reelmotion.h"
#include "reels/spin_fixture.h"
#include "support/paint_counter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace tindaro::testing {
namespace {

// Paints what is pending, as the real runtime does before each pause of an animation.
void paintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

class Drawing : public SpinTest {
protected:
    // The table shown and painted, and every picture decoded that start-up left for later.
    void SetUp() override {
        setUpTable(100000, false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QDeadlineTimer settled(60000);
        while (ui::Picture::pendingCount() > 0 && !settled.hasExpired())
            QTest::qWait(5);
        ASSERT_EQ(ui::Picture::pendingCount(), 0);
        QApplication::processEvents();
        fake.runtime.onSleep = [](int) { paintPending(); };
    }
    void TearDown() override { fake.runtime.onSleep = nullptr; }

    PaintCounter paints;
};

TEST_F(Drawing, TheFramesOfASpinsFirstPhaseRepaintOnlyTheReelWindows) {
    // Phase 1: every strip runs its passes together, a frame at a time. The first frame also
    // puts on screen what the spin's start changed on the table (meters, markers).
    const int phase1 =
        core::kPhase1Passes * core::framesPerPass(core::speedRow(rec().reelspeed).reelstep);
    int frames = 0;
    int clientPaints = -1;
    int reelWindowPaints = 0;
    fake.runtime.onSleep = [&](int) {
        paintPending();
        if (++frames == 1) {
            paints.clear();
        } else if (frames == phase1) {
            clientPaints = paints.of(window->client());
            for (int r = 1; r <= 5; ++r)
                reelWindowPaints += paints.of(window->Picture[r]);
        }
    };
    script(noWinStops());
    clickBet(1);
    ASSERT_GE(frames, phase1);
    EXPECT_EQ(clientPaints, 0);
    EXPECT_GE(reelWindowPaints, 5 * (phase1 - 1)); // the strips did move on screen
}

TEST_F(Drawing, TheIdleTablePaintsNothing) {
    // The button restore ticks twice a second and finds every button shown.
    const auto& restore = static_cast<const FakeTimer&>(*window->tmrshowbuttons);
    const int ticksBefore = restore.ticks();
    paints.clear();
    for (int tick = 0; tick < 4; ++tick) {
        fake.runtime.runFor(500);
        QApplication::processEvents();
    }
    EXPECT_EQ(restore.ticks() - ticksBefore, 4);
    EXPECT_EQ(paints.total(), 0);
}

TEST_F(Drawing, ASettledTableDecodesNoPictureForItsSpinsAndAnimations) {
    // Outcomes that run each animation of the table: none, a wild on reel 2 with line wins,
    // the scatter animation, a free-spin series with its banner.
    const struct {
        const char* name;
        Stops stops;
    } cases[] = {
        {"no win", noWinStops()},
        {"wild and lines", findStops([](const core::SpinRecords& r) {
             return r.scattercount == 0 && r.wildcell[2] != 0 && winOf(r) > 0;
         })},
        {"two scatters", twoScatterStops()},
        {"free spins", triggerStops()},
    };
    for (const auto& c : cases) {
        const int before = assets::decodeCount();
        script(c.stops);
        clickBet(1);
        for (int i = 0; i < 10; ++i)
            script(noWinStops()); // for the spins of a series
        fake.runtime.runFor(3000);
        QApplication::processEvents();
        EXPECT_EQ(assets::decodeCount(), before) << c.name;
        window->pplay_MouseDown(1); // ends the presentation for the next case
        window->pplay_MouseUp(1);
        fake.random.clear();
        fake.runtime.runFor(3000);
    }
}

TEST_F(Drawing, TheSettledTableKeepsTheCellsItsPicturesRepeatOnce) {
    // The strips repeat the symbols' cells, and the wild's frames share rows: what the table
    // keeps decoded is well under its pictures' sum.
    qint64 whole = 0;
    for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files)) {
        const QSize size = assets::pictureSize(QFileInfo(file).completeBaseName());
        whole += qint64{size.width()} * size.height() * 4;
    }
    ASSERT_GT(whole, 0);
    EXPECT_LT(ui::Picture::keptBytes(), whole / 2);
}

// The layout sizes its controls from the pictures' headers, before any picture is decoded.
TEST(PictureSizes, EveryPictureNamesItsDecodedSize) {
    const QStringList files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString name = QFileInfo(file).completeBaseName();
        const QImage decoded = assets::decodePicture(name);
        ASSERT_FALSE(decoded.isNull()) << name.toStdString();
        EXPECT_EQ(assets::pictureSize(name), decoded.size()) << name.toStdString();
    }
    EXPECT_TRUE(assets::pictureSize(QStringLiteral("no_such_picture")).isEmpty());
    EXPECT_TRUE(assets::decodePicture(QStringLiteral("no_such_picture")).isNull());
}

} // namespace
} // namespace tindaro::testing
