#include "window_kind.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <utility>

#ifdef TINDARO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace tindaro::ui {

#ifdef TINDARO_HAVE_X11

namespace {

// One property of a window as raw bytes; empty when it is missing or of another type or format.
QByteArray property(Display* d, Window w, const char* name, Atom type, int format) {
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

// The name the window manager gives itself on its check window; empty without a manager that
// follows the desktop conventions.
QByteArray managerName(Display* d) {
    const QByteArray check =
        property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 32);
    long w = 0;
    if (check.size() != static_cast<qsizetype>(sizeof w))
        return {};
    std::memcpy(&w, check.constData(), sizeof w);
    return property(d, static_cast<Window>(w), "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False),
                    8);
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

// Watches a window's show, and then clicks on its native window.
class KindKeeper final : public QObject {
public:
    KindKeeper(QWidget& window, std::function<void()> whenNamed)
        : QObject(&window), window_(window), whenNamed_(std::move(whenNamed)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == &window_ && e->type() == QEvent::Show) {
            // Seen before the window is mapped, as the manager must see its kind.
            named_ = !(window_.windowFlags() & Qt::WindowMinMaxButtonsHint) &&
                     nameWithoutMinimiseOrMaximise(window_);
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
