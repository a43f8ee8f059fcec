#include "xrandr_display.h"

#include <QGuiApplication>

#ifdef TINDARO_HAVE_XRANDR
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <vector>
#endif

namespace tindaro::platform {

#ifdef TINDARO_HAVE_XRANDR

namespace {

// An X error during a change is noted here instead of ending the program.
bool xErrorSeen = false;

int noteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

bool turned(Rotation rotation) {
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

const XRRModeInfo* modeInfo(const XRRScreenResources* res, RRMode id) {
    for (int i = 0; i < res->nmode; ++i) {
        if (res->modes[i].id == id)
            return &res->modes[i];
    }
    return nullptr;
}

double refreshOf(const XRRModeInfo& m) {
    return m.hTotal && m.vTotal ? double(m.dotClock) / (double(m.hTotal) * double(m.vTotal)) : 0;
}

// One monitor's picture: the mode shown and where.
struct CrtcSetting {
    RRCrtc crtc = 0;
    RRMode mode = 0;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    unsigned width = 0, height = 0; // on the screen, rotation applied
};

} // namespace

// Our own connection to the X server the program's windows are on, and what the screen looked
// like before the first switch.
struct XRandrDisplayMode::Connection {
    Display* display = nullptr;
    Window root = 0;
    bool saved = false;
    CrtcSetting before;
    int screenWidth = 0, screenHeight = 0, screenMmWidth = 0, screenMmHeight = 0;

    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    int screen() const { return DefaultScreen(display); }

    // The screen's size now, asked of the server (Xlib's own figures are not kept up to date
    // after a change).
    QSize rootSize() const {
        Window rootReturn = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (!XGetGeometry(display, root, &rootReturn, &x, &y, &w, &h, &border, &depth))
            return QSize(DisplayWidth(display, screen()), DisplayHeight(display, screen()));
        return QSize(int(w), int(h));
    }

    // The monitor the program counts as the screen: the primary output, else the first
    // connected output that shows something.
    bool primary(XRRScreenResources* res, CrtcSetting& out) const {
        const RROutput preferred = XRRGetOutputPrimary(display, root);
        std::vector<RROutput> candidates;
        if (preferred)
            candidates.push_back(preferred);
        candidates.insert(candidates.end(), res->outputs, res->outputs + res->noutput);
        for (RROutput output : candidates) {
            XRROutputInfo* info = XRRGetOutputInfo(display, res, output);
            if (!info)
                continue;
            const RRCrtc crtc = info->connection == RR_Connected ? info->crtc : 0;
            XRRFreeOutputInfo(info);
            if (!crtc)
                continue;
            XRRCrtcInfo* c = XRRGetCrtcInfo(display, res, crtc);
            if (!c)
                continue;
            out.crtc = crtc;
            out.mode = c->mode;
            out.x = c->x;
            out.y = c->y;
            out.rotation = c->rotation;
            out.outputs.assign(c->outputs, c->outputs + c->noutput);
            out.width = c->width;
            out.height = c->height;
            XRRFreeCrtcInfo(c);
            if (out.mode)
                return true;
        }
        return false;
    }

    // The screen size that holds every monitor once `changed` shows `width` x `height`.
    void boundsWith(XRRScreenResources* res, RRCrtc changed, int x, int y, unsigned width,
                    unsigned height, int& w, int& h) const {
        w = x + int(width);
        h = y + int(height);
        for (int i = 0; i < res->ncrtc; ++i) {
            if (res->crtcs[i] == changed)
                continue;
            XRRCrtcInfo* c = XRRGetCrtcInfo(display, res, res->crtcs[i]);
            if (!c)
                continue;
            if (c->mode) {
                w = std::max(w, c->x + int(c->width));
                h = std::max(h, c->y + int(c->height));
            }
            XRRFreeCrtcInfo(c);
        }
    }

