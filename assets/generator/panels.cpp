// The panels and small pictures: the hidden bet buttons, the free-spin panel and its banners,
// the gamble panel with its buttons, cards and suits, the coins, the line markers and the icon.

#include "art.h"

#include "core/paylines.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tindaro::assetgen {

namespace {

// Both corner radii are equal, so each corner of `r` is cut as a quarter circle of `radius`.
QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The window system's button face, seen around a picture with rounded corners.
QColor buttonFace() {
    return QColor(239, 239, 239);
}

// A glossy button filling `r`: face colour, light rim, gloss, and centred lettering.
void glossyButton(QPainter& p, const QRectF& r, qreal radius, const QColor& face,
                  const QString& words, const QColor& ink, qreal letterSize, Face faceFont) {
    // The outer plate has a steep ramp, from 0.6 lighter at the top to 0.6 darker at the bottom.
    // Only a rim of it stays visible, because the inner plate drawn next covers the rest.
    QPainterPath outer = rounded(r, radius);
    p.fillPath(outer, vertical(r, {{0, lighter(face, 0.6)}, {1, darker(face, 0.6)}}));
    // Insetting by 1.5 px on every side leaves that rim. The inner radius shrinks by the same 1.5
    // so the two curves stay parallel, but it never drops below 1, so an outer radius of 2 still
    // gives a rounded inner plate.
    const QRectF inner = r.adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath in = rounded(inner, std::max<qreal>(1, radius - 1.5));
    p.fillPath(in,
               vertical(inner, {{0, lighter(face, 0.3)}, {0.5, face}, {1, darker(face, 0.35)}}));
    gloss(p, inner, std::max<qreal>(1, radius - 1.5), 0.45);
    // With an empty string the plate stays plain. drawPlay relies on this and lays out its own two
    // lines of lettering.
    if (!words.isEmpty()) {
        // The text box is inset 4 px across and 2 px down from the inner plate, so the lettering
        // clears the rim.
        const QPainterPath text =
            placedText(words, font(faceFont, letterSize, true), inner.adjusted(4, 2, -4, -2));
        // Light ink is lifted by a shadow below it, dark ink pressed in by a highlight.
        const bool darkInk = ink.lightnessF() < 0.5f;
        // Example: Qt::white has lightness 1, so it gets a black shadow offset by (0.8, 1). The
        // RED button's ink (10, 0, 0) is below 0.5 and gets a white highlight straight below,
        // offset by (0, 1). The offset copy is filled first so the ink covers it.
        p.fillPath(text.translated(darkInk ? 0.0 : 0.8, 1),
                   darkInk ? QColor(255, 255, 255, 120) : QColor(0, 0, 0, 150));
        p.fillPath(text, ink);
    }
}

// --- the hidden bet buttons ------------------------------------------------------------------

QImage drawPlay(int bet) {
    QImage img = canvas(60, 40);
    // The grey filled here shows only in the corners that the rounded plate leaves uncovered.
    img.fill(buttonFace());
    QPainter p(&img);
    prepare(p);
    // The half-pixel offset and the 59 x 39 size put the plate's edge on pixel centres of the 60 x
    // 40 image.
    const QRectF r(0.5, 0.5, 59, 39);
    // No words are passed here, because "Bet" and the amount need two sizes on two lines, which
    // are laid out below.
    glossyButton(p, r, 8, QColor(30, 80, 220), QString(), Qt::white, 12, Face::Serif);
    const QPainterPath word =
        placedText(QStringLiteral("Bet"), font(Face::Serif, 12, true), QRectF(4, 3, 52, 11));
    const QPainterPath number =
        placedText(QString::number(bet), font(Face::Serif, 20, true), QRectF(4, 16, 52, 19));
    // Each line gets a dark blue shadow 0.8 px right and 1 px down, with white drawn on top.
    for (const QPainterPath& t : {word, number}) {
        p.fillPath(t.translated(0.8, 1), QColor(0, 0, 60, 170));
        p.fillPath(t, Qt::white);
    }
    return img;
}

// --- the free-spin panel and its banners -----------------------------------------------------

QImage drawFreeSpinPanel() {
    // The 804 x 134 plate is built back to front: silver ramp, grain, bevel, recessed band,
    // sparkles and stars, then screws. Each layer paints over the ones before it.
    const QRectF r(0, 0, 804, 134);
    QImage img = canvas(804, 134);
    QPainter p(&img);
    prepare(p);
    // Brushed silver.
    p.fillRect(r, vertical(r, {{0, QColor(250, 252, 255)},
                               {0.18, QColor(196, 202, 212)},
                               {0.5, QColor(226, 230, 236)},
                               {0.82, QColor(176, 182, 194)},
                               {1, QColor(120, 126, 138)}}));
    // 900 short horizontal streaks make the brushed grain. Each is light or dark depending on
    // whether grain.uniform() is below 0.5. Start points reach 40 px left of the image, so streaks
    // of 30 to 120 px also cover the left edge.
    Rng grain(0x51173);
    for (int i = 0; i < 900; ++i) {
        const qreal y = grain.range(0, 134);
        const qreal x = grain.range(-40, 804);
        p.setPen(
            QPen(grain.uniform() < 0.5 ? QColor(255, 255, 255, 50) : QColor(90, 96, 110, 35), 0.7));
        p.drawLine(QPointF(x, y), QPointF(x + grain.range(30, 120), y));
    }
    // Bevelled edge.
    p.setPen(QPen(QColor(255, 255, 255, 230), 2));
    // Each 2 px line is centred on row 1 or row 133, so it covers the top two or bottom two rows.
    // Light above and dark below make a raised edge.
    p.drawLine(QPointF(0, 1), QPointF(804, 1));
    p.setPen(QPen(QColor(70, 74, 86), 2));
    p.drawLine(QPointF(0, 133), QPointF(804, 133));
    // A recessed band behind the banners.
    const QRectF band(66, 16, 722, 98);
    QPainterPath bandPath = rounded(band, 14);
    p.fillPath(bandPath,
               vertical(band, {{0, QColor(150, 156, 170, 140)}, {1, QColor(235, 238, 244, 120)}}));
    // The two outlines are offset by a pixel: the light one is moved down and the dark one moved
    // up. Dark then shows along the band's top and light along its bottom, like an edge sunk into
    // the metal.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(band.adjusted(0.5, 1.5, -0.5, -0.5), 14, 14);
    p.setPen(QPen(QColor(90, 96, 110, 200), 1));
    p.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -1.5), 14, 14);
    // Pale green sparkles and small gold stars.
    Rng rng(0xF5EE);
    // The sparkles draw from their own seeded generator, apart from the grain's. Even indices draw
    // sparkles and odd ones draw stars, so the 70 passes give 35 of each.
    for (int i = 0; i < 70; ++i) {
        const QPointF at(rng.range(6, 798), rng.range(6, 128));
        if (i % 2 == 0) {
            sparkle(p, at, rng.range(3, 8), QColor(170, 255, 190, int(rng.range(150, 240))));
        } else {
            const qreal s = rng.range(2.5, 5);
            // An inner radius of 0.45 of the outer one gives five sharp points. The start angle,
            // between -90 and -60, turns each star a little.
            const QPainterPath star = starPath(at, s, s * 0.45, 5, rng.range(-90, -60));
            p.fillPath(star, vertical(star.boundingRect(),
                                      {{0, QColor(255, 245, 170)}, {1, QColor(210, 150, 20)}}));
            p.setPen(QPen(QColor(150, 100, 0, 160), 0.4));
            p.drawPath(star);
        }
    }
    // Screws in the corners.
    for (const QPointF c :
         {QPointF(14, 14), QPointF(790, 14), QPointF(14, 120), QPointF(790, 120)}) {
        // The gradient's centre sits up and to the left of the screw's centre, which puts the
        // highlight there. The line drawn across is the slot.
        QRadialGradient g(c - QPointF(1.5, 1.5), 6);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(110, 115, 128));
        p.setPen(QPen(QColor(80, 84, 96), 0.6));
        p.setBrush(g);
        p.drawEllipse(c, 4.5, 4.5);
        p.drawLine(c + QPointF(-3, 1.5), c + QPointF(3, -1.5));
    }
    return img;
}

// The letters of a phrase as laid out together (kerning and all): one path per visible letter,
// in reading order, and the whole phrase as one path made of exactly those letters.
struct Phrase {
    // All visible letters as one WindingFill path, so overlapping contours fill solid. drawBanner
    // fits this path to its box.
    QPainterPath whole;
    // The same letter paths one by one, ordered left to right by pen position. Blanks are absent,
    // so an index here counts visible letters only.
    std::vector<QPainterPath> letters;
};

Phrase phrasePaths(const QString& words, const QFont& f) {
    // A single line laid out by QTextLayout gets the font's kerning and shaping. glyphRuns() then
    // gives each glyph's index and its position on that line.
    QTextLayout layout(words, f);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::pair<qreal, QPainterPath>> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QPainterPath g = raw.pathForGlyph(indexes[i]);
            if (g.isEmpty()) {
                continue; // a blank
            }
            // pathForGlyph returns the outline at the origin. Moving it to its laid-out position
            // keeps the spacing the layout chose.
            g.translate(positions[i]);
            g.setFillRule(Qt::WindingFill);
            glyphs.emplace_back(positions[i].x(), g);
        }
    }
    // Runs need not come in visual order, so the glyphs are ordered by x position. The stable sort
    // keeps the layout order of glyphs that share an x.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Phrase phrase;
    phrase.whole.setFillRule(Qt::WindingFill);
    for (const auto& [x, g] : glyphs) {
        phrase.letters.push_back(g);
        phrase.whole.addPath(g);
    }
    return phrase;
}

