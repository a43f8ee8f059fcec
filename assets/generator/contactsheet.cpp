/*
 * Loads each named picture from the pictures folder, turns it into one or more labelled tiles,
 * flows the tiles into left-to-right rows of a fixed-width sheet and saves the sheet as a PNG.
 * Tiles are collected with their labels first, then given positions, then painted over a
 * checkerboard, so the sheet height is known before the image is made. A missing picture or a
 * failed save is reported on stderr and returns false.
 */
#include "contactsheet.h"

#include "art.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tindaro::assetgen {

namespace {

// One cell of the sheet: the pixels shown, its caption, and its top-left corner, which the layout
// pass fills in.
struct Tile {
    QImage image;
    QString label;
    QPoint at;
};

constexpr int sheetWidth = 2100;
constexpr int gap = 14;
constexpr int labelHeight = 30;
constexpr int sliceHeight = 1000;

} // namespace

bool writeContactSheet(const QString& dir, const QStringList& names, const QString& out) {
    std::vector<Tile> tiles;
    for (const QString& name : names) {
        const QImage image(QDir(dir).filePath(QStringLiteral("pictures/%1.png").arg(name)));
        if (image.isNull()) {
            std::fprintf(stderr, "contact sheet: %s is missing\n", qPrintable(name));
            return false;
        }
        const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        // Pictures up to one and a half slices tall stay whole. Taller ones become slices of
        // sliceHeight rows, the last one shorter: a 2300-row picture gives slices of 1000, 1000
        // and 300 rows, labelled (1) to (3).
        if (image.height() <= sliceHeight + sliceHeight / 2) {
            tiles.push_back({image, QStringLiteral("%1\n%2").arg(name, size), {}});
            continue;
        }
        for (int y = 0, part = 1; y < image.height(); y += sliceHeight, ++part) {
            tiles.push_back(
                {image.copy(0, y, image.width(), std::min(sliceHeight, image.height() - y)),
                 QStringLiteral("%1 %2 (%3)").arg(name, size).arg(part),
                 {}});
        }
    }
    const QFont labelFont = font(Face::Serif, 12, true);
    const QFontMetrics metrics(labelFont);
    // A tile is as wide as its picture or its first caption line plus a small margin, whichever is
    // wider.
    auto tileWidth = [&](const Tile& t) {
        return std::max(t.image.width(),
                        metrics.horizontalAdvance(t.label.section(QLatin1Char('\n'), 0, 0)) + 4);
    };
    // Rows, left to right.
    int x = gap, y = gap, rowHeight = 0;
    for (Tile& t : tiles) {
        const int w = tileWidth(t);
        // The x > gap test keeps at least one tile in each row, so a tile wider than the sheet
        // still gets a row of its own.
        if (x + w > sheetWidth - gap && x > gap) {
            x = gap;
            y += rowHeight + labelHeight + gap;
            rowHeight = 0;
        }
        t.at = QPoint(x, y);
        x += w + gap;
        rowHeight = std::max(rowHeight, t.image.height());
    }
    const int height = y + rowHeight + labelHeight + gap;
    QImage sheet(sheetWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(58, 60, 66));
    QPainter p(&sheet);
    prepare(p);
    for (const Tile& t : tiles) {
        const QRect r(t.at, t.image.size());
        // A checkerboard shows what is see-through.
        for (int cy = 0; cy < r.height(); cy += 8) {
            for (int cx = 0; cx < r.width(); cx += 8) {
                p.fillRect(QRect(r.left() + cx, r.top() + cy, std::min(8, r.width() - cx),
                                 std::min(8, r.height() - cy)),
                           ((cx + cy) / 8) % 2 ? QColor(150, 150, 150) : QColor(105, 105, 105));
            }
        }
        p.drawImage(r.topLeft(), t.image);
        p.setPen(QColor(235, 235, 235));
        p.setFont(labelFont);
        p.drawText(QRect(r.left(), r.bottom() + 2, tileWidth(t), labelHeight),
                   Qt::AlignLeft | Qt::AlignTop, t.label);
    }
    p.end();
    if (!sheet.save(out, "PNG")) {
        std::fprintf(stderr, "contact sheet: cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

} // namespace tindaro::assetgen
