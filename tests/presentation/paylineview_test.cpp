// The payline view: entering it from the menu, drawing a line under the mouse, and the return
// to the game screen.

#include "presentation_fixture.h"

#include <QTest>

#include <string>
#include <vector>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

class PaylineView : public PresentationTest {
protected:
    void SetUp() override { setUpTable(1000); }

    void enter() {
        window->Mnupaylines->choose();
        ASSERT_TRUE(window->Btnreturn2game->visibleFlag());
    }

    // The pixel in the middle of marker k's picture, in the window's client area.
    QPoint markerPoint(int k) const {
        const ui::Image& m = *window->lin[k];
        return QPoint(ui::px(m.left()) + 20, ui::px(m.top()) + 12);
    }

    std::vector<int> reelsShown() const {
        std::vector<int> out;
        for (int r = 1; r <= 5; ++r) {
            if (window->reel[r]->visible()) {
                out.push_back(r);
            }
            if (window->Picture[r]->visibleFlag()) {
                out.push_back(10 + r);
            }
        }
        return out;
    }
};

TEST_F(PaylineView, EntryHidesTheReelsAndWakesTheMarkers) {
    // The game screen as a win leaves it: the flash and autoplay's timer running, a path and
    // some boxes drawn, the collect button shown.
    window->tmrlineflash->start();
    window->tmrautospin->start();
    window->Lineflash[1]->show();
    window->flasher[4]->showControl();
    window->takewin->showControl();
    window->mnuabout->setEnabled(false);
    fake.runtime.clearCounts();

    enter();

    EXPECT_EQ(sounds(), "clicksound");
    EXPECT_EQ(fake.runtime.yields(), 3);
    EXPECT_FALSE(window->takewin->visibleFlag());
    EXPECT_FALSE(window->tmrlineflash->enabled());
    EXPECT_FALSE(window->tmrautospin->enabled());
    EXPECT_EQ(segmentsShown(), "......");
    EXPECT_EQ(reelsShown(), std::vector<int>{});
    for (int k = 1; k <= 26; ++k) {
        EXPECT_TRUE(window->lin[k]->enabled()) << "marker " << k;
        EXPECT_TRUE(window->lin[k]->visible()) << "marker " << k;
    }
    EXPECT_TRUE(window->panfreespin->visibleFlag());
    EXPECT_EQ(boxesShown(), std::vector<int>{});
    EXPECT_FALSE(window->keyPreview());
    // Hidden, not disabled: their Enabled values stay as they were.
    EXPECT_FALSE(window->mnuabout->visible());
    EXPECT_FALSE(window->mnuptble->visible());
    EXPECT_FALSE(window->Mnupaylines->visible());
    EXPECT_FALSE(window->mnuabout->enabled());
    EXPECT_TRUE(window->mnuptble->enabled());
    EXPECT_TRUE(window->Mnupaylines->enabled());
    EXPECT_TRUE(window->mnuexit->visible());
    EXPECT_TRUE(window->Btnreturn2game->visibleFlag());
    // The space bar spins nothing in the view.
    QTest::keyClick(window.get(), Qt::Key_Space);
    fake.runtime.runPending();
    EXPECT_EQ(rec().games, 0);
}

TEST_F(PaylineView, NoClickWithTheSoundOff) {
    rec().soundonoff = kFalse;
    enter();
    EXPECT_EQ(sounds(), "");
}

