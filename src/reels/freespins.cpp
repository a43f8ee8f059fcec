// The free-spin series: its trigger, its end, the next free spin and the collect.
//
// For now these keep the game consistent without the series' show: the trigger counts the
// feature, turns free-spin mode on, locks the table and adds the free spins; the end leaves
// free-spin mode and collects (autoplay) or offers the collect; the collect pays the series
// total into the credit once and gives the table back. Banner, sounds and pause are still to
// come.

#include "core/checked.h"
#include "core/money.h"
#include "reels/spinsupport.h"
#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::freeSpinTrigger() {
    core::PlayerRecord& rec = g_.record;
    core::checkedIncrement(rec.howmanyspins);
    // The spin's win is the series' now (evaluatespin booked it there), not the credit's.
    s_.winPending = false;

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
    Mnupaylines->setEnabled(false);
    mnuabout->setEnabled(false);
    mnuptble->setEnabled(false);
    btnoptions->setEnabledFlag(false);
    setKeyPreview(false);

    const i16 added = s_.records.scattercount >= 5 ? 21 : s_.records.scattercount == 4 ? 16 : 11;
    core::checkedAdd(s_.freespinsawarded, added);
}

void Kelbo::freeSpinSeriesEnd() {
    s_.freespinmode = kFalse;
    if (s_.autoplay == 10) {
        tmrautospin->start();
        takewin->press();
        return;
    }
    LABWIN->setText(QString::fromStdString(core::decimalText(s_.freespinwin)));
    lblwin->setText(QString::fromStdString(core::dollarMeterText(s_.freespinwin)));
    takewin->setEnabledFlag(true);
    takewin->showControl();
}

void Kelbo::takewin_Click() {
    s_.keyspins = 0;
    s_.freespinsplayed = 0;
    s_.freespinsawarded = 0;
    s_.freespinmode = kFalse;
    s_.wincounted = 0;
    s_.winstep = 0;
    s_.tickcount = 0;
    LABWIN->setText(QString::fromStdString(core::decimalText(s_.freespinwin)));
    lblwin->setText(QString::fromStdString(core::dollarMeterText(s_.freespinwin)));
    core::checkedAdd(g_.record.bank, s_.freespinwin);
    showCredit();
    s_.freespinheld = s_.freespinwin;
    s_.freespinwin = 0;

    for (int k = 1; k <= 6; ++k) {
        play[k]->setEnabledFlag(true);
        pplay[k]->setEnabledFlag(true);
    }
    for (int k = 1; k <= 5; ++k) {
        payline[k]->setEnabledFlag(true);
    }
    notes->setEnabledFlag(true);
    coinsin->setEnabledFlag(true);
    takewin->setEnabledFlag(false);
    takewin->hideControl();
    autoplayoff->setEnabledFlag(true);

    if (s_.autoplay > 0) {
        return; // autoplay goes on; its timer presses the next paid spin
    }
    Mnupaylines->setEnabled(true);
    btnoptions->setEnabledFlag(true);
    mnuabout->setEnabled(true);
    mnuptble->setEnabled(true);
    autoplayon->setEnabledFlag(true);
    autoplayon->showControl();
    tmrautospin->stop();
    setKeyPreview(true);
}

void Kelbo::Timerrespin_Timer() {
    p_.runtime.yield();
    if (s_.tickcount > 20) {
        Lblcurrentwin->setText(QString());
        s_.tickcount = 0;
        pressCurrentBet();
        setKeyPreview(false);
    }
}

} // namespace tindaro::table
