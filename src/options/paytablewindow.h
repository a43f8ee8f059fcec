#pragma once

// The pay-table window `kelbopays`: the pay table as one picture with the button "Close
// Paytable". Modeless, with the main window disabled while it is open; every way of closing it
// enables the main window again. Its border can be resized; the picture stays at its own size
// in the top-left corner and the button where it is.

#include "platform/controls.h"

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

class PayTableWindow final : public ui::FormWindow {
    Q_OBJECT
public:
    explicit PayTableWindow(table::Kelbo& main);

    // "Close Paytable": the main window is enabled, then this window is unloaded.
    void btnunloadpays_Click();
    // Every way of closing: the main window is enabled; never refuses.
    void Form_QueryUnload();
    // While the given window is in its normal state, centres it over the main window, keeping
    // its size; otherwise nothing.
    void CenterForm(ui::FormWindow& window);

    ui::ThreeDButton* btnunloadpays = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    table::Kelbo& main_;
};

} // namespace tindaro::options
