#pragma once

// The main window `kelbo`: the whole game table. Its handlers share the window's state and are
// defined in the folder of the subsystem they belong to:
//   table/         layout, start-up and shut-down, sounds, credit in, lines, menus, options
//                  button and button restore
//   reels/         bet buttons and spin start, autoplay and keyboard, draws, pays and payout
//                  level, reel animation, end of spin, free-spin series
//   presentation/  line flash, scatter and wild animations, banner, win count-up, payline view
//   gamble/        the double-up
//   options/       the side windows
//
// The order of one spin (each call nested in the one before, all on the UI thread):
//   pplay_MouseDown(k) -> play(k).press() -> play(k) -> startspin -> spinreel2 -> ... ->
//   spinreel5 -> evaluatespin [pays and payout level (a withheld outcome returns, and
//   startspin draws again, unseen); reel animation; end of spin: win tier, presentation
//   timers, free-spin trigger, credit].
// evaluatespin returns up the chain to play, which yields and unlocks the table (in autoplay,
// after a spin without a win, play_Click's loop starts the next spin). The timers
// then present the result from the main loop. A handler yields (runtime.yield) where other
// handlers may run; the reel animation sleeps between frames.

#include "core/playerrecord.h"
#include "core/scoring.h"
#include "platform/controls.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace tindaro::options {
class OptionsWindow;
class PayTableWindow;
class AboutBox;
} // namespace tindaro::options

namespace tindaro::table {

using i16 = std::int16_t;
using i32 = std::int32_t;

// A control array indexed from 1, as the game counts (element 0 is unused).
template <class T, int N> using Array1 = std::array<T*, N + 1>;

constexpr i16 kTrue = -1;
constexpr i16 kFalse = 0;

// The 28 clips, loaded at start-up whole into their buffers.
struct SoundBuffers {
    QByteArray spinsound, coinsound, nomoneysound, reelstopsound, winsound1, losesound,
        scattersound1, scattersound2, scattersound3, scattersound4, scattersound5, winsound2,
        winsound3, winsound4, winsound5, winsound6, winsound7, winsound8, winsound9,
        freespinawardsound, winsound10, winsound11, anticipationsound, freespinendsound, winsound12,
        freespinloopsound, clicksound, freespintriggersound;
};

// The members of the main window shared by its subsystems. Every value starts at 0.
struct KelboState {
    i16 betperline = 0;
    i16 linesplayed = 0;
    i32 spinwin = 0;
    core::LineArray linematch{};
    core::LineArray winline{};
    i16 wonthree = 0;
    core::ReelArray scattercell{};
    core::ReelArray wildcell{};
    i16 freespinmode = kFalse;
    i16 freespinsawarded = 0;
    i16 freespinsplayed = 0;
    i32 freespinwin = 0;
    i32 freespinheld = 0;
    i32 atrisk = 0;
    i32 wincounted = 0;
    i16 winstep = 0;
    i16 scatterframe = 0;
    i16 wildframe = 0;
    i16 autoplay = 0;
    i16 autospinwait = 0;
    i16 tickcount = 0;
    i16 keyspins = 0;
    i16 formloopindex = 0;

    // The spin's records: line scores, `wildline`, `scattercount`, `scatterreels`, the stops and
    // `reeltop1` to `reeltop5` (`scattercell` and `wildcell` above are the shared copies).
    core::SpinRecords records;
    i16 reel5delay = 0;

    // Coin animation.
    i16 cointicks = 0;
    i16 coinframe = 0;
    // Autoplay notice flag as last read (0 until the first autoplay-on).
    i16 autoplaynotice = 0;

    // Line flash position and gamble history (presentation and gamble).
    i16 flashline = 0;
    i16 flashtick = 0;
    i16 historypos = 0;
    // Kept by the presentation's tick handlers alone, from tick to tick and never reset by
    // anyone else: the scatter animation's direction (0 rising, 1 falling), the banner blink's
    // tick and phase, and the ticks of the free-spin hold.
    i16 scatterdir = 0;
    i16 freeticks = 0;
    i16 freeblink = 0;
    i16 winholdticks = 0;

