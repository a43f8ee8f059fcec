#pragma once

#include "messageboxes.h"

namespace tindaro::platform {

// Message boxes of Qt Widgets, modal over the active window, texts shown as plain text.
class QtMessageBoxes final : public MessageBoxes {
public:
    BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;
};

} // namespace tindaro::platform
