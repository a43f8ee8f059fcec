// The spin: the draws of the five reels, the pays, the bookings and the payout level.
//
//   startspin: clear what the last spin left, yield three times, draw reel 1 -> spinreel2 ->
//   spinreel3 -> spinreel4 -> spinreel5 (draw reels 2 to 5) -> evaluatespin:
//     pays (core), bookings, payout level; an outcome that is withheld is unbooked and
//     returns with `redraw` set, and startspin runs its steps again, yields and all;
//     an outcome that stands shows the credit, yields, then animateReels and endOfSpin.
//
// Nothing moves on screen before the outcome stands, so a withheld outcome is never seen.
// The stops and the payout draw each take one number of the platform's generator.

#include "core/checked.h"
#include "core/scoring.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

// The draw of one reel: its stop, uniform over 1..22, and what the stop shows.
void drawReel(Kelbo& w, int reel) {
    KelboState& s = w.state();
    const int stop = core::stopFromUniform(w.platform().random.next());
    core::drawReel(s.records, reel, stop);
    s.scattercell[reel] = s.records.scattercell[reel];
    s.wildcell[reel] = s.records.wildcell[reel];
}

// The five values an outcome books, as they were before it was booked.
struct Bookings {
    i32 total, wager, games, bank, freespinwin;
};

} // namespace

void Kelbo::startspin() {
    // The chain returns with `redraw` set when the payout level withheld its outcome; the spin
    // is then drawn again from the first step, yields and all.
    do {
        s_.redraw = false;
        doublebutton->setEnabledFlag(false);
        pannomoney->hideControl();
        tmrlineflash->stop();
        Timerscatters->stop();
        tmrtick->stop();
        timerwild->stop();
        s_.wonthree = 0;
        core::clearSpinRecords(s_.records);
        s_.scattercell = {};
        s_.wildcell = {};
        Timerrespin->stop();
        for (int k = 1; k <= 26; ++k) {
            lin[k]->show();
        }
        g_.loopindex = 26; // as the marker loop over the unplayed lines leaves it
        for (int k = 1; k <= 6; ++k) {
            Lineflash[k]->hide();
        }
        p_.runtime.yield();
        for (int k = 1; k <= core::kCells; ++k) {
            flasher[k]->hideControl();
            flasher[k]->setPicture(ImageList1.picture(15)); // the empty cell
        }
        p_.runtime.yield();
        // (Reel 1's row lists are the core's constants.)
        p_.runtime.yield();
        drawReel(*this, 1);
        spinreel2();
    } while (s_.redraw);
}

void Kelbo::spinreel2() {
    drawReel(*this, 2);
    spinreel3();
}

void Kelbo::spinreel3() {
    drawReel(*this, 3);
    spinreel4();
}

void Kelbo::spinreel4() {
    drawReel(*this, 4);
    spinreel5();
}

void Kelbo::spinreel5() {
    drawReel(*this, 5);
    evaluatespin();
}

void Kelbo::evaluatespin() {
    core::PlayerRecord& rec = g_.record;
    const bool series = s_.freespinmode == kTrue;

    if (rec.reelspeed == 0) {
        rec.reelspeed = 1;
    }
    if (!series) {
        s_.freespinwin = 0;
    }

    // Pays.
    const core::SpinResult result = core::evaluateSpin(s_.records, s_.betperline, s_.linesplayed);
    s_.spinwin = result.spinwin;
    s_.atrisk = 0;
    s_.winline = result.winline;
    s_.linematch = result.linematch;
    if (s_.spinwin > 0) {
        s_.winstep = 1;
    }

    // Bookings. The whole win of a spin that starts or extends a series is the series'.
    const Bookings before{rec.total, rec.wager, rec.games, rec.bank, s_.freespinwin};
    const i16 scattercount = s_.records.scattercount;
    if (scattercount >= 3) {
        core::checkedAdd(s_.freespinwin, s_.spinwin);
    }
    if (series) {
        core::checkedAdd(rec.total, s_.spinwin);
        if (scattercount < 3) {
            core::checkedAdd(s_.freespinwin, s_.spinwin);
        }
    } else {
        const i32 stake = stakeOf(s_);
        core::checkedAdd(rec.total, s_.spinwin);
        core::checkedAdd(rec.wager, stake);
        core::checkedIncrement(rec.games);
        core::checkedSub(rec.bank, stake);
    }

    // Payout level: a winning outcome stands with probability 1/machinepay.
    const i32 roll = core::payoutRoll(rec.machinepay, p_.random.next());
    if (!core::outcomeStands(roll, s_.spinwin)) {
        rec.total = before.total;
        rec.wager = before.wager;
        rec.games = before.games;
        rec.bank = before.bank;
        s_.freespinwin = before.freespinwin;
        s_.spinwin = 0;
        s_.records.scattercount = 0;
        s_.redraw = true; // startspin draws again
        return;
    }

    if (!series) {
        s_.winPending = true;
        showCredit();
    }
    p_.runtime.yield();

    animateReels();
    endOfSpin();
}

void Kelbo::creditPendingWin() {
    // Each amount once: what goes into `bank` here is cleared, so a second shut-down pass (the
    // exit menu runs the steps twice) adds nothing.
    if (s_.winPending) {
        // A paid spin's win; a spin about to trigger has booked it as the series total too,
        // and it is the same money.
        s_.winPending = false;
        s_.freespinwin = 0;
        core::checkedAdd(g_.record.bank, s_.spinwin);
        return;
    }
    // A series total not yet collected (a series running, or waiting for takewin): every
    // spin of it is in the total won already.
    if (s_.freespinwin > 0 && core::checkedAdd(g_.record.bank, s_.freespinwin)) {
        s_.freespinwin = 0;
    }
}

} // namespace tindaro::table