// How far the bubble lettering reaches beyond its letters: the dark rim on every side, and the
// drop shadow below and to the right.
constexpr qreal kBubbleRim = 3;
// The shadow's offset. drawBanner reserves room for this offset plus kBubbleShadowReach on the
// right and bottom, and for the reach beyond the offset on the left and top.
constexpr QPointF kBubbleShadow(1.5, 2);
constexpr int kBubbleShadowBlur = 1;
constexpr qreal kBubbleShadowReach = 3; // the blur's visible spread

// Bubble lettering: each letter swollen, rimmed dark, in alternating colours, on clear ground.
// Letters, rim and shadow all stay inside `area`, laid out by `align` within it.
QImage drawBanner(int w, int h, const QString& words, const QRectF& area, Qt::Alignment align,
                  const QColor& first, const QColor& second) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    const Phrase raw = phrasePaths(words, font(Face::Bubble, 46));
    // Example for ctlfrees with area (2, 1, 480, 46): the left inset is 3 + (3 - 1.5) = 4.5 and
    // the top inset 3 + (3 - 2) = 4. The right inset is 3 + 1.5 + 3 = 7.5 and the bottom inset 3 +
    // 2 + 3 = 8. This gives a glyph box of 468 x 34 at (6.5, 5).
    const QRectF glyphBox =
        area.adjusted(kBubbleRim + std::max<qreal>(0, kBubbleShadowReach - kBubbleShadow.x()),
                      kBubbleRim + std::max<qreal>(0, kBubbleShadowReach - kBubbleShadow.y()),
                      -(kBubbleRim + kBubbleShadow.x() + kBubbleShadowReach),
                      -(kBubbleRim + kBubbleShadow.y() + kBubbleShadowReach));
    // One placement for the phrase and every letter in it.
    const QRectF rb = raw.whole.boundingRect();
    // fitPath places the whole phrase in glyphBox, and only the bounding box of its result is
    // kept. t then maps the raw phrase's bounding box onto that box, so each single letter below
    // can be mapped the same way as the phrase.
    const QRectF placed = fitPath(raw.whole, glyphBox, align, true).boundingRect();
    QTransform t;
    t.translate(placed.left(), placed.top());
    t.scale(placed.width() / rb.width(), placed.height() / rb.height());
    t.translate(-rb.left(), -rb.top());
    const QPainterPath all = t.map(raw.whole);

    // The outline is stroked with width 2 x kBubbleRim and united with the letters. This swells
    // every letter by 3 px on every side, and the round joins keep the corners soft.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * kBubbleRim);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath swollen = all.united(stroker.createStroke(all));
    // Order matters. First the shadow, then the dark rim over it, then a cream layer 1.25 px
    // beyond the letters (stroke width 2.5), then each letter. The result is a thin cream line
    // between each letter and its dark rim.
    softShadow(p, swollen, kBubbleShadow, kBubbleShadowBlur, QColor(0, 0, 0, 170));
    p.fillPath(swollen, QColor(70, 20, 0));
    QPainterPathStroker inner;
    inner.setWidth(2.5);
    inner.setJoinStyle(Qt::RoundJoin);
    p.fillPath(all.united(inner.createStroke(all)), QColor(255, 255, 240));
    // Colours alternate by visible letter. In "FreeSpins Awarded" the nine letters F to s take
    // indices 0 to 8, so the A after the space is index 9 and gets `second`.
    for (std::size_t i = 0; i < raw.letters.size(); ++i) {
        const QPainterPath letter = t.map(raw.letters[i]);
        const QColor c = i % 2 == 0 ? first : second;
        const QRectF b = letter.boundingRect();
        p.fillPath(letter, vertical(b, {{0, lighter(c, 0.55)}, {0.55, c}, {1, darker(c, 0.3)}}));
        // A bubble's shine.
        QPainterPath shine;
        // The shine is an ellipse in the upper left of each letter's own box, half its width and
        // 0.3 of its height. Intersecting it with the letter keeps the shine inside the glyph.
        shine.addEllipse(QRectF(b.left() + b.width() * 0.12, b.top() + b.height() * 0.06,
                                b.width() * 0.5, b.height() * 0.3));
        p.fillPath(letter.intersected(shine), QColor(255, 255, 255, 150));
    }
    return img;
}

// --- the gamble panel ------------------------------------------------------------------------

// The gamble panel's picture, a street photograph: a city street in daylight, a tall iron
// lattice tower and a large balloon-shaped sign in front of high-rise hotels under a blue sky,
// framed by a narrow light-green edge. The panel's controls lie over it: the heading over the
// bright sky at the top, the yellow captions over the hotels' dark glass below it, "past
// history" over the shaded street front.

// A high-rise: a facade with a grid of windows and a lighter sunlit edge on the left.
struct HighRise {
    // The facade's rectangle. drawGamblePanel runs each body down to the street line.
    QRectF body;
    QColor facade;
    QColor glass;
    qreal columnStep; // window pitch across
    qreal rowStep;    // window pitch down
    bool curtainWall; // a glass tower: mullions instead of punched windows
};

// Uses the rng passed in. For punched windows each window calls rng.range once, so the number of
// windows decides how many values the buildings drawn later see consumed before them.
void drawHighRise(QPainter& p, const HighRise& h, Rng& rng) {
    const QRectF& b = h.body;
    // The ramp is 0.22 lighter at the left edge, flat from 12% to 80% of the width, and 0.25
    // darker at the right edge.
    p.fillRect(b, horizontal(b, {{0, lighter(h.facade, 0.22)},
                                 {0.12, h.facade},
                                 {0.8, h.facade},
                                 {1, darker(h.facade, 0.25)}}));
    if (h.curtainWall) {
        // Sky reflected in the glass, brighter high up.
        p.fillRect(b, vertical(b, {{0, QColor(170, 205, 240, 90)},
                                   {0.5, QColor(120, 160, 200, 30)},
                                   {1, QColor(0, 0, 0, 40)}}));
        p.setPen(QPen(lighter(h.glass, 0.35), 0.8));
        // Vertical mullions start half a pitch in so they sit evenly across the body. Horizontal
        // ones start a full pitch below the top, which leaves the roof line clear.
        for (qreal x = b.left() + h.columnStep / 2; x < b.right(); x += h.columnStep) {
            p.drawLine(QPointF(x, b.top() + 1), QPointF(x, b.bottom()));
        }
        p.setPen(QPen(darker(h.glass, 0.3), 0.6));
        for (qreal y = b.top() + h.rowStep; y < b.bottom(); y += h.rowStep) {
            p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
        }
    } else {
        // A punched window fills 55% of the column pitch and 58% of the row pitch. Example for the
        // cream hotel, pitch 8 x 9: windows are 4.4 x 5.22, the first row starts 4.5 below the top
        // and the first column 2.8 in. The loop bounds keep every window 2 px above the bottom and
        // 1 px from the right edge.
        const qreal ww = h.columnStep * 0.55;
        const qreal wh = h.rowStep * 0.58;
        for (qreal y = b.top() + h.rowStep * 0.5; y + wh < b.bottom() - 2; y += h.rowStep) {
            for (qreal x = b.left() + (h.columnStep - ww) / 2 + 1; x + ww < b.right() - 1;
                 x += h.columnStep) {
                const QRectF w(x, y, ww, wh);
                // A larger shade both dims the top colour (0.35 minus the shade) and darkens the
                // bottom, so windows range from bright to dull.
                const double shade = rng.range(0.0, 0.25);
                p.fillRect(w, vertical(w, {{0, lighter(h.glass, 0.35 - shade)},
                                           {1, darker(h.glass, shade)}}));
            }
        }
    }
    // The roof line.
    p.fillRect(QRectF(b.left(), b.top(), b.width(), 1.5), lighter(h.facade, 0.45));
}

// A soft white cloud made of overlapping puffs around `centre`.
void cloud(QPainter& p, QPointF centre, qreal width, qreal height, Rng& rng) {
    // Seven ellipses are set along the width, largest in the middle. With t = (i + 0.5) / 7 the
    // radius is height x (0.45 + 0.35 sin(pi t)). For height 26 the middle puff (t = 0.5) is 20.8
    // before the random factor of 0.85 to 1.1.
    QPainterPath puffs;
    puffs.setFillRule(Qt::WindingFill); // overlapping puffs, no holes
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        const qreal t = (i + 0.5) / count;
        const qreal r = height * (0.45 + 0.35 * std::sin(M_PI * t)) * rng.range(0.85, 1.1);
        // A puff's centre rises by 0.55 of its radius, so larger puffs sit higher and the cloud
        // gets a rounded top.
        const QPointF c(centre.x() - width / 2 + width * t,
                        centre.y() + height * 0.25 - r * 0.55 + rng.range(-1.5, 1.5));
        puffs.addEllipse(c, r * 1.2, r);
    }
    // The rounded base rectangle fills the gaps under the puffs and flattens the cloud's bottom.
    QPainterPath base;
    base.addRoundedRect(QRectF(centre.x() - width / 2, centre.y(), width, height * 0.45),
                        height * 0.2, height * 0.2);
    puffs = puffs.united(base);
    // A white softShadow with zero offset is painted first, under the fill, as a soft edge. The
    // fill then fades from white at the top to a bluish grey at the bottom.
    softShadow(p, puffs, QPointF(0, 0), 2, QColor(255, 255, 255, 235));
    p.fillPath(puffs, vertical(puffs.boundingRect(), {{0, QColor(255, 255, 255, 250)},
                                                      {0.7, QColor(246, 249, 255, 235)},
                                                      {1, QColor(205, 218, 236, 220)}}));
}

