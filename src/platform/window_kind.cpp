#include "window_kind.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#ifdef TINDARO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XI2.h>
#include <xcb/xcb.h>
#endif

namespace tindaro::ui {

#ifdef TINDARO_HAVE_X11

namespace {

// One property of a window as raw bytes; empty when it is missing or of another type or format.
QByteArray readProperty(Display* d, Window w, const char* name, Atom type, int format) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QByteArray out;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 256, False, type, &actualType,
                           &actualFormat, &count, &after, &data) == Success &&
        data && actualType == type && actualFormat == format) {
        // Xlib hands 32-bit items out as longs.
        const auto itemBytes = format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8);
        out = QByteArray(reinterpret_cast<const char*>(data),
                         static_cast<qsizetype>(count * itemBytes));
    }
    if (data)
        XFree(data);
    return out;
}

// The first item of a 32-bit property of a window; none when it is missing or of another type.
std::optional<long> firstItem(Display* d, Window w, const char* name, Atom type) {
    const QByteArray items = readProperty(d, w, name, type, 32);
    long first = 0;
    if (items.size() < static_cast<qsizetype>(sizeof first))
        return std::nullopt;
    std::memcpy(&first, items.constData(), sizeof first);
    return first;
}

// The name the window manager gives itself on its check window; empty without a manager that
// follows the desktop conventions.
QByteArray managerName(Display* d) {
    const std::optional<long> check =
        firstItem(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check)
        return {};
    return readProperty(d, static_cast<Window>(*check), "_NET_WM_NAME",
                        XInternAtom(d, "UTF8_STRING", False), 8);
}

// Qt's own connection to the X server, so that what is sent here keeps its order with what Qt
// sends; null off X11.
Display* qtDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Under Openbox, names `window` (created, not yet mapped) a torn-off toolbar first and a dialog
// after it; whether it did.
bool nameWithoutMinimiseOrMaximise(QWidget& window) {
    Display* d = qtDisplay();
    if (!d || managerName(d) != "Openbox")
        return false;
    // The first kind the manager knows is the one it takes; the others are for those that read
    // the whole list.
    Atom kinds[] = {XInternAtom(d, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                    XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False),
                    XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
    XChangeProperty(d, static_cast<Window>(window.winId()),
                    XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kinds), 3);
    XFlush(d);
    return true;
}

// Gives the keyboard to `window` (shown), unless it has it, for the player's click at server
// time `time`.
void takeKeyboardForClick(QWidget& window, unsigned long time) {
    Display* d = qtDisplay();
    if (!d)
        return;
    // Asked of the server, not of Qt: Qt lets the window go only a while after another program
    // took the keyboard.
    const auto w = static_cast<Window>(window.winId());
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == w)
        return;
    // A client may set the focus to its own window when the player clicks it, stamped with the
    // click's time; the manager follows the focus.
    XSetInputFocus(d, w, RevertToParent, time);
    XFlush(d);
}

// Whether the window flags ask for neither a minimise nor a maximise box.
bool withoutMinimiseOrMaximise(const QWidget& window) {
    return !(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

// The program's window whose native window is `id`; null for another program's.
QWindow* windowOf(xcb_window_t id) {
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->handle() && w->winId() == id)
            return w;
    }
    return nullptr;
}

// Whether the program's window `w` takes no input: its widget is disabled (the main window while
// a side window is open), or a modal window that is not its own blocks it.
bool takesNoInput(QWindow* w) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == w && !top->isEnabled())
            return true;
    }
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == w)
        return false;
    for (QWindow* owner = w->transientParent(); owner; owner = owner->transientParent()) {
        if (owner == modal)
            return false; // a box over the box
    }
    return true;
}

// The wire layout of the X input extension's device events (a button press) up to the window
// they are reported to, which lies within the first 32 bytes that xcb leaves in place.
struct InputDeviceEvent {
    std::uint8_t type;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t evtype;
    std::uint16_t deviceid;
    std::uint32_t time;
    std::uint32_t detail;
    std::uint32_t root;
    std::uint32_t event;
};