    // A spin is running (from play's lock to its return); presses from code that arrive
    // meanwhile wait until it has ended.
    bool spinning = false;
    int pendingPress = 0; // bet button 1..6 to press once the running spin has ended
    // The payout level withheld the outcome just evaluated: startspin draws the spin again.
    bool redraw = false;
    // A paid spin's outcome stood (stake taken, win booked) and its win is not in `bank` yet;
    // the end of the spin credits it, or shut-down does if the spin never gets there.
    bool winPending = false;
    // The options window was opened while this spin ran: it stored the record with the spin
    // half booked, so the spin's end stores it again.
    bool optionsOpenedInSpin = false;
    // An amount is at risk in the gamble: from the entry until its collect or the card that
    // loses it. Shut-down collects it (collectAtRisk).
    bool atriskLive = false;
};

// Program-wide values shared with the options window.
struct ProgramState {
    core::PlayerRecord record; // the current place's values
    QString playerno;          // "1".."6"
    i16 loopindex = 0;
    bool displaySwitched = false; // this run switched the display to 800 x 600
};

// A picture of the game by its name, decoded when it is first shown or ahead of that once a
// window has been painted, then kept.
ui::Picture pictureOf(const QString& name);

class Kelbo final : public ui::FormWindow {
    Q_OBJECT
public:
    explicit Kelbo(platform::Platform platform);
    ~Kelbo() override;

    platform::Platform& platform() { return p_; }
    KelboState& state() { return s_; }
    ProgramState& program() { return g_; }
    core::PlayerRecord& record() { return g_.record; }
    const SoundBuffers& sounds() const { return snd_; }

    // --- Controls (built by the layout) -------------------------------------------------------
    // Meters
    ui::Label *Lblcredit = nullptr, *PANELBANK = nullptr, *lblwin = nullptr, *LABWIN = nullptr,
              *lbllast = nullptr, *Lblcurrentwin = nullptr;
    ui::PictureBox *LABLASTBET = nullptr, *LABTHISWIN = nullptr;
    // Reel windows, strips, highlight boxes, wild pictures
    Array1<ui::PictureBox, 5> Picture{};
    Array1<ui::Image, 5> reel{};
    Array1<ui::PictureBox, 15> flasher{};
    ui::PictureBox *wildimage1 = nullptr, *wildimage2 = nullptr;
    // Line markers and payline segments
    Array1<ui::Image, 26> lin{};
    Array1<ui::LineSegment, 6> Lineflash{};
    // Console picture buttons
    Array1<ui::PictureBox, 5> payline{};
    Array1<ui::PictureBox, 6> pplay{};
    ui::PictureBox *autoplayon = nullptr, *autoplayoff = nullptr, *btnoptions = nullptr,
                   *doublebutton = nullptr, *coinsin = nullptr, *notes = nullptr;
    // Hidden bet buttons
    Array1<ui::ThreeDButton, 6> play{};
    // Coins of the coin animation
    ui::PictureBox *dollar1 = nullptr, *halfcoin1 = nullptr;
    // Free-spin panel
    ui::PictureBox* panfreespin = nullptr;
    ui::PictureBox *ctlfrees1 = nullptr, *ctrlfreesleft1 = nullptr, *freespinscompleted1 = nullptr;
    ui::Label* spinsleft = nullptr;
    ui::ThreeDButton* takewin = nullptr;
    // Gamble panel
    ui::PictureBox* pandouble = nullptr;
    ui::Label *risklab = nullptr, *lblsuit = nullptr, *lblblackred = nullptr,
              *Lblpasthistory = nullptr;
    Array1<ui::ThreeDButton, 4> suitbet{};
    ui::Image* piccardholder = nullptr;
    ui::ThreeDButton *betred = nullptr, *cancelbet = nullptr, *betblack = nullptr;
    Array1<ui::ThreeDButton, 5> historypic{};
    ui::Image *gamblewin = nullptr, *gamblelose = nullptr;
    // No-credit panel and the payline view's return button
    ui::ThreeDPanel* pannomoney = nullptr;
    ui::ThreeDButton* Btnreturn2game = nullptr;
    // Menus
    ui::MenuItem *mnuabout = nullptr, *mnuptble = nullptr, *Mnupaylines = nullptr,
                 *mnuexit = nullptr;
    // Image lists
    ui::ImageList linepics, ImageList1, ImageList2, imagelistcards;
    // Timers
    std::unique_ptr<platform::Timer> tmrshowbuttons, timerwild, tmrtick, tmrcoins, tmrautospin,
        tmrfrees, Timerwincounter, Timerrespin, Timerscatters, tmrlineflash;

