// Autoplay, the tick counter and the space bar. None of them spins a reel itself: each spin is
// a press of the bet button of the current bet (pressCurrentBet), whose handler runs it.
//
// The autoplay cycle: autoplay-on presses the current bet; a spin without a win presses the
// next one at once (play_Click); after a win the end of the spin starts tmrtick and
// tmrautospin, and tmrautospin presses once `tickcount` has reached the tier's wait.

#include "core/checked.h"
#include "core/playerrecord.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

#include <QStringList>

namespace tindaro::table {

namespace {

const QString kNoticeSection = QStringLiteral("notice");
const QString kNoticeKey = QStringLiteral("autoplay");

QString autoplayNotice() {
    const QStringList lines = {
        QStringLiteral(" ..............PLEASE READ................."),
        QStringLiteral(" When you use this function all other Functions are"),
        QStringLiteral("   unavailable to you until you turn the Autoplay OFF "),
        QStringLiteral(" To turn Autoplay OFF Click on the Autoplayoff button."),
        QStringLiteral("  "),
        QStringLiteral("  This message will not appear again"),
    };
    return lines.join(QChar(13));
}

} // namespace

void Kelbo::autoplayon_MouseDown() {
    setKeyPreview(false);

    // A text that is no 16-bit number leaves the flag as it was: 0 before the first autoplay-on
    // of the run, -1 after it.
    core::readNumber(p_.settings.read(kNoticeSection, kNoticeKey).toStdString(), s_.autoplaynotice);
    if (s_.autoplaynotice == 0) {
        p_.messages.show(QStringLiteral("Tindaro"), autoplayNotice(),
                         platform::BoxIcon::Information, platform::BoxButtons::Ok);
    }
    s_.autoplaynotice = kTrue;
    p_.settings.write(kNoticeSection, kNoticeKey, QStringLiteral("-1"));

    tmrautospin->start();
    Mnupaylines->setEnabled(false);
    btnoptions->setEnabledFlag(false);
    mnuabout->setEnabled(false);
    mnuptble->setEnabled(false);
    Mnupaylines->setEnabled(false);
    autoplayon->hideControl();

    if (buttonOfBet(s_.betperline) != 0) {
        s_.autoplay = 10;
        pressCurrentBet();
    }
}

void Kelbo::autoplayoff_MouseDown() {
    autoplayoff->hideControl();
    p_.runtime.yield();
    Mnupaylines->setEnabled(true);
    btnoptions->setEnabledFlag(true);
    mnuabout->setEnabled(true);
    mnuptble->setEnabled(true);
    Mnupaylines->setEnabled(true);
    s_.autoplay = 0;
    for (int k = 1; k <= 6; ++k) {
        play[k]->setEnabledFlag(true);
        pplay[k]->setEnabledFlag(true);
    }
    for (int k = 1; k <= 5; ++k) {
        payline[k]->setEnabledFlag(true);
    }
    coinsin->setEnabledFlag(true);
    notes->setEnabledFlag(true);
    tmrautospin->stop();
    setKeyPreview(true);
}

void Kelbo::autoplayoff_MouseUp() {
    autoplayoff->showControl();
}

void Kelbo::tmrautospin_Timer() {
    if (s_.autoplay > 0 && s_.tickcount >= s_.autospinwait) {
        s_.tickcount = 0;
        s_.autospinwait = 0;
        if (s_.betperline == 1) {
            p_.runtime.yield();
        }
        pressCurrentBet();
    }
}

void Kelbo::tmrtick_Timer() {
    core::checkedIncrement(s_.tickcount); // stays at 32767
}

void Kelbo::Form_KeyPress(int& ascii) {
    // Nothing while a spin runs, nor from a free-spin trigger until the collect: a paid spin
    // then would clear the series total before it is paid.
    if (s_.freespinmode == kTrue || s_.freespinsawarded > 0 || s_.spinning) {
        return; // the key passes on unchanged and starts nothing
    }
    if (stakeOf(s_) > g_.record.bank) {
        playSound(snd_.nomoneysound);
        pannomoney->showControl();
        refreshWindow();
        return;
    }
    autoplayon->setEnabledFlag(false);
    core::checkedIncrement(s_.keyspins);
    if (s_.keyspins > 1) {
        return; // a key-started spin is running; it enables autoplay-on when it ends
    }
    if (ascii == 32) {
        if (buttonOfBet(s_.betperline) != 0) {
            pressCurrentBet();
            s_.keyspins = 0;
        }
    } else {
        ascii = 32;
        s_.keyspins = 0;
    }
    // A spin that started a free-spin series leaves autoplay-on off until the collect.
    if (s_.freespinmode != kTrue && s_.freespinsawarded <= 0) {
        autoplayon->setEnabledFlag(true);
    }
}

} // namespace tindaro::table
