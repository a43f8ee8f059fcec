// The program: the real platform, the main window, the event loop.
//
// The program ends only through the main window's close handler (its shut-down), whatever asks
// for the close: the close box, the exit menu, SIGTERM, SIGINT or SIGHUP, or the end of the
// desktop session. The one end it cannot close on is the end of its display: Qt ends the program
// there and then, and the record is stored on the way out. Only one copy runs per user settings
// folder.

#include "assets.h"
#include "platform/audio_player.h"
#include "platform/controls.h"
#include "platform/desktop_link.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/qsettings_store.h"
#include "platform/qt_messageboxes.h"
#include "platform/qt_runtime.h"
#include "platform/single_instance.h"
#include "platform/std_random.h"
#include "platform/xrandr_display.h"
#include "table/kelbo.h"
#include "table/secondcopy.h"

#include <QApplication>
#include <QIcon>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A signal only writes a byte here; the event loop reads it and closes the window. Neither end
// blocks (a handler never waits on a full socket), and neither passes to a program the game
// starts.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

// The signals that close the game, and what each did when the program started. A signal that
// was ignored then (SIGHUP under nohup, SIGINT in a job a script started in the background)
// stays ignored.
constexpr int kClosingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction startingActions[std::size(kClosingSignals)] = {};

// Catches `signal` with `handler`, unless the signal was ignored when the program started;
// `starting` gets what it did then.
void catchUnlessIgnored(int signal, void (*handler)(int), struct sigaction& starting) {
    ::sigaction(signal, nullptr, &starting);
    if (starting.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

void catchSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    for (std::size_t i = 0; i < std::size(kClosingSignals); ++i)
        catchUnlessIgnored(kClosingSignals[i], onSignal, startingActions[i]);
}

// A write to a connection whose other end has gone (the display's, once the X server has ended)
// fails instead of ending the program on the spot, so the window system sees the failure and
// ends the program through exit(), which stores the record (below). The handler does nothing, and
// as a caught signal it is the default again in any program the game starts. A SIGPIPE ignored when
// the program started stays ignored.
void onBrokenPipe(int) {}

void catchBrokenPipes() {
    struct sigaction starting = {};
    catchUnlessIgnored(SIGPIPE, onBrokenPipe, starting);
}

// Each closing signal does again what it did when the program started.
void releaseSignals() {
    for (std::size_t i = 0; i < std::size(kClosingSignals); ++i)
        ::sigaction(kClosingSignals[i], &startingActions[i], nullptr);
}

// The end of the display: Qt's X11 support ends the program with exit() when its connection
// breaks, from wherever the event loop is. The window cannot close then, but the record is
// still stored, by the handler below, which exit() runs. It is registered once the table has
// read its record, so it runs before the library state that start-up set up is taken down, and
// it acts only on the thread that runs the window. A normal end never gets here: the close ends
// the program at once, and a return from main clears the window first.
tindaro::table::Kelbo* windowAtExit = nullptr;
std::thread::id windowThread;

void storeAtExit() {
    if (!windowAtExit || std::this_thread::get_id() != windowThread)
        return;
    std::exchange(windowAtExit, nullptr)->storeAtForcedEnd();
    // Nothing decodes on while the destructors of statics run.
    tindaro::ui::Picture::stopDecodingAhead();
}

struct StoreAtExit {
    explicit StoreAtExit(tindaro::table::Kelbo& window) {
        windowAtExit = &window;
        windowThread = std::this_thread::get_id();
        std::atexit(storeAtExit);
    }
    ~StoreAtExit() { windowAtExit = nullptr; }
    StoreAtExit(const StoreAtExit&) = delete;
    StoreAtExit& operator=(const StoreAtExit&) = delete;
};

} // namespace

int main(int argc, char** argv) {
    tindaro::platform::keepTheSoundLibraryOutOfAnotherUsersFolder();
    catchSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tindaro"));
    // Closing a side window never ends the program; only the main window's shut-down does.
    QApplication::setQuitOnLastWindowClosed(false);
    tindaro::assets::registerFonts();

    // Every window of the program bears its icon, also a box shown before any window of its own.
    QApplication::setWindowIcon(QIcon(tindaro::assets::picture(QStringLiteral("icon"))));

    // One copy per user settings folder: a second start tells the player, asks the running copy
    // to the front and ends without reading or writing the store. Its box stands in front of
    // every window, the running copy's too, even when both start at the same moment and the
    // running copy's window shows after the box.
    tindaro::platform::SingleInstance instance(tindaro::platform::QSettingsStore::userFolder());
    if (!instance.isFirst()) {
        // This copy has nothing to store: a signal ends it at once, even while its box shows,
        // and one caught while it started ends it here.
        releaseSignals();
        char byte = 0;
        if (signalPipe[1] >= 0 && ::recv(signalPipe[1], &byte, 1, MSG_DONTWAIT) == 1)
            return 0;
        tindaro::platform::QtMessageBoxes messages(
            tindaro::platform::QtMessageBoxes::Stacking::AboveAll);
        tindaro::table::refuseSecondCopy(messages, instance);
        return 0;
    }

    tindaro::platform::QtRuntime runtime;
    tindaro::platform::AudioPlayer sound;
    tindaro::platform::QSettingsStore settings;
    tindaro::platform::QtMessageBoxes messages;
    tindaro::platform::StdRandom random;
    // The screen mode is changed through RandR on X11; elsewhere it stays as it is.
    const std::unique_ptr<tindaro::platform::XRandrDisplayMode> xrandr =
        tindaro::platform::XRandrDisplayMode::create();
    tindaro::platform::NullDisplayMode fixedDisplay;
    tindaro::platform::DisplayMode& display =
        xrandr ? static_cast<tindaro::platform::DisplayMode&>(*xrandr) : fixedDisplay;
    tindaro::platform::DesktopLinkOpener links;
    runtime.beforeEnd = [&sound, &instance] {
        sound.stop();
        instance.release();
    };
    tindaro::platform::Platform platform{runtime, sound,   settings, messages,
                                         random,  display, links};

    tindaro::table::Kelbo window(platform);

    if (signalPipe[1] >= 0) {
        auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
            window.closeUnattended();
        });
    }
    QObject::connect(&instance, &tindaro::platform::SingleInstance::frontRequested, &window,
                     [&window] {
                         window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
                         window.raise();
                         window.activateWindow();
                     });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.closeUnattended(); });

    window.Form_Load();
    // From here on the end of the display stores the record too.
    const StoreAtExit atExit(window);
    catchBrokenPipes();
    return QApplication::exec();
}
