// The real main window on the real platform, driven for the drawing benchmark (run it through
// bench/drawbench.py): it reports its first paint, idles until told, then spins as told.
//
// Commands on standard input: "spins <speed> <count>" runs that many spins at that reel speed,
// one after another with a pause between them, and reports each; "quit" ends the program.

#include "assets.h"
#include "bench_support.h"
#include "platform/audio_player.h"
#include "platform/desktop_link.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/qsettings_store.h"
#include "platform/qt_messageboxes.h"
#include "platform/qt_runtime.h"
#include "platform/xrandr_display.h"
#include "table/kelbo.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>
#include <sstream>

namespace {

using namespace tindaro;

// The real runtime, counting the pauses of the spin being measured.
class CountingRuntime final : public platform::Runtime {
public:
    std::unique_ptr<platform::Timer> createTimer(int intervalMs, bool enabled) override {
        return real.createTimer(intervalMs, enabled);
    }
    void yield() override { real.yield(); }
    void sleep(int ms) override {
        ++frames;
        pausedMs += ms;
        real.sleep(ms);
    }
    void post(std::function<void()> call) override { real.post(std::move(call)); }
    long long now() const override { return real.now(); }
    [[noreturn]] void endProgram() override { real.endProgram(); }

    platform::QtRuntime real;
    int frames = 0;
    long long pausedMs = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Where start-up spends its time: "stage" lines, read by a person (the runner skips them).
    const auto stage = [](const char* name) {
        bench::say(std::string("stage ") + name + " " + std::to_string(bench::monotonicNs()));
    };
    stage("main");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tindaro"));
    QApplication::setQuitOnLastWindowClosed(false);
    stage("application");
    assets::registerFonts();
    stage("fonts");

    CountingRuntime runtime;
    platform::AudioPlayer sound;
    platform::QSettingsStore settings;
    platform::QtMessageBoxes messages;
    bench::BenchRandom random;
    const std::unique_ptr<platform::XRandrDisplayMode> xrandr =
        platform::XRandrDisplayMode::create();
    platform::NullDisplayMode fixedDisplay;
    platform::DisplayMode& display =
        xrandr ? static_cast<platform::DisplayMode&>(*xrandr) : fixedDisplay;
    platform::DesktopLinkOpener links;
    runtime.real.beforeEnd = [&sound] { sound.stop(); };
    platform::Platform platform{runtime, sound, settings, messages, random, display, links};

    stage("platform");
    table::Kelbo window(platform);
    stage("layout");
    bench::FirstPaint firstPaint(
        &window, [](std::int64_t ns) { bench::say("first-paint " + std::to_string(ns)); });

    // Spins one after another, each started from the event loop as a click would be.
    int speed = 1;
    int left = 0;
    std::function<void()> spinOnce = [&] {
        if (left == 0) {
            bench::say("done");
            return;
        }
        --left;
        window.record().reelspeed = static_cast<std::int16_t>(speed);
        window.record().bank = 1000000;
        runtime.frames = 0;
        runtime.pausedMs = 0;
        const double cpu = bench::processCpuMs();
        QElapsedTimer wall;
        wall.start();
        window.play_Click(1);
        const double wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
        bench::reportSpin(speed, wallMs, static_cast<double>(runtime.pausedMs), runtime.frames,
                          bench::processCpuMs() - cpu);
        // The win count-up and the presentation run in between, as at the table.
        QTimer::singleShot(1500, spinOnce);
    };
    bench::Commands commands([&](const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "spins") {
            in >> speed >> left;
            QTimer::singleShot(0, spinOnce);
        } else if (word == "quit") {
            std::fflush(nullptr);
            ::_exit(0);
        }
    });

    window.Form_Load();
    stage("load");
    return QApplication::exec();
}
