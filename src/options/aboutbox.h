#pragma once

// The about box `aboutkelbo`: the program's icon, name and version and the OK button. Modeless,
// with the main window disabled while it is open; OK (also Enter and Escape), the close box and
// an unload from code each close it and enable the main window again.

#include "platform/controls.h"

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

// The application's title, as the about box names it.
inline constexpr const char* kApplicationTitle = "Tindaro";

class AboutBox final : public ui::FormWindow {
public:
    explicit AboutBox(table::Kelbo& main);

    // Loading: the caption becomes "About " followed by the application's title.
    void Form_Load();
    void cmdOK_Click();
    // Every way of closing: the main window is enabled; never refuses.
    void Form_QueryUnload();
    // While the main window is in its normal state, moves the given window to the screen's
    // top-left corner, keeping its size.
    void centreform(ui::FormWindow& window);

    ui::PictureBox* picIcon = nullptr;
    ui::Label* lblTitle = nullptr;
    ui::ThreeDButton* cmdOK = nullptr;

private:
    table::Kelbo& main_;
};

} // namespace tindaro::options