// Half the width of the iron tower at height `y`: a slender top flaring to four wide feet.
qreal towerHalfWidth(qreal y) {
    // Control heights and half widths of a piecewise-linear profile; between two control heights
    // the half width is interpolated. Example: y = 45 lies between 30 and 60, so t = 0.5 and the
    // half width is 3.5 + 2.5 x 0.5 = 4.75. At or above y = 4 it is 0.8, and from 338 down it is
    // 90.
    const qreal ys[] = {4, 30, 60, 120, 170, 230, 280, 338};
    const qreal hw[] = {0.8, 3.5, 6, 11, 18, 30, 52, 90};
    if (y <= ys[0]) {
        return hw[0];
    }
    for (int i = 1; i < 8; ++i) {
        if (y <= ys[i]) {
            const qreal t = (y - ys[i - 1]) / (ys[i] - ys[i - 1]);
            return hw[i - 1] + (hw[i] - hw[i - 1]) * t;
        }
    }
    return hw[7];
}

void drawTower(QPainter& p, qreal cx) {
    const QColor iron(122, 80, 54);
    const QColor sunlit(205, 150, 100);
    const QColor shade(72, 46, 32);
    // Example: at the deck t = (232 - 230) / 50 = 0.04, so the half width is 30 + 22 x 0.04 =
    // 30.88. The legs and the platform below all start from this value.
    const qreal deck = 232; // the first platform; the legs stand below it
    const qreal foot = 338;
    // Traces one edge of the tower from `from` to `to` in 2 px steps: the left edge for side -1,
    // the right for side 1. The 0.01 tolerance lets the last step land on `to` despite rounding.
    auto outline = [&](qreal from, qreal to, int side) {
        QPainterPath edge;
        for (qreal y = from; y <= to + 0.01; y += 2) {
            const QPointF at(cx + side * towerHalfWidth(y), y);
            if (y == from) {
                edge.moveTo(at);
            } else {
                edge.lineTo(at);
            }
        }
        return edge;
    };
    // The shaft above the first platform: a tapering lattice.
    QPainterPath shaft;
    // The shaft is one closed polygon. It runs from the tip down the right edge to the deck, then
    // back up the left edge.
    shaft.moveTo(cx, 0);
    for (qreal y = 4; y <= deck; y += 2) {
        shaft.lineTo(cx + towerHalfWidth(y), y);
    }
    for (qreal y = deck; y >= 4; y -= 2) {
        shaft.lineTo(cx - towerHalfWidth(y), y);
    }
    shaft.closeSubpath();
    p.fillPath(shaft, horizontal(shaft.boundingRect(),
                                 {{0, QColor(sunlit.red(), sunlit.green(), sunlit.blue(), 150)},
                                  {0.5, QColor(iron.red(), iron.green(), iron.blue(), 120)},
                                  {1, QColor(shade.red(), shade.green(), shade.blue(), 170)}}));
    // save and restore bracket the clip, so strokes drawn after the bracing are not cut to the
    // shaft.
    p.save();
    p.setClipPath(shaft);
    p.setPen(QPen(shade, 0.7));
    // Cross-bracing: X's between the edges, closer together towards the top.
    for (qreal y = 8; y < deck;) {
        // The gap between X's is 0.9 of the half width, never under 4 px. Near y = 8 the half
        // width is about 1.2, so steps are 4; at y = 200 it is 24, so a step is 21.6. Each pass
        // draws both diagonals and the rung at the lower end.
        const qreal step = std::max<qreal>(4, towerHalfWidth(y) * 0.9);
        const qreal a = towerHalfWidth(y), b = towerHalfWidth(y + step);
        p.drawLine(QPointF(cx - a, y), QPointF(cx + b, y + step));
        p.drawLine(QPointF(cx + a, y), QPointF(cx - b, y + step));
        p.drawLine(QPointF(cx - b, y + step), QPointF(cx + b, y + step));
        y += step;
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(sunlit, 1.3));
    // The left edge is drawn in the sunlit colour and the right in shade, matching the lighting of
    // the fills.
    p.drawPath(outline(4, deck, -1));
    p.setPen(QPen(shade, 1.3));
    p.drawPath(outline(4, deck, 1));
    // The antenna and the top platform.
    p.setPen(QPen(shade, 1));
    p.drawLine(QPointF(cx, 0), QPointF(cx, 8));
    // Small platforms sit at y 28 and y 118 across the shaft.
    p.fillRect(QRectF(cx - 5, 28, 10, 3), iron);
    p.fillRect(QRectF(cx - 5, 28, 10, 1), sunlit);
    p.fillRect(QRectF(cx - 13, 118, 26, 4), iron);

    // The legs: four feet seen as two, each an open lattice, joined by the arch.
    for (const int side : {-1, 1}) {
        // Each leg is bounded outside by the profile from the deck to the foot. Inside, a curve
        // runs from innerFoot at the foot back up to innerTop at the deck. With half widths of
        // 30.88 at the deck and 90 at the foot, innerTop is 16.88 and innerFoot is 60.
        QPainterPath leg;
        const qreal innerTop = towerHalfWidth(deck) - 14;
        const qreal innerFoot = towerHalfWidth(foot) - 30;
        leg.moveTo(cx + side * towerHalfWidth(deck), deck);
        for (qreal y = deck; y <= foot; y += 2) {
            leg.lineTo(cx + side * towerHalfWidth(y), y);
        }
        leg.lineTo(cx + side * innerFoot, foot);
        leg.quadTo(cx + side * (innerTop + 2), deck + 50, cx + side * innerTop, deck);
        leg.closeSubpath();
        // The left leg takes the translucent sunlit colour and the right the translucent iron
        // colour.
        p.fillPath(leg, side < 0 ? QColor(sunlit.red(), sunlit.green(), sunlit.blue(), 190)
                                 : QColor(iron.red(), iron.green(), iron.blue(), 210));
        p.save();
        p.setClipPath(leg);
        p.setPen(QPen(shade, 0.8));
        // The lattice lines run from 10 to 100 px out from the centre, wider than the leg
        // anywhere, and the clip trims them to its shape.
        for (qreal y = deck; y < foot; y += 12) {
            p.drawLine(QPointF(cx + side * 10, y), QPointF(cx + side * 100, y + 12));
            p.drawLine(QPointF(cx + side * 100, y), QPointF(cx + side * 10, y + 12));
            p.drawLine(QPointF(cx + side * 10, y), QPointF(cx + side * 100, y));
        }
        p.restore();
        p.setPen(QPen(side < 0 ? sunlit : shade, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(leg);
        // The stone foot.
        const qreal fx = cx + side * (towerHalfWidth(foot) + innerFoot) / 2;
        // The stone block is centred between the leg's outer and inner foot, (90 + 60) / 2 = 75 px
        // from the centre. With cx = 124 the feet stand at x 49 and x 199.
        p.fillRect(QRectF(fx - 18, foot - 4, 36, 6),
                   vertical(QRectF(0, foot - 4, 1, 6),
                            {{0, QColor(220, 210, 190)}, {1, QColor(140, 130, 115)}}));
    }
    // The first platform and the arch under it.
    const qreal deckHalf = towerHalfWidth(deck) + 4;
    // The platform reaches 4 px past the shaft's half width on each side. The short dark blocks
    // every 5 px across it read as railing.
    p.fillRect(QRectF(cx - deckHalf, deck - 5, 2 * deckHalf, 7), iron);
    p.fillRect(QRectF(cx - deckHalf, deck - 5, 2 * deckHalf, 1.5), sunlit);
    for (qreal x = cx - deckHalf + 3; x < cx + deckHalf; x += 5) {
        p.fillRect(QRectF(x, deck - 3.5, 2, 3), shade);
    }
    QPainterPath arch;
    // The arch springs 30 px above the foot, 6 px outside the legs' inner foot, at a half width of
    // 66. Its control points near deck + 18 bend it up under the platform.
    const qreal archFoot = towerHalfWidth(foot) - 30 + 6;
    arch.moveTo(cx - archFoot, foot - 30);
    arch.cubicTo(cx - archFoot + 10, deck + 18, cx + archFoot - 10, deck + 18, cx + archFoot,
                 foot - 30);
    p.setPen(QPen(iron, 3));
    p.drawPath(arch);
    p.setPen(QPen(sunlit, 1));
    p.drawPath(arch.translated(0, -1.5));
}

// The balloon-shaped sign: a striped envelope with a lettered band, a basket and a post.
void drawBalloonSign(QPainter& p, QPointF c, qreal rx, qreal ry, qreal street) {
    // The post first, behind the basket.
    const QRectF post(c.x() - 3, c.y() + ry + 14, 6, street - (c.y() + ry + 14));
    // The post runs from 14 px below the envelope down to the street. With c = (212, 146) and ry =
    // 40 that is y 200 to 340. The basket drawn later, at y 198 to 207, covers the post's top.
    p.fillRect(post, horizontal(post, {{0, QColor(230, 220, 200)},
                                       {0.5, QColor(160, 150, 135)},
                                       {1, QColor(90, 84, 76)}}));
    // The 24 x 8 base stands on the street line.
    p.fillRect(QRectF(c.x() - 12, street - 8, 24, 8),
               vertical(QRectF(0, street - 8, 1, 8),
                        {{0, QColor(200, 190, 170)}, {1, QColor(110, 100, 90)}}));
    // The envelope: an egg shape, wide above and narrowing to the mouth.
    QPainterPath envelope;
    // Two mirrored cubics meet at the top point. Control points 1.33 rx out make the upper part
    // bulge wider than rx, and the shape narrows to a mouth 0.56 rx wide, 4 px below c.y() + ry.
    envelope.moveTo(c.x(), c.y() - ry);
    envelope.cubicTo(c.x() + rx * 1.33, c.y() - ry, c.x() + rx * 1.2, c.y() + ry * 0.55,
                     c.x() + rx * 0.28, c.y() + ry + 4);
    envelope.lineTo(c.x() - rx * 0.28, c.y() + ry + 4);
    envelope.cubicTo(c.x() - rx * 1.2, c.y() + ry * 0.55, c.x() - rx * 1.33, c.y() - ry, c.x(),
                     c.y() - ry);
    envelope.closeSubpath();
    // The shadow is drawn before the clip is set, so it can fall outside the envelope.
    softShadow(p, envelope, QPointF(3, 3), 3, QColor(0, 0, 0, 90));
    p.save();
    p.setClipPath(envelope);
    // Gores: curved stripes, as ellipses from the widest inwards.
    const QColor gores[] = {QColor(210, 28, 40), QColor(250, 244, 228), QColor(28, 70, 180),
                            QColor(246, 190, 30)};
    const int count = 12;
    for (int i = 0; i < count; ++i) {
        // Twelve ellipses, each narrower by rx x 1.4 / 12 and drawn over the last, leave curved
        // stripes in four repeating colours. Each is shifted right by up to about 0.06 rx, so the
        // stripes are not symmetric. Their height of 1.6 ry overshoots the envelope, and the clip
        // trims them.
        const qreal w = rx * 1.4 * (1.0 - double(i) / count);
        p.setPen(Qt::NoPen);
        p.setBrush(gores[i % 4]);
        p.drawEllipse(QPointF(c.x() + rx * 0.06 * i / count, c.y()), w, ry * 1.6);
    }
    // Round light: sun from the upper left.
    QRadialGradient light(c + QPointF(-rx * 0.45, -ry * 0.5), rx * 2.1);
    light.setColorAt(0, QColor(255, 255, 255, 120));
    light.setColorAt(0.35, QColor(255, 255, 255, 0));
    light.setColorAt(0.75, QColor(0, 0, 0, 40));
    light.setColorAt(1, QColor(0, 0, 0, 140));
    // Filling the whole bounding box works here because the clip still limits the light to the
    // envelope.
    p.fillRect(envelope.boundingRect(), light);
    // The lettered band round its middle.
    const QRectF band(c.x() - rx * 1.2, c.y() - 9, rx * 2.4, 18);
    p.fillRect(band, vertical(band, {{0, QColor(20, 30, 90)},
                                     {0.5, QColor(10, 16, 60)},
                                     {1, QColor(4, 8, 40)}}));
    p.fillRect(QRectF(band.left(), band.top(), band.width(), 1.5), QColor(250, 210, 90));
    p.fillRect(QRectF(band.left(), band.bottom() - 1.5, band.width(), 1.5), QColor(250, 210, 90));
    // The clip ends before the word and the outline, so neither is trimmed.
    p.restore();
    const QPainterPath word = placedText(QStringLiteral("CASINO"), font(Face::Serif, 14, true),
                                         QRectF(c.x() - rx * 0.78, c.y() - 6, rx * 1.56, 12));
    p.fillPath(word, vertical(word.boundingRect(),
                              {{0, QColor(255, 250, 200)}, {1, QColor(240, 180, 40)}}));
    p.setPen(QPen(QColor(60, 30, 20, 160), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(envelope);
    // Ropes and the basket.
    const qreal mouth = c.y() + ry + 4;
    // The mouth is at the same height as the envelope's lower edge. The ropes start on that edge
    // and meet the basket 8 px below.
    p.setPen(QPen(QColor(70, 50, 40), 0.8));
    p.drawLine(QPointF(c.x() - rx * 0.26, mouth), QPointF(c.x() - 6, mouth + 8));
    p.drawLine(QPointF(c.x() + rx * 0.26, mouth), QPointF(c.x() + 6, mouth + 8));
    const QRectF basket(c.x() - 7, mouth + 8, 14, 9);
    p.fillPath(rounded(basket, 2),
               vertical(basket, {{0, QColor(190, 130, 60)}, {1, QColor(110, 66, 30)}}));
    p.setPen(QPen(QColor(80, 46, 20), 0.6));
    for (qreal y = basket.top() + 3; y < basket.bottom(); y += 3) {
        p.drawLine(QPointF(basket.left() + 1, y), QPointF(basket.right() - 1, y));
    }
}

// A palm tree leaning a little, its crown at `top`.
void palm(QPainter& p, QPointF foot, QPointF top) {
    // Two quadratic curves meet at `top`. They start 6 px apart at the foot, with controls 6 and 3
    // px left of the midpoint, so the trunk narrows upward and bows left.
    QPainterPath trunk;
    trunk.moveTo(foot + QPointF(-3, 0));
    trunk.quadTo(QPointF((foot.x() + top.x()) / 2 - 6, (foot.y() + top.y()) / 2), top);
    trunk.quadTo(QPointF((foot.x() + top.x()) / 2 - 3, (foot.y() + top.y()) / 2),
                 foot + QPointF(3, 0));
    trunk.closeSubpath();
    p.fillPath(trunk, horizontal(trunk.boundingRect(),
                                 {{0, QColor(190, 150, 100)}, {1, QColor(110, 80, 50)}}));
    for (int i = 0; i < 7; ++i) {
        // Fronds fan from -170 to -8 degrees in 27 degree steps, all on the upper side of the
        // crown. Their tips are pushed 12 px down: at -90 the tip is 2 px below `top`, and at -170
        // it is about 25.6 left and 10.3 below.
        const qreal a = qDegreesToRadians(-170.0 + i * 27);
        const QPointF tip = top + QPointF(std::cos(a) * 26, std::sin(a) * 10 + 12);
        QPainterPath frond;
        frond.moveTo(top);
        frond.quadTo(top + QPointF(std::cos(a) * 14, std::sin(a) * 14 - 4), tip);
        frond.quadTo(top + QPointF(std::cos(a) * 12, std::sin(a) * 12 + 2), top);
        p.fillPath(frond, i % 2 ? QColor(40, 120, 50) : QColor(70, 160, 60));
    }
}

// A small car seen from the side, facing `right` or left.
void car(QPainter& p, const QRectF& body, const QColor& paint) {
    // The body is a lower shell over 40% to 85% of the height, united with a cabin over the top
    // 55% and spanning 22% to 74% across. One gradient over `body` colours both.
    QPainterPath shell;
    shell.addRoundedRect(
        QRectF(body.left(), body.top() + body.height() * 0.4, body.width(), body.height() * 0.45),
        3, 3);
    QPainterPath cabin;
    cabin.addRoundedRect(QRectF(body.left() + body.width() * 0.22, body.top(), body.width() * 0.52,
                                body.height() * 0.55),
                         4, 4);
    const QPainterPath whole = shell.united(cabin);
    p.fillPath(whole,
               vertical(body, {{0, lighter(paint, 0.35)}, {0.6, paint}, {1, darker(paint, 0.4)}}));
    const QRectF glass(body.left() + body.width() * 0.27, body.top() + 2, body.width() * 0.42,
                       body.height() * 0.36);
    p.fillPath(rounded(glass, 2),
               vertical(glass, {{0, QColor(200, 225, 250)}, {1, QColor(70, 100, 140)}}));
    // A strip of body paint down the middle of the glass splits it into two windows.
    p.fillRect(QRectF(glass.center().x() - 0.6, glass.top(), 1.2, glass.height()), paint);
    // Wheels are centred 22% in from each end and 2 px above the bottom. Their 3.4 px radius
    // therefore reaches 1.4 px below the body.
    for (const qreal x : {body.left() + body.width() * 0.22, body.right() - body.width() * 0.22}) {
        p.setPen(QPen(QColor(20, 20, 24), 1));
        p.setBrush(QColor(30, 30, 34));
        p.drawEllipse(QPointF(x, body.bottom() - 2), 3.4, 3.4);
        p.setBrush(QColor(170, 170, 180));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, body.bottom() - 2), 1.4, 1.4);
    }
}

QImage drawGamblePanel() {
    // Painted back to front: sky and clouds, far towers, hotels, street front, tower, palms,
    // balloon sign, then pavement, road and cars. The warm cast, the frame and the pixel grain
    // come last.
    const QRectF r(0, 0, 254, 375);
    QImage img = canvas(254, 375);
    QPainter p(&img);
    prepare(p);
    // One generator feeds the clouds, the far towers and the hotels' windows, in that order.
    Rng rng(0x40731);
    const qreal street = 340; // where the pavement meets the road

    // A clear blue sky, deepest at the top, hazy towards the street.
    p.fillRect(r, vertical(r, {{0, QColor(62, 128, 222)},
                               {0.3, QColor(112, 170, 238)},
                               {0.7, QColor(178, 212, 244)},
                               {1, QColor(210, 228, 246)}}));
    // Three clouds: one 190 px wide across the top centre, and two smaller ones at the right and
    // left.
    cloud(p, QPointF(128, 10), 190, 26, rng);
    cloud(p, QPointF(232, 62), 60, 16, rng);
    cloud(p, QPointF(18, 24), 44, 12, rng);

    // Far towers in the haze.
    for (int i = 0; i < 9; ++i) {
        // Nine pale blocks about 30 px apart, each nudged by up to 4 px, with tops between 40 and
        // 80, all reach down to the street line. The hotels then cover most of them.
        const qreal x = i * 30 - 8 + rng.range(-4, 4);
        const qreal top = 40 + rng.range(0, 40);
        p.fillRect(QRectF(x, top, rng.range(18, 30), street - top), QColor(150, 174, 204));
    }
    // The hotels: a dark glass tower in the middle, a bronze one at the left, a cream one at
    // the right with a crown, and a terracotta one between.
    const HighRise hotels[] = {
        {QRectF(196, 56, 58, street - 56), QColor(232, 218, 192), QColor(70, 110, 150), 8, 9,
         false},
        {QRectF(138, 36, 64, street - 36), QColor(176, 104, 72), QColor(60, 70, 90), 8, 8, false},
        {QRectF(50, 30, 98, street - 30), QColor(38, 72, 100), QColor(38, 72, 100), 7, 6, true},
        {QRectF(0, 32, 58, street - 32), QColor(120, 82, 58), QColor(52, 40, 38), 7, 8, false},
    };
    // Drawn in array order, so each later entry overlaps the earlier ones. The rightmost building
    // is drawn first and the one at x 0 last.
    for (const HighRise& h : hotels) {
        drawHighRise(p, h, rng);
    }
    // The cream hotel's crown and the bronze one's sign.
    {
        QPainterPath crown;
        // The crown's curve starts and ends on the roof corners of the building at x 196 (top 56)
        // and rises towards y 38 at its middle.
        crown.moveTo(196, 56);
        crown.quadTo(225, 38, 254, 56);
        crown.closeSubpath();
        p.fillPath(crown, vertical(crown.boundingRect(),
                                   {{0, QColor(250, 240, 220)}, {1, QColor(210, 194, 166)}}));
        // A 6 px band sits directly on the roof of the building at x 0, whose top is at y 32.
        p.fillRect(QRectF(0, 26, 58, 6), vertical(QRectF(0, 26, 1, 6), {{0, QColor(200, 170, 120)},
                                                                        {1, QColor(110, 80, 50)}}));
    }
    // The street front in the shade: shop windows and awnings under the hotels.
    const QRectF front(0, 286, 254, street - 286);
    // The shaded front covers y 286 down to the street line across every building and is drawn
    // after them. Nine shop windows sit at a 28 px pitch, their awnings alternating red and green.
    p.fillRect(front,
               vertical(front, {{0, QColor(40, 44, 58, 215)}, {1, QColor(24, 26, 34, 235)}}));
    for (int i = 0; i < 9; ++i) {
        const QRectF shop(4 + i * 28, 304, 20, 30);
        p.fillRect(shop, vertical(shop, {{0, QColor(120, 140, 160)}, {1, QColor(60, 70, 86)}}));
        const QColor awningColour = i % 2 ? QColor(200, 40, 50) : QColor(30, 120, 90);
        QPainterPath awning;
        // Each awning is a trapezoid 8 px tall, centred on the window's top edge, 2 px wider than
        // the window on each side at its lower edge.
        awning.moveTo(shop.left() - 2, shop.top() + 4);
        awning.lineTo(shop.left() + 1, shop.top() - 4);
        awning.lineTo(shop.right() - 1, shop.top() - 4);
        awning.lineTo(shop.right() + 2, shop.top() + 4);
        awning.closeSubpath();
        p.fillPath(awning, vertical(awning.boundingRect(),
                                    {{0, lighter(awningColour, 0.2)}, {1, awningColour}}));
    }

    // The tower is drawn after the street front, so its legs stand in front of the shops. The
    // balloon sign comes last of the scenery and overlaps the hotels at the right.
    drawTower(p, 124);
    palm(p, QPointF(10, street), QPointF(14, 236));
    palm(p, QPointF(244, street), QPointF(238, 246));
    drawBalloonSign(p, QPointF(212, 146), 38, 40, street);

    // The pavement and the road, with a taxi and a red car.
    const QRectF pavement(0, street - 4, 254, 8);
    // The pavement straddles the street line from y 336 to 344. The road fills the 31 rows below
    // it to the foot of the image.
    p.fillRect(pavement,
               vertical(pavement, {{0, QColor(200, 196, 186)}, {1, QColor(150, 146, 138)}}));
    const QRectF road(0, street + 4, 254, 375 - street - 4);
    p.fillRect(road, vertical(road, {{0, QColor(96, 98, 104)}, {1, QColor(70, 72, 78)}}));
    for (int i = 0; i < 6; ++i) {
        // Lane dashes are 22 px long every 44 px, on row 361.
        p.fillRect(QRectF(8 + i * 44, 361, 22, 2), QColor(245, 245, 240, 200));
    }
    car(p, QRectF(14, 344, 40, 16), QColor(245, 196, 30));
    car(p, QRectF(186, 348, 44, 17), QColor(200, 30, 36));

    // A sunny, slightly warm cast and the film's grain.
    p.fillRect(r, QColor(255, 220, 170, 14));
    // The narrow light-green edge.
    p.setBrush(Qt::NoBrush);
    // Two frames: a 3 px light-green line centred 1.5 px in covers the outer three pixels, and a 1
    // px darker line lies inside it.
    p.setPen(QPen(QColor(150, 232, 140), 3));
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    p.setPen(QPen(QColor(70, 140, 70), 1));
    p.drawRect(r.adjusted(3.5, 3.5, -3.5, -3.5));
    // The painter must end before the pixels are changed directly below.
    p.end();
    // Grain adds one offset between -6 and 6 to red, green and blue alike, clamped to 0..255, and
    // keeps alpha. Brightness changes but the tint does not. Reading each row as QRgb values needs
    // the image to hold 32 bits per pixel.
    Rng noise(0x6A1);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(noise.range(-6, 6));
            row[x] =
                qRgba(std::clamp(qRed(row[x]) + n, 0, 255), std::clamp(qGreen(row[x]) + n, 0, 255),
                      std::clamp(qBlue(row[x]) + n, 0, 255), qAlpha(row[x]));
        }
    }
    return img;
}

