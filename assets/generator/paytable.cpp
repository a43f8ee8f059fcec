// The pay table: one picture of 498 x 376 pixels for the pay-table window. Every pay shown is
// read from the game's pay data; the window's close button stands on the empty bottom-right
// corner (from x 384, y 288).

#include "symbols.h"

#include "core/scoring.h"

#include <algorithm>
#include <vector>

namespace tindaro::assetgen {

namespace {

using core::Symbol;

// The picture's size; addPayTablePicture reports the same two numbers, and the grid, glint bounds
// and panel positions below are laid out to fit inside them.
constexpr int kWidth = 498;
constexpr int kHeight = 376;

const QColor gold(246, 206, 86);
const QColor paleGold(255, 236, 170);
const QColor ink(236, 240, 255);

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Expects the symbol to have a row in core::kPayTable, because the result of find_if is
// dereferenced without a check against end(); if two rows share a symbol, the first one wins.
const core::PayRow& payRow(Symbol symbol) {
    return *std::find_if(core::kPayTable.begin(), core::kPayTable.end(),
                         [symbol](const core::PayRow& row) { return row.symbol == symbol; });
}

// A dark panel with a thin gold rim.
void panel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom) {
    const QPainterPath path = rounded(r, radius);
    softShadow(p, path, QPointF(1.5, 2), 2, QColor(0, 0, 0, 150));
    p.fillPath(path, vertical(r, {{0, top}, {1, bottom}}));
    metalFrame(p, r, 1.6, radius, true);
}

// A symbol as it stands on the reels, in a small window with rounded corners.
void symbolTile(QPainter& p, const QRectF& r, Symbol symbol) {
    // The same rounded path clips the image and is then stroked as the outline after restore(), so
    // the outline is drawn unclipped on top of the picture and the gloss.
    const QPainterPath clip = rounded(r, 5);
    // save() and restore() keep the clip and the smooth-scaling hint from spilling into later
    // drawing.
    p.save();
    p.setClipPath(clip);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(r, symbolCell(symbol));
    p.restore();
    gloss(p, r, 5, 0.25);
    p.setPen(QPen(QColor(60, 20, 0, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

// Draws a dark copy 0.8 px right and 0.9 px down first as a drop shadow, then the real colour on
// top; the painter's font and pen stay changed afterwards.
void text(QPainter& p, const QRectF& r, const QString& words, const QFont& f, const QColor& colour,
          int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(r.translated(0.8, 0.9), flags, words);
    p.setPen(colour);
    p.drawText(r, flags, words);
}

// One line symbol: "1X Credit" on a band over the box, the symbol on the left and what a line
// of 5, 4, 3 (and for the nine 2) pays on the right.
void payBox(QPainter& p, const QRectF& box, Symbol symbol) {
    panel(p, box, 6, QColor(22, 40, 110), QColor(6, 12, 48));
    const QRectF band(box.left() + 2, box.top() + 2, box.width() - 4, 15);
    QPainterPath bandPath;
    bandPath.addRoundedRect(band, 4.5, 4.5);
    p.fillPath(bandPath, vertical(band, {{0, QColor(196, 24, 30)}, {1, QColor(110, 0, 10)}}));
    text(p, band, QStringLiteral("1X Credit"), font(Face::Serif, 11, true), paleGold,
         Qt::AlignCenter);

    const qreal side = 50;
    // Centres the 50 px tile in the space below the band: with a box 80 high, the band ends 17 px
    // down, so (63 - 50) / 2 puts the tile top 23.5 px below the box top.
    const QRectF tile(box.left() + 6, band.bottom() + (box.bottom() - band.bottom() - side) / 2,
                      side, side);
    symbolTile(p, tile, symbol);

    const core::PayRow& row = payRow(symbol);
    std::vector<int> counts;
    // Lists match counts from 5 down to 2 and keeps only those with a positive multiple, so a 2
    // line shows only where the pay data gives it a pay.
    for (int match = 5; match >= 2; --match) {
        if (row.multiple(match) > 0)
            counts.push_back(match);
    }
    // The column is 80 - 17 - 3 = 60 px high, so four lines at 16 px (64) would overflow; at 14 px
    // they take 56.
    const qreal lineHeight = counts.size() > 3 ? 14 : 16;
    const QRectF column(tile.right() + 6, band.bottom() + 1, box.right() - tile.right() - 12,
                        box.bottom() - band.bottom() - 3);
    // Centres the lines in the column: three lines of 16 leave (60 - 48) / 2 = 6 px above the
    // first.
    qreal y = column.top() + (column.height() - lineHeight * counts.size()) / 2;
    const QFont countFont = font(Face::Serif, 12, true);
    const QFont payFont = font(Face::Serif, 13, true);
    for (int match : counts) {
        const QRectF line(column.left(), y, column.width(), lineHeight);
        text(p, line, QString::number(match), countFont, gold);
        text(p, line, QString::number(row.multiple(match)), payFont, ink,
             Qt::AlignRight | Qt::AlignVCenter);
        y += lineHeight;
    }
}

// Painting runs back to front, so each part lies over the ones drawn before it: ground, light,
// glints, heading, then the panels.
QImage drawPayTable() {
    QImage img = canvas(kWidth, kHeight);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, kWidth, kHeight);

    // A deep blue ground with a soft light behind the heading and a few glints.
    p.fillRect(
        r,
        vertical(r, {{0, QColor(28, 36, 120)}, {0.45, QColor(12, 18, 70)}, {1, QColor(4, 6, 30)}}));
    QRadialGradient light(QPointF(kWidth / 2.0, 18), 260);
    light.setColorAt(0, QColor(120, 140, 255, 120));
    light.setColorAt(1, QColor(120, 140, 255, 0));
    p.fillRect(r, light);
    // Seeded with a constant, so the glint pattern depends only on this seed and on the order of
    // the range() calls below.
    Rng rng(0x9A7AB1E);
    for (int i = 0; i < 40; ++i) {
        const QPointF at(rng.range(4, kWidth - 4), rng.range(4, kHeight - 4));
        // Leaves glints out of the corner kept for the close button, with a few pixels of margin
        // around its 384, 288 corner.
        if (at.x() > 380 && at.y() > 284)
            continue;
        sparkle(p, at, rng.range(1.5, 3.5), QColor(200, 215, 255, int(rng.range(60, 150))));
    }

    // Heading.
    const QPainterPath heading =
        placedText(QStringLiteral("Kelbo Pays"), font(Face::Bubble, 30), QRectF(120, 3, 258, 33));
    // The glow goes on before the lettering so that it shows only around the letters.
    glow(p, heading, 4, QColor(255, 200, 60, 120));
    drawLettering(p, heading,
                  vertical(heading.boundingRect(), {{0, QColor(255, 250, 200)},
                                                    {0.55, QColor(255, 204, 40)},
                                                    {1, QColor(200, 110, 0)}}),
                  QColor(70, 20, 0), 2.2, QPointF(1.5, 2));

    // The wild with its note, top left.
    const QRectF wildPanel(7, 40, 240, 78);
    panel(p, wildPanel, 7, QColor(40, 24, 96), QColor(14, 8, 44));
    symbolTile(p, QRectF(wildPanel.left() + 6, wildPanel.top() + 6, 66, 66), Symbol::wild);
    // The note starts 79 px in, past the 6 px inset, the 66 px tile and a 7 px gap.
    const QRectF note(wildPanel.left() + 79, wildPanel.top() + 4, wildPanel.width() - 85,
                      wildPanel.height() - 8);
    p.setFont(font(Face::Serif, 11, true));
    p.setPen(ink);
    p.drawText(note, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("The WILD substitutes for all symbols except the SCATTER. A wild "
                              "on a pay line covers the whole of its reel. Wilds come on reels "
                              "2 and 4 only."));

    // The free spins, top right.
    const QRectF freePanel(251, 40, 240, 78);
    panel(p, freePanel, 7, QColor(120, 14, 40), QColor(50, 0, 14));
    const QPainterPath freeWords =
        placedText(QStringLiteral("FREE SPINS"), font(Face::Bubble, 20),
                   QRectF(freePanel.left() + 8, freePanel.top() + 4, freePanel.width() - 16, 20));
    drawLettering(
        p, freeWords,
        vertical(freeWords.boundingRect(), {{0, QColor(255, 250, 200)}, {1, QColor(255, 190, 30)}}),
        QColor(60, 0, 0), 1.6);
    // Read by index: 3 scatters give 10 games, 4 give 15 and 5 give 20.
    const int games[] = {10, 15, 20};
    for (int i = 0; i < 3; ++i) {
        const QRectF line(freePanel.left() + 18, freePanel.top() + 27 + i * 16,
                          freePanel.width() - 36, 16);
        text(p, line, QStringLiteral("%1 Scatters").arg(i + 3), font(Face::Serif, 13, true), gold);
        text(p, line, QStringLiteral("%1 Games").arg(games[i]), font(Face::Serif, 13, true), ink,
             Qt::AlignRight | Qt::AlignVCenter);
    }

    // The ten line symbols in three rows.
    const Symbol rows[3][4] = {
        {Symbol::hexagonmachine, Symbol::bluemachine, Symbol::panelmachine, Symbol::goldmachine},
        {Symbol::greenmachine, Symbol::creammachine, Symbol::king, Symbol::queen},
        {Symbol::jack, Symbol::nine, Symbol::scatter, Symbol::scatter}};
    // Column x is 7 + col × 122, so the fourth column ends at 491, 7 px inside the 498 width; the
    // third row spans y 290 to 370.
    const qreal boxW = 118, boxH = 80, gapX = 4, gapY = 4, left = 7, top = 122;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The scatter entries only hold places: the third row draws two boxes and leaves
            // columns 2 and 3 for the scatter panel and the close-button corner.
            if (rows[row][col] == Symbol::scatter)
                continue;
            payBox(p, QRectF(left + col * (boxW + gapX), top + row * (boxH + gapY), boxW, boxH),
                   rows[row][col]);
        }
    }

    // The scatter with its pays in red, left of the close button.
    const QRectF scatterPanel(left + 2 * (boxW + gapX), top + 2 * (boxH + gapY), 128, boxH);
    // The panel starts at x 7 + 2 × 122 = 251 and is 128 wide, so it ends at 379, short of the
    // close button at 384.
    panel(p, scatterPanel, 6, QColor(255, 246, 222), QColor(226, 206, 160));
    drawScatterCoin(p, QRectF(scatterPanel.left() + 5, scatterPanel.top() + 9, 48, 48));
    const QFont redFont = font(Face::Serif, 12, true);
    const QRectF pays(scatterPanel.left() + 62, scatterPanel.top() + 5, scatterPanel.width() - 68,
                      56);
    // Count 5 is on top and each lower count is 14 px further down, so four lines fill the 56 px
    // pays area; unlike payBox, every count from 2 to 5 is shown whatever its multiple.
    for (int count = 5; count >= 2; --count) {
        const QRectF line(pays.left(), pays.top() + (5 - count) * 14, pays.width(), 14);
        p.setFont(redFont);
        p.setPen(QColor(200, 0, 16));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::number(count));
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 x").arg(core::scatterMultiple(count)));
    }
    p.setFont(font(Face::Serif, 10, true));
    p.setPen(QColor(200, 0, 16));
    // The footnote sits 16 px above the panel's bottom edge, under the coin and the pays.
    p.drawText(
        QRectF(scatterPanel.left() + 4, scatterPanel.bottom() - 16, scatterPanel.width() - 8, 13),
        Qt::AlignCenter, QStringLiteral("times the coins bet"));
    return img;
}

} // namespace

void addPayTablePicture(Pictures& out) {
    // Registers the picture under its name and size and passes drawPayTable itself rather than a
    // drawn image.
    out.push_back({QStringLiteral("paytable"), QSize(kWidth, kHeight), false, drawPayTable});
}

} // namespace tindaro::assetgen
