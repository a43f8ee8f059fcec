// Pictures of the table for a person to look at: the table at start, a winning spin with its
// line flashing and its wild expanded, the payline view drawing a line, and the gamble panel
// before and after a bet. Written into the folder TINDARO_SCREENSHOTS names, when it is set.

#include "presentation_fixture.h"
#include "support/screenshots.h"

#include <QTest>

namespace tindaro::testing {
namespace {

class Screens : public PresentationTest {
protected:
    void SetUp() override {
        setUpTable(5000, false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void save(const QString& name) {
        QApplication::processEvents();
        shots_.save(*window, name);
    }

    // Ticks the flash on to its next shown tick.
    void toShownTick() {
        for (int i = 0; i < 6; ++i) {
            window->tmrlineflash_Timer();
            if (prog().loopindex == 1) {
                return;
            }
        }
        ADD_FAILURE() << "no shown tick";
    }

    ScreenshotFolder shots_;
};

TEST_F(Screens, TableAtStart) {
    save(QStringLiteral("start"));
}

TEST_F(Screens, GamblePanel) {
    script(lineWinStops());
    clickBet(1);
    ASSERT_TRUE(window->doublebutton->enabledFlag());
    QTest::mouseClick(window->doublebutton, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window->pandouble->visibleFlag());
    save(QStringLiteral("gamble"));
    fake.random.push(ScriptedRandom::pick(1, 4)); // hearts: red wins
    window->betred->press();
    save(QStringLiteral("gamble-red-won"));
}

TEST_F(Screens, WinningSpinAndPaylineView) {
    // A win of three or more on a line through a wild on reel 2.
    const Stops stops = findStops([](const core::SpinRecords& r) {
        if (r.scattercount != 0 || r.wildcell[2] == 0) {
            return false;
        }
        const core::SpinResult res = core::evaluateSpin(r, 1, 25);
        int lines = 0;
        for (int k = 4; k <= 25; ++k) {
            lines += res.linematch[static_cast<std::size_t>(k)] >= 3 ? 1 : 0;
        }
        return lines >= 2;
    });
    script(stops);
    clickBet(1);
    window->Timerwincounter->stop();
    for (int i = 0; i < 8; ++i) {
        window->timerwild_Timer();
    }
    toShownTick();
    save(QStringLiteral("flash-shown"));
    window->tmrlineflash_Timer();
    save(QStringLiteral("flash-hidden"));
    for (int i = 0; i < 12; ++i) {
        window->timerwild_Timer();
    }
    // On to the next winning line.
    for (int i = 0; i < 5; ++i) {
        window->tmrlineflash_Timer();
        if (st().flashtick == 1) {
            break;
        }
    }
    toShownTick();
    save(QStringLiteral("flash-next-line"));

    window->Mnupaylines->choose();
    window->lin_MouseMove(14);
    save(QStringLiteral("view-line14"));
    window->lin_MouseMove(23);
    save(QStringLiteral("view-line23"));
    window->lin_MouseMove(26);
    save(QStringLiteral("view-line1"));
    window->Btnreturn2game->press();
    save(QStringLiteral("returned"));
}

TEST_F(Screens, FreeSpinBannerAndScatters) {
    script(triggerStops());
    clickBet(1);
    window->Timerwincounter->stop();
    for (int i = 0; i < 5; ++i) {
        window->Timerscatters_Timer();
    }
    window->panfreespin->showControl();
    window->ctlfrees1->showControl();
    window->ctrlfreesleft1->hideControl();
    window->spinsleft->hide();
    save(QStringLiteral("banner"));
    for (int i = 0; i < 20; ++i) {
        window->tmrfrees_Timer();
    }
    save(QStringLiteral("spins-left"));
}

} // namespace
} // namespace tindaro::testing