// Every marker draws its line: the line's segments in its colour, the others hidden.
TEST_F(PaylineView, HoverDrawsEachMarkersLine) {
    enter();
    const std::string shown[27] = {
        "",       "1.....", "1.....", "1.....", "11....", "11....", "1111..", "1111..", "11111.",
        "11111.", "1111..", "1111..", "11111.", "11111.", "111111", "111111", "111111", "111111",
        "111111", "111111", "111111", "111111", "11111.", "11111.", "11....", "11....", "1....."};
    // From the longest path to each: nothing of the six-segment line is left standing.
    for (int k = 1; k <= 26; ++k) {
        window->lin_MouseMove(14);
        window->lin_MouseMove(k);
        const int line = k == 26 ? 1 : k;
        EXPECT_EQ(segmentsShown(), shown[k]) << "marker " << k;
        for (int j = 1; j <= core::payline(line).segmentCount; ++j) {
            EXPECT_TRUE(segmentOfLine(j, line)) << "marker " << k;
        }
    }
    // A few paths as they stand on the window, colour included.
    const struct {
        int marker, segment, x1, y1, x2, y2;
        std::uint32_t colour;
    } spots[] = {{26, 1, 870, 3825, 11160, 3825, 0x00FFFF00},
                 {6, 1, 720, 1450, 4000, 1450, 0x000040C0},
                 {23, 2, 2000, 4600, 4000, 5755, 0x00C000C0},
                 {23, 3, 4000, 5750, 8000, 1890, 0x00C000C0},
                 {24, 2, 6000, 1890, 11160, 6500, 0x00C000C0},
                 {14, 6, 11160, 1420, 10100, 1420, 0x00FFC0FF}};
    for (const auto& s : spots) {
        window->lin_MouseMove(s.marker);
        const ui::LineSegment& seg = *window->Lineflash[s.segment];
        EXPECT_EQ((std::vector<int>{seg.x1(), seg.y1(), seg.x2(), seg.y2()}),
                  (std::vector<int>{s.x1, s.y1, s.x2, s.y2}))
            << "marker " << s.marker << " segment " << s.segment;
        EXPECT_EQ(seg.colorValue(), s.colour);
    }
}

// With the mouse: over an enabled marker in the view the path is drawn and stays when the
// pointer leaves; outside the view the markers take no mouse.
TEST_F(PaylineView, TheMouseOverAMarkerDrawsItsLine) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ui::Container* form = window->client();
    enter();
    QTest::mouseMove(form, markerPoint(18));
    EXPECT_EQ(segmentsShown(), "111111");
    EXPECT_TRUE(segmentOfLine(6, 18));
    QTest::mouseMove(form, QPoint(400, 250)); // the reel area
    EXPECT_EQ(segmentsShown(), "111111");
    QTest::mouseMove(form, markerPoint(26));
    EXPECT_EQ(segmentsShown(), "1.....");
    EXPECT_TRUE(segmentOfLine(1, 1));
    window->Btnreturn2game->press();
    EXPECT_EQ(segmentsShown(), "......");
    QTest::mouseMove(form, markerPoint(3));
    QTest::mouseMove(form, markerPoint(26));
    EXPECT_EQ(segmentsShown(), "......");
}

TEST_F(PaylineView, ReturnGivesTheGameScreenBack) {
    for (int autoplay : {0, 10}) {
        SCOPED_TRACE(autoplay);
        enter();
        window->lin_MouseMove(20);
        window->flasher[3]->showControl();
        window->notes->setEnabledFlag(false);
        window->coinsin->setEnabledFlag(false);
        window->mnuptble->setEnabled(false);
        st().autoplay = static_cast<std::int16_t>(autoplay);
        fake.runtime.clearCounts();
        fake.sound.clear();

        window->Btnreturn2game->press();

        EXPECT_EQ(fake.runtime.yields(), 0);
        EXPECT_EQ(sounds(), "");
        EXPECT_TRUE(window->tmrlineflash->enabled());
        EXPECT_EQ(window->tmrautospin->enabled(), autoplay > 0);
        EXPECT_EQ(segmentsShown(), "......");
        EXPECT_EQ(reelsShown(), (std::vector<int>{1, 11, 2, 12, 3, 13, 4, 14, 5, 15}));
        EXPECT_EQ(boxesShown(), std::vector<int>{});
        EXPECT_FALSE(window->panfreespin->visibleFlag());
        EXPECT_TRUE(window->keyPreview());
        EXPECT_TRUE(window->notes->enabledFlag());
        EXPECT_TRUE(window->coinsin->enabledFlag());
        EXPECT_TRUE(window->mnuabout->visible());
        EXPECT_TRUE(window->mnuptble->visible());
        EXPECT_TRUE(window->Mnupaylines->visible());
        EXPECT_FALSE(window->mnuptble->enabled()); // shown, left disabled
        EXPECT_FALSE(window->Btnreturn2game->visibleFlag());
        EXPECT_FALSE(window->takewin->visibleFlag());
        for (int k = 1; k <= 26; ++k) {
            EXPECT_FALSE(window->lin[k]->enabled()) << "marker " << k;
            EXPECT_TRUE(window->lin[k]->visible()) << "marker " << k;
        }
        window->tmrautospin->stop();
        window->mnuptble->setEnabled(true);
    }
}