    // Shows `s` on its monitor with the screen resized to `w` x `h`; false when the server
    // refuses. The screen is first made large enough for both the old and the new picture.
    bool apply(XRRScreenResources* res, const CrtcSetting& s, int w, int h, int mmW, int mmH) {
        const QSize old = rootSize();
        const int oldW = old.width();
        const int oldH = old.height();
        XSync(display, False);
        xErrorSeen = false;
        int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(noteXError);
        XGrabServer(display);
        if (w > oldW || h > oldH)
            XRRSetScreenSize(display, root, std::max(w, oldW), std::max(h, oldH), mmW, mmH);
        const Status status =
            XRRSetCrtcConfig(display, res, s.crtc, CurrentTime, s.x, s.y, s.mode, s.rotation,
                             const_cast<RROutput*>(s.outputs.data()), int(s.outputs.size()));
        if (status == RRSetConfigSuccess)
            XRRSetScreenSize(display, root, w, h, mmW, mmH);
        XUngrabServer(display);
        XSync(display, False);
        XSetErrorHandler(previous);
        return status == RRSetConfigSuccess && !xErrorSeen;
    }
};

std::unique_ptr<XRandrDisplayMode> XRandrDisplayMode::create() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto c = std::make_unique<Connection>();
    c->display = XOpenDisplay(nullptr);
    if (!c->display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(c->display, &eventBase, &errorBase) ||
        !XRRQueryVersion(c->display, &major, &minor) || major < 1 || (major == 1 && minor < 3))
        return nullptr;
    c->root = DefaultRootWindow(c->display);
    return std::unique_ptr<XRandrDisplayMode>(new XRandrDisplayMode(std::move(c)));
}

QSize XRandrDisplayMode::screenSize() const {
    QSize size = c_->rootSize();
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(c_->display, c_->root)) {
        CrtcSetting now;
        if (c_->primary(res, now))
            size = QSize(int(now.width), int(now.height));
        XRRFreeScreenResources(res);
    }
    return size;
}

bool XRandrDisplayMode::switchTo(int width, int height) {
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(c_->display, c_->root);
    if (!res)
        return false;
    bool switched = false;
    CrtcSetting now;
    if (c_->primary(res, now)) {
        // Modes are listed upright; a turned monitor shows them the other way round.
        const unsigned listedW = unsigned(turned(now.rotation) ? height : width);
        const unsigned listedH = unsigned(turned(now.rotation) ? width : height);
        const XRRModeInfo* current = modeInfo(res, now.mode);
        const double currentRefresh = current ? refreshOf(*current) : 0;
        RRMode best = 0;
        double bestDistance = 0;
        XRROutputInfo* info = XRRGetOutputInfo(
            c_->display, res,
            now.outputs.empty() ? XRRGetOutputPrimary(c_->display, c_->root) : now.outputs.front());
        for (int i = 0; info && i < info->nmode; ++i) {
            const XRRModeInfo* m = modeInfo(res, info->modes[i]);
            if (!m || m->width != listedW || m->height != listedH)
                continue;
            const double distance = std::abs(refreshOf(*m) - currentRefresh);
            if (!best || distance < bestDistance) {
                best = m->id;
                bestDistance = distance;
            }
        }
        if (info)
            XRRFreeOutputInfo(info);
        if (best) {
            const QSize screenNow = c_->rootSize();
            const int screenW = screenNow.width();
            const int screenH = screenNow.height();
            // Xlib keeps the size in millimetres the connection started with, which goes with
            // the size in pixels before the first switch.
            const int mmW = DisplayWidthMM(c_->display, c_->screen());
            const int mmH = DisplayHeightMM(c_->display, c_->screen());
            if (!c_->saved) {
                c_->before = now;
                c_->screenWidth = screenW;
                c_->screenHeight = screenH;
                c_->screenMmWidth = mmW;
                c_->screenMmHeight = mmH;
            }
            CrtcSetting next = now;
            next.mode = best;
            int w = 0, h = 0;
            c_->boundsWith(res, now.crtc, now.x, now.y, unsigned(width), unsigned(height), w, h);
            // The same dots per inch at the new size.
            const int newMmW =
                c_->screenWidth > 0 ? int(std::lround(double(mmW) * w / c_->screenWidth)) : mmW;
            const int newMmH =
                c_->screenHeight > 0 ? int(std::lround(double(mmH) * h / c_->screenHeight)) : mmH;
            switched = c_->apply(res, next, w, h, newMmW, newMmH);
            if (switched)
                c_->saved = true;
        }
    }
    XRRFreeScreenResources(res);
    return switched;
}

bool XRandrDisplayMode::restore() {
    if (!c_->saved)
        return true;
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(c_->display, c_->root);
    if (!res)
        return false;
    const bool restored = c_->apply(res, c_->before, c_->screenWidth, c_->screenHeight,
                                    c_->screenMmWidth, c_->screenMmHeight);
    XRRFreeScreenResources(res);
    if (restored)
        c_->saved = false;
    return restored;
}

#else // built without RandR

struct XRandrDisplayMode::Connection {};

std::unique_ptr<XRandrDisplayMode> XRandrDisplayMode::create() {
    return nullptr;
}
QSize XRandrDisplayMode::screenSize() const {
    return QSize();
}
bool XRandrDisplayMode::switchTo(int, int) {
    return false;
}
bool XRandrDisplayMode::restore() {
    return true;
}

#endif

XRandrDisplayMode::XRandrDisplayMode(std::unique_ptr<Connection> c) : c_(std::move(c)) {}
XRandrDisplayMode::~XRandrDisplayMode() = default;

} // namespace tindaro::platform
