#pragma once

// The double-up's rules: the card drawn from a uniform number, which bets it wins, the amount
// at risk after a win, the money it moves, the history row of the last five suits and the
// texts of the gamble panel.
//
// Money: entering the gamble takes the amount out of the credit and out of the won-in-total
// statistic together (it is not won until it is collected); a collect puts what is then at
// risk back into both, a loss leaves both as they are. So the credit equals invested - wagered
// + won at every moment, during a gamble too.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tindaro::core {

// The four aces: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
inline constexpr int kCards = 4;

// The card of a uniform number r in [0, 1): the whole part of 4 r, plus 1. A number outside
// [0, 1) gives the nearest card.
int cardFromUniform(double r);

constexpr bool isRedCard(int card) {
    return card == 1 || card == 3;
}
constexpr bool isBlackCard(int card) {
    return card == 2 || card == 4;
}

// Pictures of the card image list: the face of a card, the back, the suit icon of a card.
constexpr int cardFacePicture(int card) {
    return card;
}
inline constexpr int kCardBackPicture = 5;
constexpr int suitIconPicture(int card) {
    return card + 5;
}

enum class GambleBet : std::uint8_t { black, red, hearts, clubs, diamonds, spades };

// The suit bet of suit button 1..4 (hearts, clubs, diamonds, spades).
GambleBet suitBetOf(int index);

// 2 for a colour, 4 for a suit.
int betMultiplier(GambleBet bet);

bool betWins(GambleBet bet, int card);

// The amount at risk after a won bet; empty when it would not fit 32 bits.
std::optional<std::int32_t> wonAmount(std::int32_t atrisk, int multiplier);

// Whether a bet can be played: its win fits 32 bits and could be collected, that is, added to
// both the credit and the won-in-total statistic as they stand. A bet that could not pay is
// not offered.
bool betPayable(std::int32_t atrisk, int multiplier, std::int32_t bank, std::int32_t total);

// The entry's booking: `amount` leaves `bank` and `total`. Both or neither: when either
// difference would not fit 32 bits nothing changes and the result is false.
bool stakeGamble(std::int32_t& bank, std::int32_t& total, std::int32_t amount);

// The collect's booking: `amount` goes into `bank` and `total`, both or neither.
bool payGamble(std::int32_t& bank, std::int32_t& total, std::int32_t amount);

// --- History row ---------------------------------------------------------------------------------

inline constexpr int kHistorySlots = 5;
inline constexpr int kHistoryTop = 3960;

// Left (twips, inside the gamble panel) of history position 1..5, 1 the oldest at the left.
constexpr int historyLeft(int position) {
    return 360 + 600 * (position - 1);
}

// The draw counter after its wrap: past 10 it goes back to 6, so after the first ten draws it
// runs 6, 7, 8, 9, 10, 6, ...
std::int16_t wrappedHistoryPos(std::int16_t historypos);

struct HistoryMove {
    int button; // historypic(1..5)
    int left;
};

// What one draw does to the row, for a counter of 1 to 10 (after the wrap): the buttons moved,
// in order (none in draws 1 to 5, all five after that, leftmost first); the button that takes
// the new suit icon, at position 5 from the sixth draw on; whether it is made visible (in
// draws 1 to 5). A counter outside 1 to 10 changes nothing (iconButton 0).
struct HistoryStep {
    std::array<HistoryMove, kHistorySlots> moves{};
    int moveCount = 0;
    int iconButton = 0;
    bool makeVisible = false;
};
HistoryStep historyStep(std::int16_t historypos);

// The position 1..5 that button 1..5 holds after the draw with counter 1 to 10.
int historyPosition(int button, std::int16_t historypos);

// --- Panel texts ---------------------------------------------------------------------------------

// "At Risk  " and the amount.
std::string riskText(std::int32_t atrisk);
// "Black/Red Win = " and twice the amount; empty when that does not fit 32 bits.
std::optional<std::string> colourWinText(std::int32_t atrisk);
// "Suit Win = " and four times the amount; empty when that does not fit 32 bits.
std::optional<std::string> suitWinText(std::int32_t atrisk);
// What the risk meter shows after a loss.
inline constexpr std::string_view kLostRiskText = "No Win  ";

} // namespace tindaro::core
