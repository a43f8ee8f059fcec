#pragma once

// A second, deliberately simple evaluator of an outcome, with its own copy of the strips, the
// payline rows and the pay table, written the way the rules read to a player: on each payline
// take the five symbols under it, let a reel showing the wild stand for any symbol, count the
// run from the left reel and pay it. It shares nothing with the engine but the Symbol names.

#include "core/gamedata.h"

#include <array>
#include <cstdint>

namespace reference {

using tindaro::core::Symbol;

// The strips as a table by position (rows) and reel (columns).
inline constexpr Symbol kStripTable[24][5] = {
    {Symbol::bluemachine, Symbol::nine, Symbol::hexagonmachine, Symbol::creammachine, Symbol::nine},
    {Symbol::jack, Symbol::wild, Symbol::nine, Symbol::bluemachine, Symbol::goldmachine},
    {Symbol::king, Symbol::king, Symbol::queen, Symbol::greenmachine, Symbol::king},
    {Symbol::nine, Symbol::queen, Symbol::goldmachine, Symbol::king, Symbol::queen},
    {Symbol::goldmachine, Symbol::nine, Symbol::bluemachine, Symbol::nine, Symbol::bluemachine},
    {Symbol::jack, Symbol::jack, Symbol::scatter, Symbol::greenmachine, Symbol::creammachine},
    {Symbol::creammachine, Symbol::queen, Symbol::creammachine, Symbol::scatter, Symbol::jack},
    {Symbol::nine, Symbol::greenmachine, Symbol::goldmachine, Symbol::creammachine,
     Symbol::hexagonmachine},
    {Symbol::queen, Symbol::scatter, Symbol::greenmachine, Symbol::bluemachine, Symbol::scatter},
    {Symbol::greenmachine, Symbol::creammachine, Symbol::bluemachine, Symbol::queen,
     Symbol::creammachine},
    {Symbol::nine, Symbol::bluemachine, Symbol::panelmachine, Symbol::wild, Symbol::nine},
    {Symbol::scatter, Symbol::queen, Symbol::nine, Symbol::jack, Symbol::greenmachine},
    {Symbol::jack, Symbol::jack, Symbol::goldmachine, Symbol::nine, Symbol::queen},
    {Symbol::greenmachine, Symbol::panelmachine, Symbol::jack, Symbol::king, Symbol::bluemachine},
    {Symbol::queen, Symbol::king, Symbol::queen, Symbol::goldmachine, Symbol::jack},
    {Symbol::panelmachine, Symbol::nine, Symbol::creammachine, Symbol::nine, Symbol::goldmachine},
    {Symbol::jack, Symbol::goldmachine, Symbol::hexagonmachine, Symbol::jack, Symbol::creammachine},
    {Symbol::bluemachine, Symbol::panelmachine, Symbol::panelmachine, Symbol::hexagonmachine,
     Symbol::panelmachine},
    {Symbol::king, Symbol::queen, Symbol::nine, Symbol::panelmachine, Symbol::hexagonmachine},
    {Symbol::goldmachine, Symbol::jack, Symbol::creammachine, Symbol::nine, Symbol::greenmachine},
    {Symbol::king, Symbol::hexagonmachine, Symbol::jack, Symbol::creammachine, Symbol::king},
    {Symbol::hexagonmachine, Symbol::greenmachine, Symbol::king, Symbol::queen, Symbol::jack},
    {Symbol::nine, Symbol::nine, Symbol::bluemachine, Symbol::goldmachine, Symbol::nine},
    {Symbol::goldmachine, Symbol::creammachine, Symbol::nine, Symbol::hexagonmachine,
     Symbol::goldmachine},
};

// The row (1 top .. 3 bottom) of each payline on reels 1..5.
inline constexpr int kLineRows[25][5] = {
    {2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3}, {1, 2, 3, 2, 1}, {3, 2, 1, 2, 3},
    {1, 1, 2, 1, 1}, {3, 3, 2, 3, 3}, {2, 1, 1, 1, 2}, {2, 3, 3, 3, 2}, {2, 2, 1, 2, 2},
    {2, 2, 3, 2, 2}, {1, 2, 2, 2, 1}, {3, 2, 2, 2, 3}, {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2},
    {3, 2, 3, 2, 3}, {2, 3, 2, 3, 2}, {1, 3, 1, 3, 1}, {3, 1, 3, 1, 3}, {2, 1, 3, 1, 2},
    {2, 3, 1, 3, 2}, {2, 1, 2, 3, 2}, {2, 3, 2, 1, 2}, {1, 1, 1, 2, 3}, {3, 3, 3, 2, 1},
};

// Pays per line by run length 2..5 (multiples of the bet per line).
inline int linePay(Symbol symbol, int run) {
    std::array<int, 4> pays{}; // runs of 2, 3, 4, 5
    switch (symbol) {
    case Symbol::creammachine:
        pays = {0, 20, 40, 125};
        break;
    case Symbol::hexagonmachine:
        pays = {0, 300, 600, 1500};
        break;
    case Symbol::panelmachine:
        pays = {0, 100, 250, 800};
        break;
    case Symbol::greenmachine:
        pays = {0, 20, 50, 150};
        break;
    case Symbol::bluemachine:
        pays = {0, 100, 250, 800};
        break;
    case Symbol::nine:
        pays = {2, 10, 20, 100};
        break;
    case Symbol::king:
        pays = {0, 15, 50, 175};
        break;
    case Symbol::queen:
        pays = {0, 10, 20, 100};
        break;
    case Symbol::goldmachine:
        pays = {0, 50, 75, 150};
        break;
    case Symbol::jack:
        pays = {0, 5, 20, 100};
        break;
    default: // wild, scatter
        return 0;
    }
    return run < 2 ? 0 : pays[run - 2];
}

// Scatters pay the whole stake 1, 5, 10 or 20 times for 2, 3, 4 or 5 of them.
inline int scatterWin(int scatters, int lines, int bet) {
    const int times[6] = {0, 0, 1, 5, 10, 20};
    return times[scatters] * bet * lines;
}

struct Outcome {
    int win = 0;
    int scatters = 0;
    std::array<int, 26> winline{};
    std::array<int, 26> linematch{};
    std::array<int, 26> linewin{}; // coins won on each payline
};

// stops[0..4] are the stops 1..22 of reels 1..5.
inline Outcome evaluate(const std::array<int, 5>& stops, int lines, int bet) {
    Symbol shown[5][3];
    bool wildReel[5] = {};
    Outcome outcome;
    for (int reel = 0; reel < 5; ++reel) {
        bool scatter = false;
        for (int row = 0; row < 3; ++row) {
            shown[reel][row] = kStripTable[stops[reel] - 1 + row][reel];
            wildReel[reel] = wildReel[reel] || shown[reel][row] == Symbol::wild;
            scatter = scatter || shown[reel][row] == Symbol::scatter;
        }
        outcome.scatters += scatter ? 1 : 0;
    }
    outcome.win = scatterWin(outcome.scatters, lines, bet);
    for (int line = 1; line <= lines; ++line) {
        Symbol onLine[5];
        for (int reel = 0; reel < 5; ++reel) {
            onLine[reel] = shown[reel][kLineRows[line - 1][reel] - 1];
        }
        const Symbol first = onLine[0];
        int run = 1;
        while (run < 5 && (onLine[run] == first || wildReel[run])) {
            ++run;
        }
        const int pay = linePay(first, run) * bet;
        if (pay > 0) {
            outcome.win += pay;
            outcome.linewin[line] = pay;
            outcome.winline[line] = line;
            outcome.linematch[line] = run;
        }
    }
    return outcome;
}

} // namespace reference
