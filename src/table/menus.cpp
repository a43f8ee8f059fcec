// The menus that open the side windows, the options button, and the tick that gives pressed
// picture buttons back their lit look.
//
// Each side window opens modeless with the whole main window disabled (its timers run on);
// every way of closing the side window enables the main window again.

#include "options/aboutbox.h"
#include "options/optionswindow.h"
#include "options/paytablewindow.h"
#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::btnoptions_MouseDown() {
    btnoptions->hideControl();
    if (s_.freespinmode == kTrue)
        return;
    if (pandouble->visibleFlag())
        return;
    playSound(snd_.clicksound);
    doublebutton->setEnabledFlag(false);
    setEnabled(false);
    if (s_.spinning)
        s_.optionsOpenedInSpin = true;
    // Loading the window runs its load handler, which shows it.
    options_ = std::make_unique<options::OptionsWindow>(*this);
    options_->Form_Load();
}

// While the options window is open its opening store stands for the current place, and a
// place chosen there does not store the place it leaves. What the table books into the record
// meanwhile (the end of a spin, a coin's credit) is stored at once, so no choice of places
// drops it.
bool Kelbo::storeIfOptionsOpen() {
    if (!options_ || !options_->isVisible())
        return false;
    (void)options_->storePlace();
    return true;
}

void Kelbo::btnoptions_MouseUp() {
    btnoptions->showControl();
}

void Kelbo::mnuabout_Click() {
    if (s_.freespinmode == kTrue)
        return;
    playSound(snd_.clicksound);
    setEnabled(false);
    about_ = std::make_unique<options::AboutBox>(*this);
    about_->Form_Load();
    // The opened height is given before the box maps: a window manager may hold a window that
    // shows at a fixed size to that size (fluxbox does).
    about_->setOuterHeight(1815);
    about_->show();
    about_->lblTitle->show();
    about_->centreform(*about_);
}

void Kelbo::mnuptble_Click() {
    if (s_.freespinmode == kTrue)
        return;
    playSound(snd_.clicksound);
    pannomoney->hideControl();
    setEnabled(false);
    payTable_ = std::make_unique<options::PayTableWindow>(*this);
    payTable_->show();
    payTable_->CenterForm(*payTable_);
}

void Kelbo::tmrshowbuttons_Timer() {
    btnoptions->showControl();
    autoplayon->showControl();
    doublebutton->showControl();
    for (int k = 1; k <= 6; ++k)
        pplay[k]->showControl();
}

} // namespace tindaro::table
