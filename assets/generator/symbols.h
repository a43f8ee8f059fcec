#pragma once

// The symbol art shared by the strips, the symbol pictures and the animation frames.

#include "art.h"

#include "core/gamedata.h"

namespace tindaro::assetgen {

constexpr int cellSize = 125;

// The strips' background for a column of `cells` cells: the same tile behind every cell.
QImage stripBackground(int cells);
// The symbol alone on a transparent 125 x 125 layer.
QImage symbolLayer(core::Symbol symbol);
// One cell: the symbol on the strips' background.
QImage symbolCell(core::Symbol symbol);
// The wild figure drawn into `box`; `tall` draws the whole figure for a reel-high picture.
void drawChief(QPainter& p, const QRectF& box, bool tall);
// The scatter coin with its ribbon, centred in `box`.
void drawScatterCoin(QPainter& p, const QRectF& box);

} // namespace tindaro::assetgen