// A gamble button's picture: a glossy plate on the button face, optionally inside a rim of
// `edge` colour.
QImage drawGambleButton(int w, int h, const QColor& face, const QString& words, const QColor& ink,
                        const QColor& edge = QColor()) {
    QImage img = canvas(w, h);
    img.fill(buttonFace());
    QPainter p(&img);
    prepare(p);
    // Without a valid `edge` (the default QColor()) the plate fills the whole image. With one, a 2
    // px rim is drawn and the plate shrinks inside it, so the 64 x 26 RED button's plate is 60 x
    // 22.
    QRectF plate(0, 0, w, h);
    if (edge.isValid()) {
        p.fillPath(
            rounded(plate, 4),
            vertical(plate, {{0, lighter(edge, 0.5)}, {0.5, edge}, {1, darker(edge, 0.35)}}));
        p.setPen(QPen(darker(edge, 0.55), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(plate.adjusted(0.4, 0.4, -0.4, -0.4), 4, 4);
        plate.adjust(2, 2, -2, -2);
    }
    // The plate gets radius 3 and lettering in the bold serif face at size 15.
    glossyButton(p, plate, 3, face, words, ink, 15, Face::Serif);
    return img;
}

// A word on a bar between two gold rules, for the gamble's outcome; `glass` adds a sheen over
// the bar.
QImage drawOutcome(const QString& word, const QBrush& bar, bool glass, const QColor& top,
                   const QColor& bottom, const QColor& glowColour, const QColor& outline) {
    QImage img = canvas(150, 30);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, 150, 30);
    // The bar brush comes from the caller; for LOSE it is a horizontal red-to-green ramp.
    p.fillRect(r, bar);
    if (glass) {
        p.fillRect(r, vertical(r, {{0, QColor(255, 255, 255, 90)},
                                   {0.45, QColor(255, 255, 255, 15)},
                                   {0.55, QColor(0, 0, 0, 20)},
                                   {1, QColor(0, 0, 0, 130)}}));
    }
    // Gold rules on rows 1 and 28 frame the word.
    p.fillRect(QRectF(0, 1, 150, 1), QColor(200, 160, 60));
    p.fillRect(QRectF(0, 28, 150, 1), QColor(200, 160, 60));
    const QPainterPath text =
        placedText(word, font(Face::Serif, 24, true), r.adjusted(6, 4, -6, -4));
    // The glow goes down first and the outlined lettering over it. The lettering's fill brightens
    // to 0.3 lighter than `top` at its middle before falling to `bottom`.
    glow(p, text, 3, glowColour);
    drawLettering(p, text,
                  vertical(text.boundingRect(), {{0, top}, {0.5, lighter(top, 0.3)}, {1, bottom}}),
                  outline, 1.0);
    return img;
}

// --- cards and suits -------------------------------------------------------------------------

enum Suit { Hearts, Clubs, Diamonds, Spades };

// A suit symbol filling `b`.
QPainterPath suitPath(Suit suit, const QRectF& b) {
    // Shapes are written in a unit box: at(x, y) maps (0, 0) to the top-left of b and (1, 1) to
    // its bottom-right, so one outline scales to any box.
    QPainterPath path;
    const qreal l = b.left(), t = b.top(), w = b.width(), h = b.height();
    auto at = [&](qreal x, qreal y) { return QPointF(l + x * w, t + y * h); };
    switch (suit) {
    case Hearts:
        path.moveTo(at(0.5, 0.25));
        path.cubicTo(at(0.5, 0.05), at(0.0, -0.02), at(0.02, 0.35));
        path.cubicTo(at(0.05, 0.62), at(0.35, 0.78), at(0.5, 1.0));
        path.cubicTo(at(0.65, 0.78), at(0.95, 0.62), at(0.98, 0.35));
        path.cubicTo(at(1.0, -0.02), at(0.5, 0.05), at(0.5, 0.25));
        break;
    case Diamonds:
        path.moveTo(at(0.5, 0.0));
        path.quadTo(at(0.72, 0.28), at(0.92, 0.5));
        path.quadTo(at(0.72, 0.72), at(0.5, 1.0));
        path.quadTo(at(0.28, 0.72), at(0.08, 0.5));
        path.quadTo(at(0.28, 0.28), at(0.5, 0.0));
        break;
    case Spades: {
        // The spade's two lobes join the stem at x 0.47 and 0.53. The stem flares to a base from
        // 0.28 to 0.72 along the bottom of the box.
        path.moveTo(at(0.5, 0.0));
        path.cubicTo(at(0.62, 0.2), at(1.0, 0.35), at(0.98, 0.6));
        path.cubicTo(at(0.96, 0.82), at(0.66, 0.86), at(0.53, 0.7));
        path.quadTo(at(0.56, 0.9), at(0.72, 1.0));
        path.lineTo(at(0.28, 1.0));
        path.quadTo(at(0.44, 0.9), at(0.47, 0.7));
        path.cubicTo(at(0.34, 0.86), at(0.04, 0.82), at(0.02, 0.6));
        path.cubicTo(at(0.0, 0.35), at(0.38, 0.2), at(0.5, 0.0));
        break;
    }
    case Clubs: {
        // Three circles with a diameter of 0.46 of the box sit one at the top centre and two lower
        // at the sides. The rectangle in the middle fills the gap they leave, and everything is
        // united with the stem into one shape.
        const qreal r = 0.23;
        path.addEllipse(QRectF(at(0.5 - r, 0.02), QSizeF(2 * r * w, 2 * r * h)));
        path.addEllipse(QRectF(at(0.04, 0.36), QSizeF(2 * r * w, 2 * r * h)));
        path.addEllipse(QRectF(at(0.96 - 2 * r, 0.36), QSizeF(2 * r * w, 2 * r * h)));
        QPainterPath stem;
        stem.moveTo(at(0.46, 0.5));
        stem.quadTo(at(0.45, 0.88), at(0.28, 1.0));
        stem.lineTo(at(0.72, 1.0));
        stem.quadTo(at(0.55, 0.88), at(0.54, 0.5));
        stem.closeSubpath();
        QPainterPath middle;
        middle.addRect(QRectF(at(0.35, 0.3), QSizeF(0.3 * w, 0.3 * h)));
        path = path.united(stem).united(middle);
        break;
    }
    }
    // simplified() merges overlapping subpaths into one outline, so later fills and intersections
    // see a single shape.
    return path.simplified();
}

bool isRed(Suit s) {
    return s == Hearts || s == Diamonds;
}

void fillSuit(QPainter& p, Suit s, const QRectF& b, bool shine) {
    // The gradient spans `b`, not the path's own box, so every suit's colours run the same way
    // within the same box. `shine` adds a translucent spot in the upper left, cut to the suit.
    const QPainterPath path = suitPath(s, b);
    if (isRed(s)) {
        p.fillPath(path, vertical(b, {{0, QColor(255, 90, 80)},
                                      {0.5, QColor(215, 10, 20)},
                                      {1, QColor(140, 0, 5)}}));
    } else {
        p.fillPath(path, vertical(b, {{0, QColor(90, 90, 100)},
                                      {0.5, QColor(20, 20, 26)},
                                      {1, QColor(0, 0, 0)}}));
    }
    if (shine) {
        QPainterPath spot;
        spot.addEllipse(QRectF(b.left() + b.width() * 0.18, b.top() + b.height() * 0.1,
                               b.width() * 0.38, b.height() * 0.3));
        p.fillPath(path.intersected(spot), QColor(255, 255, 255, 110));
    }
}

// The card's white face with rounded corners on a dark ground.
void cardBlank(QPainter& p, const QRectF& r) {
    // The dark ground shows only in the corners that the rounded card leaves uncovered.
    p.fillRect(r, QColor(40, 40, 48));
    const QRectF card = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(vertical(card, {{0, Qt::white}, {1, QColor(236, 234, 226)}}));
    p.drawRoundedRect(card, 7, 7);
}

QImage drawAce(Suit suit) {
    QImage img = canvas(100, 153);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, 100, 153);
    cardBlank(p, r);
    const QColor ink = isRed(suit) ? QColor(200, 10, 20) : QColor(15, 15, 20);
    // Corner indices, the lower one turned round.
    for (int corner = 0; corner < 2; ++corner) {
        // The second pass turns the painter half a turn about the card's centre. Translating by
        // (100, 153) and rotating 180 degrees sends (x, y) to (100 - x, 153 - y), so the index
        // drawn at (5, 6) lands upside down in the bottom-right corner. save and restore undo the
        // turn.
        p.save();
        if (corner == 1) {
            p.translate(100, 153);
            p.rotate(180);
        }
        p.fillPath(
            placedText(QStringLiteral("A"), font(Face::Serif, 22, true), QRectF(5, 6, 16, 19)),
            ink);
        fillSuit(p, suit, QRectF(6, 28, 14, 15), false);
        p.restore();
    }
    // The big pip, with a fine frame like a printed ace.
    const QRectF pip(22, 44, 56, 62);
    // The pip's shadow is drawn first, 1.5 px right and 2 px down.
    softShadow(p, suitPath(suit, pip), QPointF(1.5, 2), 2, QColor(0, 0, 0, 80));
    fillSuit(p, suit, pip, true);
    // The frame's pen is reddish for hearts and diamonds and grey otherwise, both at alpha 70.
    p.setPen(QPen(QColor(isRed(suit) ? 200 : 40, 40, 40, 70), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 30, 68, 93), 4, 4);
    return img;
}

