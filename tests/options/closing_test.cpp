// Every way of closing the options window runs one closing: the current place stored, the main
// window enabled and shown, the cell highlights hidden, the gamble button disabled and a reel
// speed of 0 made 1. The screen-size buttons close it too (display_test.cpp).

#include "options_fixture.h"

#include <QTest>
#include <QWindow>

#include <functional>
#include <ostream>

namespace tindaro::testing {
namespace {

using platform::BoxAnswer;

class Closing : public OptionsTest {
protected:
    void SetUp() override {
        fake.settings.set(section(1), QStringLiteral("currentplayer"), QStringLiteral("Bea"));
        fake.settings.set(section(1), QStringLiteral("bank"), QStringLiteral("700"));
        createWindow();
        open();
    }
};

struct CloseCase {
    const char* what;
    std::function<void(OptionsTest&, options::OptionsWindow&, FakePlatform&)> close;
    int stores; // records stored by the closing
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.what;
}

class EveryWay : public Closing, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EveryWay, GivesTheMainWindowBackAndStoresThePlace) {
    const CloseCase& c = GetParam();
    // A win on show with its cells highlighted, a reel speed of 0 read from the store.
    window->doublebutton->setEnabledFlag(true);
    for (int k : {2, 9, 15})
        window->flasher[k]->showControl();
    rec().reelspeed = 0;
    QTest::keyClicks(o().player1->edit(), QStringLiteral("half"));
    window->setCaption(QStringLiteral("as it was"));
    window->PANELBANK->setText(QStringLiteral("700"));
    fake.settings.clearWrites();

    c.close(*this, o(), fake);

    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->doublebutton->enabledFlag());
    for (int k = 1; k <= 15; ++k)
        EXPECT_FALSE(window->flasher[k]->visibleFlag()) << k;
    EXPECT_EQ(rec().reelspeed, 1);
    EXPECT_EQ(o().player1->text(), QString());
    // Closing writes neither the caption nor the credit meters.
    EXPECT_EQ(window->caption(), QStringLiteral("as it was"));
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("700"));

    // The last store is the whole record under place 1, the speed mended.
    const QStringList writes = writesSince(0);
    ASSERT_EQ(writes.size(), 11 * c.stores);
    EXPECT_EQ(writes.mid(writes.size() - 11),
              (QStringList{"player1/howmanyspins=0", "player1/soundonoff=0", "player1/machinepay=4",
                           "player1/winroll=0", "player1/reelspeed=1", "player1/amountinvested=0",
                           "player1/wager=0", "player1/total=0", "player1/bank=700",
                           "player1/games=0", "player1/currentplayer=Bea"}));
    if (c.stores == 2) {
        EXPECT_EQ(writes[4], QStringLiteral("player1/reelspeed=0")) << "stored as it stood first";
    }
    EXPECT_EQ(fake.settings.steps().size(), static_cast<std::size_t>(c.stores))
        << "each store one step";
}

// However the window closes, a store that fails is told once, by the closing, after the window
// has closed as it would have.
TEST_P(EveryWay, AStoreThatFailsIsToldOnceAndTheWindowStillCloses) {
    const CloseCase& c = GetParam();
    fake.settings.refuseKeyGroups = true;
    const std::size_t before = fake.messages.shown().size();
    bool closedWhenTold = false;
    fake.messages.whileOpen = [&] { closedWhenTold = !o().isVisible(); };
    c.close(*this, o(), fake);
    EXPECT_FALSE(o().isVisible());
    EXPECT_TRUE(window->isEnabled());
    int told = 0;
    for (std::size_t i = before; i < fake.messages.shown().size(); ++i) {
        const FakeMessageBoxes::Shown& box = fake.messages.shown()[i];
        if (box.text == table::Kelbo::storeFailureText()) {
            ++told;
            EXPECT_EQ(box.title, QStringLiteral("Tindaro"));
        }
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(closedWhenTold);
    EXPECT_EQ(stored(1, "bank"), QStringLiteral("700"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWay,
    ::testing::Values(CloseCase{"O.K. button",
                                [](OptionsTest&, options::OptionsWindow& w, FakePlatform&) {
                                    QTest::mouseClick(w.btnokplayer, Qt::LeftButton);
                                },
                                2},
                      CloseCase{"close box",
                                [](OptionsTest&, options::OptionsWindow& w, FakePlatform&) {
                                    w.windowHandle()->close();
                                },
                                1},
                      CloseCase{"delete, answered No",
                                [](OptionsTest&, options::OptionsWindow& w, FakePlatform& f) {
                                    f.messages.script(BoxAnswer::No);
                                    QTest::mouseClick(w.Btndeletedetails, Qt::LeftButton);
                                },
                                1},
                      CloseCase{"original screen size",
                                [](OptionsTest&, options::OptionsWindow& w, FakePlatform&) {
                                    QTest::mouseClick(w.cmdorigonal, Qt::LeftButton);
                                },
                                1},
                      CloseCase{"large screen size",
                                [](OptionsTest&, options::OptionsWindow& w, FakePlatform&) {
                                    QTest::mouseClick(w.cmdlargescreen, Qt::LeftButton);
                                },
                                1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Closing, StoresThePlaceChosenLastUnderItsOwnSection) {
    QTest::mouseClick(o().machine[4], Qt::LeftButton, {}, QPoint(5, 5));
    fake.settings.clearWrites();
    o().requestClose();
    const QStringList writes = writesSince(0);
    ASSERT_EQ(writes.size(), 11);
    for (const QString& w : writes)
        EXPECT_TRUE(w.startsWith(QStringLiteral("player4/"))) << w.toStdString();
    EXPECT_EQ(stored(1, "currentplayer"), QStringLiteral("Bea")) << "place 1 as stored before";
}

TEST_F(Closing, OpenedAgainItStartsFromItsDesign) {
    QTest::mouseClick(o().sounds[2], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(o().Amtpayout[0], Qt::LeftButton, {}, QPoint(5, 5));
    o().btnokplayer->press();
    rec().soundonoff = 1; // neither on nor off: no sound option is selected by the opening
    rec().machinepay = 4;
    open();
    EXPECT_EQ(selected(o().sounds), 1) << "ON, as designed";
    EXPECT_EQ(selected(o().Amtpayout), -1);
    EXPECT_TRUE(o().isVisible());
    EXPECT_FALSE(window->isEnabled());
}

} // namespace
} // namespace tindaro::testing
