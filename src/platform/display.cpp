#include "display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tindaro::platform {

QSize NullDisplayMode::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(0, 0);
    // Device pixels: with a scale factor the screen's mode is larger than its logical size.
    const qreal ratio = screen->devicePixelRatio();
    const QSize logical = screen->size();
    return QSize(static_cast<int>(std::lround(logical.width() * ratio)),
                 static_cast<int>(std::lround(logical.height() * ratio)));
}

} // namespace tindaro::platform
