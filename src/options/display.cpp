// The display mode: the switch to 800 x 600 and back from the options window, and the restore
// at shut-down. The switch holds for this session only; nothing is stored for the display.

#include "options/optionswindow.h"
#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::restoreresolution() {
    // Only a mode this run switched is put back; a display that was never switched is left
    // alone. Once back in its stored mode it counts as not switched.
    if (!g_.displaySwitched)
        return;
    if (p_.display.restore())
        g_.displaySwitched = false;
}

} // namespace tindaro::table

namespace tindaro::options {

void OptionsWindow::cmdlargescreen_Click() {
    platform::DisplayMode& display = main_.platform().display;
    if (display.screenSize() == QSize(800, 600)) {
        main_.platform().messages.show(QStringLiteral("Tindaro"),
                                       QStringLiteral("Already 800 X 600 resolution !!\r"),
                                       platform::BoxIcon::Information, platform::BoxButtons::Ok);
    } else {
        // A screen that offers no such mode stays as it is.
        if (display.switchTo(800, 600))
            main_.program().displaySwitched = true;
        main_.moveTo(0, 0);
    }
    requestClose();
}

void OptionsWindow::cmdorigonal_Click() {
    main_.restoreresolution();
    main_.moveTo(0, 0);
    requestClose();
}

} // namespace tindaro::options
