// The free-spin series: its trigger, its end, the next free spin and the collect.
//
// The cycle of a series, all on the UI thread:
//   paid spin with 3+ scatters: endOfSpin -> freeSpinTrigger (sounds, panel, banner slide,
//     locks, meters, free spins added, 2 s pause, music) -> the spin is counted as the first
//     of its series -> Timerwincounter holds the totals -> Timerrespin
//   Timerrespin_Timer -> play(k).press() -> a free spin (no stake, its win to the series
//     total) -> endOfSpin counts it: 3+ scatters trigger again (more spins, no sounds, the
//     music runs on); otherwise the hold and Timerrespin again, until the last one:
//   last free spin: endOfSpin -> freeSpinSeriesEnd (end sound, completed banner) -> in manual
//     play takewin is offered and the table stays locked; in autoplay takewin is pressed here
//     and autoplay goes on
//   takewin_Click: the series total into the credit and held for a gamble; the table back.
//
// From the trigger to the collect the table, the bet pictures, both autoplay buttons, the
// menus (all but exit), the options button and the keyboard are locked, and nothing but
// Timerrespin presses a bet button. A series total not yet collected when the program closes
// goes into the credit then (creditPendingWin): every free spin's win is already in the total
// won, so the credit must hold it too.

#include "core/checked.h"
#include "core/money.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

// The banner's slide into the free-spin panel: from off the panel to its place, in frames
// that each go on the screen before a short pause (nothing else runs meanwhile).
constexpr int kBannerTop = 260;
constexpr int kBannerStartLeft = -6000;
constexpr int kBannerLeft = 2500;
constexpr int kBannerSlideFrames = 25; // 100 twips a frame
constexpr int kBannerFrameMs = 8;      // 200 ms in all

// The pause after a trigger, the thread blocked: the banner stands still before its blink.
constexpr int kTriggerPauseMs = 2000;

// The free spins a trigger adds by its scatters; the triggering spin counts as the first.
constexpr i16 freeSpinsAdded(i16 scattercount) {
    return scattercount >= 5 ? 21 : scattercount == 4 ? 16 : 11;
}

QString coinText(i32 coins) {
    return QString::fromStdString(core::decimalText(coins));
}

QString dollarText(i32 coins) {
    return QString::fromStdString(core::dollarMeterText(coins));
}

void slideBannerIn(Kelbo& w) {
    w.ctlfrees1->moveTwips(kBannerStartLeft, kBannerTop);
    w.ctlfrees1->showControl();
    for (int frame = 1; frame <= kBannerSlideFrames; ++frame) {
        w.ctlfrees1->moveTwips(kBannerLeft * frame / kBannerSlideFrames, kBannerTop);
        w.platform().runtime.sleep(kBannerFrameMs);
    }
}

} // namespace

void Kelbo::freeSpinTrigger() {
    // A first trigger starts the series and has its sounds; one in a free spin extends it.
    core::checkedIncrement(g_.record.howmanyspins);
    // The spin's win is the series' now (evaluatespin booked it there), not the credit's.
    s_.winPending = false;
    if (s_.freespinmode != kTrue) {
        playSound(snd_.freespintriggersound);
    }

    ctrlfreesleft1->hideControl();
    spinsleft->hide();
    panfreespin->showControl();
    slideBannerIn(*this);
    p_.runtime.yield();

    if (s_.freespinmode != kTrue) {
        playSound(snd_.freespinawardsound);
    }
    tmrfrees->start();

    for (int k = 1; k <= 6; ++k) {
        play[k]->setEnabledFlag(false);
        pplay[k]->setEnabledFlag(false);
    }
    for (int k = 1; k <= 5; ++k) {
        payline[k]->setEnabledFlag(false);
    }
    notes->setEnabledFlag(false);
    doublebutton->setEnabledFlag(false);
    coinsin->setEnabledFlag(false);
    autoplayoff->setEnabledFlag(false);
    autoplayon->setEnabledFlag(false);
    s_.freespinmode = kTrue;
    tmrautospin->stop();

    // The meters: the series total and this spin's win in place of the last bet.
    LABLASTBET->hideControl();
    lbllast->hide();
    LABTHISWIN->showControl();
    Lblcurrentwin->show();
    LABWIN->setText(coinText(s_.freespinwin));
    lblwin->setText(dollarText(s_.freespinwin));
    Lblcurrentwin->setText(coinText(s_.spinwin));

    Mnupaylines->setEnabled(false);
    mnuabout->setEnabled(false);
    mnuptble->setEnabled(false);
    btnoptions->setEnabledFlag(false);
    setKeyPreview(false);
    p_.runtime.yield();

    core::checkedAdd(s_.freespinsawarded, freeSpinsAdded(s_.records.scattercount));
    p_.runtime.sleep(kTriggerPauseMs);

    // The music starts with the series only; an extension lets it run on.
    if (s_.freespinsplayed <= 0) {
        playMusic(snd_.freespinloopsound);
    }
}

