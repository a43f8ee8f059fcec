// The bet buttons and the start of every spin.
//
// Who starts a spin: the player with a bet picture pplay(k), the space bar (Form_KeyPress),
// autoplay-on, tmrautospin and Timerrespin; each presses the hidden bet button play(k), whose
// click handler play_Click runs the spin and returns when it is over:
//
//   play_Click(k) -> playOnce(k): lock the table -> startspin -> ... -> evaluatespin
//                    (pays, payout level, reel animation, end of spin) -> yield -> unlock
//
// One spin at a time. `spinning` is set from the lock to the end of playOnce. While it is set,
// a press by the player (pplay) or the keyboard starts nothing, and a press from code is held
// in `pendingPress` and made once the running spin has ended (dropped when that spin started a
// free-spin series, whose spins only Timerrespin presses).
//
// Autoplay runs of spins without a win: after such a spin the next one starts at once. It is
// started by the loop in play_Click, after the spin's handler has finished (table unlocked or
// not, pending events handled once), so a run of any length keeps the stack as it is.

#include "core/money.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

#include <utility>

namespace tindaro::table {

namespace {

// Locks (or unlocks) the table inputs in the order the game does it.
void lockTable(Kelbo& w) {
    w.coinsin->setEnabledFlag(false);
    for (int k = 1; k <= 6; ++k) {
        w.play[k]->setEnabledFlag(false);
        w.pplay[k]->setEnabledFlag(false);
    }
    for (int k = 1; k <= 5; ++k) {
        w.payline[k]->setEnabledFlag(false);
    }
    w.notes->setEnabledFlag(false);
}

void enableBets(Kelbo& w) {
    for (int k = 1; k <= 6; ++k) {
        w.play[k]->setEnabledFlag(true);
        w.pplay[k]->setEnabledFlag(true);
    }
    for (int k = 1; k <= 5; ++k) {
        w.payline[k]->setEnabledFlag(true);
    }
}

} // namespace

void Kelbo::pplay_MouseDown(int index) {
    if (index < 1 || index > 6 || s_.spinning) {
        return; // a click while the reels turn starts nothing
    }
    play[index]->press();
}

void Kelbo::pplay_MouseUp(int index) {
    if (index >= 1 && index <= 6) {
        pplay[index]->showControl();
    }
}

void Kelbo::pressCurrentBet() {
    if (const int k = buttonOfBet(s_.betperline); k != 0) {
        play[k]->press();
    }
}

void Kelbo::play_Click(int index) {
    if (s_.spinning) {
        s_.pendingPress = index; // pressed from code at a yield of the running spin
        return;
    }
    for (int next = index; next != 0;) {
        next = playOnce(next);
    }
}

// One press of play(index): the spin it starts, or the refusal. Returns the bet button to
// press next: the next spin of an autoplay run after a spin without a win, or a press from
// code that came in while the spin ran; 0 for none.
int Kelbo::playOnce(int index) {
    // No spin starts while the gamble panel is open: it would clear the amount at risk.
    if (index < 1 || index > 6 || pandouble->visibleFlag()) {
        return 0;
    }
    // Nor while a free-spin series waits for its collect: a paid spin would clear its total.
    if (s_.freespinmode != kTrue && s_.freespinsawarded > 0) {
        return 0;
    }
    core::PlayerRecord& rec = g_.record;

    pplay[index]->hideControl();
    autoplayon->setEnabledFlag(false);

    if (s_.freespinmode != kTrue) {
        playSound(snd_.spinsound);
        s_.tickcount = 0;
        s_.scatterframe = 0;
        s_.wildframe = 0;
        tmrautospin->stop();
        // A gamble after this spin stakes this spin's own win; the count-up starts from 0.
        s_.freespinheld = 0;
        s_.atrisk = 0;
        s_.freespinwin = 0;
        s_.wincounted = 0;
        s_.betperline = kBetOfButton[index];

        if (stakeOf(s_) > rec.bank) {
            // Refused: nothing is charged or spun; the bet per line stays as chosen.
            playSound(snd_.nomoneysound);
            pannomoney->showControl();
            coinsin->setEnabledFlag(true);
            notes->setEnabledFlag(true);
            enableBets(*this);
            s_.autoplay = 0;
            autoplayon->setEnabledFlag(true);
            autoplayon->showControl();
            p_.runtime.yield();
            return 0;
        }
        pannomoney->hideControl();
    }

    s_.spinning = true;
    lockTable(*this);
    tmrlineflash->stop();
    Timerscatters->stop();
    doublebutton->setEnabledFlag(false);
    wildimage1->hideControl();
    wildimage2->hideControl();

    if (s_.freespinmode != kTrue) {
        LABWIN->setText(QStringLiteral("Good Luck"));
        lblwin->setText(QStringLiteral(" "));
        lbllast->setText(QString::fromStdString(core::decimalText(stakeOf(s_))));
        // The last spin's win is in `bank` already: a count-up cut short here still leaves
        // the right credit on screen.
        showCredit();
        Timerwincounter->stop();
    }
    for (int r = 1; r <= core::kReels; ++r) {
        s_.scattercell[r] = 0;
    }

    startspin(); // the whole spin; returns when it is over

    s_.keyspins = 0;
    p_.runtime.yield();

    // From a free-spin trigger until the collect both autoplay buttons stay off.
    if (s_.freespinmode != kTrue && s_.freespinsawarded <= 0) {
        autoplayon->setEnabledFlag(true);
    }
    for (int k = 1; k <= 26; ++k) {
        lin[k]->setEnabled(false); // the markers react only in the payline view
    }
    g_.loopindex = 27;

    if (s_.autoplay == 0 && s_.freespinmode == kFalse && s_.freespinsawarded == 0) {
        enableBets(*this);
        coinsin->setEnabledFlag(true);
        notes->setEnabledFlag(true);
        setKeyPreview(true);
    }
    // The spin is booked whole now. An options window opened during it stored the record
    // with the spin half booked (its win not yet in the credit, or not yet drawn): the record
    // is stored again, whether the window is still open or not.
    const bool openedInSpin = std::exchange(s_.optionsOpenedInSpin, false);
    if (!storeIfOptionsOpen() && openedInSpin)
        (void)storeRecord();
    s_.spinning = false;

    int next = 0;
    if (s_.spinwin <= 0 && s_.autoplay > 0 && s_.freespinmode == kFalse) {
        next = buttonOfBet(s_.betperline); // autoplay: a spin without a win, the next at once
    }
    // A press held back during the spin comes now, unless the spin started a free-spin series:
    // its free spins are pressed by Timerrespin alone.
    if (next == 0 && s_.freespinmode == kFalse && s_.freespinsawarded == 0) {
        next = s_.pendingPress;
    }
    s_.pendingPress = 0;
    return next;
}

} // namespace tindaro::table
