// Pictures of a free-spin series for a person to look at: the awarded banner slid in, the
// spins-left banner with its count, and the completed banner with the collect button. Written
// into the folder TINDARO_SCREENSHOTS names, when it is set; each is checked to show its banner
// on the free-spin panel.

#include "assets.h"
#include "spin_fixture.h"
#include "support/screenshots.h"

#include <QTest>

#include <functional>

namespace tindaro::testing {
namespace {

class FreeSpinScreens : public SpinTest {
protected:
    void SetUp() override {
        // The spins-left count is lettered in the game's display face, as in the game.
        assets::registerFonts();
    }

    QImage save(const QString& name) { return shots_.save(*window, name); }

    // Plays the main loop until `done` holds (at most two minutes of virtual time).
    bool runUntil(const std::function<bool()>& done) {
        const long long end = fake.runtime.now() + 120000;
        while (!done()) {
            if (fake.runtime.now() >= end) {
                return false;
            }
            fake.runtime.runFor(10);
        }
        return true;
    }

    // The banner's lettering shows in the shot: its dark rim somewhere on the row through the
    // middle of the lettering's height, inside the banner control.
    void expectBanner(const QImage& shot, const ui::PictureBox* banner, int row) {
        const QPoint at = banner->mapTo(window.get(), QPoint(0, row));
        int dark = 0;
        for (int x = at.x(); x < std::min(shot.width(), at.x() + banner->width()); ++x) {
            const QColor c = shot.pixelColor(x, at.y());
            dark += c.red() < 110 && c.green() < 60 && c.blue() < 40 ? 1 : 0;
        }
        EXPECT_GT(dark, 20) << "no lettering rim on row " << at.y();
    }

    ScreenshotFolder shots_;
};

TEST_F(FreeSpinScreens, AwardedRemainingAndCompleted) {
    setUpTable(1000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    script(triggerStops());
    for (int i = 0; i < 10; ++i) {
        script(noWinStops());
    }
    // The trigger's pause comes with the banner slid in.
    QImage awarded;
    fake.runtime.onSleep = [&](int ms) {
        if (ms == 2000 && awarded.isNull()) {
            awarded = save(QStringLiteral("freespins-awarded"));
        }
    };
    clickBet(1);
    fake.runtime.onSleep = nullptr;
    ASSERT_FALSE(awarded.isNull());
    expectBanner(awarded, window->ctlfrees1, 8 + 24);

    ASSERT_TRUE(runUntil([&] { return window->ctrlfreesleft1->visibleFlag(); }));
    QApplication::processEvents();
    expectBanner(save(QStringLiteral("freespins-remaining")), window->ctrlfreesleft1, 24 + 28);

    ASSERT_TRUE(runUntil([&] { return window->takewin->visibleFlag(); }));
    QApplication::processEvents();
    EXPECT_TRUE(window->freespinscompleted1->visibleFlag());
    expectBanner(save(QStringLiteral("freespins-completed")), window->freespinscompleted1, 28);
}

} // namespace
} // namespace tindaro::testing
