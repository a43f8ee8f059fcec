// The free-spin series in virtual time: the trigger, the free spins that Timerrespin presses,
// a further trigger inside the series, the end, the collect, and what the player can and cannot
// do meanwhile. Every spin is scripted, so a test knows each win and the series total.

#include "spin_fixture.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace tindaro::testing {
namespace {

using table::kFalse;
using table::kTrue;

// Outcomes with exactly n scatters.
Stops scatterStops(int n) {
    static std::map<int, Stops> found;
    if (auto it = found.find(n); it != found.end()) {
        return it->second;
    }
    const Stops stops = findStops([n](const core::SpinRecords& r) { return r.scattercount == n; });
    found[n] = stops;
    return stops;
}

// Two scatters and no line win: the stake once, with no line flash (whose pauses would hold
// the clock).
Stops scatterOnlyWinStops() {
    static const Stops stops = findStops([](const core::SpinRecords& r) {
        if (r.scattercount != 2) {
            return false;
        }
        const core::SpinResult res = core::evaluateSpin(r, 1, 25);
        return std::all_of(res.linematch.begin(), res.linematch.end(),
                           [](std::int16_t m) { return m < 2; });
    });
    return stops;
}

class FreeSpinTest : public SpinTest {
protected:
    void SetUp() override {
        fake.settings.set("notice", "autoplay", "-1"); // no autoplay notice
    }

    // Plays the main loop until `done` holds; false if it did not within `limitMs`.
    bool runUntil(const std::function<bool()>& done, long long limitMs = 120000) {
        const long long end = fake.runtime.now() + limitMs;
        while (!done()) {
            if (fake.runtime.now() >= end) {
                return false;
            }
            fake.runtime.runFor(10);
        }
        return true;
    }

    // Scripts the spins and returns the sum of their wins (1 coin on 25 lines).
    std::int32_t scriptAll(const std::vector<Stops>& spins) {
        std::int32_t sum = 0;
        for (const Stops& s : spins) {
            script(s);
            sum += resultOf(s).spinwin;
        }
        return sum;
    }

    // The triggering paid spin (1 coin on 25 lines), pressed on a bet picture.
    std::int32_t triggerByClick(const Stops& stops = triggerStops()) {
        script(stops);
        clickBet(1);
        return resultOf(stops).spinwin;
    }

    bool takewinOffered() const {
        return window->takewin->visibleFlag() && window->takewin->enabledFlag();
    }

    // The inputs the series locks: the table, the gamble, the autoplay buttons, the menus but
    // exit, the options button and the keyboard.
    void expectLocked(const char* when) {
        SCOPED_TRACE(when);
        for (int k = 1; k <= 6; ++k) {
            EXPECT_FALSE(window->play[k]->enabledFlag()) << k;
            EXPECT_FALSE(window->pplay[k]->enabledFlag()) << k;
        }
        for (int k = 1; k <= 5; ++k) {
            EXPECT_FALSE(window->payline[k]->enabledFlag()) << k;
        }
        EXPECT_FALSE(window->coinsin->enabledFlag());
        EXPECT_FALSE(window->notes->enabledFlag());
        EXPECT_FALSE(window->doublebutton->enabledFlag());
        EXPECT_FALSE(window->autoplayon->enabledFlag());
        EXPECT_FALSE(window->autoplayoff->enabledFlag());
        EXPECT_FALSE(window->btnoptions->enabledFlag());
        EXPECT_FALSE(window->Mnupaylines->enabled());
        EXPECT_FALSE(window->mnuabout->enabled());
        EXPECT_FALSE(window->mnuptble->enabled());
        EXPECT_TRUE(window->mnuexit->enabled());
        EXPECT_FALSE(window->keyPreview());
    }

