#pragma once

// The options window `frmkelbooptions`: opened by the main window's options button, modeless,
// with the main window disabled while it is open. Every way of closing it (its button, its
// close box, an unload from code) runs its close handler, which gives the main window back.
//
// For now it shows the current player's name and credit and the button that closes it; the
// places, statistics and option settings come with the full window.

#include "platform/controls.h"

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

class OptionsWindow final : public ui::FormWindow {
public:
    explicit OptionsWindow(table::Kelbo& main);

    // Loading: shows the window, stores the current place's record and fills in the player.
    void Form_Load();
    // The closing sequence, run by every way of closing; never refuses.
    void Form_QueryUnload();
    // "O.K. Close and save changes".
    void btnokplayer_Click();

    ui::Label* lblplayer = nullptr;        // the current player's name
    ui::Label* lblcurrentcredit = nullptr; // the current player's credit
    ui::ThreeDButton* btnokplayer = nullptr;

private:
    void hideCellHighlights();
    void mendReelSpeed();
    table::Kelbo& main_;
};

} // namespace tindaro::options
