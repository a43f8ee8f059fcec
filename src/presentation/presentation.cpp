// Win presentation: line flash, scatter and wild animations, free-spin banner, win count-up
// and the payline view.
//
// Who runs what. The end of a spin starts the timers: tmrlineflash (winning lines),
// Timerscatters (two or more scatters), timerwild (a wild on a winning line), tmrfrees (free
// spins won) and Timerwincounter (the count-up, or in a series the hold before the next free
// spin, which starts Timerrespin). The next spin's start stops them again; until then the
// flash, the scatters and the wilds go on by themselves. The rules of each tick (which line,
// which frame, which step) are the core's (core/winshow.h); the handlers here keep the order
// of the steps and drive the controls.
//
// The payline view: the PayLines menu hides the reels so the paths show whole, enables the 26
// line markers (moving the mouse over one draws its line) and covers the console with the
// free-spin panel and the return button, which gives the game screen back.

#include "core/money.h"
#include "core/paylines.h"
#include "core/winshow.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

QString coinText(i32 coins) {
    return QString::fromStdString(core::decimalText(coins));
}

QString dollarText(i32 coins) {
    return QString::fromStdString(core::dollarMeterText(coins));
}

// Puts line `line`'s path on the segment controls: its n segments get their end points and the
// line's colour (their visibility is the caller's); the others are hidden, so no piece of an
// earlier, longer path is left standing beside this one.
void placePath(Kelbo& w, int line) {
    const core::Payline& path = core::payline(line);
    for (int j = 1; j <= path.segmentCount; ++j) {
        const core::Segment& s = path.segments[static_cast<std::size_t>(j - 1)];
        w.Lineflash[j]->setPoints(s.x1, s.y1, s.x2, s.y2);
        w.Lineflash[j]->setColor(path.colour);
    }
    for (int j = path.segmentCount + 1; j <= core::kPathSegments; ++j) {
        w.Lineflash[j]->hide();
    }
}

} // namespace

// --- Line flash -------------------------------------------------------------------------------

void Kelbo::tmrlineflash_Timer() {
    core::FlashPosition position{s_.flashline, s_.flashtick, g_.loopindex};
    const std::optional<core::FlashTick> tick =
        core::flashStep(position, s_.winline, s_.linesplayed);
    if (!tick) {
        tmrlineflash->stop(); // no played line won: nothing drawn, no pause
        return;
    }
    // A line's turn ends on a hidden tick, which leaves its marker showing. A turn cut short
    // (fewer lines chosen during it) does not: the marker comes back as the next line begins.
    const int previous = s_.flashline >= 1 && s_.flashline <= core::kPaylines ? s_.flashline : 0;
    if (previous != 0 && previous != tick->line) {
        lin[previous]->show();
        if (previous == 1) {
            lin[core::kLineMarkers]->show();
        }
    }
    s_.flashline = position.flashline;
    s_.flashtick = position.flashtick;
    g_.loopindex = position.loopindex;

    const int k = tick->line;
    const bool shown = tick->shown;
    const core::Payline& line = core::payline(k);

    // The path, and the marker in the opposite sense.
    placePath(*this, k);
    for (int j = 1; j <= line.segmentCount; ++j) {
        Lineflash[j]->setVisible(shown);
    }
    lin[k]->setVisible(!shown);
    if (k == 1) {
        lin[core::kLineMarkers]->setVisible(!shown);
    }

    // The cells of the reels that made the win; a wild among them stays covered throughout.
    const int matched = s_.linematch[static_cast<std::size_t>(s_.flashline)];
    if (matched >= 2 && matched <= core::kReels) {
        for (int r = 1; r <= matched; ++r) {
            const int cell = line.cells[static_cast<std::size_t>(r - 1)];
            const bool heldWild =
                (r == 2 && cell == s_.wildcell[2]) || (r == 4 && cell == s_.wildcell[4]);
            flasher[cell]->setVisibleFlag(shown || heldWild);
        }
    }

    p_.runtime.yield();
    p_.runtime.sleep(150);
}

// --- Scatter and wild animations --------------------------------------------------------------

void Kelbo::Timerscatters_Timer() {
    core::stepScatterFrame(s_.scatterframe, s_.scatterdir);
    for (int r = 1; r <= core::kReels; ++r) {
        const int cell = s_.scattercell[static_cast<std::size_t>(r)];
        if (cell >= 3 * r - 2 && cell <= 3 * r) {
            flasher[cell]->setPicture(ImageList1.picture(s_.scatterframe));
            flasher[cell]->showControl();
        }
    }
}

void Kelbo::timerwild_Timer() {
    if (s_.spinwin < 1) {
        timerwild->stop();
        return;
    }
    s_.wildframe = core::nextWildFrame(s_.wildframe);
    if (s_.wildcell[2] >= 4 && s_.wildcell[2] <= 6) {
        wildimage1->showControl();
        wildimage1->setPicture(ImageList2.picture(s_.wildframe));
    }
    if (s_.wildcell[4] >= 10 && s_.wildcell[4] <= 12 && s_.wonthree == 1) {
        wildimage2->showControl();
        wildimage2->setPicture(ImageList2.picture(s_.wildframe));
    }
}

// --- Free-spin banner -------------------------------------------------------------------------

void Kelbo::tmrfrees_Timer() {
    const core::BannerTick tick = core::stepBanner(s_.freeticks, s_.freeblink);
    if (tick.ends) {
        tmrfrees->stop();
        ctlfrees1->hideControl();
        ctrlfreesleft1->showControl();
        spinsleft->show();
        spinsleft->setText(coinText(i32{s_.freespinsawarded} - i32{s_.freespinsplayed}));
    }
    ctlfrees1->setVisibleFlag(tick.shown);
}

