// Line choice and credit in: the markers of the lines played, the coin's three-tick animation,
// the note, and credit that would pass the largest 32-bit value.

#include "support/kelbo_fixture.h"

#include <climits>

namespace tindaro::testing {
namespace {

using table::kTrue;

// Fixture for line choice and credit in. It stores "-1" as player1's soundonoff before
// createWindow, which the tests that expect sounds rely on. It then clears the sound log, so each
// test sees only the sounds its own steps cause.
class CreditIn : public KelboTest {
protected:
    void SetUp() override {
        fake.settings.set(QStringLiteral("player1"), QStringLiteral("soundonoff"),
                          QStringLiteral("-1"));
        createWindow();
        fake.sound.clear();
    }
    // Compares cache keys, so the marker must show the very image that linepics holds for the
    // line, not merely a look-alike.
    bool lit(int marker, int line) const {
        return window->lin[marker]->picture().cacheKey() ==
               window->linepics.picture(line).cacheKey();
    }
    bool grey(int line) const {
        return window->lin[line]->picture().cacheKey() ==
               window->linepics.picture(25 + line).cacheKey();
    }
};

TEST_F(CreditIn, LineChoiceLightsTheLinesPlayedAndGreysTheRest) {
    const struct {
        int picture;
        std::int16_t lines;
    } cases[] = {{3, 10}, {1, 1}, {4, 15}, {2, 5}, {5, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Two highlight boxes are shown first, so the loop below proves that a line choice hides
        // them.
        window->flasher[4]->showControl();
        window->flasher[13]->showControl();
        window->payline_MouseDown(c.picture);
        EXPECT_EQ(window->state().linesplayed, c.lines);
        // The pressed button is hidden to look pressed, and comes back on mouse up.
        EXPECT_FALSE(window->payline[c.picture]->visibleFlag());
        for (int k = 1; k <= 25; ++k)
            EXPECT_TRUE(k <= c.lines ? lit(k, k) : grey(k)) << "marker " << k;
        EXPECT_TRUE(lit(26, 1));
        for (int k = 1; k <= 15; ++k)
            EXPECT_FALSE(window->flasher[k]->visibleFlag()) << "highlight " << k;
        // The markers' enabled state and place stay as start-up left them.
        EXPECT_FALSE(window->lin[2]->enabled());
        EXPECT_EQ(window->lin[2]->left(), 130);
        window->payline_MouseUp(c.picture);
        EXPECT_TRUE(window->payline[c.picture]->visibleFlag());
    }
    EXPECT_TRUE(fake.sound.names().isEmpty());
}

TEST_F(CreditIn, ACoinIsThreeTicksAndCreditedAtTheSecond) {
    window->record().bank = 0;
    window->pannomoney->showControl();
    // Started so that tick 1 can be seen stopping it.
    window->tmrlineflash->start();
    window->coinsin_MouseDown();
    EXPECT_FALSE(window->coinsin->visibleFlag());
    window->coinsin_MouseUp();
    EXPECT_TRUE(window->coinsin->visibleFlag());
    EXPECT_EQ(window->record().bank, 0) << "the press itself credits nothing";

    // runFor advances the fake clock. Each 100 ms is one tick of the coin timer.
    fake.runtime.runFor(100); // tick 1: the flat coin
    EXPECT_TRUE(window->dollar1->visibleFlag());
    EXPECT_FALSE(window->halfcoin1->visibleFlag());
    EXPECT_FALSE(window->tmrlineflash->enabled());
    EXPECT_EQ(window->record().bank, 0);
    EXPECT_TRUE(fake.sound.names().isEmpty());
    EXPECT_TRUE(window->pannomoney->visibleFlag());

    // The press comes while tmrcoins runs, so the bank after tick 2 is 25, not 50.
    window->coinsin_MouseDown(); // a second press during the animation adds nothing
    window->coinsin_MouseUp();
    // Turned off so that the check after tick 2 shows the credit tick turning it back on.
    window->setKeyPreview(false);

    fake.runtime.runFor(100); // tick 2: the tilted coin, the sound and the credit
    EXPECT_FALSE(window->dollar1->visibleFlag());
    EXPECT_TRUE(window->halfcoin1->visibleFlag());
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("coinsound")});
    EXPECT_EQ(window->record().bank, 25);
    EXPECT_EQ(window->record().amountinvested, 25);
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("25"));
    // Credit is shown in dollars at 100 units each: 25 shows as "$ 0.25", and 5100 below shows as
    // "$ 51".
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 0.25"));
    EXPECT_FALSE(window->pannomoney->visibleFlag());
    EXPECT_TRUE(window->keyPreview());

    fake.runtime.runFor(100); // tick 3: both hidden, the timer stopped
    EXPECT_FALSE(window->dollar1->visibleFlag());
    EXPECT_FALSE(window->halfcoin1->visibleFlag());
    EXPECT_FALSE(window->tmrcoins->enabled());
    EXPECT_EQ(window->state().cointicks, 0);
    EXPECT_EQ(window->state().coinframe, 0);

