#pragma once

// The display mode of an X11 screen through the RandR extension. switchTo() changes the
// screen's size for this session only (nothing is stored for the display); restore() puts back
// the size, rotation and refresh rate the screen had before the first switch.

#include "display.h"

#include <memory>

namespace tindaro::platform {

class XRandrDisplayMode final : public DisplayMode {
public:
    // The display mode of the screen the program runs on, or nothing when the program does not
    // run on X11 (QGuiApplication::platformName() is not "xcb"), the X server cannot be
    // reached or has no RandR, or the program was built without RandR.
    static std::unique_ptr<XRandrDisplayMode> create();
    ~XRandrDisplayMode() override;

    // The X screen's size in pixels.
    QSize screenSize() const override;
    // Refused (false) when the screen offers no mode of exactly that size or the server
    // refuses the change.
    bool switchTo(int width, int height) override;
    // True when the screen is in the mode it had before the first switch (also when it was
    // never switched).
    bool restore() override;

    struct Connection;

private:
    explicit XRandrDisplayMode(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> c_;
};

} // namespace tindaro::platform
