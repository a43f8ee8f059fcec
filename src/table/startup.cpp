// Start-up and shut-down of the main window.
//
// Form_Load makes the table ready and never yields. Closing the window by any means runs
// Form_QueryUnload, which never refuses: it stores the player record, sets the display back,
// stops the presentation and autoplay timers, handles the pending events once and ends the
// program there, so no handler suspended at a yield resumes. The exit menu runs the same steps
// up to the second display restore and then unloads the window, which runs them all again.
// A record the close could not store is reported just before the program ends. A close from
// outside (a signal, the end of the desktop session) ends the program at every moment: one that
// comes while a close is under way ends it where that close waits, without storing again. When
// the display goes away the program ends without a close; the record is stored as the close's
// second step stores it, unless a close has stored it already, and nothing else is done.

#include "assets.h"
#include "core/money.h"
#include "table/kelbo.h"

#include <QGuiApplication>

#include <cstdio>

namespace tindaro::table {

void Kelbo::loadSounds() {
    // The sound table, in the order the clips are loaded (ascending resource numbers; there is
    // no 116). A clip that cannot be read leaves its buffer empty.
    const std::pair<int, QByteArray SoundBuffers::*> table[] = {
        {101, &SoundBuffers::spinsound},         {102, &SoundBuffers::coinsound},
        {103, &SoundBuffers::nomoneysound},      {104, &SoundBuffers::reelstopsound},
        {105, &SoundBuffers::winsound1},         {106, &SoundBuffers::losesound},
        {107, &SoundBuffers::scattersound1},     {108, &SoundBuffers::scattersound2},
        {109, &SoundBuffers::scattersound3},     {110, &SoundBuffers::scattersound4},
        {111, &SoundBuffers::scattersound5},     {112, &SoundBuffers::winsound2},
        {113, &SoundBuffers::winsound3},         {114, &SoundBuffers::winsound4},
        {115, &SoundBuffers::winsound5},         {117, &SoundBuffers::winsound6},
        {118, &SoundBuffers::winsound7},         {119, &SoundBuffers::winsound8},
        {120, &SoundBuffers::winsound9},         {121, &SoundBuffers::freespinawardsound},
        {122, &SoundBuffers::winsound10},        {123, &SoundBuffers::winsound11},
        {124, &SoundBuffers::anticipationsound}, {125, &SoundBuffers::freespinendsound},
        {126, &SoundBuffers::winsound12},        {127, &SoundBuffers::freespinloopsound},
        {128, &SoundBuffers::clicksound},        {129, &SoundBuffers::freespintriggersound},
    };
    for (const auto& [number, buffer] : table)
        snd_.*buffer = assets::clip(QStringLiteral("RESOURCE_ID_%1").arg(number));
}

void Kelbo::Form_Load() {
    // 1. Top left corner of the screen, shown.
    moveTo(0, 0);
    show();

    // 2. The sound clips.
    loadSounds();

    // 3, 4. Place 1 is the current place; its stored values are read over the starting ones.
    g_.playerno = QStringLiteral("1");
    g_.record.machinepay = core::defaultMachinePay;
    const QString section = QString::fromStdString(core::placeSection(g_.playerno.toStdString()));
    core::applyStoredTexts(g_.record, [&](std::string_view key) {
        return p_.settings
            .read(section, QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())))
            .toStdString();
    });

    // 5, 6. The name, as stored, and the credit.
    setCaption(QStringLiteral("Current Player       ") +
               QString::fromStdString(g_.record.currentplayer));
    showCredit();

    // 7. The default mouse pointer over every window of the program.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    // 8. A payout level of 0 becomes 4, a reel speed below 1 becomes 1.
    core::correctAfterLoad(g_.record);

    // 9. 25 lines at 1 coin per line; neither is stored.
    s_.linesplayed = 25;
    s_.betperline = 1;

    // 10. Every marker lit and disabled, then the unplayed lines grey; the second marker of
    // line 1 lit and left enabled.
    for (g_.loopindex = 1; g_.loopindex <= 25; ++g_.loopindex) {
        lin[g_.loopindex]->setPicture(linepics.picture(g_.loopindex));
        lin[g_.loopindex]->setEnabled(false);
    }
    for (g_.loopindex = static_cast<i16>(s_.linesplayed + 1); g_.loopindex <= 25; ++g_.loopindex)
        lin[g_.loopindex]->setPicture(linepics.picture(25 + g_.loopindex));
    lin[26]->setPicture(linepics.picture(1));

    // 11. The start-up sound.
    if (g_.record.soundonoff == kTrue)
        playSound(snd_.winsound1);

    // 12. Outer width 12200 twips; the left edge at 0 again.
    setOuterWidth(12200);
    moveTo(0, topTwips());

    // 13. The focus is asked for the hidden bet button play(1), which cannot take it.
    play[1]->setFocus();
}

