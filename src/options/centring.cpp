#include "options/centring.h"

#include <QScreen>

#include <algorithm>

namespace tindaro::options {

void centreOver(ui::FormWindow& window, const ui::FormWindow& main) {
    // Frames included: the window manager frames the window only once it shows, with the frame
    // it gave the main window; the window keeps the place asked for its frame when it does.
    const QRect over = main.outerGeometry();
    const QSize size = window.size().grownBy(window.frameMargins());
    QPoint topLeft(over.left() + (over.width() - size.width()) / 2,
                   over.top() + (over.height() - size.height()) / 2);
    if (const QScreen* screen = main.screen()) {
        const QRect room = screen->availableGeometry();
        topLeft.setX(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - size.width())));
        topLeft.setY(
            std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - size.height())));
    }
    window.moveTo(ui::twips(topLeft.x()), ui::twips(topLeft.y()));
}

} // namespace tindaro::options