    // A further second of clock proves no later tick credits or sounds again.
    fake.runtime.runFor(1000);
    EXPECT_EQ(window->record().bank, 25);
    EXPECT_EQ(fake.sound.names().size(), 1);

    // The next coin starts from the beginning again.
    window->coinsin_MouseDown();
    // The press alone starts the animation. 200 ms is two ticks, which reaches the credit tick: 25
    // + 25 = 50.
    fake.runtime.runFor(200);
    EXPECT_EQ(window->record().bank, 50);
}

TEST_F(CreditIn, ANoteCreditsAtOnceWithAClickButNotInAFreeSpinSeries) {
    window->record().bank = 100;
    window->pannomoney->showControl();
    window->notes_MouseDown();
    EXPECT_FALSE(window->notes->visibleFlag());
    EXPECT_EQ(fake.sound.names(), QStringList{QStringLiteral("clicksound")});
    EXPECT_EQ(window->record().bank, 5100);
    EXPECT_EQ(window->record().amountinvested, 5000);
    EXPECT_EQ(window->PANELBANK->text(), QStringLiteral("5100"));
    EXPECT_EQ(window->Lblcredit->text(), QStringLiteral("$ 51"));
    EXPECT_FALSE(window->pannomoney->visibleFlag());
    window->notes_MouseUp();
    EXPECT_TRUE(window->notes->visibleFlag());

    fake.sound.clear();
    // In a free-spin series the note press is ignored entirely: no pressed look, no sound, no
    // credit.
    window->state().freespinmode = kTrue;
    window->notes_MouseDown();
    EXPECT_TRUE(window->notes->visibleFlag()) << "does not even look pressed";
    EXPECT_TRUE(fake.sound.names().isEmpty());
    EXPECT_EQ(window->record().bank, 5100);
    EXPECT_EQ(window->record().amountinvested, 5000);
}

TEST_F(CreditIn, CreditThatWouldPassTheLargest32BitValueIsNotTaken) {
    struct Case {
        const char* what;
        bool note;
        std::int32_t bank, invested;
        std::int32_t bankAfter, investedAfter;
        QString sound;
    };
    // A coin at INT_MAX - 25 lands exactly on INT_MAX and is taken. At INT_MAX - 24 it would reach
    // INT_MAX + 1, so nothing changes and no sound plays. A refused note still clicks. In the last
    // two cases invested + 25 or + 5000 would overflow, so invested stays while the bank grows.
    const Case cases[] = {
        {"coin to the top", false, INT_MAX - 25, 0, INT_MAX, 25, "coinsound"},
        {"coin past the top", false, INT_MAX - 24, 7, INT_MAX - 24, 7, ""},
        {"note to the top", true, INT_MAX - 5000, 0, INT_MAX, 5000, "clicksound"},
        {"note past the top", true, INT_MAX - 4999, 7, INT_MAX - 4999, 7, "clicksound"},
        // The credit fits but what was put in does not: the credit still grows.
        {"coin, invested at the top", false, 0, INT_MAX - 1, 25, INT_MAX - 1, "coinsound"},
        {"note, invested at the top", true, 0, INT_MAX - 1, 5000, INT_MAX - 1, "clicksound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.sound.clear();
        window->record().bank = c.bank;
        window->record().amountinvested = c.invested;
        window->pannomoney->showControl();
        if (c.note) {
            window->notes_MouseDown();
            window->notes_MouseUp();
        } else {
            window->coinsin_MouseDown();
            window->coinsin_MouseUp();
            // 300 ms covers all three ticks. The timer must stop even when the credit is refused.
            fake.runtime.runFor(300);
            EXPECT_FALSE(window->tmrcoins->enabled());
        }
        EXPECT_EQ(window->record().bank, c.bankAfter);
        EXPECT_EQ(window->record().amountinvested, c.investedAfter);
        EXPECT_EQ(window->PANELBANK->text(), QString::number(c.bankAfter));
        EXPECT_EQ(fake.sound.names(), c.sound.isEmpty() ? QStringList{} : QStringList{c.sound});
        // The no-credit panel is hidden even when the credit is refused.
        EXPECT_FALSE(window->pannomoney->visibleFlag());
    }
}

TEST_F(CreditIn, SoundOffPutsCreditInSilently) {
    window->record().soundonoff = 0;
    window->notes_MouseDown();
    window->coinsin_MouseDown();
    fake.runtime.runFor(300);
    // 5000 from the note plus 25 from the coin makes 5025, so both were credited, with no sound.
    EXPECT_EQ(window->record().bank, 5025);
    EXPECT_TRUE(fake.sound.names().isEmpty());
}

} // namespace
} // namespace tindaro::testing
