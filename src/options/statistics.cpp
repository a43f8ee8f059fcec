/*
 * Builds the texts and numbers of a player place's statistic labels. Each statistic's words are
 * padded with blanks to a length that depends on which writer asks, and one table indexed by the
 * Stat value holds those lengths. statNumber turns the record's fields into decimal text and gives
 * nothing where a number cannot be worked out.
 */
#include "options/statistics.h"

#include "core/checked.h"
#include "core/money.h"

#include <cmath>

namespace tindaro::options {

namespace {

// `words` followed by blanks up to `length` characters.
QString padded(const char* words, int length) {
    return QString::fromLatin1(words).leftJustified(length, QLatin1Char(' '));
}

struct Texts {
    const char* words;
    int openingNoGames, placeNoGames, numbered, openingNumbered;
};

// The words of each label and the lengths of its texts, blanks included.
const Texts& textsOf(Stat stat) {
    // Rows must follow the order of Stat, since textsOf indexes by its value; "Total Won" (9
    // characters) as an opening numbered text is padded to 28, so 19 blanks.
    static const Texts table[] = {
        {"Games Played", 18, 22, 24, 24},     {"Total Wagered", 18, 22, 24, 24},
        {"Total Won", 15, 19, 28, 28},        {"Winning/Losing", 19, 20, 25, 25},
        {"Returned To Player", 23, 19, 0, 0}, {"Total Invested", 20, 19, 27, 27},
        {"Freespins Won", 18, 18, 18, 25},
    };
    return table[static_cast<int>(stat)];
}

} // namespace

QString noGamesText(StatWriter writer, Stat stat) {
    const Texts& t = textsOf(stat);
    return padded(t.words, writer == StatWriter::Opening ? t.openingNoGames : t.placeNoGames);
}

QString numberedText(StatWriter writer, Stat stat) {
    // Both writers share this one fixed text, so the table's zero numbered lengths for this row
    // are never read.
    if (stat == Stat::returned)
        return QStringLiteral("Returned To Player     % ");
    const Texts& t = textsOf(stat);
    return padded(t.words, writer == StatWriter::Opening ? t.openingNumbered : t.numbered);
}

std::optional<QString> statNumber(const core::PlayerRecord& r, Stat stat) {
    auto text = [](std::int64_t n) { return QString::fromStdString(core::decimalText(n)); };
    switch (stat) {
    case Stat::games:
        return text(r.games);
    case Stat::wager:
        return text(r.wager);
    case Stat::totalwon:
        return text(r.total);
    case Stat::winlose: {
        std::int32_t difference = r.bank;
        // The difference is bank minus invested; when checkedSub reports that the result leaves 32
        // bits, no number is shown.
        if (!core::checkedSub(difference, r.amountinvested))
            return std::nullopt;
        return text(difference);
    }
    case Stat::returned: {
        if (r.wager == 0)
            return std::nullopt;
        // Adding 0.0 turns a negative zero into zero.
        const double percent = std::floor(double(r.total) / double(r.wager) * 100.0) + 0.0;
        return QString::number(percent, 'f', 0);
    }
    case Stat::invested:
        return text(r.amountinvested);
    case Stat::freespins:
        return text(r.howmanyspins);
    }
    // Reached only by a value outside the enum.
    return std::nullopt;
}

QString shownName(const std::string& name) {
    return QString::fromStdString(name).toUpper();
}

} // namespace tindaro::options