// The joker standing for the card face down: a jester in a medallion on a rainbow.
QImage drawJoker() {
    QImage img = canvas(100, 153);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, 100, 153);
    cardBlank(p, r);
    const QRectF back(6, 6, 88, 141);
    const QPainterPath backPath = rounded(back, 4);
    // The rainbow: bands of the spectrum across the card, corner to corner.
    QLinearGradient rainbow(back.topLeft(), back.bottomRight());
    // Eight stops at i / 7 run from the top-left to the bottom-right. The first and last are the
    // same red, so both corners end in red.
    const QColor bands[] = {QColor(230, 30, 40),  QColor(250, 130, 20), QColor(250, 220, 30),
                            QColor(40, 180, 60),  QColor(30, 140, 230), QColor(70, 50, 190),
                            QColor(150, 40, 190), QColor(230, 30, 40)};
    for (int i = 0; i < 8; ++i) {
        rainbow.setColorAt(i / 7.0, bands[i]);
    }
    p.fillPath(backPath, rainbow);
    p.save();
    p.setClipPath(backPath);
    // Soft rays from behind the medallion, and a sheen over the top.
    const QPointF hub(50, 70);
    // 24 wedges at 15 degree steps, each 7.5 degrees wide, light half the circle around the hub.
    // Their 120 px length reaches past the card, and the clip to the back trims them.
    for (int i = 0; i < 24; ++i) {
        const qreal a = qDegreesToRadians(i * 15.0);
        const qreal b = qDegreesToRadians(i * 15.0 + 7.5);
        QPainterPath ray;
        ray.moveTo(hub);
        ray.lineTo(hub + QPointF(std::cos(a), std::sin(a)) * 120);
        ray.lineTo(hub + QPointF(std::cos(b), std::sin(b)) * 120);
        ray.closeSubpath();
        p.fillPath(ray, QColor(255, 255, 255, 34));
    }
    p.fillRect(back, vertical(back, {{0, QColor(255, 255, 255, 70)},
                                     {0.35, QColor(255, 255, 255, 0)},
                                     {1, QColor(0, 0, 0, 50)}}));
    p.restore();
    // The gold line sits 3 px inside the back. It is drawn after restore, so it is not clipped.
    p.setPen(QPen(QColor(240, 200, 90), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(back.adjusted(3, 3, -3, -3), 3, 3);
    // Medallion with the jester.
    const QPointF c(50, 70);
    QRadialGradient medal(c - QPointF(6, 8), 40);
    medal.setColorAt(0, QColor(255, 250, 230));
    medal.setColorAt(1, QColor(225, 210, 170));
    p.setPen(QPen(QColor(200, 150, 40), 2.5));
    p.setBrush(medal);
    p.drawEllipse(c, 34, 38);
    // The hat: three drooping points with bells.
    const QColor hats[] = {QColor(200, 20, 30), QColor(30, 130, 60), QColor(110, 40, 180)};
    const QPointF tips[] = {QPointF(24, 56), QPointF(50, 38), QPointF(76, 56)};
    // Each hat point starts at the band (y 70), curves out to its tip and returns. Its first
    // control point leans 4 px inward for the outer points and not at all for the middle one. A
    // bell hangs on every tip.
    for (int i = 0; i < 3; ++i) {
        QPainterPath point;
        point.moveTo(38 + 8 * i, 70);
        point.quadTo(tips[i].x() - (i - 1) * 4, tips[i].y() - 12, tips[i].x(), tips[i].y());
        point.quadTo(44 + 6 * i, 58, 48 + 8 * i - 2, 70);
        point.closeSubpath();
        p.fillPath(point,
                   vertical(point.boundingRect(), {{0, lighter(hats[i], 0.35)}, {1, hats[i]}}));
        QRadialGradient bell(tips[i] - QPointF(1, 1), 4);
        bell.setColorAt(0, QColor(255, 250, 200));
        bell.setColorAt(1, QColor(210, 150, 20));
        p.setPen(QPen(QColor(120, 80, 0), 0.5));
        p.setBrush(bell);
        p.drawEllipse(tips[i], 3.5, 3.5);
    }
    // The gold band is drawn after the points, so it covers the place where they start.
    p.fillRect(QRectF(34, 68, 32, 5), vertical(QRectF(0, 68, 1, 5), {{0, QColor(255, 230, 120)},
                                                                     {1, QColor(200, 140, 20)}}));
    // Face.
    p.setPen(QPen(QColor(150, 100, 70), 0.6));
    p.setBrush(QColor(255, 225, 200));
    p.drawEllipse(QRectF(37, 72, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 20, 20));
    p.drawEllipse(QPointF(45, 82), 1.6, 2);
    p.drawEllipse(QPointF(55, 82), 1.6, 2);
    p.setBrush(QColor(230, 60, 60));
    p.drawEllipse(QPointF(50, 87), 2, 2);
    QPainterPath grin;
    grin.moveTo(43, 90);
    grin.quadTo(50, 97, 57, 90);
    p.setPen(QPen(QColor(150, 20, 30), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(grin);
    // Ruff collar.
    for (int i = 0; i < 5; ++i) {
        // Five overlapping ovals 6 px apart, alternating gold and white, form the ruff just below
        // the face.
        p.setPen(QPen(QColor(200, 150, 40), 0.6));
        p.setBrush(i % 2 ? QColor(255, 255, 255) : QColor(250, 220, 120));
        p.drawEllipse(QPointF(38 + i * 6, 101), 4.2, 3.2);
    }
    const QPainterPath word =
        placedText(QStringLiteral("JOKER"), font(Face::Bubble, 20), QRectF(18, 114, 64, 20));
    drawLettering(
        p, word,
        vertical(word.boundingRect(), {{0, QColor(255, 245, 180)}, {1, QColor(230, 160, 30)}}),
        QColor(80, 20, 0), 2.5);
    return img;
}

QImage drawSuitIcon(Suit suit) {
    // The suit is drawn on a rounded white tile over the window's button face, in a 50 x 50
    // picture.
    QImage img = canvas(50, 50);
    img.fill(buttonFace());
    QPainter p(&img);
    prepare(p);
    const QRectF r(0.5, 0.5, 49, 49);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.setBrush(vertical(r, {{0, Qt::white}, {1, QColor(226, 224, 216)}}));
    p.drawRoundedRect(r, 6, 6);
    const QRectF pip(9, 8, 32, 34);
    softShadow(p, suitPath(suit, pip), QPointF(1, 1.5), 1, QColor(0, 0, 0, 90));
    fillSuit(p, suit, pip, true);
    return img;
}

// --- coins, markers, icon --------------------------------------------------------------------

QImage drawCoinPicture(double tilt) {
    QImage img = canvas(40, 40);
    QPainter p(&img);
    prepare(p);
    // A full coin (tilt 1 or more) fills a square 37 x 37 box. Any smaller tilt gets a box 37 wide
    // and 26 tall, from y 7 to 33, centred in the 40 x 40 image.
    coin(p, tilt >= 1.0 ? QRectF(1.5, 1.5, 37, 37) : QRectF(1.5, 7, 37, 26), tilt, Emblem::Dollar);
    return img;
}

// A line marker: a bevelled badge with the line's number.
QImage drawMarker(int line, bool lit) {
    QImage img = canvas(45, 25);
    img.fill(QColor(8, 10, 24));
    QPainter p(&img);
    prepare(p);
    // Lit markers take their colour from the line's colour through bgr(). Unlit ones are a flat
    // grey whatever the line.
    const QColor face = lit ? bgr(core::lineColour(line)) : QColor(168, 168, 168);
    const QRectF r(0.5, 0.5, 44, 24);
    // The outer plate ramps from 0.6 lighter to 0.5 darker only in its top and bottom fifths. The
    // face inset 2 px on top of it covers most of the plate, so the ramp shows as a bevelled rim.
    p.fillPath(
        rounded(r, 7),
        vertical(r, {{0, lighter(face, 0.6)}, {0.2, face}, {0.8, face}, {1, darker(face, 0.5)}}));
    const QRectF inner = r.adjusted(2, 2, -2, -2);
    p.fillPath(rounded(inner, 5), face);
    // Gloss on the upper third only, the face flat below it.
    QPainterPath upper =
        rounded(QRectF(inner.left() + 1, inner.top() + 0.5, inner.width() - 2, 8), 4);
    // The gloss is a band 8 px tall, fading from white at alpha 150 to alpha 20.
    p.fillPath(upper, vertical(upper.boundingRect(),
                               {{0, QColor(255, 255, 255, 150)}, {1, QColor(255, 255, 255, 20)}}));
    p.setPen(QPen(darker(face, 0.65), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 7, 7);
    // The number is fitted to a 21 x 17 box centred in the 45 x 25 badge.
    const QPainterPath number =
        placedText(QString::number(line), font(Face::Serif, 17, true), QRectF(12, 4, 21, 17));
    // Lit: a dark halo 1.2 px wide from a 2.4 px stroke, then white. Unlit: a white copy 1 px
    // lower, then black, so the number looks pressed into the grey.
    if (lit) {
        QPainterPathStroker edge;
        edge.setWidth(2.4);
        edge.setJoinStyle(Qt::RoundJoin);
        p.fillPath(edge.createStroke(number), QColor(0, 0, 0, 190));
        p.fillPath(number, Qt::white);
    } else {
        p.fillPath(number.translated(0, 1), QColor(255, 255, 255, 140));
        p.fillPath(number, Qt::black);
    }
    return img;
}

// `img` in at most `count` colours, see-through pixels among them: each pixel is either clear
// or opaque (half coverage decides), and the opaque ones take the nearest of `count` - 1
// colours found by median cut.
QImage inColours(const QImage& source, int count) {
    // Only pixels with alpha 128 or more enter the palette search; all others become fully clear
    // at the end.
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRgb> opaque;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(row[x]) >= 128) {
                opaque.push_back(row[x]);
            }
        }
    }
    // Median cut: split the box with the widest channel at its median until there are enough.
    using Box = std::vector<QRgb>;
    // channel(c, k) gives red, green or blue for k = 0, 1 or 2.
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    // Returns the channel with the largest spread in b and stores that spread in `range`; on a tie
    // the earlier channel wins. For an empty box every spread is -255, so range stays -1 and
    // channel 0 is returned.
    auto widest = [&](const Box& b, int& range) {
        int best = 0;
        range = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const QRgb c : b) {
                lo = std::min(lo, channel(c, k));
                hi = std::max(hi, channel(c, k));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = k;
            }
        }
        return best;
    };
    // The cut makes count - 1 boxes, one slot being kept for clear, so count 16 gives at most 15
    // opaque colours. When no pixel is opaque, the single box is empty and the palette gets one
    // black entry, which keeps palette.front() valid.
    std::vector<Box> boxes{opaque};
    while (static_cast<int>(boxes.size()) < count - 1) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int range = 0;
            const int k = widest(boxes[i], range);
            // A box is split only if it has two or more pixels and a spread above zero. Among
            // those the widest spread wins, and on a tie the earlier box. If no box qualifies,
            // every remaining box holds a single colour and splitting stops early.
            if (boxes[i].size() > 1 && range > pickRange) {
                pick = static_cast<int>(i);
                pickRange = range;
                pickChannel = k;
            }
        }
        if (pick < 0) {
            break;
        }
        Box& b = boxes[static_cast<std::size_t>(pick)];
        std::sort(b.begin(), b.end(), [&](QRgb a, QRgb c) {
            return channel(a, pickChannel) < channel(c, pickChannel);
        });
        // After sorting by that channel, the upper half moves to a new box and the lower half
        // stays. A box of 5 pixels keeps 2 and the new box takes 3.
        Box upper(b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2), b.end());
        b.resize(b.size() / 2);
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (const QRgb c : b) {
            r += qRed(c);
            g += qGreen(c);
            bl += qBlue(c);
        }
        // Each palette colour is the mean of its box; the max with 1 covers the empty box.
        const long n = std::max<long>(1, static_cast<long>(b.size()));
        palette.push_back(qRgb(int(r / n), int(g / n), int(bl / n)));
    }
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(row[x]) < 128) {
                row[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // The nearest colour is chosen by squared difference weighted 3, 4 and 2 for red,
            // green and blue, so green differences count most. The palette always has at least one
            // entry here.
            QRgb best = palette.front();
            int bestDistance = 1 << 30;
            for (const QRgb c : palette) {
                const int dr = qRed(c) - qRed(row[x]);
                const int dg = qGreen(c) - qGreen(row[x]);
                const int db = qBlue(c) - qBlue(row[x]);
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
            row[x] = best;
        }
    }
    return img;
}