// Brings back the windows kept without minimise or maximise that the window manager minimised
// while a window they keep from input stays on the screen. What the server holds is asked of it
// (the manager's iconic state, the map), not of Qt, which learns of a minimise only a while
// later; and Qt lets no click reach a window that a modal window blocks, nor makes it active (it
// hands the activation to the modal window, which cannot take it while minimised), so the X
// events are read before Qt handles them.
class Recall final : public QObject, public QAbstractNativeEventFilter {
public:
    // The program's one recall on X11, made the first time a kept window shows; null elsewhere.
    static Recall* instance() {
        static QPointer<Recall> one;
        Display* d = qtDisplay();
        if (!one && d)
            one = new Recall(d);
        return one;
    }

    // `window` (kept) has shown: it stands above those shown before it.
    void shown(QWidget& window) {
        std::erase_if(shown_, [&](const QPointer<QWidget>& w) { return !w || w == &window; });
        shown_.emplace_back(&window);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || pending_ || shown_.empty())
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t target = XCB_NONE;
        switch (e->response_type & 0x7F) {
        case XCB_BUTTON_PRESS: // the player clicks
            target = reinterpret_cast<const xcb_button_press_event_t*>(e)->event;
            break;
        case XCB_GE_GENERIC: {
            // Qt takes the mouse through the X input extension.
            InputDeviceEvent d{};
            std::memcpy(&d, e, sizeof d);
            if (d.extension == inputOpcode_ && d.evtype == XI_ButtonPress)
                target = d.event;
            break;
        }
        case XCB_FOCUS_IN: { // the player or the manager makes a window active
            const auto* f = reinterpret_cast<const xcb_focus_in_event_t*>(e);
            // Sent only because the pointer is over the window: no turn to it.
            if (f->detail != XCB_NOTIFY_DETAIL_POINTER)
                target = f->event;
            break;
        }
        case XCB_MAP_NOTIFY: // a window comes on the screen
            target = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
            break;
        case XCB_PROPERTY_NOTIFY: { // the manager minimises a window or brings it back
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->atom == wmState_)
                target = p->window;
            break;
        }
        default:
            break;
        }
        if (target != XCB_NONE && windowOf(target)) {
            // Once Qt has handled this event and those that came with it.
            pending_ = true;
            QTimer::singleShot(0, this, [this] { recall(); });
        }
        return false; // Qt handles the event as ever
    }

