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
// (another window manager, none, not X11) it is not named, the Motif hints being enough there.
//
// Some window managers minimise such a window all the same (from a menu, a taskbar, a key of
// their own, or a title-bar button they put on every window). A side window or a modal box that
// is minimised leaves the windows it keeps from input (the main window it disables, the windows
// its box blocks) on the screen but dead. So, under any window manager on X11: as soon as the
// player clicks one of the program's windows that takes no input, or it becomes active (the
// manager's own switching, a taskbar, the manager's choice after the minimise), every such
// window of the program that is minimised shows again, where it stood, the windows standing in
// the order they opened, and the one that opened last (the topmost box) takes the keyboard.
void keepWithoutMinimiseOrMaximise(QWidget& window, std::function<void()> whenNamed = {});

} // namespace tindaro::ui
