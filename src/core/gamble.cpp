/*
 * Rules of the double-up as plain functions: a uniform number becomes one of four cards, a bet is
 * checked against that card and multiplied, and money moves between the credit and the
 * won-in-total statistic in pairs that change both or neither. wonAmount is the one overflow check
 * that betPayable and the two win texts build on. The history functions turn the draw counter into
 * the positions of the five buttons in the row.
 */
#include "core/gamble.h"

#include "core/checked.h"
#include "core/money.h"

#include <cmath>

namespace tindaro::core {

int cardFromUniform(double r) {
    // Written as a negated comparison so that NaN, for which every comparison is false, lands here
    // too.
    if (!(r >= 0.0)) {
        return 1; // negative or not a number
    }
    if (r >= 1.0) {
        return kCards;
    }
    // For example r = 0.6 gives floor(2.4) + 1 = 3, diamonds.
    return static_cast<int>(std::floor(kCards * r)) + 1;
}

GambleBet suitBetOf(int index) {
    switch (index) {
    case 2:
        return GambleBet::clubs;
    case 3:
        return GambleBet::diamonds;
    case 4:
        return GambleBet::spades;
    // Index 1 and any index outside 2 to 4 both give hearts.
    default:
        return GambleBet::hearts;
    }
}

int betMultiplier(GambleBet bet) {
    return bet == GambleBet::black || bet == GambleBet::red ? 2 : 4;
}

bool betWins(GambleBet bet, int card) {
    switch (bet) {
    case GambleBet::black:
        return isBlackCard(card);
    case GambleBet::red:
        return isRedCard(card);
    case GambleBet::hearts:
        return card == 1;
    case GambleBet::clubs:
        return card == 2;
    case GambleBet::diamonds:
        return card == 3;
    case GambleBet::spades:
        return card == 4;
    }
    return false;
}

std::optional<std::int32_t> wonAmount(std::int32_t atrisk, int multiplier) {
    std::int32_t amount = atrisk;
    // Multiplies a copy, so a failed check changes nothing; 1,500,000,000 doubled does not fit 32
    // bits and gives no amount.
    if (!checkedMul(amount, multiplier)) {
        return std::nullopt;
    }
    return amount;
}

bool betPayable(std::int32_t atrisk, int multiplier, std::int32_t bank, std::int32_t total) {
    const std::optional<std::int32_t> win = wonAmount(atrisk, multiplier);
    if (!win) {
        return false;
    }
    return payGamble(bank, total, *win); // on copies: only whether it fits
}

bool stakeGamble(std::int32_t& bank, std::int32_t& total, std::int32_t amount) {
    std::int32_t newBank = bank;
    std::int32_t newTotal = total;
    // Both differences are tried on copies before either is stored, so the credit and the
    // statistic can never drift apart.
    if (!checkedSub(newBank, amount) || !checkedSub(newTotal, amount)) {
        return false;
    }
    bank = newBank;
    total = newTotal;
    return true;
}

bool payGamble(std::int32_t& bank, std::int32_t& total, std::int32_t amount) {
    std::int32_t newBank = bank;
    std::int32_t newTotal = total;
    if (!checkedAdd(newBank, amount) || !checkedAdd(newTotal, amount)) {
        return false;
    }
    bank = newBank;
    total = newTotal;
    return true;
}

std::int16_t wrappedHistoryPos(std::int16_t historypos) {
    return historypos > 10 ? std::int16_t{6} : historypos;
}

int historyPosition(int button, std::int16_t historypos) {
    if (historypos <= kHistorySlots) {
        return button; // the design places
    }
    // From the sixth draw on button k (= counter - 5) holds position 5, button k + 1 position 1.
    const int k = historypos - kHistorySlots;
    // With counter 7 (k = 2), button 1 gives (1 - 2 + 4) % 5 + 1 = 4.
    return (button - k + 4) % kHistorySlots + 1;
}

HistoryStep historyStep(std::int16_t historypos) {
    HistoryStep step;
    if (historypos < 1 || historypos > 2 * kHistorySlots) {
        return step;
    }
    if (historypos <= kHistorySlots) {
        step.iconButton = historypos;
        step.makeVisible = true;
        return step;
    }
    const int k = historypos - kHistorySlots;
    for (int position = 1; position <= kHistorySlots; ++position) {
        // The inverse of historyPosition: with counter 6 (k = 1), position 1 takes button 2 and
        // position 5 takes button 1, which also gets the new icon.
        const int button = (position + k - 1) % kHistorySlots + 1;
        step.moves[static_cast<std::size_t>(step.moveCount++)] = {button, historyLeft(position)};
    }
    step.iconButton = k;
    return step;
}

std::string riskText(std::int32_t atrisk) {
    return "At Risk  " + decimalText(atrisk);
}

std::optional<std::string> colourWinText(std::int32_t atrisk) {
    const std::optional<std::int32_t> win = wonAmount(atrisk, 2);
    if (!win) {
        return std::nullopt;
    }
    return "Black/Red Win = " + decimalText(*win);
}

std::optional<std::string> suitWinText(std::int32_t atrisk) {
    const std::optional<std::int32_t> win = wonAmount(atrisk, 4);
    if (!win) {
        return std::nullopt;
    }
    return "Suit Win = " + decimalText(*win);
}

} // namespace tindaro::core