private:
    explicit Recall(Display* d) : QObject(qApp), display_(d) {
        int event = 0, error = 0;
        if (!XQueryExtension(d, "XInputExtension", &inputOpcode_, &event, &error))
            inputOpcode_ = -1;
        wmState_ = static_cast<xcb_atom_t>(XInternAtom(d, "WM_STATE", False));
        qApp->installNativeEventFilter(this);
    }

    // The kept windows that show, lowest first.
    std::vector<QWidget*> standing() const {
        std::vector<QWidget*> out;
        for (const QPointer<QWidget>& w : shown_) {
            if (w && w->isVisible() && withoutMinimiseOrMaximise(*w))
                out.push_back(w);
        }
        return out;
    }

    // Whether the manager holds `w` minimised (iconic).
    bool iconic(const QWidget& w) const {
        return firstItem(display_, static_cast<Window>(w.winId()), "WM_STATE",
                         static_cast<Atom>(wmState_)) == IconicState;
    }

    bool onScreen(QWindow* w) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(display_, static_cast<Window>(w->winId()), &a) &&
               a.map_state == IsViewable;
    }

    // The desktop shown without windows, at the player's request: everything stays away.
    bool showingDesktop() const {
        return firstItem(display_, DefaultRootWindow(display_), "_NET_SHOWING_DESKTOP", XA_CARDINAL)
                   .value_or(0) != 0;
    }

    // Whether one of the program's windows that takes no input stands on the screen.
    bool keptFromInputOnScreen() const {
        const QWindowList all = QGuiApplication::topLevelWindows();
        return std::any_of(all.begin(), all.end(), [&](QWindow* w) {
            return w->handle() && w->isVisible() && takesNoInput(w) && onScreen(w);
        });
    }

    // Whether the keyboard is on one of the program's windows that takes no input, where every
    // key is lost.
    bool keyboardKeptFromInput() const {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        QWindow* w = focus == None ? nullptr : windowOf(static_cast<xcb_window_t>(focus));
        return w && takesNoInput(w);
    }

    void recall() {
        pending_ = false;
        const std::vector<QWidget*> standing = this->standing();
        if (standing.empty())
            return;
        std::vector<QWidget*> minimised;
        std::copy_if(standing.begin(), standing.end(), std::back_inserter(minimised),
                     [&](QWidget* w) { return iconic(*w); });
        bool keyboardLost = false;
        if (minimised.empty()) {
            // All on the screen; the keyboard goes where it can be used (a window manager that
            // brought a window back, or that was clicked, may have made another of the
            // program's windows active).
            keyboardLost = keyboardKeptFromInput();
            if (!keyboardLost)
                return;
        } else {
            // A window they keep from input stands on the screen: the player sees it and has no
            // way on. Without one (the whole program minimised, the desktop shown) they wait.
            if (showingDesktop() || !keptFromInputOnScreen())
                return;
            for (QWidget* w : minimised) {
                // Mapped again, the manager shows it where it stood (ICCCM). Qt may not know yet
                // that it was minimised.
                if (w->isMinimized())
                    w->showNormal();
                else
                    XMapWindow(display_, static_cast<Window>(w->winId()));
            }
            XFlush(display_);
        }
        for (QWidget* w : standing)
            w->raise();
        QWidget* top = standing.back();
        if (keyboardLost && onScreen(top->windowHandle())) {
            // The program has the keyboard and hands it on among its own windows (ICCCM); a
            // manager may take a request to activate the window as stealing the focus (KWin
            // does) and refuse it.
            XSetInputFocus(display_, static_cast<Window>(top->winId()), RevertToParent,
                           CurrentTime);
            XFlush(display_);
        }
        // Given once it is mapped again.
        top->activateWindow();
    }

    Display* display_;
    std::vector<QPointer<QWidget>> shown_;
    bool pending_ = false;
    int inputOpcode_ = -1;
    xcb_atom_t wmState_ = XCB_NONE;
};

// Watches a window's show, and then clicks on its native window.
class KindKeeper final : public QObject {
public:
    KindKeeper(QWidget& window, std::function<void()> whenNamed)
        : QObject(&window), window_(window), whenNamed_(std::move(whenNamed)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Its show, not its return from a minimise, which Qt reports as a show too.
        if (watched == &window_ && e->type() == QEvent::Show && !e->spontaneous()) {
            const bool kept = withoutMinimiseOrMaximise(window_);
            if (kept) {
                if (Recall* recall = Recall::instance())
                    recall->shown(window_);
            }
            // Seen before the window is mapped, as the manager must see its kind.
            named_ = kept && nameWithoutMinimiseOrMaximise(window_);
            if (named_) {
                if (whenNamed_)
                    whenNamed_();
                window_.activateWindow(); // given once it is mapped
                if (window_.windowHandle() && window_.windowHandle() != native_) {
                    native_ = window_.windowHandle();
                    native_->installEventFilter(this);
                }
            }
        } else if (named_ && watched == native_ && e->type() == QEvent::MouseButtonPress) {
            takeKeyboardForClick(window_, static_cast<QMouseEvent*>(e)->timestamp());
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget& window_;
    std::function<void()> whenNamed_;
    QPointer<QWindow> native_;
    bool named_ = false;
};

} // namespace

void keepWithoutMinimiseOrMaximise(QWidget& window, std::function<void()> whenNamed) {
    new KindKeeper(window, std::move(whenNamed)); // owned by the window
}

#else

void keepWithoutMinimiseOrMaximise(QWidget&, std::function<void()>) {}

#endif

} // namespace tindaro::ui
