#pragma once

// What the window manager is told of a window beyond what Qt tells it from the window flags.

#include <functional>

class QWidget;

namespace tindaro::ui {

// Qt tells the window manager which buttons and actions a window wants through the Motif hints.
// Openbox reads only moving and resizing from them: it puts minimise and maximise on every
// dialog, and leaves them off only the toolbars and menus torn off an application.
//
// Keeps `window` (a top-level, not yet shown) true to its flags there: each time it shows while
// its flags ask for neither a minimise nor a maximise box, it is named, before it is mapped, a
// torn-off toolbar first and a dialog after it. It keeps its title bar, close box, border and,
// when its size may change, its resizing, with neither minimise nor maximise. `whenNamed` then
// runs, still before the map (the manager places such a window where there is room, not over
// its owner as it does a dialog). Openbox gives such a window the keyboard neither when it shows
// nor when it is clicked inside, so the window asks for it itself at both. On any other desktop
// (another window manager, none, not X11) nothing changes, the Motif hints being enough there.
void keepWithoutMinimiseOrMaximise(QWidget& window, std::function<void()> whenNamed = {});

} // namespace tindaro::ui
