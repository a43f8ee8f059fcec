// Closing the options window. Every way of closing unloads it, which runs Form_QueryUnload:
// it never refuses, and it gives the main window back.

#include "options/optionswindow.h"
#include "table/kelbo.h"

namespace tindaro::options {

void OptionsWindow::hideCellHighlights() {
    for (int k = 1; k <= 15; ++k)
        main_.flasher[k]->hideControl();
}

void OptionsWindow::Form_QueryUnload() {
    core::PlayerRecord& rec = main_.record();
    main_.setEnabled(true);
    hideCellHighlights();
    main_.doublebutton->setEnabledFlag(false);
    if (rec.reelspeed == 0)
        rec.reelspeed = 1;
    const bool stored = storePlace();
    player1->setText({});
    main_.show();
    hide();
    if (!stored)
        main_.reportStoreFailure();
}

void OptionsWindow::btnokplayer_Click() {
    core::PlayerRecord& rec = main_.record();
    // Stored as it stands; the closing stores it once more with the reel speed mended and
    // reports a store that fails.
    (void)storePlace();
    player1->setText({});
    main_.setEnabled(true);
    main_.show();
    hideCellHighlights();
    if (rec.reelspeed == 0)
        rec.reelspeed = 1;
    requestClose();
}

} // namespace tindaro::options
