#pragma once

#include <QSize>
#include <QString>

#include <functional>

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
    // Called with the error code of a request that failed after it was taken.
    using LateFailure = std::function<void(int errorCode)>;
    // Returns false when the request was not taken; errorCode then tells why. A request taken
    // may still fail afterwards (the desktop's launcher ends with a failure status): then
    // `failedLater` is called once, from the event loop, with a code that tells why. It is not
    // called for a request that succeeds, nor once the opener is gone.
    virtual bool open(const QString& address, int& errorCode, LateFailure failedLater) = 0;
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
    bool open(const QString&, int& errorCode, LateFailure) override {
        errorCode = 2;
        return false;
    }
};

} // namespace tindaro::platform
