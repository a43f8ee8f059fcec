// Pictures of the side windows for a person to look at: the options window of a player with
// games played, the pay-table window and the about box. Written into the folder
// TINDARO_SCREENSHOTS names, when it is set.

#include "options_fixture.h"

#include "assets.h"
#include "options/aboutbox.h"
#include "options/paytablewindow.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QTest>

namespace tindaro::testing {
namespace {

class Screens : public OptionsTest {
protected:
    void SetUp() override {
        assets::registerFonts();
        core::PlayerRecord r;
        r.currentplayer = "Bea";
        r.soundonoff = -1;
        r.machinepay = 3;
        r.winroll = 1;
        r.reelspeed = 4;
        r.amountinvested = 10000;
        r.wager = 8450;
        r.total = 7925;
        r.bank = 9475;
        r.games = 338;
        r.howmanyspins = 4;
        storeRecordAs(1, r);
        fake.settings.set(section(3), QStringLiteral("currentplayer"), QStringLiteral("Max"));
        createWindow();
    }

    void save(QWidget& w, const QString& name) {
        QApplication::processEvents();
        shots_.save(w, name);
    }

    ScreenshotFolder shots_;
};

TEST_F(Screens, SideWindows) {
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o()));
    save(o(), QStringLiteral("options"));
    o().requestClose();

    window->mnuptble->choose();
    save(*window->payTableWindow(), QStringLiteral("paytable"));
    window->payTableWindow()->requestClose();

    window->mnuabout->choose();
    save(*window->aboutBox(), QStringLiteral("about"));
    // The whole box as designed, the separator included.
    window->aboutBox()->setClientSize(5730, 3810);
    save(*window->aboutBox(), QStringLiteral("about_whole"));
}

} // namespace
} // namespace tindaro::testing
