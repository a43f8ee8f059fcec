// What the main window books while the options window is open (the end of a spin opened into,
// a coin's credit, a free-spin series) stays with the place it was booked to, whatever places
// are chosen meanwhile and however the window is closed: no coin is lost or counted twice.

#include "reels/spin_fixture.h"

#include "options/optionswindow.h"

#include <QTest>

#include <functional>
#include <ostream>
#include <vector>

namespace tindaro::testing {
namespace {

class BookingsWhileOpen : public SpinTest {
protected:
    static QString section(int k) { return QStringLiteral("player%1").arg(k); }

    void SetUp() override {
        // Place 2 holds a session of its own.
        core::PlayerRecord two;
        two.currentplayer = "Max";
        two.machinepay = 1;
        two.reelspeed = 1;
        two.amountinvested = 500;
        two.wager = 100;
        two.total = 40;
        two.bank = 440;
        two.games = 4;
        for (const auto& [key, text] : core::storedTexts(two))
            fake.settings.set(section(2),
                              QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                              QString::fromStdString(text));
        placeTwo = two;
        setUpTable(1000, /*sound=*/false);
    }

    void open() {
        window->btnoptions_MouseDown();
        window->btnoptions_MouseUp();
        ASSERT_NE(window->optionsWindow(), nullptr);
    }
    options::OptionsWindow& o() { return *window->optionsWindow(); }
    void choose(int k) { QTest::mouseClick(o().machine[k], Qt::LeftButton, {}, QPoint(5, 5)); }
    void ok() { o().btnokplayer->press(); }

    std::int32_t stored(int k, const char* key) {
        return fake.settings.read(section(k), QString::fromLatin1(key)).toInt();
    }
    // A stored place keeps bank = invested - wagered + won.
    void expectStoredBalanced(int k) {
        EXPECT_EQ(stored(k, "bank"),
                  stored(k, "amountinvested") - stored(k, "wager") + stored(k, "total"))
            << "place " << k;
    }
    void expectPlaceTwoUntouched() {
        EXPECT_EQ(stored(2, "bank"), placeTwo.bank);
        EXPECT_EQ(stored(2, "total"), placeTwo.total);
        EXPECT_EQ(stored(2, "wager"), placeTwo.wager);
        EXPECT_EQ(stored(2, "games"), placeTwo.games);
        EXPECT_EQ(stored(2, "amountinvested"), placeTwo.amountinvested);
    }

    // Plays a spin with a line win and opens the window at its first yield with the win booked
    // but not yet credited; `then` runs right after the opening. Returns the win.
    std::int32_t spinOpeningOnceBooked(const std::function<void()>& then = {}) {
        const Stops stops = lineWinStops();
        const std::int32_t win = resultOf(stops).spinwin;
        script(stops);
        openedInSpin = false;
        atEveryYield([&] {
            if (!openedInSpin && st().winPending) {
                openedInSpin = true;
                open();
                if (then)
                    then();
            }
        });
        clickBet(1);
        stopProbe();
        return win;
    }

