// Start-up and shut-down of the main window: what start-up reads and shows, what closing
// stores and in which order, the display restore, and the end of the program.

#include "support/kelbo_fixture.h"

#include "platform/qsettings_store.h"
#include "support/read_only_folder.h"
#include "support/settings_file.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <climits>
#include <optional>
#include <ostream>
#include <vector>

namespace tindaro::testing {
namespace {

using table::kTrue;

// Covers the main window's start-up and shut-down. Start-up reads only place player1 and corrects
// payout level, reel speed and sound values that cannot stand, then lights the line markers, loads
// the clips and starts just two timers. Shut-down stores the record's eleven keys in one step,
// stops the presentation timers, restores a switched display and ends the program by throwing
// ProgramEnded. Tests catch that exception, wrapping onQueryUnload where the close arrives through
// the window system. The close route decides how a failed store is reported: a message box, or one
// error-stream line when unattended. Signals during a close, the display going away, and a round
// trip through the real settings file are covered too.
const QString kPlace1 = QStringLiteral("player1");

// The eleven keys as start-up reads them and shut-down writes them, in order.
const QStringList kKeys = {QStringLiteral("howmanyspins"), QStringLiteral("soundonoff"),
                           QStringLiteral("machinepay"),   QStringLiteral("winroll"),
                           QStringLiteral("reelspeed"),    QStringLiteral("amountinvested"),
                           QStringLiteral("wager"),        QStringLiteral("total"),
                           QStringLiteral("bank"),         QStringLiteral("games"),
                           QStringLiteral("currentplayer")};

// One start-up scenario: the key/value pairs stored for player1, then the caption, the coins panel
// text and the dollar label expected, whether the start-up clip plays, and the record fields after
// correction.
struct StartUpCase {
    const char* what;
    std::vector<std::pair<const char*, QString>> stored;
    QString caption, coins, dollars;
    bool startupSound;
    std::int16_t machinepay, reelspeed;
    std::int32_t games;
};

// Names each case by its description in Google Test's output.
void PrintTo(const StartUpCase& c, std::ostream* os) {
    *os << c.what;
}

// Values with no key stored default to payout level 4 and reel speed 1. Payout level 0 also
// becomes 4, while any reel speed of 0 or below becomes 1: -3 becomes 1, 7 stays. Only "-1" turns
// sound on. A bank that is not a number leaves 0 without stopping the keys read after it.
const StartUpCase kStartUpCases[] = {
    {"nothing stored", {}, "Current Player       ", "0", "$ 0", false, 4, 1, 0},
    {"a full place, sound on",
     {{"howmanyspins", "3"},
      {"soundonoff", "-1"},
      {"machinepay", "3"},
      {"winroll", "1"},
      {"reelspeed", "8"},
      {"amountinvested", "5025"},
      {"wager", "300"},
      {"total", "120"},
      {"bank", "1234"},
      {"games", "42"},
      {"currentplayer", "MiXed Case"}},
     "Current Player       MiXed Case",
     "1234",
     "$ 12.34",
     true,
     3,
     8,
     42},
    {"sound stored as 1 stays off",
     {{"soundonoff", "1"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     1,
     0},
    {"sound stored as 0",
     {{"soundonoff", "0"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     1,
     0},
    {"payout level 0 becomes 4, reel speed 0 becomes 1",
     {{"machinepay", "0"}, {"reelspeed", "0"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     1,
     0},
    {"reel speed -3 becomes 1",
     {{"reelspeed", "-3"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     1,
     0},
    {"reel speed 7 stays",
     {{"reelspeed", "7"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     7,
     0},
    {"a credit that is not a number leaves 0; later keys still read",
     {{"bank", "abc"}, {"games", "5"}},
     "Current Player       ",
     "0",
     "$ 0",
     false,
     4,
     1,
     5},
    {"negative credit",
     {{"bank", "-25"}},
     "Current Player       ",
     "-25",
     "$ -0.25",
     false,
     4,
     1,
     0},
};

class StartUp : public KelboTest {};
class StartUpReads : public KelboTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpReads, PlaceOneShownAndWhatCannotStandCorrected) {
    const StartUpCase& c = GetParam();
    // Another place's values are never read at start-up.
    fake.settings.set(QStringLiteral("player2"), QStringLiteral("bank"), QStringLiteral("9"));
    for (const auto& [key, value] : c.stored)
        fake.settings.set(kPlace1, QString::fromLatin1(key), value);
    createWindow();
    EXPECT_EQ(window->caption(), c.caption);
    EXPECT_EQ(window->PANELBANK->text(), c.coins);
    EXPECT_EQ(window->Lblcredit->text(), c.dollars);
    EXPECT_EQ(fake.sound.names(),
              c.startupSound ? QStringList{QStringLiteral("winsound1")} : QStringList{});
    EXPECT_EQ(window->record().machinepay, c.machinepay);
    EXPECT_EQ(window->record().reelspeed, c.reelspeed);
    EXPECT_EQ(window->record().games, c.games);
    // Start-up always selects player 1 and opens with 25 lines at a bet of 1, whatever is stored.
    EXPECT_EQ(window->program().playerno, QStringLiteral("1"));
    EXPECT_EQ(window->state().linesplayed, 25);
    EXPECT_EQ(window->state().betperline, 1);
    // Reading the settings must not write anything back.
    EXPECT_TRUE(fake.settings.writes().empty()) << "start-up stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Stores, StartUpReads, ::testing::ValuesIn(kStartUpCases));

TEST_F(StartUp, MarkersLitAndDisabledButTheSecondLineOneMarker) {
    createWindow();
    for (int k = 1; k <= 25; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(window->lin[k]->picture().cacheKey(), window->linepics.picture(k).cacheKey());
        EXPECT_FALSE(window->lin[k]->enabled());
        EXPECT_TRUE(window->lin[k]->visible());
    }
    EXPECT_EQ(window->lin[26]->picture().cacheKey(), window->linepics.picture(1).cacheKey());
    EXPECT_TRUE(window->lin[26]->enabled());
    // After a loop over the unplayed lines that runs not at all.
    EXPECT_EQ(window->program().loopindex, 26);
}

TEST_F(StartUp, WindowAtTheTopLeftWithItsOuterWidth) {
    // The window is built without loading, moved away from the corner, then loaded; Form_Load must
    // place it at 0,0.
    createWindow(false);
    window->move(200, 150);
    window->Form_Load();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->leftTwips(), 0);
    EXPECT_EQ(window->topTwips(), 0);
    // The width is compared in pixels so that twips rounding cannot fail the check.
    EXPECT_EQ(ui::px(window->outerWidth()), ui::px(12200));
}

TEST_F(StartUp, EveryClipIsLoadedAndOnlyTwoTimersRun) {
    createWindow();
    const table::SoundBuffers& b = window->sounds();
    for (const QByteArray* clip : {&b.spinsound, &b.coinsound, &b.winsound1, &b.winsound6,
                                   &b.freespinloopsound, &b.clicksound, &b.freespintriggersound})
        EXPECT_FALSE(clip->isEmpty());
    // Only the show-buttons tick (every 500 ms) and the wild animation are running after start-up.
    EXPECT_TRUE(window->tmrshowbuttons->enabled());
    EXPECT_EQ(window->tmrshowbuttons->interval(), 500);
    EXPECT_TRUE(window->timerwild->enabled());
    for (const auto* t : {&window->tmrtick, &window->tmrcoins, &window->tmrautospin,
                          &window->tmrfrees, &window->Timerwincounter, &window->Timerrespin,
                          &window->Timerscatters, &window->tmrlineflash})
        EXPECT_FALSE((*t)->enabled());
    // With no win, the wild animation stops itself at its first tick.
    fake.runtime.runFor(50);
    EXPECT_FALSE(window->timerwild->enabled());
}

TEST_F(StartUp, SoundsPlayOnlyWhileTheSwitchIsTrueAndNeverFromAnEmptyBuffer) {
    createWindow();
    const QByteArray clip = window->sounds().clicksound;
    ASSERT_FALSE(clip.isEmpty());
    // Each row gives the sound switch, whether the buffer is empty, whether it plays as music, and
    // whether a play is expected. Only -1 plays, an empty buffer never plays, and music differs
    // from a sound only by looping.
    const struct {
        std::int16_t soundonoff;
        bool empty, music;
        bool played;
    } cases[] = {
        {-1, false, false, true}, {-1, false, true, true},  {0, false, false, false},
        {1, false, true, false},  {-1, true, false, false}, {-1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.soundonoff << " " << c.empty << " " << c.music);
        fake.sound.clear();
        window->record().soundonoff = c.soundonoff;
        const QByteArray buffer = c.empty ? QByteArray() : clip;
        if (c.music)
            window->playMusic(buffer);
        else
            window->playSound(buffer);
        ASSERT_EQ(fake.sound.plays().size(), c.played ? 1u : 0u);
        if (c.played) {
            EXPECT_EQ(fake.sound.plays()[0].loop, c.music);
        }
    }
}

// --- Shut-down --------------------------------------------------------------------------------

class ShutDown : public KelboTest {
protected:
    // Sound is on so the shut-down click is heard. Every field gets a distinct value, with a
    // negative total and bank, so a write under the wrong key or sign would show.
    void SetUp() override {
        fake.settings.set(kPlace1, QStringLiteral("soundonoff"), QStringLiteral("-1"));
        createWindow();
        fake.sound.clear();
        core::PlayerRecord& r = window->record();
        r.howmanyspins = 2;
        r.machinepay = 5;
        r.winroll = 1;
        r.reelspeed = 4;
        r.amountinvested = 10000;
        r.wager = 600;
        r.total = -7;
        r.bank = -600;
        r.games = 12;
        r.currentplayer = "Ann";
    }

    // Builds the writes in kKeys order with the values set in SetUp; the soundonoff text "-1"
    // comes from the stored setting read at start-up.
    std::vector<FakeSettingsStore::Write> expectedWrites() const {
        const QStringList texts = {"2",   "-1", "5",    "1",  "4",  "10000",
                                   "600", "-7", "-600", "12", "Ann"};
        std::vector<FakeSettingsStore::Write> w;
        for (int i = 0; i < kKeys.size(); ++i)
            w.push_back({kPlace1, kKeys[i], texts[i]});
        return w;
    }

    // Six timers are started; shut-down must stop the first five but leaves tmrcoins running.
    void startPresentationTimers() {
        for (auto* t : {&window->tmrlineflash, &window->Timerscatters, &window->timerwild,
                        &window->tmrautospin, &window->Timerwincounter, &window->tmrcoins})
            (*t)->start();
    }
};

TEST_F(ShutDown, StoresTheElevenKeysInOrderStopsTheTimersAndEndsTheProgram) {
    startPresentationTimers();
    // Counts are cleared so the single yield checked below is shut-down's own.
    fake.runtime.clearCounts();
    EXPECT_THROW(window->Form_QueryUnload(), ProgramEnded);
    EXPECT_TRUE(fake.runtime.ended());
    EXPECT_EQ(fake.settings.writes(), expectedWrites());
    EXPECT_EQ(fake.settings.steps().size(), 1u) << "the eleven keys in one step";
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("clicksound")});
    EXPECT_EQ(fake.runtime.yields(), 1);
    EXPECT_TRUE(fake.messages.shown().empty());
    for (auto* t : {&window->tmrlineflash, &window->Timerscatters, &window->timerwild,
                    &window->tmrautospin, &window->Timerwincounter})
        EXPECT_FALSE((*t)->enabled());
    // The timers shut-down does not stop end with the program.
    EXPECT_TRUE(window->tmrshowbuttons->enabled());
    EXPECT_TRUE(window->tmrcoins->enabled());
}

TEST_F(ShutDown, TheCloseBoxRunsTheSameSteps) {
    // The end of the program is caught before it crosses the window system's frames.
    bool ended = false;
    // The previous handler is copied into the init-capture so the wrapper calls it rather than
    // itself. The exception is caught here so it does not cross Qt's event dispatch.
    window->onQueryUnload = [&, closeHandler = window->onQueryUnload] {
        try {
            closeHandler();
        } catch (const ProgramEnded&) {
            ended = true;
        }
    };
    window->windowHandle()->close();
    EXPECT_TRUE(ended);
    EXPECT_EQ(fake.settings.writes(), expectedWrites());
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("clicksound")});
}

TEST_F(ShutDown, SilentWithTheSoundOffAndEndsAfterAFailedStore) {
    window->record().soundonoff = 0;
    // Even with every write refused, and silent with sound off, the program still ends.
    fake.settings.refuseWrites = true;
    EXPECT_THROW(window->Form_QueryUnload(), ProgramEnded);
    EXPECT_TRUE(fake.sound.names().isEmpty());
    EXPECT_TRUE(fake.runtime.ended());
}

// How a close came decides how a store that fails is told: a message box when the player closed
// the window, one line on the error stream when a signal or the session's end did (no one may
// be there to answer a box). The program ends either way, once told.
TEST_F(ShutDown, AStoreThatFailsIsReportedAsTheCloseCame) {
    enum class Close { Box, ExitMenu, Unattended };
    struct Case {
        const char* what;
        Close close;
        bool refused;
    };
    const Case cases[] = {
        {"close box", Close::Box, true},
        {"exit menu, both stores fail", Close::ExitMenu, true},
        {"signal or session end", Close::Unattended, true},
        {"close box, stored", Close::Box, false},
        {"signal or session end, stored", Close::Unattended, false},
    };
    // Each case builds its own platform and window, since an ended program and its writes cannot
    // be reused by the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform f;
        table::Kelbo w(f.platform());
        w.Form_Load();
        w.record().bank = 75;
        f.settings.refuseKeyGroups = c.refused;
        bool endedInBox = false;
        // Runs while the failure box is open: every timer, tmrcoins included, must be stopped, and
        // the program must not have ended yet.
        f.messages.whileOpen = [&] {
            // Nothing runs on behind the box.
            for (auto* t : {&w.tmrshowbuttons, &w.timerwild, &w.tmrtick, &w.tmrcoins,
                            &w.tmrautospin, &w.tmrfrees, &w.Timerwincounter, &w.Timerrespin,
                            &w.Timerscatters, &w.tmrlineflash})
                EXPECT_FALSE((*t)->enabled());
            endedInBox = f.runtime.ended();
        };
        bool ended = false;
        w.onQueryUnload = [&, closeHandler = w.onQueryUnload] {
            try {
                closeHandler();
            } catch (const ProgramEnded&) {
                ended = true;
            }
        };
        // tmrcoins is started so the check inside the box proves even this timer is stopped before
        // the box shows.
        w.tmrcoins->start();
        ::testing::internal::CaptureStderr();
        switch (c.close) {
        case Close::Box:
            w.windowHandle()->close();
            break;
        case Close::ExitMenu:
            try {
                w.mnuexit->choose();
            } catch (const ProgramEnded&) {
                ended = true;
            }
            break;
        case Close::Unattended:
            w.closeUnattended();
            break;
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(endedInBox) << "the box comes before the end";
        // A box appears only when the store failed and someone closed the window; an unattended
        // close writes one stderr line instead.
        const bool box = c.refused && c.close != Close::Unattended;
        ASSERT_EQ(f.messages.shown().size(), box ? 1u : 0u);
        if (box) {
            EXPECT_EQ(f.messages.shown()[0].title, QStringLiteral("Tindaro"));
            EXPECT_EQ(f.messages.shown()[0].text, table::Kelbo::storeFailureText());
            EXPECT_EQ(f.messages.shown()[0].buttons, platform::BoxButtons::Ok);
        }
        const bool line = c.refused && c.close == Close::Unattended;
        EXPECT_EQ(err, line ? "tindaro: " + table::Kelbo::storeFailureText().toStdString() + "\n"
                            : std::string());
        // A refused store leaves bank unset, which reads back as an empty string.
        EXPECT_EQ(f.settings.read(kPlace1, QStringLiteral("bank")),
                  c.refused ? QString() : QStringLiteral("75"));
    }
}

// A signal (or the session's end) that comes while a close is under way ends the program where
// the close waits: on the box that tells of a failed store, at the close's yield, or inside a
// handler that yield runs. The record is not stored again, a failed store is told on the error
// stream, and the display is put back.
TEST_F(ShutDown, ASignalDuringACloseEndsItWhereItWaits) {
    enum class Close { Box, ExitMenu };
    enum class Where { OnTheBox, AtTheYield, InABoxOfAHandlerTheYieldRuns };
    struct Case {
        const char* what;
        Close close;
        bool refused;
        Where where;
        std::size_t steps;  // stores of the record that land
        qsizetype restores; // the close's own, then the signal's in place of its last steps
    };
    const Case cases[] = {
        {"close box, on the box", Close::Box, true, Where::OnTheBox, 0, 3},
        {"exit menu, on the box", Close::ExitMenu, true, Where::OnTheBox, 0, 5},
        {"close box, at the yield", Close::Box, false, Where::AtTheYield, 1, 2},
        {"close box, refused, at the yield", Close::Box, true, Where::AtTheYield, 0, 2},
        {"exit menu, at the first yield", Close::ExitMenu, false, Where::AtTheYield, 1, 2},
        {"close box, the autoplay notice of a pending press", Close::Box, false,
         Where::InABoxOfAHandlerTheYieldRuns, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform f;
        table::Kelbo w(f.platform());
        w.Form_Load();
        w.record().bank = 75;
        // A mode this run switched, which the screen refuses to give back: every restore is
        // tried.
        w.program().displaySwitched = true;
        f.display.accept = false;
        f.settings.refuseKeyGroups = c.refused;
        bool wentOn = false; // the box was answered, or the yield's handler ran on
        // The signal lifts the refusal so any further store would land and be counted;
        // closeUnattended ends the program by throwing, so wentOn stays false.
        const auto signal = [&] {
            // A store would land now: none is made.
            f.settings.refuseKeyGroups = false;
            w.closeUnattended();
            wentOn = true;
        };
        // The signal is placed on the failure box, on an event run at the close's yield, or on a
        // box that a posted autoplay press shows during that yield.
        if (c.where == Where::OnTheBox)
            f.messages.whileOpen = signal;
        else if (c.where == Where::AtTheYield)
            f.runtime.post(signal);
        else
            f.runtime.post([&] {
                f.messages.whileOpen = signal;
                w.autoplayon_MouseDown();
            });
        bool ended = false;
        w.onQueryUnload = [&, closeHandler = w.onQueryUnload] {
            try {
                closeHandler();
            } catch (const ProgramEnded&) {
                ended = true;
            }
        };
        ::testing::internal::CaptureStderr();
        if (c.close == Close::Box) {
            w.windowHandle()->close();
        } else {
            try {
                w.mnuexit->choose();
            } catch (const ProgramEnded&) {
                ended = true;
            }
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(ended);
        EXPECT_FALSE(wentOn) << "the program ended where the close waited";
        EXPECT_EQ(f.settings.steps().size(), c.steps) << "the record is not stored again";
        // Even the refused close-box case shows no box when the signal comes at the yield, so the
        // yield comes before the failure box.
        EXPECT_EQ(f.messages.shown().size(), c.where == Where::AtTheYield ? 0u : 1u);
        EXPECT_EQ(err, c.refused
                           ? "tindaro: " + table::Kelbo::storeFailureText().toStdString() + "\n"
                           : std::string());
        EXPECT_EQ(f.settings.read(kPlace1, QStringLiteral("bank")),
                  c.refused ? QString() : QStringLiteral("75"));
        EXPECT_EQ(f.display.calls.count(QStringLiteral("restore")), c.restores);
    }
}

// A close that a signal begins handles the pending events once; a box that one of their
// handlers shows then (here the autoplay notice of a pending press) has no one to answer it, and
// the program ends while it shows, with the record stored once.
TEST_F(ShutDown, ACloseBySignalIsNotHeldUpByABoxShownDuringIt) {
    FakePlatform f;
    table::Kelbo w(f.platform());
    w.Form_Load();
    w.record().bank = 75;
    // The posted press is handled at the close's yield and shows the autoplay notice.
    f.runtime.post([&] { w.autoplayon_MouseDown(); });
    bool answered = false;
    f.messages.whileOpen = [&] {
        // This stands in for the box's own event loop; the unattended close must end the program
        // before it returns, so answered stays false.
        f.runtime.runFor(5000); // the box's own event loop, for five seconds
        answered = true;
    };
    bool ended = false;
    w.onQueryUnload = [&, closeHandler = w.onQueryUnload] {
        try {
            closeHandler();
        } catch (const ProgramEnded&) {
            ended = true;
        }
    };
    w.closeUnattended();
    EXPECT_TRUE(ended);
    ASSERT_EQ(f.messages.shown().size(), 1u);
    EXPECT_FALSE(answered) << "the program ended while the box showed";
    EXPECT_EQ(f.settings.steps().size(), 1u);
    EXPECT_EQ(f.settings.read(kPlace1, QStringLiteral("bank")), QStringLiteral("75"));
}

// When the display goes away the window system ends the program without a close (exit()). The
// record is stored as the close stores it (an amount at risk and a booked win in), unless a
// close has stored it already, and nothing else is done: no sound, no box, no display restore,
// no event handled. A record that is not stored is told on the error stream.
TEST_F(ShutDown, TheDisplaysEndStoresWhatTheCloseStoresAndNothingElse) {
    enum class When { InPlay, AtTheClosesYield, OnTheClosesWarning };
    struct Case {
        const char* what;
        When when;
        bool refused;      // the store refuses the record until the display's end
        std::size_t steps; // stores of the record that land
        const char* bank;  // as stored; empty: never stored
    };
    const Case cases[] = {
        {"in play, with an amount at risk and a booked win", When::InPlay, false, 1, "215"},
        {"in play, the store refused", When::InPlay, true, 0, ""},
        {"at the close's yield, the close stored", When::AtTheClosesYield, false, 1, "75"},
        {"on the close's warning of a store refused", When::OnTheClosesWarning, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform f;
        table::Kelbo w(f.platform());
        w.Form_Load();
        w.record().bank = 75;
        w.record().soundonoff = kTrue;
        w.program().displaySwitched = true;
        f.settings.refuseKeyGroups = c.refused;
        std::string err = "(not run)";
        // Simulates the display going away. Counters are cleared first, then storeAtForcedEnd must
        // make no sound, no display call, no yield and no new box, and must leave ending to the
        // window system.
        const auto displayEnds = [&] {
            f.sound.clear();
            f.display.calls.clear();
            f.runtime.clearCounts();
            const std::size_t shown = f.messages.shown().size();
            // Once a close has begun, refusal is lifted so that a second store would land; the
            // step count shows none is made.
            if (c.when != When::InPlay)
                f.settings.refuseKeyGroups = false; // a store would land now: none is made
            ::testing::internal::CaptureStderr();
            w.storeAtForcedEnd();
            err = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(f.sound.names().isEmpty());
            EXPECT_TRUE(f.display.calls.isEmpty());
            EXPECT_EQ(f.runtime.yields(), 0);
            EXPECT_EQ(f.messages.shown().size(), shown);
            EXPECT_FALSE(f.runtime.ended()) << "the window system ends the program";
        };
        if (c.when == When::InPlay) {
            // Bank 75 plus 100 at risk plus a booked win of 40 is stored as 215.
            w.state().atrisk = 100;
            w.state().atriskLive = true;
            w.state().spinwin = 40;
            w.state().winPending = true;
            displayEnds();
        } else {
            if (c.when == When::AtTheClosesYield)
                f.runtime.post(displayEnds);
            else
                f.messages.whileOpen = displayEnds;
            bool ended = false;
            w.onQueryUnload = [&, closeHandler = w.onQueryUnload] {
                try {
                    closeHandler();
                } catch (const ProgramEnded&) {
                    ended = true;
                }
            };
            w.windowHandle()->close();
            EXPECT_TRUE(ended);
        }
        EXPECT_EQ(f.settings.steps().size(), c.steps);
        // An empty expected bank means the key was never written.
        EXPECT_EQ(f.settings.read(kPlace1, QStringLiteral("bank")), QString::fromLatin1(c.bank));
        EXPECT_EQ(err, c.refused
                           ? "tindaro: " + table::Kelbo::storeFailureText().toStdString() + "\n"
                           : std::string());
    }
}

TEST_F(ShutDown, TheDisplayIsPutBackOnlyWhenThisRunSwitchedIt) {
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        fake.display.calls.clear();
        window->program().displaySwitched = switched;
        EXPECT_THROW(window->Form_QueryUnload(), ProgramEnded);
        EXPECT_EQ(fake.display.calls,
                  switched ? QStringList{QStringLiteral("restore")} : QStringList{});
        // The flag is cleared after shut-down, so a later close would not restore again.
        EXPECT_FALSE(window->program().displaySwitched);
    }
}

TEST_F(ShutDown, ARefusedRestoreIsTriedAgainAtTheSecondStep) {
    window->program().displaySwitched = true;
    fake.display.accept = false;
    EXPECT_THROW(window->Form_QueryUnload(), ProgramEnded);
    // A refused restore is tried once more, at shut-down's second step.
    EXPECT_EQ(fake.display.calls, (QStringList{"restore", "restore"}));
}

TEST_F(ShutDown, TheExitMenuStoresTwiceAndClicksTwice) {
    window->program().displaySwitched = true;
    EXPECT_THROW(window->mnuexit->choose(), ProgramEnded);
    // The exit menu stores the same eleven writes twice, in two steps, with a click and a yield
    // for each.
    std::vector<FakeSettingsStore::Write> twice = expectedWrites();
    const auto once = expectedWrites();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(fake.settings.writes(), twice);
    EXPECT_EQ(fake.settings.steps().size(), 2u);
    EXPECT_EQ(fake.sound.names(), (QStringList{"clicksound", "clicksound"}));
    EXPECT_EQ(fake.runtime.yields(), 2);
}

TEST_F(ShutDown, AWinBookedButNotYetCreditedIsStoredWithTheCreditOnce) {
    window->state().spinwin = 40;
    window->state().winPending = true;
    EXPECT_THROW(window->mnuexit_Click(), ProgramEnded);
    std::vector<QString> banks;
    for (const auto& w : fake.settings.writes())
        if (w.key == QStringLiteral("bank"))
            banks.push_back(w.value);
    // The booked win of 40 is added to the bank of -600 to give -560, and both exit-menu stores
    // carry the same value, so the win is credited only once.
    EXPECT_EQ(banks, (std::vector<QString>{"-560", "-560"}));
}

TEST_F(ShutDown, ASecondCloseDuringItsYieldIsPassedOver) {
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu);
        fake.settings.clearWrites();
        fake.sound.clear();
        int secondCloses = 0;
        // This posted event runs during the first close's yield; both nested calls return without
        // storing or clicking, so only the first close's writes are seen: 11 by close box, 22 by
        // menu.
        fake.runtime.post([&] {
            ++secondCloses;
            window->Form_QueryUnload(); // returns at once
            window->mnuexit_Click();    // so does the exit menu
        });
        if (byMenu)
            EXPECT_THROW(window->mnuexit_Click(), ProgramEnded);
        else
            EXPECT_THROW(window->Form_QueryUnload(), ProgramEnded);
        EXPECT_EQ(secondCloses, 1);
        EXPECT_EQ(fake.settings.writes().size(), byMenu ? 22u : 11u);
        EXPECT_EQ(fake.sound.names().size(), byMenu ? 2 : 1);
    }
}

TEST_F(ShutDown, AHandlerSuspendedAtAYieldNeverResumes) {
    bool resumed = false;
    // A close that arrives while another handler yields runs shut-down inside that yield.
    fake.runtime.post([&] { window->Form_QueryUnload(); });
    // This lambda stands for a handler waiting at a yield. The posted close runs shut-down inside
    // that yield, and ProgramEnded leaves through it, so the line after the yield never runs.
    EXPECT_THROW(
        [&] {
            window->platform().runtime.yield();
            resumed = true;
        }(),
        ProgramEnded);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(fake.settings.writes(), expectedWrites());
}

// --- The settings file ------------------------------------------------------------------------

// Stores a record through shut-down with the real store, starts a new window on the same file
// and compares what it read.
std::optional<core::PlayerRecord> roundTrip(const QString& file, const core::PlayerRecord& in) {
    // Only the store is real; every other service is the fake.
    FakePlatform fake;
    std::optional<core::PlayerRecord> out;
    {
        platform::QSettingsStore store(file);
        platform::Platform p{fake.runtime, fake.sound,   store,     fake.messages,
                             fake.random,  fake.display, fake.links};
        table::Kelbo first(p);
        first.Form_Load();
        // The record is replaced after Form_Load so that loading cannot overwrite the values under
        // test.
        first.record() = in;
        try {
            first.Form_QueryUnload();
        } catch (const ProgramEnded&) {
        }
    }
    platform::QSettingsStore store(file);
    platform::Platform p{fake.runtime, fake.sound,   store,     fake.messages,
                         fake.random,  fake.display, fake.links};
    table::Kelbo second(p);
    second.Form_Load();
    // The caption must carry the stored name exactly as written.
    EXPECT_EQ(second.caption(),
              QStringLiteral("Current Player       ") + QString::fromStdString(in.currentplayer));
    out = second.record();
    return out;
}

TEST(SettingsFile, EveryRecordReadsBackEqualThroughTheRealStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    core::PlayerRecord base;
    base.howmanyspins = 7;
    base.soundonoff = 0;
    base.machinepay = 3;
    base.winroll = 1;
    base.reelspeed = 10;
    base.amountinvested = 5025;
    base.wager = 1500;
    base.total = 2000;
    base.bank = -1250;
    base.games = 300;

    struct Case {
        const char* what;
        std::string name;
        std::int32_t bank, total;
        std::int16_t howmanyspins;
    };
    // Names with quotes, separators, line breaks, non-ASCII text, edge blanks and digits, together
    // with 32- and 16-bit limits, must all read back unchanged.
    const Case cases[] = {
        {"plain", "Ann", -1250, 2000, 7},
        {"empty name, 32-bit limits", "", INT32_MIN, INT32_MAX, SHRT_MAX},
        {"quotes", "\"quoted\" 'too'", INT32_MAX, INT32_MIN, SHRT_MIN},
        {"equals and semicolons", "a=b;c", 0, 0, 0},
        {"newlines and tabs", "two\nlines\r\tand tab", 1, -1, -1},
        {"non-ASCII", "Zoë 東京 ñ €", 2147483647, -2147483647, 1},
        {"blanks at both ends, backslashes, brackets", "  [x] \\ # ,list, ", 5, 6, 2},
        {"looks like a number", "0042", 42, 42, 42},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::PlayerRecord in = base;
        in.currentplayer = c.name;
        in.bank = c.bank;
        in.total = c.total;
        in.howmanyspins = c.howmanyspins;
        // Each case writes to its own file, so nothing carries over between cases.
        const QString file = dir.filePath(QStringLiteral("store%1.ini").arg(n++));
        const std::optional<core::PlayerRecord> out = roundTrip(file, in);
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(*out, in);
    }
}

// The real store in a folder that cannot be written: the close reports it, the file keeps the
// record it held, and the program ends.
TEST(SettingsFile, ACloseThatCannotStoreInAReadOnlyFolderIsReported) {
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "signal" : "close box");
        QTemporaryDir dir;
        // The file is seeded with a bank of 500, and the window changes it to 475 before the
        // failed close.
        const QString file =
            seededSettingsFile(dir, {{QStringLiteral("bank"), QStringLiteral("500")}});
        ASSERT_FALSE(file.isEmpty());
        const QString folder = QFileInfo(file).path();
        FakePlatform fake;
        platform::QSettingsStore store(file);
        platform::Platform p{fake.runtime, fake.sound,   store,     fake.messages,
                             fake.random,  fake.display, fake.links};
        table::Kelbo window(p);
        window.Form_Load();
        ASSERT_EQ(window.record().bank, 500);
        window.record().bank = 475;
        bool ended = false;
        window.onQueryUnload = [&, closeHandler = window.onQueryUnload] {
            try {
                closeHandler();
            } catch (const ProgramEnded&) {
                ended = true;
            }
        };
        std::string err;
        {
            // The folder stays unwritable only while the guard exists, so the close must run
            // inside this block.
            const ReadOnly guard(folder);
            ASSERT_TRUE(guard.holds());
            ::testing::internal::CaptureStderr();
            if (unattended)
                window.closeUnattended();
            else
                window.windowHandle()->close();
            err = ::testing::internal::GetCapturedStderr();
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(fake.messages.shown().size(), unattended ? 0u : 1u);
        // Only the unattended close writes to the error stream; the close box reports by message
        // box instead.
        EXPECT_EQ(err.empty(), !unattended);
        // The file must still hold 500, not 475, after the failed store.
        EXPECT_EQ(
            platform::QSettingsStore(file).read(QStringLiteral("player1"), QStringLiteral("bank")),
            QStringLiteral("500"));
    }
}

} // namespace
} // namespace tindaro::testing