// --- Win count-up -----------------------------------------------------------------------------

void Kelbo::Timerwincounter_Timer() {
    p_.runtime.yield();
    // A count stopped at that yield is over: the gamble entry has put the amount at risk on
    // the win meters (and a collect there its amount), and a spin without a win has shown its
    // own result. Nothing of the old count is shown after them. (A spin that won starts the
    // count again, and this tick counts its first step.)
    if (!Timerwincounter->enabled()) {
        return;
    }

    if (s_.freespinmode == kTrue) {
        // The hold: the series total and this spin's win for 21 ticks, then the next free spin.
        s_.wincounted = s_.spinwin;
        if (!core::holdTick(s_.winholdticks)) {
            LABWIN->setText(coinText(s_.freespinwin));
            lblwin->setText(dollarText(s_.freespinwin));
            Lblcurrentwin->setText(coinText(s_.spinwin));
            return;
        }
        LABWIN->setText(coinText(s_.freespinwin));
        lblwin->setText(dollarText(s_.freespinwin));
        Timerwincounter->stop();
        Lblcurrentwin->setText(coinText(s_.spinwin));
        s_.wincounted = 0;
        s_.winstep = 0;
        takewin->setEnabledFlag(false);
        p_.runtime.yield();
        Timerrespin->start();
        return;
    }

    // A count with nothing to add (the collect at the end of an autoplay series leaves the
    // step at 0) would never reach the win: it ends here, the win meters keeping what they
    // show, the credit shown.
    if (s_.winstep < 1) {
        showCredit();
        Timerwincounter->stop();
        s_.wincounted = 0;
        return;
    }

    const core::CountTick tick =
        core::countTick(s_.wincounted, s_.winstep, s_.spinwin, g_.record.winroll != 0);
    s_.wincounted = tick.counted;
    s_.winstep = tick.step;
    if (tick.ends) {
        // The meters end on the win itself, and only now the credit shows it.
        LABWIN->setText(coinText(s_.spinwin));
        lblwin->setText(dollarText(s_.spinwin));
        showCredit();
        Timerwincounter->stop();
        s_.wincounted = 0;
        return;
    }
    LABWIN->setText(coinText(s_.wincounted));
    lblwin->setText(dollarText(s_.wincounted));
}

// --- Payline view -----------------------------------------------------------------------------

void Kelbo::Mnupaylines_Click() {
    playSound(snd_.clicksound);
    takewin->hideControl();
    tmrlineflash->stop();
    tmrautospin->stop();
    for (int j = 1; j <= core::kPathSegments; ++j) {
        Lineflash[j]->hide();
    }
    p_.runtime.yield();

    for (int r = 1; r <= core::kReels; ++r) {
        reel[r]->hide();
    }
    for (int r = 1; r <= core::kReels; ++r) {
        Picture[r]->hideControl();
    }
    for (int k = 1; k <= core::kLineMarkers; ++k) {
        lin[k]->setEnabled(true);
        lin[k]->show();
    }
    p_.runtime.yield();

    panfreespin->showControl();
    for (int c = 1; c <= core::kCells; ++c) {
        flasher[c]->hideControl();
    }
    setKeyPreview(false);
    mnuabout->setVisible(false);
    mnuptble->setVisible(false);
    Mnupaylines->setVisible(false);
    Btnreturn2game->showControl();
    p_.runtime.yield();
}

void Kelbo::lin_MouseMove(int index) {
    const int line = core::markerLine(index);
    if (line == 0) {
        return;
    }
    const int n = core::payline(line).segmentCount;
    placePath(*this, line);
    for (int j = 1; j <= n; ++j) {
        Lineflash[j]->show();
    }
}

void Kelbo::Btnreturn2game_Click() {
    tmrlineflash->start();
    if (s_.autoplay > 0) {
        tmrautospin->start();
    }
    for (int j = 1; j <= core::kPathSegments; ++j) {
        Lineflash[j]->hide();
    }
    for (int r = 1; r <= core::kReels; ++r) {
        reel[r]->show();
    }
    for (int r = 1; r <= core::kReels; ++r) {
        Picture[r]->showControl();
    }
    for (int c = 1; c <= core::kCells; ++c) {
        flasher[c]->hideControl();
    }
    // A free-spin series that started while the view was open keeps its panel: the free spins
    // left and, at the series' end, the collect button are shown in it.
    if (s_.freespinmode != kTrue && s_.freespinsawarded <= 0) {
        panfreespin->hideControl();
    }
    // With the gamble panel open the keyboard and the coin stay off, as the gamble entry left
    // them: a space-bar spin (or the coin animation, which gives the keyboard back) would start
    // a paid spin, and a paid spin drops the amount at risk, which is out of the credit.
    const bool gambling = pandouble->visibleFlag();
    if (!gambling) {
        setKeyPreview(true);
    }
    notes->setEnabledFlag(true);
    if (!gambling) {
        coinsin->setEnabledFlag(true);
    }
    mnuabout->setVisible(true);
    mnuptble->setVisible(true);
    Mnupaylines->setVisible(true);
    Btnreturn2game->hideControl();
    // Outside the view no marker answers the mouse, line 1's second marker included: a path
    // drawn on the game screen would stay there over the reels' gaps.
    for (int k = 1; k <= core::kLineMarkers; ++k) {
        lin[k]->setEnabled(false);
        lin[k]->show();
    }
}

} // namespace tindaro::table
