#pragma once

// The pay-table window `kelbopays`: the pays of every symbol, the scatter and the free spins,
// with the button "Close Paytable". Modeless, with the main window disabled while it is open;
// every way of closing it enables the main window again.

#include "platform/controls.h"

#include <QPixmap>

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

// The pay table as one picture, 498 x 376 pixels, drawn from the game's pay data.
QPixmap payTablePicture();

class PayTableWindow final : public ui::FormWindow {
public:
    explicit PayTableWindow(table::Kelbo& main);

    // "Close Paytable": the main window is enabled, then this window is unloaded.
    void btnunloadpays_Click();
    // Every way of closing: the main window is enabled; never refuses.
    void Form_QueryUnload();
    // Moves the given window to the screen's top-left corner while it is in its normal state.
    void CenterForm(ui::FormWindow& window);

    ui::ThreeDButton* btnunloadpays = nullptr;

private:
    table::Kelbo& main_;
};

} // namespace tindaro::options
