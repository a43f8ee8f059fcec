#pragma once

// The about box `aboutkelbo`: the program's icon, name and version, the OK button, and an
// invitation to the maker's web site with the button that opens it. Modeless, with the main
// window disabled while it is open; OK (also Enter and Escape), the close box and an unload
// from code each close it and enable the main window again. The web-site button leaves it
// open.

#include "platform/controls.h"

#include <array>

namespace tindaro::table {
class Kelbo;
}

namespace tindaro::options {

// The application's title, as the about box names it.
inline constexpr const char* kApplicationTitle = "Tindaro";

class AboutBox final : public ui::FormWindow {
    Q_OBJECT
public:
    explicit AboutBox(table::Kelbo& main);

    // Loading: the caption becomes "About " followed by the application's title.
    void Form_Load();
    void cmdOK_Click();
    // Every way of closing: the main window is enabled; never refuses.
    void Form_QueryUnload();
    // The web-site button: the maker's web site opens; the box stays open.
    void cmdquendra_Click();
    // While the main window is in its normal state, centres the given window over it, keeping
    // its size; otherwise nothing.
    void centreform(ui::FormWindow& window);

    ui::PictureBox* picIcon = nullptr;
    ui::Label* lblTitle = nullptr;
    ui::ThreeDButton* cmdOK = nullptr;
    ui::Label* Label2 = nullptr;
    ui::ThreeDButton* cmdquendra = nullptr;
    std::array<ui::LineSegment*, 2> Line1{}; // 0 and 1: the etched separator

private:
    table::Kelbo& main_;
};

} // namespace tindaro::options
