// Closing the game with the gamble panel open is not a lost bet: shut-down collects the amount
// at risk into the credit and the total as TAKE WIN does, without its sound, before the record
// is stored. An amount a card has lost is not collected.

#include "gamble_fixture.h"

#include <QWindow>

#include <functional>
#include <ostream>

namespace tindaro::testing {
namespace {

enum class Close { closeBox, exitMenu, signal };
enum class When {
    afterTheEntry, // the panel waits for a bet
    atTheEntrysYield,
    afterAWonBet,
    atAWonCardsYield,
    atALostCardsYield,
    inTheLossPause, // the LOSE banner shows, the panel is still open
};

struct CloseCase {
    const char* what;
    Close close;
    When when;
    int riskFactor; // the stored credit, against the credit before the entry: +win times this
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.what;
}

class ClosingWithTheGambleOpen : public GambleTest,
                                 public ::testing::WithParamInterface<CloseCase> {
protected:
    std::int32_t stored(const char* key) {
        return fake.settings.read(QStringLiteral("player1"), QString::fromLatin1(key)).toInt();
    }

    // Closes the game as `how` does; the end of the program is caught where it reaches the test.
    void closeGame(Close how) {
        switch (how) {
        case Close::exitMenu:
            window->mnuexit_Click();
            return;
        case Close::closeBox:
            window->windowHandle()->close();
            break;
        case Close::signal:
            window->requestClose(); // what SIGTERM, SIGINT and the session's end do
            break;
        }
        // The close event does not let the program's end cross Qt's frames: the test's close
        // handler catches it (see SetUp) and it is thrown again here.
        if (endedInCloseEvent)
            throw ProgramEnded();
    }

    void SetUp() override {
        winASpin(1000, /*sound=*/true);
        const auto closeHandler = window->onQueryUnload;
        window->onQueryUnload = [this, closeHandler] {
            try {
                closeHandler();
            } catch (const ProgramEnded&) {
                endedInCloseEvent = true;
            }
        };
    }
    bool endedInCloseEvent = false;
};

TEST_P(ClosingWithTheGambleOpen, StoresTheCreditWithTheAmountAtRisk) {
    const CloseCase& c = GetParam();
    const std::int32_t win = st().spinwin;
    const std::int32_t investedBefore = rec().amountinvested;
    const std::int32_t wagerBefore = rec().wager;
    // The close ends the program where it runs: nothing suspended beneath it resumes.
    auto closeNow = [&] { closeGame(c.close); };
    // A close that comes in at the next yield, or at the one after.
    auto closeAtYield = [&](int n) {
        if (n == 1) {
            fake.runtime.post(closeNow);
        } else {
            fake.runtime.post([&] { fake.runtime.post(closeNow); });
        }
    };

    switch (c.when) {
    case When::afterTheEntry:
        enter();
        fake.sound.clear();
        EXPECT_THROW(closeNow(), ProgramEnded);
        break;
    case When::atTheEntrysYield:
        bankBeforeEntry = rec().bank;
        totalBeforeEntry = rec().total;
        closeAtYield(1);
        EXPECT_THROW(window->doublebutton_MouseDown(), ProgramEnded);
        break;
    case When::afterAWonBet:
        enter();
        bet(Bet::black, 4); // spades: black wins
        ASSERT_EQ(st().atrisk, 2 * win);
        fake.sound.clear();
        EXPECT_THROW(closeNow(), ProgramEnded);
        break;
    case When::atAWonCardsYield:
        enter();
        closeAtYield(1);
        EXPECT_THROW(bet(Bet::hearts, 1), ProgramEnded);
        break;
    case When::atALostCardsYield:
        enter();
        closeAtYield(1);
        EXPECT_THROW(bet(Bet::red, 2), ProgramEnded);
        break;
    case When::inTheLossPause:
        enter();
        closeAtYield(2);
        EXPECT_THROW(bet(Bet::black, 3), ProgramEnded);
        break;
    }
    ASSERT_TRUE(fake.runtime.ended());

    EXPECT_EQ(stored("bank"), bankBeforeEntry + c.riskFactor * win);
    EXPECT_EQ(stored("total"), totalBeforeEntry + c.riskFactor * win);
    EXPECT_EQ(stored("amountinvested"), investedBefore);
    EXPECT_EQ(stored("wager"), wagerBefore);
    EXPECT_EQ(stored("bank"), stored("amountinvested") - stored("wager") + stored("total"));
    EXPECT_FALSE(fake.sound.names().contains(QStringLiteral("winsound5")))
        << "the collect at a close is silent";
    if (c.riskFactor >= 0) {
        EXPECT_FALSE(window->pandouble->visibleFlag()) << "collected: the panel is closed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Closes, ClosingWithTheGambleOpen,
    ::testing::Values(
        CloseCase{"close box after the entry", Close::closeBox, When::afterTheEntry, 0},
        CloseCase{"exit menu after the entry", Close::exitMenu, When::afterTheEntry, 0},
        CloseCase{"signal after the entry", Close::signal, When::afterTheEntry, 0},
        CloseCase{"close box after a won bet", Close::closeBox, When::afterAWonBet, 1},
        CloseCase{"exit menu after a won bet", Close::exitMenu, When::afterAWonBet, 1},
        CloseCase{"signal after a won bet", Close::signal, When::afterAWonBet, 1},
        CloseCase{"signal at the entry's yield", Close::signal, When::atTheEntrysYield, 0},
        CloseCase{"exit menu at a won suit card's yield", Close::exitMenu, When::atAWonCardsYield,
                  3},
        CloseCase{"signal at a lost card's yield", Close::signal, When::atALostCardsYield, -1},
        CloseCase{"exit menu in the loss's pause", Close::exitMenu, When::inTheLossPause, -1}),
    [](const ::testing::TestParamInfo<CloseCase>& info) {
        return "close" + std::to_string(info.index);
    });

} // namespace
} // namespace tindaro::testing
