#pragma once

// The main window on the fake platform with a win to gamble: a scripted winning spin, the
// entry, the bets with scripted cards, and what the table looks like while it is locked.

#include "reels/spin_fixture.h"

#include <QTest>

#include <cstdint>

namespace tindaro::testing {

enum class Bet { black, red, hearts, clubs, diamonds, spades };

inline const char* nameOf(Bet b) {
    switch (b) {
    case Bet::black:
        return "black";
    case Bet::red:
        return "red";
    case Bet::hearts:
        return "hearts";
    case Bet::clubs:
        return "clubs";
    case Bet::diamonds:
        return "diamonds";
    case Bet::spades:
        return "spades";
    }
    return "?";
}

class GambleTest : public SpinTest {
protected:
    // The table after a paid winning spin (25 lines at 1 coin), before the gamble.
    void winASpin(std::int32_t bank = 1000, bool sound = true) {
        setUpTable(bank, sound);
        script(lineWinStops());
        clickBet(1);
        ASSERT_GT(st().spinwin, 0);
        ASSERT_TRUE(window->doublebutton->enabledFlag());
        fake.sound.clear();
        fake.runtime.clearCounts();
    }

    // The player presses GAMBLE.
    void enter() {
        bankBeforeEntry = rec().bank;
        totalBeforeEntry = rec().total;
        QTest::mousePress(window->doublebutton, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(window->doublebutton, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Bets with the next card drawn being `card` (1 hearts, 2 clubs, 3 diamonds, 4 spades).
    void bet(Bet b, int card) {
        fake.random.push(ScriptedRandom::pick(card, 4));
        switch (b) {
        case Bet::black:
            window->betblack->press();
            break;
        case Bet::red:
            window->betred->press();
            break;
        case Bet::hearts:
            window->suitbet[1]->press();
            break;
        case Bet::clubs:
            window->suitbet[2]->press();
            break;
        case Bet::diamonds:
            window->suitbet[3]->press();
            break;
        case Bet::spades:
            window->suitbet[4]->press();
            break;
        }
    }

    // The player clicks a 3-D button of the panel with the mouse.
    void click(ui::ThreeDButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Bank = invested - wagered + won, the gamble's moves included.
    void expectMoneyKept(const char* where) {
        EXPECT_EQ(rec().bank, rec().amountinvested - rec().wager + rec().total) << where;
    }

    // The table inputs the gamble locks: all off, or all on.
    void expectTableInputs(bool on) {
        EXPECT_EQ(window->coinsin->enabledFlag(), on);
        EXPECT_EQ(window->autoplayon->enabledFlag(), on);
        EXPECT_EQ(window->autoplayoff->enabledFlag(), on);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(window->payline[k]->enabledFlag(), on) << "payline " << k;
        }
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(window->play[k]->enabledFlag(), on) << "play " << k;
            EXPECT_EQ(window->pplay[k]->enabledFlag(), on) << "pplay " << k;
        }
        EXPECT_TRUE(window->notes->enabledFlag()) << "the note button stays live";
        EXPECT_EQ(window->keyPreview(), on);
    }

    // The seven buttons of the panel.
    std::vector<ui::ThreeDButton*> panelButtons() const {
        return {window->betred,     window->betblack,   window->cancelbet, window->suitbet[1],
                window->suitbet[2], window->suitbet[3], window->suitbet[4]};
    }

    bool showsPicture(const ui::Picture& shown, int imageListIndex) const {
        return !shown.isNull() &&
               shown.cacheKey() == window->imagelistcards.picture(imageListIndex).cacheKey();
    }

    std::int32_t bankBeforeEntry = 0;
    std::int32_t totalBeforeEntry = 0;
};

} // namespace tindaro::testing
