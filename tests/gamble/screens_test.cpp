// Pictures of the gamble panel for a person to look at: open on a win, after a won colour bet
// and while a lost one shows. Written into the folder TINDARO_SCREENSHOTS names, when it is
// set; each is checked to show the panel.

#include "gamble_fixture.h"
#include "support/screenshots.h"

namespace tindaro::testing {
namespace {

class GambleScreens : public GambleTest {
protected:
    // Saves the window as it is drawn now; returns the picture.
    QImage save(const QString& name) { return shots_.save(*window, name); }

    // The panel's picture shows where the panel lies: its light-green edge at its top left.
    void expectPanelShown(const QImage& shot) {
        const QPoint edge = window->pandouble->mapTo(window.get(), QPoint(2, 2));
        const QColor c = shot.pixelColor(edge);
        EXPECT_GT(c.green(), 180) << c.name().toStdString();
        EXPECT_GT(c.green(), c.red() + 40) << c.name().toStdString();
        EXPECT_GT(c.green(), c.blue() + 40) << c.name().toStdString();
    }

    ScreenshotFolder shots_;
};

TEST_F(GambleScreens, OpenWonAndLost) {
    winASpin(5000);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    enter();
    QApplication::processEvents();
    expectPanelShown(save(QStringLiteral("gamble-open")));

    bet(Bet::black, 2); // the ace of clubs: won
    QApplication::processEvents();
    ASSERT_TRUE(window->gamblewin->visible());
    expectPanelShown(save(QStringLiteral("gamble-won")));

    // The loss shows during the pause before the panel closes.
    QImage lost;
    fake.runtime.onSleep = [&](int) { lost = save(QStringLiteral("gamble-lost")); };
    bet(Bet::red, 4); // the ace of spades: lost
    fake.runtime.onSleep = nullptr;
    ASSERT_FALSE(lost.isNull());
    expectPanelShown(lost);
    EXPECT_FALSE(window->pandouble->visibleFlag());
}

} // namespace
} // namespace tindaro::testing