    // The player tries every locked input as a player would; nothing may start or open.
    void tryEveryInput() {
        const std::int32_t games = rec().games;
        const std::int32_t bank = rec().bank;
        const int drawn = draws();
        QTest::mouseClick(window->pplay[1], Qt::LeftButton);
        QTest::mouseClick(window->pplay[6], Qt::LeftButton);
        QTest::mouseClick(window->payline[1], Qt::LeftButton);
        QTest::mouseClick(window->coinsin, Qt::LeftButton);
        QTest::mouseClick(window->notes, Qt::LeftButton);
        QTest::mouseClick(window->autoplayon, Qt::LeftButton);
        QTest::mouseClick(window->autoplayoff, Qt::LeftButton);
        QTest::mouseClick(window->btnoptions, Qt::LeftButton);
        QTest::keyClick(window.get(), Qt::Key_Space);
        int space = 32; // also when the key reaches the handler some other way
        window->Form_KeyPress(space);
        window->Mnupaylines->choose();
        window->mnuabout->choose();
        window->mnuptble->choose();
        fake.runtime.runPending();
        EXPECT_EQ(rec().games, games);
        EXPECT_EQ(rec().bank, bank);
        EXPECT_EQ(draws(), drawn);
        EXPECT_EQ(st().autoplay, 0);
        EXPECT_EQ(st().linesplayed, 25);
        EXPECT_EQ(st().betperline, 1);
        EXPECT_TRUE(window->isEnabled());        // no side window opened
        EXPECT_TRUE(window->reel[1]->visible()); // nor the payline view
    }