// The program's icon: a golden seven on a glossy red plate in a gold frame, drawn in few
// tones so that it keeps its look in 16 colours.
QImage drawIcon() {
    QImage img = canvas(32, 32);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, 32, 32);
    const QPainterPath plate = rounded(r, 5);
    p.fillPath(plate, QColor(140, 96, 12)); // the frame's dark outer line
    // The bright layer is inset 1 px. The darker layer over it is the same rectangle moved in 1 px
    // from its top and left only, so the bright gold stays visible as a 1 px line along the top
    // and left.
    const QRectF bright = r.adjusted(1, 1, -1, -1);
    p.fillPath(rounded(bright, 4), QColor(250, 206, 84));
    p.fillPath(rounded(bright.adjusted(1, 1, 0, 0), 4), QColor(196, 134, 24));
    // The red face is inset 2.5 px. Its top 11 rows are lightened and its bottom 6 darkened, each
    // cut to the face's rounded outline.
    const QRectF face = r.adjusted(2.5, 2.5, -2.5, -2.5);
    const QPainterPath facePath = rounded(face, 3);
    p.fillPath(facePath, QColor(206, 22, 26));
    QPainterPath upper;
    upper.addRect(QRectF(face.left(), face.top(), face.width(), 11));
    p.fillPath(facePath.intersected(upper), QColor(238, 66, 52));
    QPainterPath lower;
    lower.addRect(QRectF(face.left(), face.bottom() - 6, face.width(), 6));
    p.fillPath(facePath.intersected(lower), QColor(150, 6, 16));
    const QPainterPath seven =
        placedText(QStringLiteral("7"), font(Face::Serif, 28, true), QRectF(7, 4, 18, 24));
    drawLettering(
        p, seven,
        vertical(seven.boundingRect(), {{0, QColor(255, 250, 200)}, {1, QColor(236, 170, 30)}}),
        QColor(60, 0, 0), 1.6);
    // Painting must end before the image is read and reduced. A count of 16 leaves at most 15
    // opaque colours plus clear.
    p.end();
    return inColours(img, 16);
}

} // namespace