void Kelbo::shutDownSteps() {
    // 1. The click.
    if (g_.record.soundonoff == kTrue)
        playSound(snd_.clicksound);

    // 2. The record of the current place.
    storeForClose();

    // 3. The display back to its stored mode.
    restoreresolution();

    // 4. The presentation and autoplay timers.
    tmrlineflash->stop();
    Timerscatters->stop();
    timerwild->stop();
    tmrautospin->stop();
    Timerwincounter->stop();

    // 5. Pending events. A request to close that comes in meanwhile is passed over: this
    // shut-down ends the program anyway.
    inShutDownYield_ = true;
    p_.runtime.yield();
    inShutDownYield_ = false;

    // 6. The display once more.
    restoreresolution();
}

void Kelbo::storeForClose() {
    // An amount at risk in the gamble is collected, and a win already booked but not yet in
    // `bank` goes in, so the stored credit holds them.
    collectAtRisk();
    creditPendingWin();
    closeStoreFailed_ = !storeRecord();
    closeStored_ = true;
}

void Kelbo::storeAtForcedEnd() {
    // Nothing here may reach the display (it is gone) or the sound: only the store, and the
    // error stream when the record is not stored.
    if (!closeStored_)
        storeForClose();
    if (closeStoreFailed_)
        tellStoreFailure();
}

void Kelbo::tellStoreFailure() {
    std::fprintf(stderr, "tindaro: %s\n", qPrintable(storeFailureText()));
    std::fflush(stderr);
}

void Kelbo::Form_QueryUnload() {
    if (inShutDownYield_)
        return;
    shutDownSteps();
    // A record that could not be stored is reported before the program ends: on screen when
    // the player closed the window, on the error stream when a signal or the session's end did.
    if (closeStoreFailed_ && !closeUnattended_) {
        // Nothing runs on behind the box: the program ends as soon as it is answered, or as
        // soon as a signal comes (closeUnattended ends it from inside the box).
        for (const auto* timer :
             {&tmrshowbuttons, &timerwild, &tmrtick, &tmrcoins, &tmrautospin, &tmrfrees,
              &Timerwincounter, &Timerrespin, &Timerscatters, &tmrlineflash})
            (*timer)->stop();
        reportStoreFailure();
    }
    // 7, 8. The window is closing already; the program ends here.
    endClose();
}

void Kelbo::endClose() {
    if (closeStoreFailed_ && closeUnattended_)
        tellStoreFailure();
    p_.runtime.endProgram();
}

void Kelbo::closeUnattended() {
    closeUnattended_ = true;
    if (!closeStored_) {
        // The close handles the pending events once; a box that one of their handlers shows
        // meanwhile would wait for an answer no one gives. Shortly after the close has begun,
        // this is called again, and ends the program wherever the close is held up.
        if (!unattendedEnd_) {
            unattendedEnd_ = p_.runtime.createTimer(kUnattendedCloseMs, true);
            unattendedEnd_->setHandler([this] { closeUnattended(); });
        }
        requestClose();
        return;
    }
    // A close is under way and has stored the record, or found that it cannot: it waits at its
    // yield, in a handler that yield runs, or on the box that tells of the failed store, and
    // none of these may hold up a signal or the session's end. Nothing is stored again; the
    // display goes back as the close's last step would put it, and the program ends here.
    restoreresolution();
    endClose();
}

void Kelbo::mnuexit_Click() {
    if (inShutDownYield_)
        return;
    shutDownSteps();
    // Unloading the window runs its close handler, which ends the program.
    Form_QueryUnload();
}

} // namespace tindaro::table
