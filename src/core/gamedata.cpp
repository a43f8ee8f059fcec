/*
 * Range-checked lookups into the fixed reel tables, plus the arithmetic that maps stops, rows and
 * cells onto one another. The public functions check their 1-based arguments through require,
 * which throws std::out_of_range naming the argument and its value. Only after that check do they
 * index the tables with those same 1-based numbers.
 */
#include "core/gamedata.h"

#include "core/reeltables.h"

#include <stdexcept>
#include <string>

namespace tindaro::core {

namespace {

void require(bool ok, const char* what, int value) {
    if (!ok) {
        throw std::out_of_range(std::string(what) + " out of range: " + std::to_string(value));
    }
}

void requireReel(int reel) {
    require(reel >= 1 && reel <= kReels, "reel", reel);
}
void requireRow(int row) {
    require(row >= 1 && row <= kRows, "row", row);
}
void requireStop(int stop) {
    require(stop >= 1 && stop <= kStops, "stop", stop);
}

} // namespace

std::string_view symbolName(Symbol s) {
    switch (s) {
    case Symbol::jack:
        return "jack";
    case Symbol::king:
        return "king";
    case Symbol::nine:
        return "nine";
    case Symbol::bluemachine:
        return "bluemachine";
    case Symbol::creammachine:
        return "creammachine";
    case Symbol::queen:
        return "queen";
    case Symbol::goldmachine:
        return "goldmachine";
    case Symbol::hexagonmachine:
        return "hexagonmachine";
    case Symbol::greenmachine:
        return "greenmachine";
    case Symbol::panelmachine:
        return "panelmachine";
    case Symbol::wild:
        return "wild";
    case Symbol::scatter:
        return "scatter";
    }
    return "";
}

Symbol stripSymbol(int reel, int position) {
    requireReel(reel);
    require(position >= 1 && position <= kStripPositions, "strip position", position);
    return tables::kStrips[reel][position];
}

Symbol stripCell(int reel, int cell) {
    requireReel(reel);
    require(cell >= 1 && cell <= kStripCells, "strip cell", cell);
    // Cell 1 is the extra cell above position 1; cells 26 to 29 index the trailing extras from 0,
    // so cell 27 reads last[1].
    if (cell == 1) {
        return tables::kExtraCells[reel].first;
    }
    if (cell <= kStripPositions + 1) {
        return tables::kStrips[reel][cell - 1];
    }
    return tables::kExtraCells[reel].last[cell - kStripPositions - 2];
}

int shownPosition(int stop, int row) {
    requireStop(stop);
    requireRow(row);
    // The highest stop, 22, shows positions 22 to 24 in rows 1 to 3, which is why there are two
    // fewer stops than strip positions.
    return stop + row - 1;
}

Symbol shownSymbol(int reel, int stop, int row) {
    requireReel(reel);
    // shownPosition checks the stop and the row, so only the reel needs its own check here.
    return tables::kStrips[reel][shownPosition(stop, row)];
}

int wildRow(int reel, int stop) {
    // Rows are tried from the top, so the first matching row is the one reported.
    for (int row = 1; row <= kRows; ++row) {
        if (shownSymbol(reel, stop, row) == Symbol::wild) {
            return row;
        }
    }
    return 0;
}

int scatterRow(int reel, int stop) {
    for (int row = 1; row <= kRows; ++row) {
        if (shownSymbol(reel, stop, row) == Symbol::scatter) {
            return row;
        }
    }
    return 0;
}

std::int16_t reelWeight(int reel) {
    requireReel(reel);
    return tables::kReelWeights[reel];
}

int cellOf(int reel, int row) {
    requireReel(reel);
    requireRow(row);
    return tables::cellOfRow(reel, row);
}

int reelOfCell(int cell) {
    require(cell >= 1 && cell <= kCells, "cell", cell);
    // Three cells per reel: cells 1 to 3 give reel 1, and cell 7 gives (7 + 2) / 3 = 3.
    return (cell + 2) / 3;
}

int rowOfCell(int cell) {
    const int reel = reelOfCell(cell);
    const int offset = cell - (3 * reel - 3); // 1..3 within the reel, from its first cell
    // Cell 4 is the first cell of reel 2, offset 1, so it is the bottom row 3, because even reels
    // count upward.
    return (reel % 2 == 1) ? offset : kRows + 1 - offset;
}

int paylineRow(int line, int reel) {
    require(line >= 1 && line <= kPaylines, "payline", line);
    requireReel(reel);
    return tables::kPaylineRows[line][reel];
}

const RowList& rowList(int reel, int row) {
    requireReel(reel);
    requireRow(row);
    return tables::kRowLists[reel][row];
}

std::int32_t restTop(int stop) {
    requireStop(stop);
    // Moving the picture up by stop cells puts cell stop + 1, which shows strip position stop, at
    // the top; stop 3 rests at -5625.
    return -kCellTwips * stop;
}

} // namespace tindaro::core