// Each entry pairs a picture's name and size with a flag and a function that draws it. The six bet
// amounts give play1 to play6, so play4 draws the button for 5.
void addPanelPictures(Pictures& out) {
    const int bets[] = {1, 2, 3, 5, 10, 20};
    for (int i = 0; i < 6; ++i) {
        out.push_back({QStringLiteral("play%1").arg(i + 1), QSize(60, 40), false,
                       [bet = bets[i]] { return drawPlay(bet); }});
    }
    out.push_back({QStringLiteral("panfreespin"), QSize(804, 134), false, drawFreeSpinPanel});
    out.push_back({QStringLiteral("takewin"), QSize(120, 40), false, [] {
                       return drawGambleButton(120, 40, QColor(215, 20, 25),
                                               QStringLiteral("Take Win"), Qt::white);
                   }});
    out.push_back({QStringLiteral("pandouble"), QSize(254, 375), false, drawGamblePanel});
    out.push_back({QStringLiteral("betred"), QSize(64, 26), false, [] {
                       return drawGambleButton(64, 26, QColor(215, 25, 25), QStringLiteral("RED"),
                                               QColor(10, 0, 0), QColor(255, 214, 20));
                   }});
    out.push_back({QStringLiteral("cancelbet"), QSize(100, 26), false, [] {
                       return drawGambleButton(100, 26, QColor(30, 80, 215),
                                               QStringLiteral("TAKE WIN"), Qt::white);
                   }});
    out.push_back({QStringLiteral("betblack"), QSize(64, 26), false, [] {
                       return drawGambleButton(64, 26, QColor(250, 206, 20),
                                               QStringLiteral("BLACK"), QColor(10, 10, 12));
                   }});
    // WIN in gold on a black band; LOSE in purple on a red-to-green bar.
    // WIN in gold on a black band; LOSE in purple on a red-to-green bar.
    out.push_back(
        {QStringLiteral("gamblewin"), QSize(150, 30), false, [] {
             const QRectF r(0, 0, 150, 30);
             const QColor gold(255, 236, 140);
             return drawOutcome(
                 QStringLiteral("WIN"),
                 vertical(r, {{0, QColor(40, 40, 44)}, {0.5, QColor(6, 6, 8)}, {1, Qt::black}}),
                 false, gold, QColor(200, 130, 10),
                 QColor(gold.red(), gold.green(), gold.blue(), 110), QColor(40, 20, 0));
         }});
    // Of the two outcome bars, only LOSE passes true for the sheen over its ramp.
    out.push_back({QStringLiteral("gamblelose"), QSize(150, 30), false, [] {
                       const QRectF r(0, 0, 150, 30);
                       return drawOutcome(QStringLiteral("LOSE"),
                                          horizontal(r, {{0, QColor(235, 20, 20)},
                                                         {0.5, QColor(190, 130, 20)},
                                                         {1, QColor(20, 180, 40)}}),
                                          true, QColor(200, 110, 255), QColor(90, 0, 140),
                                          QColor(0, 0, 0, 120), QColor(255, 240, 255));
                   }});
    // Tilt 1.0 selects the square box in drawCoinPicture, and 0.55 the flatter one.
    out.push_back(
        {QStringLiteral("dollar"), QSize(40, 40), true, [] { return drawCoinPicture(1.0); }});
    out.push_back(
        {QStringLiteral("halfcoin"), QSize(40, 40), true, [] { return drawCoinPicture(0.55); }});
    // The banners' lettering keeps inside what its control shows of the picture: ctlfrees1
    // shows the top 49 rows, ctrlfreesleft1 the top 56 (and the count of spins left stands to
    // the right of column 544), freespinscompleted1 all of it.
    const QColor orange(255, 120, 0), yellow(255, 215, 0), red(225, 20, 40), pink(255, 110, 190);
    // The drawing functions are stored in `out`, so the colours are captured by value rather than
    // by reference to these locals.
    out.push_back({QStringLiteral("ctlfrees"), QSize(484, 57), true, [=] {
                       return drawBanner(484, 57, QStringLiteral("FreeSpins Awarded"),
                                         QRectF(2, 1, 480, 46), Qt::AlignCenter, orange, yellow);
                   }});
    out.push_back({QStringLiteral("ctrlfreesleft"), QSize(580, 57), true, [=] {
                       // Right alignment in an area ending at x 536 puts the glyph box's right
                       // edge at 536 - 7.5 = 528.5, left of column 544.
                       return drawBanner(580, 57, QStringLiteral("FreeSpins Remaining ="),
                                         QRectF(2, 2, 534, 52), Qt::AlignRight | Qt::AlignVCenter,
                                         orange, yellow);
                   }});
    out.push_back({QStringLiteral("freespinscompleted"), QSize(484, 57), true, [=] {
                       return drawBanner(484, 57, QStringLiteral("FreeSpins Completed"),
                                         QRectF(2, 2, 480, 52), Qt::AlignCenter, red, pink);
                   }});
    for (int k = 1; k <= 50; ++k) {
        out.push_back({QStringLiteral("linepics%1").arg(k, 2, 10, QLatin1Char('0')), QSize(45, 25),
                       false, [k] { return drawMarker(k <= 25 ? k : k - 25, k <= 25); }});
    }
    // card1 to card4 are aces in the order hearts, clubs, diamonds, spades, and card5 is the
    // joker. card6 to card9 are the suit tiles in that same order.
    const Suit suits[] = {Hearts, Clubs, Diamonds, Spades};
    for (int i = 0; i < 4; ++i) {
        out.push_back({QStringLiteral("card%1").arg(i + 1), QSize(100, 153), false,
                       [s = suits[i]] { return drawAce(s); }});
    }
    out.push_back({QStringLiteral("card5"), QSize(100, 153), false, drawJoker});
    for (int i = 0; i < 4; ++i) {
        out.push_back({QStringLiteral("card%1").arg(i + 6), QSize(50, 50), false,
                       [s = suits[i]] { return drawSuitIcon(s); }});
    }
    out.push_back({QStringLiteral("icon"), QSize(32, 32), true, drawIcon});
}

} // namespace tindaro::assetgen