    // --- Game table ---------------------------------------------------------------------------
    void Form_Load();
    void Form_QueryUnload();
    void mnuexit_Click();
    // A close from outside the window: a signal or the end of the desktop session. No one may
    // be there to answer a message box, so a store that fails is reported on the error stream.
    // It ends the program at every moment: during a close already under way (at its yield or
    // on its message box) it ends it at once, without storing the record again; the close it
    // begins itself is cut short when a box shown during it holds it up.
    void closeUnattended();
    // The program ends without a close: its display has gone, and the window system ends it.
    // The record is stored as the close stores it, unless a close has stored it already; a
    // record that could not be stored is told on the error stream. Nothing is shown, played or
    // put back on the display.
    void storeAtForcedEnd();
    void playSound(const QByteArray& buffer); // only while `soundonoff` is True
    void playMusic(const QByteArray& buffer); // looping
    // The eleven keys of the current place, stored in one step; false when the store refused
    // them (the place then holds what it held before).
    bool storeRecord();
    void reportStoreFailure(); // a message box: the record was not stored
    static QString storeFailureText();
    void showCredit();      // PANELBANK and Lblcredit show `bank`
    void refreshWindow();   // the no-argument repaint of the window
    void pressCurrentBet(); // the bet button of `betperline`, if any
    // A booking made while the options window is open is stored at once; false when it is not
    // open.
    bool storeIfOptionsOpen();

    void payline_MouseDown(int index);
    void payline_MouseUp(int index);
    void coinsin_MouseDown();
    void coinsin_MouseUp();
    void notes_MouseDown();
    void notes_MouseUp();
    void tmrcoins_Timer();

    void btnoptions_MouseDown();
    void btnoptions_MouseUp();
    void mnuabout_Click();
    void mnuptble_Click();
    void tmrshowbuttons_Timer();

    // --- Bets, autoplay, keyboard -------------------------------------------------------------
    void pplay_MouseDown(int index);
    void pplay_MouseUp(int index);
    void play_Click(int index);
    void autoplayon_MouseDown();
    void autoplayoff_MouseDown();
    void autoplayoff_MouseUp();
    void tmrautospin_Timer();
    void tmrtick_Timer();
    void Form_KeyPress(int& ascii);

    // --- Reel engine and spin cycle -----------------------------------------------------------
    void startspin();
    void spinreel2();
    void spinreel3();
    void spinreel4();
    void spinreel5();
    void evaluatespin();
    void animateReels();
    void endOfSpin();
    void freeSpinTrigger();
    void freeSpinSeriesEnd();
    void takewin_Click();
    void Timerrespin_Timer();
    void creditPendingWin(); // shut-down: a booked win not yet credited goes into `bank`

    // --- Win presentation and payline view ----------------------------------------------------
    void tmrlineflash_Timer();
    void Timerscatters_Timer();
    void timerwild_Timer();
    void Timerwincounter_Timer();
    void tmrfrees_Timer();
    void Mnupaylines_Click();
    void lin_MouseMove(int index);
    void Btnreturn2game_Click();

    // --- Gamble -------------------------------------------------------------------------------
    void doublebutton_MouseDown();
    void betblack_Click();
    void betred_Click();
    void suitbet_Click(int index);
    void cancelbet_Click();
    void collectAtRisk(); // shut-down: an amount still at risk is collected, without a sound

    // --- Side windows -------------------------------------------------------------------------
    options::OptionsWindow* optionsWindow() const { return options_.get(); }
    options::PayTableWindow* payTableWindow() const { return payTable_.get(); }
    options::AboutBox* aboutBox() const { return about_.get(); }
    void restoreresolution(); // the display back to its stored mode, if this run switched it

private:
    int playOnce(int index); // reels/: one press of play(index); the next button to press
    void buildLayout();      // table/layout.cpp
    void createTimers();     // table/kelbo.cpp
    void loadSounds();
    void shutDownSteps();    // table/startup.cpp: the close steps up to the second display restore
    void storeForClose();    // the close's store: at-risk and pending amounts in, the record stored
    void tellStoreFailure(); // the error stream's line for a record not stored
    void endClose();         // the close's last step: a failed store told if unattended; the end

    platform::Platform p_;
    KelboState s_;
    ProgramState g_;
    SoundBuffers snd_;
    std::unique_ptr<options::OptionsWindow> options_;
    std::unique_ptr<options::PayTableWindow> payTable_;
    std::unique_ptr<options::AboutBox> about_;
    bool inShutDownYield_ = false;  // shut-down is handling pending events
    bool closeUnattended_ = false;  // the close came from a signal or the session's end
    bool closeStoreFailed_ = false; // the close's last store of the record failed
    bool closeStored_ = false;      // a close has stored the record, or tried to
    // A close from outside that is still held up after this long ends the program.
    static constexpr int kUnattendedCloseMs = 500;
    std::unique_ptr<platform::Timer> unattendedEnd_;
};

} // namespace tindaro::table
