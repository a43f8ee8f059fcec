#pragma once

// The statistics of a player place as the options window shows them: seven labels, each a text
// followed directly by its number. The texts carry trailing blanks of their own, and the
// opening of the window, the choice of a place and the delete button write slightly different
// ones.

#include "core/playerrecord.h"

#include <QString>

#include <optional>

namespace tindaro::options {

enum class Stat { games, wager, totalwon, winlose, returned, invested, freespins };
inline constexpr Stat kStats[] = {Stat::games,    Stat::wager,    Stat::totalwon, Stat::winlose,
                                  Stat::returned, Stat::invested, Stat::freespins};

// Who writes the texts: the window's opening, or the place choice (and the delete button,
// which writes the place choice's numbered texts).
enum class StatWriter { Opening, Place };

// The text shown while the place has played no games; no number follows it.
QString noGamesText(StatWriter writer, Stat stat);
// The text a number follows.
QString numberedText(StatWriter writer, Stat stat);

// The number of a statistic as decimal text; nothing when it cannot be worked out: the return
// to player with nothing wagered, a winning or losing amount outside 32 bits.
std::optional<QString> statNumber(const core::PlayerRecord& record, Stat stat);

// "Current Player" and the blanks each writer puts before the name.
inline const QString kCurrentPlayerOpening = QStringLiteral("Current Player    "); // 4 blanks
inline const QString kCurrentPlayerPlayed = QStringLiteral("Current Player   ");   // 3 blanks
inline const QString kCurrentPlayerNamed = QStringLiteral("Current Player  ");     // 2 blanks
// What the main window's caption shows before the name.
inline const QString kMainCaption = QStringLiteral("Current Player       "); // 7 blanks

// A name as the window and the main window's caption show it: every letter upper case.
QString shownName(const std::string& name);

} // namespace tindaro::options
