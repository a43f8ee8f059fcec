// The yardstick of the drawing benchmark: a minimal Qt Widgets program doing what the table
// does, with nothing of the game's own drawing. One 811 x 602 window showing the table's
// background picture (the only picture decoded before its first paint); after the idle
// stretch five 125 x 375 reel windows, each moving a label with a reel strip through the same
// frames and pauses as the table's reels, for the same outcomes.
//
// It speaks the same protocol as table_bench (run it through bench/drawbench.py).

#include "bench_support.h"
#include "core/reelmotion.h"
#include "core/scoring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QThread>

#include <array>
#include <sstream>

namespace {

using namespace tindaro;

constexpr int px(int twips) {
    return (twips + 7) / 15;
}

class Reels final : public core::ReelMotionSink {
public:
    explicit Reels(QWidget* window) {
        constexpr int reelLeft[6] = {0, 970, 3020, 5050, 7100, 9140};
        for (int r = 1; r <= 5; ++r) {
            auto* box = new QWidget(window);
            box->setGeometry(px(reelLeft[r]), px(1025), 125, 375);
            box->setAutoFillBackground(true);
            QPalette pal = box->palette();
            pal.setColor(QPalette::Window, Qt::black);
            box->setPalette(pal);
            strips_[static_cast<std::size_t>(r)] = new QLabel(box);
            box->show();
        }
    }
    void loadStrips() {
        for (int r = 1; r <= 5; ++r) {
            QLabel* strip = strips_[static_cast<std::size_t>(r)];
            strip->setPixmap(QPixmap(QStringLiteral(":/pictures/reel%1.png").arg(r)));
            strip->adjustSize();
        }
    }

    std::int16_t speed = 1;
    int frames = 0;
    long long pausedMs = 0;

    std::int16_t reelspeed() override { return speed; }
    void setTop(int reel, std::int32_t top) override {
        strips_[static_cast<std::size_t>(reel)]->move(0, top >= 0 ? px(top) : -px(-top));
    }
    void pause(std::int32_t ms) override {
        ++frames;
        pausedMs += ms;
        // As the table's runtime does: paint what is pending, then block.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    void playSound(core::ReelSound) override {}
    void yieldEvents() override {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

private:
    std::array<QLabel*, 6> strips_{};
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(811, 602);
    auto* background = new QLabel(&window);
    background->setPixmap(QPixmap(QStringLiteral(":/pictures/background.png")));
    background->setGeometry(0, 0, 811, 602);
    Reels reels(&window);
    bench::FirstPaint firstPaint(
        &window, [](std::int64_t ns) { bench::say("first-paint " + std::to_string(ns)); });

    bench::BenchRandom random;
    int left = 0;
    bool loaded = false;
    std::function<void()> spinOnce = [&] {
        if (left == 0) {
            bench::say("done");
            return;
        }
        --left;
        if (!loaded) {
            reels.loadStrips();
            loaded = true;
        }
        core::SpinRecords records;
        core::clearSpinRecords(records);
        for (int r = 1; r <= 5; ++r)
            core::drawReel(records, r, core::stopFromUniform(random.next()));
        random.next(); // the payout draw
        core::ReelMotionInput input;
        input.reeltop = records.reeltop;
        input.scattercell = records.scattercell;
        input.scattercount = records.scattercount;
        input.scatterreels = records.scatterreels;
        reels.frames = 0;
        reels.pausedMs = 0;
        const double cpu = bench::processCpuMs();
        QElapsedTimer wall;
        wall.start();
        core::runReelMotion(input, reels);
        const double wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
        bench::reportSpin(reels.speed, wallMs, static_cast<double>(reels.pausedMs), reels.frames,
                          bench::processCpuMs() - cpu);
        QTimer::singleShot(1500, spinOnce);
    };
    bench::Commands commands([&](const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "spins") {
            int speed = 1;
            in >> speed >> left;
            reels.speed = static_cast<std::int16_t>(speed);
            QTimer::singleShot(0, spinOnce);
        } else if (word == "quit") {
            std::fflush(nullptr);
            ::_exit(0);
        }
    });

    window.move(0, 0);
    window.show();
    return QApplication::exec();
}
