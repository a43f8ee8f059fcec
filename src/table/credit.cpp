// Line choice and credit in: the five line pictures, the coin with its three-tick animation and
// the note. Each picture looks pressed by being hidden while the mouse button is down.

#include "core/checked.h"
#include "core/money.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

constexpr i16 kLinesOfPicture[6] = {0, 1, 5, 10, 15, 25};

} // namespace

void Kelbo::payline_MouseDown(int index) {
    if (index < 1 || index > 5)
        return;
    s_.linesplayed = kLinesOfPicture[index];
    payline[index]->hideControl();
    // Every marker lit, then the lines not played grey.
    for (g_.loopindex = 1; g_.loopindex <= 25; ++g_.loopindex)
        lin[g_.loopindex]->setPicture(linepics.picture(g_.loopindex));
    lin[26]->setPicture(linepics.picture(1));
    for (g_.loopindex = static_cast<i16>(s_.linesplayed + 1); g_.loopindex <= 25; ++g_.loopindex)
        lin[g_.loopindex]->setPicture(linepics.picture(25 + g_.loopindex));
    for (g_.loopindex = 1; g_.loopindex <= 15; ++g_.loopindex)
        flasher[g_.loopindex]->hideControl();
}

void Kelbo::payline_MouseUp(int index) {
    if (index >= 1 && index <= 5)
        payline[index]->showControl();
}

void Kelbo::coinsin_MouseDown() {
    coinsin->hideControl();
    // The credit comes from the animation; a press while it runs keeps its rhythm.
    tmrcoins->start();
}

void Kelbo::coinsin_MouseUp() {
    coinsin->showControl();
}

void Kelbo::tmrcoins_Timer() {
    tmrlineflash->stop();
    core::checkedIncrement(s_.cointicks);
    if (s_.cointicks >= 3) {
        tmrcoins->stop();
        s_.cointicks = 0;
        s_.coinframe = 0;
        dollar1->hideControl();
        halfcoin1->hideControl();
        return;
    }
    core::checkedIncrement(s_.coinframe);
    if (s_.coinframe == 1) {
        dollar1->showControl();
        halfcoin1->hideControl();
    }
    if (s_.coinframe == 2) {
        // A coin that would take the credit past the largest 32-bit value is not taken: no
        // sound, and nothing is counted as put in.
        const bool taken =
            core::fits<i32>(static_cast<long long>(g_.record.bank) + core::kCoinCoins);
        if (taken && g_.record.soundonoff == kTrue)
            playSound(snd_.coinsound);
        dollar1->hideControl();
        halfcoin1->showControl();
        pannomoney->hideControl();
        if (taken) {
            core::checkedAdd(g_.record.bank, core::kCoinCoins);
            core::checkedAdd(g_.record.amountinvested, core::kCoinCoins);
            storeIfOptionsOpen(); // pressed just before the options window opened
        }
        showCredit();
        refreshWindow();
        setKeyPreview(true);
    }
}

void Kelbo::notes_MouseDown() {
    if (s_.freespinmode == kTrue)
        return;
    notes->hideControl();
    if (g_.record.soundonoff == kTrue)
        playSound(snd_.clicksound);
    // A note that would take the credit past the largest 32-bit value is not taken, and is
    // not counted as put in either.
    const bool taken = core::checkedAdd(g_.record.bank, core::kNoteCoins);
    pannomoney->hideControl();
    if (taken)
        core::checkedAdd(g_.record.amountinvested, core::kNoteCoins);
    showCredit();
}

void Kelbo::notes_MouseUp() {
    notes->showControl();
}

} // namespace tindaro::table
