#pragma once

#include "platform/controls.h"

namespace tindaro::options {

// Moves `window` so that it stands centred over `main`, keeping its size, and wholly on the
// screen where it fits.
void centreOver(ui::FormWindow& window, const ui::FormWindow& main);

} // namespace tindaro::options
