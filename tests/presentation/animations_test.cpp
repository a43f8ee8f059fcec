// The scatter and wild animations and the free-spin banner on the window, frame by frame.

#include "presentation_fixture.h"


#include <string>
#include <vector>

namespace tindaro::testing {
namespace {

// Drives the window's scatter, wild and free-spin banner animations and checks what each picture
// control shows against the frames of an image list. A picture's frame is found by matching its
// cache key against every frame of the list: frames are numbered from 1, and 0 means the control
// shows something outside the list. The scatter and wild tests call the timer handlers directly,
// one call per tick. The banner test lets the fake runtime's clock fire the timer. Each test first
// sets the game state through st().
class Animations : public PresentationTest {
protected:
    void SetUp() override { setUpTable(1000); }

    // A null picture never matches, not even another null one, so an empty control reports frame
    // 0.
    static bool same(const ui::Picture& a, const ui::Picture& b) {
        return !a.isNull() && a.cacheKey() == b.cacheKey();
    }
    // The frame of `list` a picture is, 0 for none.
    static int frameOf(const ui::ImageList& list, const ui::Picture& picture) {
        // The first match wins, so a picture stored twice in a list reports the lower frame
        // number.
        for (int f = 1; f <= list.count(); ++f) {
            if (same(list.picture(f), picture)) {
                return f;
            }
        }
        return 0;
    }
};

// --- Scatter ----------------------------------------------------------------------------------

TEST_F(Animations, ScatterCellsCycleThroughTheFramesUpAndDownInStep) {
    // Scatters on reels 1 and 3; reel 5's entry names a cell of another reel and is left alone.
    st().scattercell = {0, 2, 0, 9, 0, 4};
    std::vector<int> frames;
    // The 29 ticks are one rise through frames 1 to 15 and one fall through 14 to 1.
    for (int i = 0; i < 29; ++i) {
        window->Timerscatters_Timer();
        const int f = frameOf(window->ImageList1, window->flasher[2]->picture());
        // Cell 9 on reel 3 must show the same frame as cell 2 on reel 1 on every tick.
        EXPECT_EQ(frameOf(window->ImageList1, window->flasher[9]->picture()), f);
        frames.push_back(f);
    }
    std::vector<int> expected;
    for (int f = 1; f <= 15; ++f) {
        expected.push_back(f);
    }
    for (int f = 14; f >= 1; --f) {
        expected.push_back(f);
    }
    EXPECT_EQ(frames, expected);
    // Cell 4, named by reel 5's entry, gets no box.
    EXPECT_EQ(boxesShown(), (std::vector<int>{2, 9}));
    // After the full cycle the frame is back at 1.
    EXPECT_EQ(st().scatterframe, 1);
}

// A paid spin starts the animation at frame 1 rising, whatever the direction it stopped in.
TEST_F(Animations, APaidSpinWithTwoScattersStartsAtFrame1) {
    st().scatterdir = 1; // the last animation stopped falling
    st().scatterframe = 7;
    const Stops stops = twoScatterStops();
    const core::SpinRecords records = recordsOf(stops);
    script(stops);
    clickBet(1);
    // Only the paid spin itself can have enabled the scatter timer here.
    ASSERT_TRUE(window->Timerscatters->enabled());
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) {
        window->Timerscatters_Timer();
        frames.push_back(
            frameOf(window->ImageList1, window->flasher[records.scattercell[1]]->picture()));
        EXPECT_TRUE(window->flasher[records.scattercell[3]]->visibleFlag());
    }
    // Frames 1, 2, 3 show that the old frame 7 and falling direction were dropped.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
    // The next spin stops it; the boxes go when that spin starts.
    script(noWinStops());
    clickBet(1);
    EXPECT_FALSE(window->Timerscatters->enabled());
    EXPECT_EQ(boxesShown(), std::vector<int>{});
}

// --- Wild -------------------------------------------------------------------------------------

struct WildCase {
    const char* name;
    // wild2 and wild4 go into wildcell[2] and wildcell[4]; wonthree goes into st().wonthree.
    int wild2, wild4, wonthree;
    bool picture1, picture2; // wildimage1, wildimage2 animate
};

// Gives each parameter its name in gtest output.
void PrintTo(const WildCase& c, std::ostream* os) {
    *os << c.name;
}

class WildAnimation : public Animations, public ::testing::WithParamInterface<WildCase> {};

TEST_P(WildAnimation, FramesAndReels) {
    const WildCase& c = GetParam();
    // A nonzero win keeps the wild timer running.
    st().spinwin = 10;
    st().wildcell[2] = static_cast<std::int16_t>(c.wild2);
    st().wildcell[4] = static_cast<std::int16_t>(c.wild4);
    st().wonthree = static_cast<std::int16_t>(c.wonthree);
    std::vector<int> frames1, frames2;
    // 30 ticks cover frames 1 to 17, then a loop back through 6 to 17 (12 more), then 6 again: 17
    // + 12 + 1 = 30.
    for (int i = 0; i < 30; ++i) {
        window->timerwild_Timer();
        frames1.push_back(frameOf(window->ImageList2, window->wildimage1->picture()));
        frames2.push_back(frameOf(window->ImageList2, window->wildimage2->picture()));
    }
    std::vector<int> expected;
    for (int f = 1; f <= 17; ++f) {
        expected.push_back(f);
    }
    for (int f = 6; f <= 17; ++f) {
        expected.push_back(f);
    }
    expected.push_back(6);
    // A picture that does not animate stays at frame 0 on every tick.
    const std::vector<int> still(30, 0); // the design picture, no frame
    EXPECT_EQ(frames1, c.picture1 ? expected : still);
    EXPECT_EQ(frames2, c.picture2 ? expected : still);
    EXPECT_EQ(window->wildimage1->visibleFlag(), c.picture1);
    EXPECT_EQ(window->wildimage2->visibleFlag(), c.picture2);
    EXPECT_TRUE(window->timerwild->enabled());
}

// In this table wildimage2 animates only in cases with wonthree set. Cells 2 and 13 belong to
// other reels, so neither picture animates for them.
INSTANTIATE_TEST_SUITE_P(
    Table, WildAnimation,
    ::testing::Values(WildCase{"both wilds, a win of three", 5, 11, 1, true, true},
                      WildCase{"both wilds, only a nine's two", 5, 11, 0, true, false},
                      WildCase{"reel 2 top", 6, 0, 1, true, false},
                      WildCase{"reel 4 alone", 0, 10, 1, false, true},
                      WildCase{"reel 4 alone, no three", 0, 12, 0, false, false},
                      WildCase{"cells of other reels", 2, 13, 1, false, false}));

TEST_F(Animations, WildStopsItselfWithoutAWinAndShowsNothing) {
    st().spinwin = 0;
    st().wildcell[2] = 5;
    window->timerwild->start();
    // Fifty milliseconds is enough for the timer to fire once on its own.
    fake.runtime.runFor(50);
    EXPECT_FALSE(window->timerwild->enabled());
    EXPECT_FALSE(window->wildimage1->visibleFlag());
    // With no win, the tick resets the frame to 0 as it stops.
    EXPECT_EQ(st().wildframe, 0);
}

// Within a series the frame goes on from where the last wild animation stopped.
TEST_F(Animations, WildFrameCarriesOverUntilAPaidSpin) {
    st().spinwin = 10;
    st().wildcell[2] = 5;
    // Starting from frame 9, the next tick shows frame 10.
    st().wildframe = 9;
    window->timerwild_Timer();
    EXPECT_EQ(frameOf(window->ImageList2, window->wildimage1->picture()), 10);
}

// --- Free-spin banner -------------------------------------------------------------------------

struct BannerCase {
    int awarded, played;
    // The text expected in spinsleft once the blinking ends.
    const char* left;
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.awarded << " awarded, " << c.played << " played";
}

class Banner : public Animations, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, BlinksThenShowsTheSpinsLeft) {
    const BannerCase& c = GetParam();
    // As the trigger leaves it: the panel up, the banner slid in, the spins-left banner away.
    window->panfreespin->showControl();
    window->ctlfrees1->showControl();
    window->ctrlfreesleft1->hideControl();
    window->spinsleft->hide();
    st().freespinsawarded = static_cast<std::int16_t>(c.awarded);
    st().freespinsplayed = static_cast<std::int16_t>(c.played);
    // Stopping the other timers leaves tmrfrees as the only timer firing.
    window->timerwild->stop();
    window->tmrshowbuttons->stop();
    window->tmrfrees->start();
    std::string seen;
    // Twenty ticks of 100 ms each; the spins-left controls must stay hidden until the last one.
    for (int tick = 1; tick <= 20; ++tick) {
        fake.runtime.runFor(100);
        seen += window->ctlfrees1->visibleFlag() ? 'S' : '-';
        if (tick < 20) {
            EXPECT_FALSE(window->ctrlfreesleft1->visibleFlag()) << "tick " << tick;
            EXPECT_FALSE(window->spinsleft->visible()) << "tick " << tick;
        }
    }
    // Five blinks: each shows the banner for two ticks between two hidden ticks.
    EXPECT_EQ(seen, "-SS--SS--SS--SS--SS-");
    EXPECT_FALSE(window->tmrfrees->enabled());
    EXPECT_TRUE(window->ctrlfreesleft1->visibleFlag());
    EXPECT_TRUE(window->spinsleft->visible());
    // The text is awarded minus played, for example 22 - 6 = 16.
    EXPECT_EQ(window->spinsleft->text(), c.left);
    EXPECT_EQ(st().freeticks, 0);
    EXPECT_EQ(st().freeblink, 0);
    // Another 500 ms later the banner has left the window.
    fake.runtime.runFor(500);
    EXPECT_FALSE(window->ctlfrees1->visibleFlag());
}

// Three cases of awarded and played spins, each with the spins-left text it leads to.
INSTANTIATE_TEST_SUITE_P(Table, Banner,
                         ::testing::Values(BannerCase{11, 1, "10"}, BannerCase{21, 1, "20"},
                                           BannerCase{22, 6, "16"}));

} // namespace
} // namespace tindaro::testing