void Kelbo::freeSpinSeriesEnd() {
    playSound(snd_.freespinendsound); // cuts the music off
    p_.runtime.yield();
    ctrlfreesleft1->hideControl();
    freespinscompleted1->showControl();
    spinsleft->hide();
    s_.freespinmode = kFalse;

    if (s_.autoplay == 10) {
        // Collected at once; the win meters keep the series total the collect shows, and the
        // autoplay timer (or play, after a last spin without a win) presses the next paid spin.
        tmrautospin->start();
        takewin->press();
        return;
    }
    LABWIN->setText(coinText(s_.freespinwin));
    lblwin->setText(dollarText(s_.freespinwin));
    Lblcurrentwin->setText(coinText(s_.spinwin));
    takewin->setEnabledFlag(true);
    takewin->showControl();
}

void Kelbo::takewin_Click() {
    playSound(snd_.winsound8);
    s_.keyspins = 0;
    s_.freespinsplayed = 0;
    s_.freespinsawarded = 0;
    s_.freespinmode = kFalse;
    s_.wincounted = 0;
    s_.winstep = 0;
    s_.tickcount = 0;
    LABWIN->setText(coinText(s_.freespinwin));
    lblwin->setText(dollarText(s_.freespinwin));
    // A credit that cannot take the total (past 32 bits) stays as it is.
    core::checkedAdd(g_.record.bank, s_.freespinwin);
    showCredit();
    // Held for a gamble of the whole series total; the next paid spin clears it.
    s_.freespinheld = s_.freespinwin;
    s_.freespinwin = 0;
    spinsleft->hide();

    for (int k = 1; k <= 6; ++k) {
        play[k]->setEnabledFlag(true);
        pplay[k]->setEnabledFlag(true);
    }
    for (int k = 1; k <= 5; ++k) {
        payline[k]->setEnabledFlag(true);
    }
    freespinscompleted1->hideControl();
    panfreespin->hideControl();
    autoplayoff->showControl();
    LABLASTBET->showControl();
    lbllast->show();
    LABTHISWIN->hideControl();
    Lblcurrentwin->hide();
    notes->setEnabledFlag(true);
    coinsin->setEnabledFlag(true);
    takewin->setEnabledFlag(false);
    takewin->hideControl();

    if (s_.autoplay > 0) {
        // Autoplay goes on: only autoplay-off is live; the gamble and the menus stay off.
        Mnupaylines->setEnabled(false);
        btnoptions->setEnabledFlag(false);
        mnuabout->setEnabled(false);
        mnuptble->setEnabled(false);
        autoplayoff->showControl();
        autoplayoff->setEnabledFlag(true);
        autoplayon->hideControl(); // tmrshowbuttons shows it again
        return;
    }
    Mnupaylines->setEnabled(true);
    btnoptions->setEnabledFlag(true);
    mnuabout->setEnabled(true);
    mnuptble->setEnabled(true);
    autoplayon->showControl();
    autoplayon->setEnabledFlag(true);
    autoplayoff->setEnabledFlag(true);
    coinsin->showControl();
    coinsin->setEnabledFlag(true);
    notes->setEnabledFlag(true);
    tmrautospin->stop();
    doublebutton->showControl();
    doublebutton->setEnabledFlag(true);
    setKeyPreview(true);
}

void Kelbo::Timerrespin_Timer() {
    p_.runtime.yield();
    if (s_.freespinmode != kTrue) {
        // Only a running series has a next free spin: a tick that finds none (the series
        // ended meanwhile) must not start a paid spin over an uncollected total.
        Timerrespin->stop();
        return;
    }
    if (s_.tickcount > 20) {
        Lblcurrentwin->setText(QString());
        s_.tickcount = 0;
        pressCurrentBet(); // the next free spin, nested here; its start stops this timer
        setKeyPreview(false);
    }
}

} // namespace tindaro::table