    // bank = invested - wagered + won.
    void expectMoneyKept() {
        EXPECT_EQ(rec().bank, rec().amountinvested - rec().wager + rec().total);
    }
};

TEST_F(FreeSpinTest, TriggerShowsTheSeriesLocksTheTableAndPausesBeforeTheMusic) {
    setUpTable(1000);
    // Where the banner stands at each frame of its slide, and at the award sound.
    std::vector<int> slide;
    fake.runtime.onSleep = [&](int) {
        if (window->ctlfrees1->visibleFlag() && st().freespinmode == kFalse) {
            slide.push_back(window->ctlfrees1->left());
        }
    };
    bool bannerAtAward = false;
    atEveryYield([&] {
        if (sounds().endsWith("freespinawardsound")) {
            bannerAtAward = window->ctlfrees1->visibleFlag() && window->ctlfrees1->left() == 2500 &&
                            window->ctlfrees1->top() == 260;
            stopProbe();
        }
    });
    const std::int32_t win = triggerByClick();
    stopProbe();
    fake.runtime.onSleep = nullptr;

    // The sounds of the paid spin, then the trigger's, the music last and looping.
    EXPECT_TRUE(sounds().startsWith("spinsound "));
    EXPECT_TRUE(sounds().endsWith(" freespintriggersound freespinawardsound freespinloopsound"))
        << sounds().toStdString();
    EXPECT_TRUE(fake.sound.plays().back().loop);
    EXPECT_FALSE(fake.sound.plays().front().loop);
    EXPECT_TRUE(bannerAtAward);
    ASSERT_FALSE(slide.empty());
    EXPECT_TRUE(std::is_sorted(slide.begin(), slide.end()));
    EXPECT_EQ(slide.back(), 2500);
    EXPECT_EQ(fake.runtime.sleeps().back(), 2000);

    EXPECT_EQ(st().freespinmode, kTrue);
    EXPECT_EQ(st().freespinsawarded, 11);
    EXPECT_EQ(st().freespinsplayed, 1);
    EXPECT_EQ(rec().howmanyspins, 1);
    EXPECT_EQ(rec().bank, 975);
    EXPECT_TRUE(window->panfreespin->visibleFlag());
    EXPECT_TRUE(window->tmrfrees->enabled());
    EXPECT_FALSE(window->tmrautospin->enabled());
    // The meters: the series total and this spin's win, both the triggering spin's win.
    EXPECT_FALSE(window->LABLASTBET->visibleFlag());
    EXPECT_FALSE(window->lbllast->visible());
    EXPECT_TRUE(window->LABTHISWIN->visibleFlag());
    EXPECT_TRUE(window->Lblcurrentwin->visible());
    EXPECT_EQ(window->LABWIN->text(), QString::number(win));
    EXPECT_EQ(window->Lblcurrentwin->text(), QString::number(win));
    expectLocked("after the trigger");
    tryEveryInput();
}

TEST_F(FreeSpinTest, TriggerWithFourOrFiveScattersAwardsFifteenOrTwenty) {
    for (const auto& [scatters, awarded] : {std::pair{4, 16}, std::pair{5, 21}}) {
        SCOPED_TRACE(scatters);
        setUpTable(1000, /*sound=*/false);
        triggerByClick(scatterStops(scatters));
        EXPECT_EQ(st().freespinsawarded, awarded);
        EXPECT_EQ(st().freespinsplayed, 1);
        EXPECT_TRUE(sounds().isEmpty()); // sound off: no trigger, award or music
    }
}

TEST_F(FreeSpinTest, ManualSeriesPlaysTenFreeSpinsThenWaitsForTheCollect) {
    const std::vector<Stops> freeSpins = {
        noWinStops(), scatterOnlyWinStops(), lineWinStops(),        noWinStops(), bigWinStops(),
        noWinStops(), lineWinStops(),        scatterOnlyWinStops(), noWinStops(), lineWinStops(),
    };
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        setUpTable(1000, sound);
        const std::int32_t first = triggerByClick();
        const std::int32_t rest = scriptAll(freeSpins);
        const std::int32_t total = first + rest;
        fake.sound.clear();

        // When each spin's reels start and stop, to time the presses of Timerrespin.
        std::vector<std::pair<long long, long long>> turns(12, {-1, -1}); // by spin number
        fake.runtime.onSleep = [&](int) {
            auto& [start, stop] = turns[static_cast<std::size_t>(st().freespinsplayed + 1)];
            if (start < 0) {
                start = fake.runtime.now();
            }
            stop = fake.runtime.now();
        };
        ASSERT_TRUE(runUntil([&] { return window->takewin->visibleFlag(); }));
        fake.runtime.onSleep = nullptr;

        // Ten free spins, one at a time, without a stake and without a sound of their own.
        EXPECT_EQ(draws(), 6 * 11);
        EXPECT_EQ(fake.random.pending(), 0u);
        EXPECT_EQ(st().freespinsplayed, 11);
        EXPECT_EQ(st().freespinsawarded, 11);
        EXPECT_EQ(rec().games, 1);
        EXPECT_EQ(rec().wager, 25);
        EXPECT_EQ(rec().total, total);
        EXPECT_EQ(st().freespinwin, total);
        EXPECT_EQ(rec().bank, 975);
        EXPECT_EQ(sounds(), sound ? "freespinendsound" : "");
        // The next free spin: about 1.25 s after a spin without a win, 2.25 s after a win.
        for (int n = 2; n <= 10; ++n) {
            SCOPED_TRACE(n);
            const long long gap = turns[static_cast<std::size_t>(n + 1)].first -
                                  turns[static_cast<std::size_t>(n)].second;
            const bool won = resultOf(freeSpins[static_cast<std::size_t>(n - 2)]).spinwin > 0;
            const bool flashed = freeSpins[static_cast<std::size_t>(n - 2)] == lineWinStops() ||
                                 freeSpins[static_cast<std::size_t>(n - 2)] == bigWinStops();
            if (!flashed) { // the line flash's pauses hold the clock
                EXPECT_NEAR(gap, won ? 2250 : 1250, 60);
            }
        }

        // The end: the completed banner, the totals, and takewin offered.
        EXPECT_EQ(st().freespinmode, kFalse);
        EXPECT_TRUE(takewinOffered());
        EXPECT_TRUE(window->freespinscompleted1->visibleFlag());
        EXPECT_FALSE(window->ctrlfreesleft1->visibleFlag());
        EXPECT_FALSE(window->spinsleft->visible());
        EXPECT_EQ(window->LABWIN->text(), QString::number(total));
        EXPECT_EQ(window->Lblcurrentwin->text(),
                  QString::number(resultOf(freeSpins.back()).spinwin));
        expectLocked("waiting for the collect");
        tryEveryInput();
        // Nothing more happens until the player collects, not even at a stray tick of the
        // next-free-spin timer.
        window->Timerrespin->start();
        fake.runtime.runFor(10000);
        window->play[1]->press(); // nor a press from code
        fake.runtime.runPending();
        EXPECT_EQ(draws(), 6 * 11);
        EXPECT_TRUE(takewinOffered());
        EXPECT_FALSE(window->Timerrespin->enabled());

        // The collect: into the credit, held for a gamble, the table given back.
        QTest::mouseClick(window->takewin, Qt::LeftButton);
        EXPECT_EQ(sounds(), sound ? "freespinendsound winsound8" : "");
        EXPECT_EQ(rec().bank, 975 + total);
        expectMoneyKept();
        EXPECT_EQ(st().freespinheld, total);
        EXPECT_EQ(st().freespinwin, 0);
        EXPECT_EQ(st().freespinsplayed, 0);
        EXPECT_EQ(st().freespinsawarded, 0);
        EXPECT_EQ(window->PANELBANK->text(), QString::number(975 + total));
        EXPECT_EQ(window->LABWIN->text(), QString::number(total));
        EXPECT_FALSE(window->panfreespin->visibleFlag());
        EXPECT_FALSE(window->takewin->visibleFlag());
        EXPECT_FALSE(window->takewin->enabledFlag());
        EXPECT_TRUE(window->LABLASTBET->visibleFlag());
        EXPECT_FALSE(window->LABTHISWIN->visibleFlag());
        for (int k = 1; k <= 6; ++k) {
            EXPECT_TRUE(window->pplay[k]->enabledFlag()) << k;
        }
        EXPECT_TRUE(window->coinsin->enabledFlag());
        EXPECT_TRUE(window->autoplayon->enabledFlag());
        EXPECT_TRUE(window->btnoptions->enabledFlag());
        EXPECT_TRUE(window->Mnupaylines->enabled());
        EXPECT_TRUE(window->mnuabout->enabled());
        EXPECT_TRUE(window->mnuptble->enabled());
        EXPECT_TRUE(window->keyPreview());
        // The gamble may take the whole total.
        EXPECT_TRUE(window->doublebutton->visibleFlag());
        EXPECT_TRUE(window->doublebutton->enabledFlag());

        // A paid spin instead clears the held total.
        script(noWinStops());
        QTest::keyClick(window.get(), Qt::Key_Space);
        fake.runtime.runPending();
        EXPECT_EQ(rec().games, 2);
        EXPECT_EQ(st().freespinheld, 0);
        expectMoneyKept();
    }
}

