#pragma once

#include "messageboxes.h"

namespace tindaro::platform {

// Message boxes of Qt Widgets, modal over the active window, texts shown as plain text.
class QtMessageBoxes final : public MessageBoxes {
public:
    enum class Stacking {
        Normal,
        // Each box stays in front of every other window, also those that show after it: for
        // a box of a program without a window of its own, which another program's window
        // would otherwise cover.
        AboveAll,
    };

    explicit QtMessageBoxes(Stacking stacking = Stacking::Normal) : stacking_(stacking) {}

    BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;

private:
    Stacking stacking_;
};

} // namespace tindaro::platform
