// The end of a spin, once reel 5 has landed: the tick counter and the autoplay timer, the win
// tier (autoplay wait and win sound), the presentation timers, the free-spin trigger, and then
// either the credit and the win count-up (paid play) or the count of the free spin.

#include "core/checked.h"
#include "core/money.h"
#include "core/wintier.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::endOfSpin() {
    core::PlayerRecord& rec = g_.record;

    tmrtick->start();
    if (s_.autoplay == 10 && s_.freespinmode == kFalse) {
        tmrautospin->start();
    }

    // The win tier, outside a series (a paid spin that is about to trigger included).
    if (s_.freespinmode == kFalse) {
        const core::WinTier tier = core::winTier(s_.spinwin);
        s_.autospinwait = core::tierAutospinwait(tier, s_.autospinwait, tmrlineflash->enabled());
        if (const QByteArray* sound = winSoundBuffer(snd_, tier.sound)) {
            playSound(*sound);
        }
        if (!tier.autospinwait) {
            s_.winstep = 0; // no win
        }
        if (rec.winroll == 1) {
            core::checkedAdd(s_.autospinwait, 10);
        }
        p_.runtime.yield();
    }

    if (s_.spinwin < 1) {
        s_.tickcount = 50; // the autoplay and next-free-spin timers act at their next tick
    }
    if (s_.records.scattercount > 1) {
        Timerscatters->start();
    }
    if (s_.records.scattercount >= 3) {
        freeSpinTrigger();
    }

    for (int k = 1; k <= s_.linesplayed && k <= core::kPaylines; ++k) {
        if (s_.linematch[k] >= 3) {
            s_.wonthree = 1;
        }
        if (s_.records.wildline[k] > 0 && s_.linematch[k] >= 2) {
            timerwild->start();
        }
        if (s_.linematch[k] >= 2) {
            tmrlineflash->start();
        }
    }

    if (s_.freespinmode == kTrue) {
        if (s_.freespinsplayed > 0 && s_.records.scattercount < 3) {
            // Free spins left, this spin counted as played: a series of 10 reads 10 at its
            // award, then 9 down to 1, and its last spin ends on the completed banner. (At the
            // last spin the count would read 0 for the moment before that banner; it stays.)
            i32 left = s_.freespinsawarded;
            left -= s_.freespinsplayed;
            left -= 1;
            if (left > 0) {
                spinsleft->show();
                spinsleft->setText(QString::fromStdString(core::decimalText(left)));
            }
        }
        core::checkedIncrement(s_.freespinsplayed);
        if (s_.records.scattercount < 3 && s_.freespinsplayed == s_.freespinsawarded) {
            freeSpinSeriesEnd();
            return;
        }
        Timerwincounter->start();
        return;
    }

    // Paid play: the win goes into the credit now; the count-up shows it.
    if (s_.winPending) {
        s_.winPending = false;
        core::checkedAdd(rec.bank, s_.spinwin);
    }
    if (s_.spinwin < 1) {
        LABWIN->setText(QStringLiteral("No Win"));
        lblwin->setText(QString());
    } else {
        Timerwincounter->start();
    }
    if (s_.spinwin > 0 && s_.autoplay == 0) {
        doublebutton->setEnabledFlag(true);
    }
}

} // namespace tindaro::table
