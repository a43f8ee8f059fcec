#pragma once

#include <QSize>
#include <QString>

namespace tindaro::platform {

// The screen's mode. switchTo() changes it for this session only (nothing is stored for the
// display); restore() puts back the mode stored for the display.
class DisplayMode {
public:
    virtual ~DisplayMode() = default;
    virtual QSize screenSize() const = 0; // pixels
    virtual bool switchTo(int width, int height) = 0;
    virtual bool restore() = 0;
};

// Opens an address in the user's default browser.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Returns false when the request was not taken; errorCode then tells why.
    virtual bool open(const QString& address, int& errorCode) = 0;
};

// A screen that cannot change its mode: the size of the primary screen, switches refused.
class NullDisplayMode final : public DisplayMode {
public:
    QSize screenSize() const override;
    bool switchTo(int, int) override { return false; }
    bool restore() override { return false; }
};

class NullLinkOpener final : public LinkOpener {
public:
    bool open(const QString&, int& errorCode) override {
        errorCode = 2;
        return false;
    }
};

} // namespace tindaro::platform