    core::PlayerRecord placeTwo;
    bool openedInSpin = false;
};

// When the options window opens during the spin, what happens at the later yields of the
// spin, and what after it has ended.
enum class Opens { beforeTheDraw, winBookedNotCredited };

struct SpinCase {
    const char* what;
    Opens opens;
    std::vector<int> duringSpin; // places chosen at the spin's later yields (refused)
    std::vector<int> afterSpin;  // places chosen once it has ended
    bool byCloseBox;             // closed by the close box, else by O.K.
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.what;
}

class SpinEndsWhileOpen : public BookingsWhileOpen,
                          public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinEndsWhileOpen, TheWinAndTheStakeStayWithThePlaceTheSpinWasPlayedOn) {
    const SpinCase& c = GetParam();
    const Stops stops = lineWinStops();
    const std::int32_t win = resultOf(stops).spinwin;
    script(stops);

    bool opened = false;
    std::size_t chosen = 0;
    atEveryYield([&] {
        if (!opened) {
            const bool due = c.opens == Opens::beforeTheDraw || st().winPending;
            if (due) {
                opened = true;
                open();
            }
            return;
        }
        if (chosen < c.duringSpin.size() && window->optionsWindow()->isVisible())
            choose(c.duringSpin[chosen++]);
    });
    clickBet(1);
    stopProbe();
    ASSERT_TRUE(opened);
    ASSERT_FALSE(st().spinning);
    EXPECT_EQ(window->program().playerno, QStringLiteral("1")) << "no place change mid-spin";

    for (int k : c.afterSpin)
        choose(k);
    if (c.byCloseBox)
        o().requestClose();
    else
        ok();
    fake.runtime.runFor(100);

    EXPECT_EQ(window->program().playerno, QStringLiteral("1"));
    EXPECT_EQ(stored(1, "bank"), 1000 - 25 + win);
    EXPECT_EQ(stored(1, "total"), win);
    EXPECT_EQ(stored(1, "wager"), 25);
    EXPECT_EQ(stored(1, "games"), 1);
    EXPECT_EQ(rec().bank, 1000 - 25 + win) << "the credit in force";
    EXPECT_EQ(rec().total, win);
    expectStoredBalanced(1);
    expectPlaceTwoUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SpinEndsWhileOpen,
    ::testing::Values(
        SpinCase{"win booked, spin ends, place 2, place 1, O.K.",
                 Opens::winBookedNotCredited,
                 {},
                 {2, 1},
                 false},
        SpinCase{"before the draw, spin ends, place 2, place 1, O.K.",
                 Opens::beforeTheDraw,
                 {},
                 {2, 1},
                 false},
        SpinCase{"place 2 chosen mid-spin, spin ends, place 2, place 1, O.K.",
                 Opens::winBookedNotCredited,
                 {2},
                 {2, 1},
                 false},
        SpinCase{"before the draw, place 2 mid-spin, spin ends, place 2, place 1, close box",
                 Opens::beforeTheDraw,
                 {2},
                 {2, 1},
                 true},
        SpinCase{"win booked, spin ends, place 2, 3, 1, close box",
                 Opens::winBookedNotCredited,
                 {},
                 {2, 3, 1},
                 true},
        SpinCase{"win booked, spin ends, O.K. without a place choice",
                 Opens::winBookedNotCredited,
                 {},
                 {},
                 false}),
    [](const ::testing::TestParamInfo<SpinCase>& info) {
        return "order" + std::to_string(info.index);
    });

TEST_F(BookingsWhileOpen, AWinEndedWhileOpenIsStoredWhenTheWindowClosesOnAnotherPlace) {
    // The spin ends while the window is open; the player then moves to place 2 and stays
    // there: place 1 keeps the finished spin, place 2 its own session.
    const std::int32_t win = spinOpeningOnceBooked();
    choose(2);
    ok();
    EXPECT_EQ(stored(1, "bank"), 1000 - 25 + win);
    EXPECT_EQ(stored(1, "total"), win);
    expectStoredBalanced(1);
    expectPlaceTwoUntouched();
    EXPECT_EQ(rec().bank, placeTwo.bank);
}

TEST_F(BookingsWhileOpen, AWindowClosedBeforeTheSpinEndsLeavesTheWholeSpinStored) {
    // Opened and closed with O.K. while the win is booked but not yet credited: both stores
    // hold the spin half booked, and the spin's end stores it whole.
    const std::int32_t win = spinOpeningOnceBooked([&] { ok(); });
    ASSERT_TRUE(openedInSpin);
    EXPECT_EQ(stored(1, "bank"), 1000 - 25 + win);
    EXPECT_EQ(stored(1, "total"), win);
    expectStoredBalanced(1);
}

TEST_F(BookingsWhileOpen, ThePlaceIsNotClearedUnderARunningSpin) {
    // Delete with Yes while the reels turn, before the draw and once the win is booked: the
    // spin would go on booking into the cleared record. The window closes as with No.
    for (const bool booked : {false, true}) {
        SCOPED_TRACE(booked ? "win booked" : "before the draw");
        fake.settings = FakeSettingsStore{};
        setUpTable(1000, /*sound=*/false);
        const Stops stops = lineWinStops();
        const std::int32_t win = resultOf(stops).spinwin;
        script(stops);
        bool deleted = false;
        atEveryYield([&] {
            if (!deleted && (!booked || st().winPending)) {
                deleted = true;
                open();
                fake.messages.script(platform::BoxAnswer::Yes);
                o().Btndeletedetails->press();
            }
        });
        clickBet(1);
        stopProbe();
        ASSERT_TRUE(deleted);
        EXPECT_FALSE(o().isVisible());
        EXPECT_EQ(rec().bank, 1000 - 25 + win);
        EXPECT_EQ(rec().total, win);
        EXPECT_EQ(rec().bank, rec().amountinvested - rec().wager + rec().total);
        expectStoredBalanced(1);
    }
    // Once the spin has ended, Yes clears.
    open();
    fake.messages.script(platform::BoxAnswer::Yes);
    o().Btndeletedetails->press();
    EXPECT_EQ(rec().bank, 0);
    EXPECT_EQ(stored(1, "bank"), 0);
}

TEST_F(BookingsWhileOpen, ACoinCreditedWhileOpenStaysWithItsPlace) {
    // The coin's credit comes from its animation, a tick after the press: here the window is
    // open by then.
    window->coinsin_MouseDown();
    window->coinsin_MouseUp();
    open();
    fake.runtime.runFor(500);
    ASSERT_EQ(rec().bank, 1025);
    choose(2);
    choose(1);
    ok();
    EXPECT_EQ(rec().bank, 1025);
    EXPECT_EQ(stored(1, "bank"), 1025);
    EXPECT_EQ(stored(1, "amountinvested"), 1025);
    expectStoredBalanced(1);
    expectPlaceTwoUntouched();
}

TEST_F(BookingsWhileOpen, NoOtherPlaceWhileAFreeSpinSeriesRunsOrWaitsForItsCollect) {
    // A spin that triggers a series, the window opened before its draw: the free spins run on
    // from the timers while the window is open, and book into the place they were won for.
    const Stops stops = triggerStops();
    script(stops);
    for (int i = 0; i < 40; ++i)
        script(noWinStops());
    bool opened = false;
    atEveryYield([&] {
        if (!opened) {
            opened = true;
            open();
        }
    });
    clickBet(1);
    stopProbe();
    ASSERT_EQ(st().freespinmode, table::kTrue);

    choose(2); // refused: the series runs
    EXPECT_EQ(window->program().playerno, QStringLiteral("1"));
    fake.runtime.runFor(60000); // the whole series, to the collect
    ASSERT_EQ(st().freespinmode, table::kFalse);
    ASSERT_GT(st().freespinsawarded, 0) << "waits for the collect";
    choose(2); // refused: the series total is not collected yet
    EXPECT_EQ(window->program().playerno, QStringLiteral("1"));
    ok();
    window->takewin->press();
    EXPECT_EQ(rec().bank, rec().amountinvested - rec().wager + rec().total);
    EXPECT_EQ(rec().bank, 1000 - 25 + resultOf(stops).spinwin);
    expectPlaceTwoUntouched();

    // After the collect the place may change again.
    open();
    choose(2);
    EXPECT_EQ(window->program().playerno, QStringLiteral("2"));
    ok();
    expectStoredBalanced(1);
    EXPECT_EQ(stored(1, "bank"), 1000 - 25 + resultOf(stops).spinwin);
}

} // namespace
} // namespace tindaro::testing
