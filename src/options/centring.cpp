#include "options/centring.h"

#include <QScreen>

#include <algorithm>

namespace tindaro::options {

void centreOver(ui::FormWindow& window, const ui::FormWindow& main) {
    const QRect over = main.frameGeometry();
    const QSize size = window.frameGeometry().size();
    QPoint topLeft(over.left() + (over.width() - size.width()) / 2,
                   over.top() + (over.height() - size.height()) / 2);
    if (const QScreen* screen = main.screen()) {
        const QRect room = screen->availableGeometry();
        topLeft.setX(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - size.width())));
        topLeft.setY(
            std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - size.height())));
    }
    // move() places the frame's top-left corner.
    window.move(topLeft);
}

} // namespace tindaro::options