TEST_F(FreeSpinTest, AutoplaySeriesCollectsByItselfAndAutoplayGoesOn) {
    setUpTable(1000);
    const Stops trigger = triggerStops();
    script(trigger);
    window->autoplayon_MouseDown();
    ASSERT_EQ(st().freespinmode, kTrue);
    EXPECT_EQ(st().autoplay, 10);
    expectLocked("after the trigger in autoplay");

    std::vector<Stops> freeSpins(9, noWinStops());
    freeSpins.push_back(lineWinStops()); // the last wins: the next paid spin waits its turn
    const std::int32_t total = resultOf(trigger).spinwin + scriptAll(freeSpins);
    fake.sound.clear();
    ASSERT_TRUE(runUntil([&] { return st().freespinsawarded == 0; }));

    // Collected as the last free spin ended, without a press of the player.
    EXPECT_EQ(draws(), 6 * 11);
    EXPECT_EQ(rec().games, 1);
    EXPECT_EQ(sounds(), "freespinendsound winsound8");
    EXPECT_EQ(rec().bank, 975 + total);
    expectMoneyKept();
    EXPECT_EQ(st().freespinmode, kFalse);
    EXPECT_EQ(st().freespinwin, 0);
    EXPECT_EQ(st().freespinheld, total);
    EXPECT_EQ(window->LABWIN->text(), QString::number(total));
    EXPECT_FALSE(window->takewin->visibleFlag());
    EXPECT_FALSE(window->panfreespin->visibleFlag());
    // Autoplay goes on: only autoplay-off is live; no gamble, menus or options.
    EXPECT_EQ(st().autoplay, 10);
    EXPECT_TRUE(window->tmrautospin->enabled());
    EXPECT_TRUE(window->autoplayoff->visibleFlag());
    EXPECT_TRUE(window->autoplayoff->enabledFlag());
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    EXPECT_FALSE(window->btnoptions->enabledFlag());
    EXPECT_FALSE(window->Mnupaylines->enabled());
    EXPECT_FALSE(window->mnuabout->enabled());
    EXPECT_FALSE(window->mnuptble->enabled());

    // The autoplay timer presses the next paid spin after its wait.
    const Stops next = lineWinStops();
    script(next);
    ASSERT_TRUE(runUntil([&] { return rec().games == 2; }, 20000));
    window->autoplayoff_MouseDown();
    window->autoplayoff_MouseUp();
    EXPECT_EQ(draws(), 6 * 12);
    EXPECT_EQ(st().freespinheld, 0);
    EXPECT_EQ(rec().bank, 975 + total - 25 + resultOf(next).spinwin);
    expectMoneyKept();
}