// The flash the return starts picks up the last spin's lines; without any it stops at once.
TEST_F(PaylineView, TheFlashResumesAfterTheReturn) {
    setWinningLines({{2, 3}});
    st().linesplayed = 25;
    st().flashline = 2;
    st().flashtick = 2;
    enter();
    window->Btnreturn2game->press();
    fake.runtime.clearCounts();
    window->tmrlineflash_Timer();
    EXPECT_EQ(st().flashline, 2);
    EXPECT_EQ(st().flashtick, 3);
    EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{150});

    setWinningLines({});
    enter();
    window->Btnreturn2game->press();
    fake.runtime.clearCounts();
    window->timerwild->stop();
    fake.runtime.runFor(50);
    EXPECT_FALSE(window->tmrlineflash->enabled());
    EXPECT_EQ(fake.runtime.sleeps(), std::vector<int>{});
}

// A series that started while the view was open keeps its panel on the return, so its spins
// left and, at its end, the collect button stay in reach.
TEST_F(PaylineView, ReturnDuringASeriesKeepsTheFreeSpinPanel) {
    const struct {
        std::int16_t mode, awarded;
        bool panel;
    } cases[] = {{kTrue, 11, true}, {kFalse, 11, true}, {kFalse, 0, false}};
    for (const auto& c : cases) {
        enter();
        st().freespinmode = c.mode;
        st().freespinsawarded = c.awarded;
        window->Btnreturn2game->press();
        EXPECT_EQ(window->panfreespin->visibleFlag(), c.panel)
            << "mode " << c.mode << ", awarded " << c.awarded;
    }
}

// The view opened from an open gamble: the return leaves the keyboard and the coin off, so no
// paid spin can start under the gamble and drop the amount at risk.
TEST_F(PaylineView, ReturnWithTheGambleOpenKeepsTheKeyboardAndCoinOff) {
    script(bigWinStops());
    clickBet(1);
    fake.runtime.runFor(20000);
    const std::int32_t win = st().spinwin;
    const std::int32_t credit = rec().bank - win;
    window->doublebutton_MouseDown();
    ASSERT_TRUE(window->pandouble->visibleFlag());
    ASSERT_EQ(st().atrisk, win);
    enter();
    window->Btnreturn2game->press();
    EXPECT_FALSE(window->keyPreview());
    EXPECT_FALSE(window->coinsin->enabledFlag());
    EXPECT_TRUE(window->notes->enabledFlag());
    script(noWinStops());
    QTest::keyClick(window.get(), Qt::Key_Space);
    fake.runtime.runPending();
    EXPECT_EQ(rec().games, 1);
    EXPECT_EQ(st().atrisk, win);
    EXPECT_EQ(rec().bank, credit);
    window->cancelbet->press(); // the collect pays it back
    EXPECT_EQ(rec().bank, credit + win);
}

// Entered at a yield of a running spin: the reels vanish, the spin ends unseen, and its flash
// draws the winning paths in the view, with the markers disabled by the spin's end.
TEST_F(PaylineView, EnteredDuringASpin) {
    const Stops stops = lineWinStops();
    script(stops);
    bool entered = false;
    atEveryYield([&] {
        if (!entered && st().spinning) {
            entered = true;
            stopProbe();
            window->Mnupaylines->choose();
        }
    });
    clickBet(1);
    stopProbe();
    ASSERT_TRUE(entered);
    EXPECT_EQ(reelsShown(), std::vector<int>{});
    EXPECT_TRUE(window->tmrlineflash->enabled());
    EXPECT_FALSE(window->lin[1]->enabled());
    for (int i = 0; i < 5 && prog().loopindex != 1; ++i) {
        window->tmrlineflash_Timer();
    }
    ASSERT_EQ(prog().loopindex, 1) << "no shown tick";
    EXPECT_NE(segmentsShown(), "......");
    EXPECT_TRUE(segmentOfLine(1, st().flashline));
}

} // namespace
} // namespace tindaro::testing
