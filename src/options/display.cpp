// The display mode at shut-down and from the options window.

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