TEST_F(FreeSpinTest, AutoplayGoesOnAtOnceWhenTheLastFreeSpinWonNothing) {
    setUpTable(1000, /*sound=*/false);
    const Stops trigger = triggerStops();
    script(trigger);
    window->autoplayon_MouseDown();
    const std::int32_t total =
        resultOf(trigger).spinwin + scriptAll(std::vector<Stops>(10, noWinStops()));
    script(lineWinStops()); // the paid spin that follows at once
    const std::int32_t next = resultOf(lineWinStops()).spinwin;
    ASSERT_TRUE(runUntil([&] { return rec().games == 2; }));
    window->autoplayoff_MouseDown();
    EXPECT_EQ(draws(), 6 * 12);
    EXPECT_EQ(rec().bank, 975 + total - 25 + next);
    expectMoneyKept();
}

TEST_F(FreeSpinTest, TriggerInsideTheSeriesAddsSpinsSilentlyAndTheMusicRunsOn) {
    struct Case {
        int scatters;
        int at; // the free spin (1 to 10) that shows them
        int added;
    };
    const Case cases[] = {{3, 2, 11}, {4, 2, 16}, {5, 2, 21}, {3, 10, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scatters << " scatters on free spin " << c.at);
        setUpTable(1000);
        const std::int32_t first = triggerByClick();
        const Stops again = scatterStops(c.scatters);
        std::vector<Stops> spins(static_cast<std::size_t>(c.at - 1), noWinStops());
        spins.push_back(again);
        const std::int32_t before = first + scriptAll(spins);
        const std::int32_t rest = scriptAll(
            std::vector<Stops>(static_cast<std::size_t>(10 + c.added - c.at), noWinStops()));
        fake.sound.clear();
        fake.runtime.clearCounts();

        ASSERT_TRUE(runUntil([&] { return st().freespinsplayed == 1 + c.at; }));
        // More spins, counted as a feature won, with the banner and the pause of a trigger
        // but neither of its sounds, and the music not started again.
        EXPECT_EQ(st().freespinsawarded, 11 + c.added);
        EXPECT_EQ(st().freespinmode, kTrue);
        EXPECT_EQ(rec().howmanyspins, 2);
        EXPECT_TRUE(sounds().isEmpty()) << sounds().toStdString();
        const auto& sleeps = fake.runtime.sleeps();
        EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 2000), 1);
        EXPECT_EQ(window->ctlfrees1->left(), 2500); // slid in again; its blink has begun
        EXPECT_TRUE(window->tmrfrees->enabled());
        EXPECT_EQ(window->LABWIN->text(), QString::number(before));
        EXPECT_EQ(window->Lblcurrentwin->text(), QString::number(resultOf(again).spinwin));
        expectLocked("after a trigger inside the series");

        ASSERT_TRUE(runUntil([&] { return window->takewin->visibleFlag(); }, 200000));
        EXPECT_EQ(st().freespinsplayed, 11 + c.added);
        EXPECT_EQ(draws(), 6 * (11 + c.added));
        EXPECT_EQ(fake.random.pending(), 0u);
        EXPECT_EQ(st().freespinwin, before + rest);
        EXPECT_EQ(sounds(), "freespinendsound");
        window->takewin->press();
        EXPECT_EQ(rec().bank, 975 + before + rest);
        expectMoneyKept();
    }
}

