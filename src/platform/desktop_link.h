#pragma once

// Opens a web address in the user's default browser (QDesktopServices). Only http and https
// addresses are opened; anything else is refused without asking the desktop.

#include "display.h"

namespace tindaro::platform {

class DesktopLinkOpener final : public LinkOpener {
public:
    // Error codes of a refused request.
    static constexpr int kNotAWebAddress = 22; // not a valid http or https address
    static constexpr int kNotOpened = 2;       // the desktop found no way to open it

    bool open(const QString& address, int& errorCode) override;
};

} // namespace tindaro::platform
