#pragma once

// What the window manager is told of a window beyond what Qt tells it from the window flags.

class QWidget;

namespace tindaro::ui {

// Qt tells the window manager which buttons and actions a window wants through the Motif hints.
// Openbox reads only moving and resizing from them: it puts minimise and maximise on every
// dialog, and leaves them off only the toolbars and menus torn off an application. Under Openbox
// this names `window` (created, not yet shown) a torn-off toolbar first and a dialog after it:
// the window keeps its title bar, close box, border and, when its size may change, its
// resizing, with neither minimise nor maximise. Openbox gives such a window the keyboard neither
// when it shows nor when it is clicked inside: whoever shows it asks for that. Returns whether
// the window was named so; on any other desktop (another window manager, none, not X11) it does
// nothing, the Motif hints being enough there.
bool nameWithoutMinimiseOrMaximise(QWidget& window);

// For a dialog of Qt's own (a message box) that asks for neither minimise nor maximise: when it
// shows, it is named as above, given the keyboard, and given it back when it is clicked. The
// dialog keeps what is set up here for as long as it lives.
void keepWithoutMinimiseOrMaximise(QWidget& dialog);

// Gives the keyboard to `window` (shown), unless it has it, for the player's click at server
// time `time`: a window named as above gets it from Openbox neither for the click nor, shortly
// after another program took it, when it asks the manager for it. Nothing off X11.
void takeKeyboardForClick(QWidget& window, unsigned long time);

} // namespace tindaro::ui