// What the free-spin panel shows, in order, as a player reads it: the banner (its blink), the
// number of free spins left, and the completed banner. Each spin counted takes one off the
// number; a trigger inside the series adds its spins to the number it would have shown.
TEST_F(FreeSpinTest, ThePanelCountsTheSpinsLeftDownToOneThenCompleted) {
    struct Case {
        const char* what;
        int retriggerAt; // the free spin (1 to 10) that shows three scatters; 0: none
        const char* shown;
    };
    const Case cases[] = {
        {"a series of 10", 0, "banner 10 9 8 7 6 5 4 3 2 1 Completed"},
        {"three scatters on free spin 3", 3,
         "banner 10 9 8 banner 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1 Completed"},
        {"three scatters on the last free spin", 10,
         "banner 10 9 8 7 6 5 4 3 2 1 banner 11 10 9 8 7 6 5 4 3 2 1 Completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUpTable(1000, /*sound=*/false);
        // What the panel shows: the banner while it blinks or stands, else the count; a count
        // that stands over two spins is seen twice.
        QStringList shown;
        int seenAt = -1; // the spins counted when the last entry was seen
        const auto look = [&] {
            QString now;
            if (window->freespinscompleted1->visibleFlag())
                now = QStringLiteral("Completed");
            else if (window->ctlfrees1->visibleFlag())
                now = QStringLiteral("banner");
            else if (window->ctrlfreesleft1->visibleFlag() && window->spinsleft->visible())
                now = window->spinsleft->text();
            if (!now.isEmpty() && (shown.isEmpty() || shown.back() != now ||
                                   (now.front().isDigit() && seenAt != st().freespinsplayed))) {
                shown.push_back(now);
                seenAt = st().freespinsplayed;
            }
        };
        fake.runtime.onSleep = [&](int) { look(); };
        triggerByClick();
        std::vector<Stops> spins(10, noWinStops());
        if (c.retriggerAt > 0) {
            spins[static_cast<std::size_t>(c.retriggerAt - 1)] = triggerStops();
            spins.insert(spins.end(), 11, noWinStops());
        }
        scriptAll(spins);
        ASSERT_TRUE(runUntil(
            [&] {
                look();
                return window->takewin->visibleFlag();
            },
            200000));
        fake.runtime.onSleep = nullptr;
        EXPECT_EQ(shown.join(QLatin1Char(' ')).toStdString(), c.shown);
        EXPECT_EQ(fake.random.pending(), 0u);
    }
}

TEST_F(FreeSpinTest, SeriesStartedByTheSpaceBarKeepsAutoplayLocked) {
    setUpTable(1000, /*sound=*/false);
    script(triggerStops());
    QTest::keyClick(window.get(), Qt::Key_Space);
    fake.runtime.runPending();
    ASSERT_EQ(st().freespinmode, kTrue);
    expectLocked("after a trigger by the space bar");
    tryEveryInput();
}

TEST_F(FreeSpinTest, ClosingBeforeTheCollectPaysTheSeriesTotalIntoTheStoredCreditOnce) {
    struct Case {
        const char* where;
        bool waitForCollect; // the series has ended in manual play
        bool byExitMenu;     // the close steps run twice
    };
    const Case cases[] = {
        {"during the series", false, false},
        {"during the series, by the exit menu", false, true},
        {"waiting for the collect", true, false},
        {"waiting for the collect, by the exit menu", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        setUpTable(1000, /*sound=*/false);
        const std::int32_t first = triggerByClick();
        const std::vector<Stops> spins = {
            lineWinStops(), scatterOnlyWinStops(), noWinStops(), lineWinStops(), noWinStops(),
            bigWinStops(),  noWinStops(),          noWinStops(), lineWinStops(), noWinStops()};
        std::int32_t won = first;
        for (int i = 0; i < (c.waitForCollect ? 10 : 4); ++i) {
            script(spins[static_cast<std::size_t>(i)]);
            won += resultOf(spins[static_cast<std::size_t>(i)]).spinwin;
        }
        ASSERT_TRUE(runUntil(
            [&] { return c.waitForCollect ? takewinOffered() : st().freespinsplayed == 5; }));
        EXPECT_THROW(c.byExitMenu ? window->mnuexit_Click() : window->Form_QueryUnload(),
                     ProgramEnded);

        const auto stored = [this](const char* key) {
            return fake.settings.read(QStringLiteral("player1"), QString::fromLatin1(key)).toInt();
        };
        EXPECT_EQ(stored("bank"), 975 + won);
        EXPECT_EQ(stored("total"), won);
        EXPECT_EQ(stored("bank"), stored("amountinvested") - stored("wager") + stored("total"));
        EXPECT_EQ(stored("howmanyspins"), 1);
        fake.settings = FakeSettingsStore{};
    }
}

} // namespace
} // namespace tindaro::testing
