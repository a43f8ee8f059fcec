// The reels: the strips' background, the twelve symbols, the strip pictures, the scatter and
// wild animation frames and the symbol pictures of the pay table.

#include "symbols.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace tindaro::assetgen {

namespace {

using core::Symbol;

// --- the strips' background ------------------------------------------------------------------

// One tile: a red and yellow glow with sparkles and small stars. Whatever reaches over the
// tile's top or bottom edge is drawn again on the other side, so stacked tiles join seamlessly.
QImage backgroundTile() {
    // The lambda runs on the first call only, and C++ makes this static initialisation
    // thread-safe. That matters because symbolCell is reached from several threads. Every later
    // call returns the same stored image.
    static const QImage tile = [] {
        QImage img = canvas(cellSize, cellSize);
        QPainter p(&img);
        prepare(p);
        const QRectF r(0, 0, cellSize, cellSize);
        // The stops mirror about 0.5: dark red at both side edges and orange in the middle, so the
        // left and right edges match.
        p.fillRect(r, horizontal(r, {{0, QColor(120, 0, 0)},
                                     {0.18, QColor(205, 30, 0)},
                                     {0.5, QColor(250, 120, 0)},
                                     {0.82, QColor(205, 30, 0)},
                                     {1, QColor(120, 0, 0)}}));
        // The glow has a radius of 80 round the tile's centre. Its last stop has alpha 0, so it
        // fades out and leaves no hard circular edge.
        QRadialGradient glowing(r.center(), 80);
        glowing.setColorAt(0, QColor(255, 236, 110, 235));
        glowing.setColorAt(0.45, QColor(255, 190, 40, 150));
        glowing.setColorAt(1, QColor(255, 120, 0, 0));
        p.fillRect(r, glowing);
        // The seed is a constant, so the layout depends only on Rng's sequence for that seed, not
        // on when or where the tile is drawn.
        Rng rng(0x5EED0001);
        // Every third pass (i = 0, 3, ..., 24) draws a star, giving 9 stars and 17 sparkles. Each
        // pass takes x, y, size and alpha from rng in that order, so adding or reordering a draw
        // moves every later decoration.
        for (int i = 0; i < 26; ++i) {
            // x stays 4 units away from the side edges because only the vertical direction wraps;
            // y may fall anywhere in the tile.
            const QPointF c(rng.range(4, cellSize - 4), rng.range(0, cellSize));
            const bool star = i % 3 == 0;
            const qreal size = star ? rng.range(2.5, 4.5) : rng.range(2.5, 6.5);
            const int alpha = int(rng.range(120, 230));
            // Each decoration is drawn at its own y and again one tile height above and below;
            // most of each copy falls outside and is clipped. Take a sparkle at y = 2 that reaches
            // 4 units over the top edge. Its copy at y = 2 + cellSize puts those 4 units into the
            // bottom rows, so stacked tiles show it whole.
            for (const qreal dy : {-cellSize * 1.0, 0.0, cellSize * 1.0}) {
                const QPointF at = c + QPointF(0, dy);
                if (star) {
                    p.fillPath(starPath(at, size, size * 0.45), QColor(255, 250, 190, alpha));
                } else {
                    sparkle(p, at, size, QColor(255, 255, 220, alpha));
                }
            }
        }
        return img;
    }();
    // QImage is implicitly shared, so returning the static tile by value does not copy pixels
    // until someone paints on the copy.
    return tile;
}

// --- drawing helpers ---------------------------------------------------------------------------

// Lines on the layer scale with a unit box: draw in 0..100 units, shown in `box`.
struct Unit {
    // Bound to the caller's painter, which must outlive this object; the destructor restores that
    // painter's state.
    QPainter& p;
    // Scales by the smaller of the two ratios so the unit box keeps its aspect, then centres it in
    // `box`. With machineBox (-2.5, -3, 130, 130) and 100 x 100 units, s = 1.3 and the offset is
    // (62.5 - 65, 62 - 65). So unit (0, 0) lands at (-2.5, -3) and (100, 100) lands at (127.5,
    // 127).
    Unit(QPainter& painter, const QRectF& box, qreal unitWidth, qreal unitHeight) : p(painter) {
        p.save();
        const qreal s = std::min(box.width() / unitWidth, box.height() / unitHeight);
        p.translate(box.center().x() - unitWidth * s / 2, box.center().y() - unitHeight * s / 2);
        p.scale(s, s);
    }
    // Pairs with the save in the constructor. The transform, and any pen or brush set while the
    // Unit lives, are undone when it leaves scope.
    ~Unit() { p.restore(); }
    // A copy would restore the painter a second time on destruction, popping a state it never
    // saved.
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
};

QPainterPath rounded(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Shades across the width, with the brightest stop at 0.3 between darker grey edges.
QLinearGradient chromeAcross(const QRectF& r) {
    return horizontal(r, {{0, QColor(90, 94, 104)},
                          {0.3, QColor(250, 250, 255)},
                          {0.55, QColor(160, 165, 178)},
                          {1, QColor(70, 72, 80)}});
}

// The same layout as chromeAcross, with its brightest stop at 0.3, in brown and yellow tones.
QLinearGradient goldAcross(const QRectF& r) {
    return horizontal(r, {{0, QColor(140, 85, 5)},
                          {0.3, QColor(255, 236, 150)},
                          {0.6, QColor(220, 160, 40)},
                          {1, QColor(120, 70, 0)}});
}

// A body colour lit from the upper left.
QLinearGradient bodyShade(const QRectF& r, const QColor& c) {
    // The shading is horizontal only: dark at the left edge, brightest at a quarter of the width,
    // the plain colour at the middle and darkest at the right.
    return horizontal(
        r, {{0, darker(c, 0.45)}, {0.25, lighter(c, 0.25)}, {0.5, c}, {1, darker(c, 0.55)}});
}

// Three little reels showing a seven, cherries and a bar.
void miniReels(QPainter& p, const QRectF& r, bool gold) {
    // The frame is 2 units larger than `r` on every side. The reels drawn after it cover its
    // middle, leaving a 2-unit gold or chrome border.
    p.fillPath(rounded(r.adjusted(-2, -2, 2, 2), 3), gold ? goldAcross(r) : chromeAcross(r));
    // Three equal columns; a box 36 wide gives reels 12 wide.
    const qreal w = r.width() / 3;
    for (int i = 0; i < 3; ++i) {
        const QRectF c(r.left() + i * w, r.top(), w, r.height());
        // The 0.3 inset on each side leaves a thin strip of the frame showing between neighbouring
        // reels.
        p.fillRect(c.adjusted(0.3, 0, -0.3, 0), vertical(c, {{0, QColor(120, 120, 120)},
                                                             {0.5, QColor(255, 255, 255)},
                                                             {1, QColor(110, 110, 110)}}));
        const QPointF m = c.center();
        // u is the column's shorter side. Every size and offset in the three little pictures is a
        // fraction of it, so they scale with the box.
        const qreal u = std::min(c.width(), c.height());
        if (i == 0) {
            p.fillPath(placedText(QStringLiteral("7"), font(Face::Serif, u * 0.9, true),
                                  c.adjusted(1, 1, -1, -1)),
                       QColor(210, 0, 0));
        } else if (i == 1) {
            p.setPen(QPen(QColor(20, 120, 20), u * 0.07));
            p.setBrush(Qt::NoBrush);
            QPainterPath stems;
            // Two quadratic stems meet at the same point, m + (0.12u, -0.32u). Their lower ends
            // start inside the cherries drawn next, which hide them.
            stems.moveTo(m + QPointF(-u * 0.18, u * 0.12));
            stems.quadTo(m + QPointF(-u * 0.05, -u * 0.3), m + QPointF(u * 0.12, -u * 0.32));
            stems.moveTo(m + QPointF(u * 0.18, u * 0.1));
            stems.quadTo(m + QPointF(u * 0.15, -u * 0.2), m + QPointF(u * 0.12, -u * 0.32));
            p.drawPath(stems);
            p.setPen(Qt::NoPen);
            // Each cherry's gradient centre sits 0.06u left of and 0.06u above the disc centre,
            // putting the light spot on the upper left.
            for (const qreal dx : {-0.18, 0.18}) {
                QRadialGradient g(m + QPointF(u * (dx - 0.06), u * 0.1), u * 0.2);
                g.setColorAt(0, QColor(255, 120, 120));
                g.setColorAt(1, QColor(170, 0, 10));
                p.setBrush(g);
                p.drawEllipse(m + QPointF(u * dx, u * 0.16), u * 0.16, u * 0.16);
            }
        } else {
            // The bar is 80% of the column wide and 0.32u tall, centred on m; the word goes inside
            // it with a small inset.
            const QRectF bar(m.x() - c.width() * 0.4, m.y() - u * 0.16, c.width() * 0.8, u * 0.32);
            p.fillRect(bar, QColor(20, 20, 20));
            p.fillPath(placedText(QStringLiteral("BAR"), font(Face::Serif, u * 0.3, true),
                                  bar.adjusted(0.6, 0.5, -0.6, -0.5)),
                       Qt::white);
        }
    }
    // The dark outline goes on after the reels so it lies over their edges.
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // Glass.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.4), QColor(255, 255, 255, 60));
}

// A pull handle on the right of a machine: from the pivot at (x, y) up to a red ball.
void lever(QPainter& p, qreal x, qreal y, qreal length, qreal thickness) {
    // The rod runs from the pivot up to y - length. The hub is drawn over its lower end and the
    // ball over its upper end, in that order.
    const QRectF rod(x - thickness / 2, y - length, thickness, length);
    p.fillRect(rod, chromeAcross(rod));
    // The hub's radius is 1.6 rod thicknesses: 3.84 for a thickness of 2.4.
    const QRectF hub(x - thickness * 1.6, y - thickness * 1.6, thickness * 3.2, thickness * 3.2);
    p.setPen(QPen(QColor(40, 40, 50), 0.5));
    p.setBrush(QRadialGradient(hub.center() - QPointF(1, 1), hub.width()));
    // The gradient centre is one unit up and left of the hub centre, which puts the light on the
    // hub's upper left.
    QRadialGradient hubG(hub.center() - QPointF(1, 1), hub.width() * 0.7);
    hubG.setColorAt(0, Qt::white);
    hubG.setColorAt(1, QColor(90, 95, 110));
    p.setBrush(hubG);
    p.drawEllipse(hub);
    // The ball's radius is 2.3 rod thicknesses, 5.52 for 2.4. Its gradient is centred 0.35 radius
    // up and left and reaches 1.3 radii, so the lower right ends in the darkest colour.
    const qreal br = thickness * 2.3;
    QRadialGradient ball(QPointF(x - br * 0.35, y - length - br * 0.35), br * 1.3);
    ball.setColorAt(0, QColor(255, 200, 200));
    ball.setColorAt(0.3, QColor(240, 30, 30));
    ball.setColorAt(1, QColor(110, 0, 0));
    p.setBrush(ball);
    p.setPen(QPen(QColor(80, 0, 0), 0.5));
    p.drawEllipse(QPointF(x, y - length), br, br);
}

// w and h are the diamond's full widths, and its four points lie on the axes through c. It is
// shaded top to bottom, then outlined in a darker tone with no fill.
void diamond(QPainter& p, QPointF c, qreal w, qreal h, const QColor& colour) {
    QPainterPath d;
    d.moveTo(c.x(), c.y() - h / 2);
    d.lineTo(c.x() + w / 2, c.y());
    d.lineTo(c.x(), c.y() + h / 2);
    d.lineTo(c.x() - w / 2, c.y());
    d.closeSubpath();
    p.fillPath(d, vertical(d.boundingRect(),
                           {{0, lighter(colour, 0.45)}, {0.5, colour}, {1, darker(colour, 0.4)}}));
    p.setPen(QPen(darker(colour, 0.6), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(d);
}

// Round joins stop thick strokes from growing long mitre spikes at sharp vertices.
void outline(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
}

// A cabinet base and pay-out tray.
void plinth(QPainter& p, const QRectF& r, const QColor& colour) {
    // The same rounded path is filled and then stroked, so the outline straddles the fill's edge.
    p.fillPath(rounded(r, 2), bodyShade(r, colour));
    outline(p, rounded(r, 2), darker(colour, 0.7), 0.6);
}

// --- letters ---------------------------------------------------------------------------------

void drawLetter(QPainter& p, const QString& text, const QColor& colour) {
    // The glyph is fitted into a fixed 93 x 104 box, so every letter symbol gets the same
    // placement whatever the character.
    const QPainterPath path = placedText(text, font(Face::Serif, 110, true), QRectF(16, 9, 93, 104),
                                         Qt::AlignCenter, true);
    QPainterPathStroker thick;
    thick.setWidth(11);
    thick.setJoinStyle(Qt::RoundJoin);
    // Uniting the glyph with an 11-wide stroke of its outline makes a body that reaches 5.5 units
    // beyond every edge of the letter. This body is shadowed and filled dark first.
    const QPainterPath body = path.united(thick.createStroke(path));
    softShadow(p, body, QPointF(3, 4), 3, QColor(60, 0, 0, 200));
    p.fillPath(body, QColor(40, 10, 0));
    QPainterPathStroker rim;
    rim.setWidth(7);
    rim.setJoinStyle(Qt::RoundJoin);
    // The 7-wide rim reaches 3.5 units beyond the letter, so 5.5 - 3.5 = 2 units of the dark body
    // stay visible round the gold rim.
    p.fillPath(path.united(rim.createStroke(path)),
               vertical(path.boundingRect(), {{0, QColor(255, 250, 200)},
                                              {0.3, QColor(240, 190, 60)},
                                              {0.6, QColor(255, 230, 130)},
                                              {1, QColor(160, 100, 10)}}));
    // The letter itself goes on over the rim, lighter at the top and darker at the bottom of its
    // own colour.
    p.fillPath(path,
               vertical(path.boundingRect(),
                        {{0, lighter(colour, 0.55)}, {0.45, colour}, {1, darker(colour, 0.55)}}));
    // Gloss over the upper half of the letter.
    const QRectF b = path.boundingRect();
    QPainterPath upper;
    // The ellipse starts 0.55 glyph heights above the glyph and is 0.98 high, so its lowest point
    // lies 0.43 heights below the glyph top. Intersecting it with the glyph keeps the gloss to
    // that top part.
    upper.addEllipse(QRectF(b.left() - b.width() * 0.3, b.top() - b.height() * 0.55,
                            b.width() * 1.6, b.height() * 0.98));
    p.fillPath(path.intersected(upper),
               vertical(b, {{0, QColor(255, 255, 255, 150)}, {0.45, QColor(255, 255, 255, 20)}}));
    // The sparkle sits 28% of the way across the glyph and 8 units below its top.
    sparkle(p, QPointF(b.left() + b.width() * 0.28, b.top() + 8), 9, QColor(255, 255, 230));
}

// --- the machines ----------------------------------------------------------------------------

// The machines are drawn in 100 x 100 units, shown a little larger than the cell's inner box.
const QRectF machineBox(-2.5, -3, 130, 130);

void blueMachine(QPainter& p) {
    // With machineBox, 100 machine units span 130 painter units, so each coordinate below is
    // scaled by 1.3. The Unit restores the painter when the function returns.
    Unit u(p, machineBox, 100, 100);
    const QColor blue(40, 100, 235);
    // The lit sign on top.
    const QRectF sign(24, 4, 52, 14);
    // A chrome plate 1.5 units larger is laid first, so it forms a border round the lit sign.
    p.fillPath(rounded(sign.adjusted(-1.5, -1.5, 1.5, 1.5), 5), chromeAcross(sign));
    p.fillPath(rounded(sign, 4), vertical(sign, {{0, QColor(220, 245, 255)},
                                                 {0.5, QColor(90, 190, 255)},
                                                 {1, QColor(20, 80, 200)}}));
    // Three stars at x = 36, 50 and 64; each star path is filled and then outlined.
    for (int i = 0; i < 3; ++i) {
        p.fillPath(starPath(QPointF(36 + 14 * i, 11), 4.6, 2), QColor(255, 230, 40));
        outline(p, starPath(QPointF(36 + 14 * i, 11), 4.6, 2), QColor(160, 90, 0), 0.5);
    }
    // The cabinet.
    const QRectF cab(22, 18, 56, 70);
    QPainterPath body = rounded(cab, 4);
    p.fillPath(body, bodyShade(cab, blue));
    outline(p, body, QColor(10, 30, 90), 0.8);
    // The trims sit over the cabinet's two long edges, 22 to 25 and 75 to 78, matching the
    // cabinet's 22 to 78 span.
    for (const qreal x : {22.0, 75.0}) {
        const QRectF trim(x, 18, 3, 70);
        p.fillRect(trim, chromeAcross(trim));
    }
    // Upper screen with reels.
    const QRectF screen(28, 23, 44, 26);
    p.fillPath(rounded(screen, 2), QColor(8, 12, 40));
    // The reels are inset 4 units sideways and 5 vertically, leaving a dark margin of screen round
    // them.
    miniReels(p, screen.adjusted(4, 5, -4, -5), false);
    // Button deck.
    const QRectF deckR(25, 52, 50, 7);
    // A trapezoid whose top is 3 units narrower than its bottom at each end.
    QPainterPath deckP;
    deckP.moveTo(deckR.left() + 3, deckR.top());
    deckP.lineTo(deckR.right() - 3, deckR.top());
    deckP.lineTo(deckR.right(), deckR.bottom());
    deckP.lineTo(deckR.left(), deckR.bottom());
    deckP.closeSubpath();
    p.fillPath(deckP, vertical(deckR, {{0, QColor(230, 235, 245)}, {1, QColor(90, 95, 110)}}));
    const QColor lamps[] = {QColor(255, 40, 40), QColor(255, 220, 40), QColor(60, 220, 80),
                            QColor(255, 255, 255)};
    // Four lamps at x = 34, 45, 56 and 67. Each gradient centre is one unit left of and half a
    // unit above its lamp, so the white core sits off-centre.
    for (int i = 0; i < 4; ++i) {
        QRadialGradient g(QPointF(33 + 11 * i, 55), 3.5);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, lamps[i]);
        p.setPen(QPen(darker(lamps[i], 0.5), 0.4));
        p.setBrush(g);
        p.drawEllipse(QPointF(34 + 11 * i, 55.5), 3.2, 2.2);
    }
    // Lower glass with a bright emblem.
    const QRectF lower(28, 62, 44, 20);
    p.fillPath(rounded(lower, 2),
               vertical(lower, {{0, QColor(20, 40, 140)}, {1, QColor(5, 10, 50)}}));
    QRadialGradient flare(lower.center(), 18);
    flare.setColorAt(0, QColor(150, 220, 255, 220));
    flare.setColorAt(1, QColor(60, 120, 255, 0));
    // The flare's last stop is transparent, so filling the whole lower glass with it only tints a
    // circle round the centre.
    p.fillRect(lower, flare);
    p.fillPath(starPath(lower.center(), 8, 3.2), QColor(255, 255, 255));
    // Base.
    plinth(p, QRectF(18, 88, 64, 9), QColor(30, 50, 120));
    // A dark slot across the middle of the base.
    p.fillRect(QRectF(38, 90, 24, 3), QColor(10, 10, 20));
    // The gloss is drawn last, so it lies over the screen, deck and glass as well.
    gloss(p, cab, 4, 0.25);
}

// Appends a closed shape: straight sides from `bottom` up to `shoulder`, topped by a half circle
// as wide as the body. The arc starts at 180 degrees, the left side, and sweeps -180 over the top
// to the right side. For left 20, right 78 and shoulder 32, w = 58 and the arch peaks at 32 - 29 =
// 3.
void archedBody(QPainterPath& body, qreal left, qreal right, qreal shoulder, qreal bottom) {
    const qreal w = right - left;
    body.moveTo(left, bottom);
    body.lineTo(left, shoulder);
    body.arcTo(QRectF(left, shoulder - w / 2, w, w), 180, -180);
    body.lineTo(right, bottom);
    body.closeSubpath();
}

void creamMachine(QPainter& p) {
    Unit u(p, machineBox, 100, 100);
    const QColor cream(246, 232, 196);
    // The lever goes first, so the body covers the inner part of the pivot hub. The hub spans x =
    // 76.16 to 83.84, and the body's edge is at 78.
    lever(p, 80, 52, 30, 2.4);
    QPainterPath body;
    archedBody(body, 20, 78, 32, 86);
    const QRectF box = body.boundingRect();
    p.fillPath(body, bodyShade(box, cream));
    // Two strokes on the same outline: a 2.2-wide gold band with a 0.6-wide dark line down its
    // middle.
    outline(p, body, QColor(200, 150, 40), 2.2);
    outline(p, body, QColor(110, 70, 10), 0.6);
    // Red diamonds round the arch and below the window.
    diamond(p, QPointF(49, 11), 9, 11, QColor(220, 20, 30));
    // Three diamonds follow the arch: its top at x = 49 and its shoulders at 36 and 62. The row of
    // four below the window sits at x = 31, 43, 55 and 67.
    diamond(p, QPointF(36, 17), 7, 9, QColor(220, 20, 30));
    diamond(p, QPointF(62, 17), 7, 9, QColor(220, 20, 30));
    const QRectF window(28, 28, 42, 18);
    miniReels(p, window, true);
    for (int i = 0; i < 4; ++i) {
        diamond(p, QPointF(31 + 12 * i, 56), 8, 10, QColor(220, 20, 30));
    }
    // Coin slot and cup.
    p.fillRect(QRectF(46, 63, 7, 2), QColor(60, 40, 20));
    const QRectF cup(34, 70, 30, 10);
    // The cup is gold, and a dark rounded rect inset inside it reads as its hollow.
    p.fillPath(rounded(cup, 3), goldAcross(cup));
    p.fillPath(rounded(cup.adjusted(3, 2, -3, -3), 2), QColor(50, 30, 10));
    plinth(p, QRectF(15, 86, 68, 9), QColor(120, 70, 30));
    // The gloss box covers the arch and window but not the base.
    gloss(p, QRectF(22, 8, 54, 60), 20, 0.22);
}

// An embossed face in a round medallion.
void faceMedallion(QPainter& p, QPointF c, qreal r) {
    // Every size and offset is a fraction of r, so the medallion scales with its radius. The
    // drawing order is disc, ring, face, hair, features, then a shine over everything.
    p.setPen(QPen(QColor(110, 65, 0), 0.8));
    QRadialGradient disc(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
    disc.setColorAt(0, QColor(255, 245, 180));
    disc.setColorAt(0.5, QColor(230, 170, 40));
    disc.setColorAt(1, QColor(140, 85, 0));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 95, 10), 0.6));
    // A thin unfilled ring at 0.84 r marks the medallion's raised rim.
    p.drawEllipse(c, r * 0.84, r * 0.84);
    // The face.
    const QRectF face(c.x() - r * 0.42, c.y() - r * 0.5, r * 0.84, r * 1.05);
    QRadialGradient skin(face.center() - QPointF(r * 0.15, r * 0.2), r * 0.8);
    skin.setColorAt(0, QColor(255, 240, 170));
    skin.setColorAt(1, QColor(205, 145, 30));
    p.setPen(QPen(QColor(130, 80, 5), 0.6));
    p.setBrush(skin);
    p.drawEllipse(face);
    // Hair / crown of laurel.
    QPainterPath hair;
    // The hair is a closed band between two curves that cross the face from side to side. The
    // outer curve is pulled towards 0.25 r above the face top; the inner curve returns pulled
    // towards 0.1 r below it.
    hair.moveTo(face.left() - r * 0.05, face.center().y());
    hair.cubicTo(face.left() - r * 0.1, face.top() - r * 0.25, face.right() + r * 0.1,
                 face.top() - r * 0.25, face.right() + r * 0.05, face.center().y());
    hair.cubicTo(face.right() - r * 0.05, face.top() + r * 0.1, face.left() + r * 0.05,
                 face.top() + r * 0.1, face.left() - r * 0.05, face.center().y());
    p.fillPath(hair, QColor(170, 105, 10));
    // The eyes sit at 45% of the face height, and the nose and mouth are placed below ey.
    const qreal ey = face.top() + face.height() * 0.45;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 50, 0));
    p.drawEllipse(QPointF(c.x() - r * 0.17, ey), r * 0.07, r * 0.045);
    p.drawEllipse(QPointF(c.x() + r * 0.17, ey), r * 0.07, r * 0.045);
    p.setPen(QPen(QColor(120, 70, 0), 0.6));
    p.drawLine(QPointF(c.x(), ey + r * 0.05), QPointF(c.x() - r * 0.04, ey + r * 0.2));
    QPainterPath smile;
    smile.moveTo(c.x() - r * 0.14, ey + r * 0.3);
    smile.quadTo(c.x(), ey + r * 0.4, c.x() + r * 0.14, ey + r * 0.3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    // The shine is centred up and left of c and fades to transparent, so painting the whole disc
    // with it only brightens the upper left.
    QRadialGradient shine(c - QPointF(r * 0.45, r * 0.5), r * 0.7);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c, r, r);
}

void goldMachine(QPainter& p) {
    Unit u(p, machineBox, 100, 100);
    const QColor gold(225, 165, 35);
    // The lever is drawn before the body, so the body paints over the near part of its hub.
    lever(p, 81, 58, 28, 2.4);
    // Body with flared foot.
    QPainterPath body;
    // The sides curve out from x = 22 and 76 at the top to 14 and 84 at the bottom.
    body.moveTo(22, 40);
    body.lineTo(76, 40);
    body.quadTo(78, 70, 84, 88);
    body.lineTo(14, 88);
    body.quadTo(20, 70, 22, 40);
    body.closeSubpath();
    p.fillPath(body, bodyShade(body.boundingRect(), gold));
    outline(p, body, QColor(110, 60, 0), 1.0);
    // Scrolls beside the medallion.
    for (const int side : {-1, 1}) {
        // side = -1 and 1 mirror each scroll about x = 49, the medallion's centre line.
        QPainterPath scroll;
        scroll.moveTo(49 + side * 12, 40);
        scroll.cubicTo(49 + side * 30, 40, 49 + side * 30, 22, 49 + side * 22, 24);
        scroll.cubicTo(49 + side * 17, 25, 49 + side * 19, 32, 49 + side * 23, 30);
        // A 3.2-wide round-capped stroke with a 1.0-wide pale stroke down its centre.
        QPen pen(QColor(200, 140, 20), 3.2);
        pen.setCapStyle(Qt::RoundCap);
        p.strokePath(scroll, pen);
        p.strokePath(scroll, QPen(QColor(255, 235, 150), 1.0));
    }
    // The medallion is drawn after the scrolls, so it lies over any part of them it meets.
    faceMedallion(p, QPointF(49, 22), 17);
    const QRectF window(27, 46, 44, 18);
    miniReels(p, window, true);
    // Embossed front with a jewel.
    const QRectF front(30, 68, 38, 14);
    p.fillPath(rounded(front, 3),
               vertical(front, {{0, QColor(150, 95, 10)}, {1, QColor(255, 220, 120)}}));
    // The jewel is a 10 x 10 diamond centred on the embossed front.
    diamond(p, front.center(), 10, 10, QColor(30, 140, 220));
    plinth(p, QRectF(10, 88, 78, 8), QColor(150, 95, 15));
    gloss(p, QRectF(22, 40, 54, 46), 4, 0.2);
}

void hexagonMachine(QPainter& p) {
    Unit u(p, machineBox, 100, 100);
    QPainterPath hex;
    for (int i = 0; i < 6; ++i) {
        // The angle 60i - 90 puts the first vertex straight up: the points start at (50, 3) and
        // lie 47 units from (50, 50).
        const qreal a = qDegreesToRadians(60.0 * i - 90);
        const QPointF pt(50 + 47 * std::cos(a), 50 + 47 * std::sin(a));
        i == 0 ? hex.moveTo(pt) : hex.lineTo(pt);
    }
    hex.closeSubpath();
    p.fillPath(hex, vertical(hex.boundingRect(), {{0, QColor(250, 230, 255)},
                                                  {0.5, QColor(190, 160, 210)},
                                                  {1, QColor(90, 60, 110)}}));
    // The three steps map each coordinate p to 50 + 0.88 * (p - 50), shrinking the hexagon about
    // its centre. The top vertex (50, 3) moves to (50, 8.64), leaving a lilac border round the
    // purple inner hexagon.
    QTransform shrink;
    shrink.translate(50, 50);
    shrink.scale(0.88, 0.88);
    shrink.translate(-50, -50);
    const QPainterPath inner = shrink.map(hex);
    QRadialGradient purple(QPointF(42, 36), 60);
    purple.setColorAt(0, QColor(200, 110, 250));
    purple.setColorAt(0.55, QColor(120, 40, 180));
    purple.setColorAt(1, QColor(55, 10, 90));
    p.fillPath(inner, purple);
    outline(p, inner, QColor(40, 0, 60), 0.8);
    // The machine on the badge: a small silver classic with a red crown.
    const QColor silver(200, 205, 215);
    // A smaller lever for the little silver machine, drawn before its body.
    lever(p, 75, 56, 20, 1.9);
    QPainterPath body;
    // The arch runs from 27 to 71 with its shoulders at 42, so it peaks at 42 - 22 = 20. The crown
    // drawn next spans y = 10 to 24 and covers the top of the arch.
    archedBody(body, 27, 71, 42, 76);
    p.fillPath(body, bodyShade(body.boundingRect(), silver));
    outline(p, body, QColor(50, 50, 60), 0.8);
    QPainterPath crown;
    crown.moveTo(38, 24);
    crown.lineTo(40, 13);
    crown.lineTo(44.5, 19);
    crown.lineTo(49, 10);
    crown.lineTo(53.5, 19);
    crown.lineTo(58, 13);
    crown.lineTo(60, 24);
    crown.closeSubpath();
    p.fillPath(crown, vertical(crown.boundingRect(),
                               {{0, QColor(255, 120, 110)}, {1, QColor(170, 0, 0)}}));
    outline(p, crown, QColor(90, 0, 0), 0.5);
    // The stars sit on the crown's three peaks: (40, 13), (49, 10) and (58, 13).
    for (const qreal x : {40.0, 49.0, 58.0}) {
        p.fillPath(starPath(QPointF(x, x == 49.0 ? 10 : 13), 1.8, 0.8), QColor(255, 240, 150));
    }
    miniReels(p, QRectF(32, 36, 34, 15), false);
    const QRectF plate(34, 55, 30, 7);
    p.fillPath(rounded(plate, 2),
               vertical(plate, {{0, QColor(240, 60, 60)}, {1, QColor(150, 0, 10)}}));
    p.fillPath(
        placedText(QStringLiteral("777"), font(Face::Serif, 6, true), plate.adjusted(2, 1, -2, -1)),
        QColor(255, 240, 150));
    const QRectF cup(39, 65, 20, 7);
    p.fillPath(rounded(cup, 2), chromeAcross(cup));
    p.fillPath(rounded(cup.adjusted(2.5, 1.5, -2.5, -2.5), 1.5), QColor(30, 30, 40));
    plinth(p, QRectF(24, 76, 50, 7), QColor(120, 125, 140));
    // The gloss covers the hexagon's bounding box, inset by 8 sideways and 6 vertically.
    gloss(p, hex.boundingRect().adjusted(8, 6, -8, -6), 20, 0.25);
}

void greenMachine(QPainter& p) {
    Unit u(p, machineBox, 100, 100);
    const QColor green(20, 105, 55);
    lever(p, 81, 56, 30, 2.4);
    // A bell-shaped cabinet with a gold crest.
    QPainterPath body;
    // Straight flanks rise from the bottom to y = 34, then two cubics meet at (49, 14) on the
    // centre line.
    body.moveTo(18, 88);
    body.lineTo(20, 34);
    body.cubicTo(20, 18, 32, 14, 49, 14);
    body.cubicTo(66, 14, 78, 18, 78, 34);
    body.lineTo(80, 88);
    body.closeSubpath();
    p.fillPath(body, bodyShade(body.boundingRect(), green));
    outline(p, body, QColor(220, 170, 60), 1.8);
    outline(p, body, QColor(0, 30, 10), 0.5);
    // Crest.
    QPainterPath crest;
    // The crest sits on the body's top at y = 14, its upper edge curved up towards y = 1.
    crest.moveTo(40, 14);
    crest.lineTo(58, 14);
    crest.lineTo(58, 8);
    crest.quadTo(49, 1, 40, 8);
    crest.closeSubpath();
    p.fillPath(crest, goldAcross(crest.boundingRect()));
    outline(p, crest, QColor(110, 60, 0), 0.5);
    p.fillPath(starPath(QPointF(49, 9), 3.5, 1.5), QColor(255, 250, 220));
    // Arched window with gold frame.
    QPainterPath window;
    // archedBody gives the window arch from 28 to 70 with shoulders at 36, peaking at 15. It is
    // filled gold and the reels cover most of it, so the gold left round them serves as the frame.
    archedBody(window, 28, 70, 36, 50);
    p.fillPath(window, goldAcross(window.boundingRect()));
    miniReels(p, QRectF(31, 32, 36, 16), true);
    // Columns and jackpot plaque.
    for (const qreal x : {23.0, 72.0}) {
        // The columns sit at x = 23 and 72, each 3.5 wide, from y = 36 to 86.
        const QRectF col(x, 36, 3.5, 50);
        p.fillRect(col, goldAcross(col));
    }
    const QRectF plaque(32, 56, 34, 10);
    p.fillPath(rounded(plaque, 2), goldAcross(plaque));
    p.fillPath(placedText(QStringLiteral("JACKPOT"), font(Face::Serif, 7, true),
                          plaque.adjusted(2, 1.5, -2, -1.5)),
               QColor(40, 60, 20));
    const QRectF cup(36, 72, 26, 10);
    p.fillPath(rounded(cup, 3), goldAcross(cup));
    p.fillPath(rounded(cup.adjusted(3, 2, -3, -3), 2), QColor(10, 30, 15));
    plinth(p, QRectF(13, 88, 72, 8), QColor(15, 60, 30));
    gloss(p, QRectF(22, 14, 54, 50), 18, 0.2);
}

void panelMachine(QPainter& p) {
    Unit u(p, machineBox, 100, 100);
    const QColor red(220, 20, 30);
    const QColor blue(40, 90, 230);
    lever(p, 85, 56, 30, 2.4);
    // Blue side panels.
    for (const qreal x : {14.0, 70.0}) {
        // The side panels, 14 to 28 and 70 to 84, go first. The silver frame, 26 to 72, then
        // overlaps their inner 2 units.
        const QRectF side(x, 26, 14, 62);
        p.fillPath(rounded(side, 3), bodyShade(side, blue));
        outline(p, rounded(side, 3), QColor(10, 30, 100), 0.6);
        // Four light slits per panel, at y = 32, 45, 58 and 71.
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(x + 3, 32 + 13 * i, 8, 2), QColor(150, 200, 255, 180));
        }
    }
    // Silver frame and red centre.
    const QRectF frame(26, 20, 46, 70);
    p.fillPath(rounded(frame, 4), chromeAcross(frame));
    // The red centre is the frame inset by 4, leaving a silver border round it.
    const QRectF centre(30, 24, 38, 62);
    p.fillPath(rounded(centre, 3), bodyShade(centre, red));
    // Silver top with a red beacon.
    QPainterPath top;
    // closeSubpath joins the curve's ends with a straight line, so the top is a dome with a flat
    // base at y = 22.
    top.moveTo(24, 22);
    top.quadTo(49, 4, 74, 22);
    top.closeSubpath();
    p.fillPath(top, chromeAcross(top.boundingRect()));
    outline(p, top, QColor(60, 60, 70), 0.5);
    // The beacon's gradient centre (47, 9) lies up and left of the lamp at (49, 10), which puts
    // its light on that side.
    QRadialGradient beacon(QPointF(47, 9), 7);
    beacon.setColorAt(0, QColor(255, 230, 220));
    beacon.setColorAt(0.4, QColor(255, 40, 30));
    beacon.setColorAt(1, QColor(140, 0, 0));
    p.setPen(QPen(QColor(90, 0, 0), 0.5));
    p.setBrush(beacon);
    p.drawEllipse(QPointF(49, 10), 5.5, 5.5);
    miniReels(p, QRectF(33, 30, 32, 16), false);
    // Silver belt and tray.
    const QRectF belt(30, 52, 38, 5);
    p.fillRect(belt, vertical(belt, {{0, Qt::white}, {1, QColor(120, 125, 140)}}));
    const QRectF cup(37, 68, 24, 10);
    p.fillPath(rounded(cup, 3), chromeAcross(cup));
    p.fillPath(rounded(cup.adjusted(3, 2, -3, -3), 2), QColor(40, 0, 0));
    plinth(p, QRectF(12, 88, 76, 8), QColor(150, 155, 170));
    // The gloss lies over the red centre only.
    gloss(p, centre, 3, 0.22);
}

// --- the wild figure -------------------------------------------------------------------------

void feather(QPainter& p, QPointF pivot, qreal angleDeg, qreal from, qreal to, qreal width) {
    // Works in a frame rotated about the pivot, and restores the painter at the end. Positive
    // angles turn clockwise on screen, so 90 points straight down and -90 straight up. Everything
    // is laid along +x from `from` to `to`, centred on y = 0.
    p.save();
    p.translate(pivot);
    p.rotate(angleDeg);
    // Along +x from `from` to `to`.
    const qreal len = to - from;
    QPainterPath vane;
    vane.moveTo(from, 0);
    // Two mirrored cubics make a lens-shaped vane. Their control points lie 0.6 and 0.55 of
    // `width` off the axis, so the vane itself is narrower than `width`.
    vane.cubicTo(from + len * 0.3, -width * 0.6, from + len * 0.75, -width * 0.55, to, 0);
    vane.cubicTo(from + len * 0.75, width * 0.55, from + len * 0.3, width * 0.6, from, 0);
    vane.closeSubpath();
    p.fillPath(vane, vertical(QRectF(from, -width / 2, len, width), {{0, QColor(255, 255, 250)},
                                                                     {0.6, QColor(235, 228, 210)},
                                                                     {1, QColor(190, 180, 160)}}));
    // The dark tip.
    QPainterPath tip;
    // The rectangle starts 74% along and runs well past the tip. Intersecting it with the vane
    // colours the last 26% of the feather dark.
    tip.addRect(QRectF(from + len * 0.74, -width, len, 2 * width));
    p.fillPath(vane.intersected(tip), QColor(35, 22, 16));
    // A red band near the base.
    QPainterPath band;
    // The same intersection trick gives a red band from 12% to 22% of the length.
    band.addRect(QRectF(from + len * 0.12, -width, len * 0.1, 2 * width));
    p.fillPath(vane.intersected(band), QColor(200, 30, 25));
    outline(p, vane, QColor(90, 70, 50, 160), 0.5);
    p.setPen(QPen(QColor(150, 130, 100), 0.6));
    // The quill stops 5% short of the tip.
    p.drawLine(QPointF(from, 0), QPointF(to - len * 0.05, 0));
    // A tuft of fluff at the tip.
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.7));
    // Two short strokes fan out 3 units past the tip.
    p.drawLine(QPointF(to, 0), QPointF(to + 3, -1.5));
    p.drawLine(QPointF(to, 0), QPointF(to + 3, 1.5));
    p.restore();
}

// Nine equal cells run along the band. Each holds a triangle inset by 10% of the cell width at
// each side and 15% of the band height at top and bottom.
void beadBand(QPainter& p, const QRectF& r) {
    p.fillPath(rounded(r, 2), QColor(240, 235, 220));
    const QColor beads[] = {QColor(200, 30, 30), QColor(30, 160, 170), QColor(250, 200, 40),
                            QColor(30, 60, 170)};
    const int n = 9;
    const qreal w = r.width() / n;
    for (int i = 0; i < n; ++i) {
        const QRectF cell(r.left() + i * w, r.top(), w, r.height());
        QPainterPath tri;
        tri.moveTo(cell.left() + w * 0.1, cell.bottom() - r.height() * 0.15);
        tri.lineTo(cell.center().x(), cell.top() + r.height() * 0.15);
        tri.lineTo(cell.right() - w * 0.1, cell.bottom() - r.height() * 0.15);
        tri.closeSubpath();
        // The colours cycle through the four beads, so nine cells run red, teal, yellow, blue
        // twice, then red again.
        p.fillPath(tri, beads[i % 4]);
    }
    outline(p, rounded(r, 2), QColor(60, 30, 10), 0.5);
}

// Three concentric discs, each painted over the last, with radii r, 0.66 r and 0.33 r; the outline
// pen applies to all three.
void rosette(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(QColor(60, 20, 0), 0.4));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(30, 150, 170));
    p.drawEllipse(c, r * 0.66, r * 0.66);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(c, r * 0.33, r * 0.33);
}

// The bust in 100 x 125 units: feathers, face, braids, shoulders. `dy` moves it down.
void chiefBust(QPainter& p, qreal dy) {
    // The bust uses 100 x 125 units, with dy added to every y. The order is fan, hair, shoulders,
    // breastplate, neck, face, braids, features, band and drops, so each part covers those before
    // it.
    const QPointF pivot(50, 64 + dy);
    // The feather fan behind the head.
    const int n = 15;
    for (int i = 0; i < n; ++i) {
        // The 15 feathers spread from -172 to -8 degrees in steps of 164 / 14, about 11.7; i = 7
        // gives -90, straight up. Length grows with |sin a|: the upright feather reaches 54 from
        // the pivot, the outermost about 36.8.
        const qreal a = -172 + 164.0 * i / (n - 1);
        const qreal side = std::abs(std::sin(qDegreesToRadians(a)));
        feather(p, pivot, a, 14, 34 + 20 * side, 9);
    }
    // Braids and hair.
    QPainterPath hair;
    hair.moveTo(34, 56 + dy);
    hair.cubicTo(30, 72 + dy, 31, 88 + dy, 35, 98 + dy);
    hair.lineTo(65, 98 + dy);
    hair.cubicTo(69, 88 + dy, 70, 72 + dy, 66, 56 + dy);
    hair.closeSubpath();
    p.fillPath(hair, QColor(20, 16, 20));
    // Shoulders and buckskin.
    QPainterPath shoulders;
    shoulders.moveTo(12, 125 + dy);
    shoulders.cubicTo(12, 104 + dy, 26, 96 + dy, 42, 94 + dy);
    shoulders.lineTo(58, 94 + dy);
    shoulders.cubicTo(74, 96 + dy, 88, 104 + dy, 88, 125 + dy);
    shoulders.closeSubpath();
    p.fillPath(shoulders, horizontal(shoulders.boundingRect(), {{0, QColor(120, 70, 30)},
                                                                {0.4, QColor(205, 150, 90)},
                                                                {1, QColor(110, 60, 25)}}));
    outline(p, shoulders, QColor(70, 35, 10), 0.7);
    // The bone breastplate.
    for (int i = 0; i < 5; ++i) {
        // Each bone is 3 units wider than the last and starts 1.5 further left, so all five stay
        // centred on x = 50, 4.2 units apart.
        const qreal y = 104 + dy + i * 4.2;
        const QRectF bone(36 - i * 1.5, y, 28 + i * 3, 2.8);
        p.fillPath(rounded(bone, 1.4),
                   vertical(bone, {{0, Qt::white}, {1, QColor(200, 190, 170)}}));
    }
    // A red strip down the middle, laid over the bones.
    p.fillRect(QRectF(49, 103 + dy, 2, 22), QColor(140, 30, 20));
    // Neck and face.
    p.fillRect(QRectF(44, 86 + dy, 12, 10), QColor(150, 85, 45));
    const QRectF face(36, 50 + dy, 28, 40);
    QRadialGradient skin(face.center() + QPointF(-4, -6), 26);
    skin.setColorAt(0, QColor(222, 150, 95));
    skin.setColorAt(1, QColor(150, 80, 40));
    p.setPen(QPen(QColor(90, 45, 20), 0.6));
    p.setBrush(skin);
    p.drawEllipse(face);
    // Braids down each side with red wraps.
    for (const qreal x : {33.5, 66.5}) {
        // The braids at x = 33.5 and 66.5 are 7 wide, so they overlap the face's edges at 36 and
        // 64. Each carries a red wrap with a yellow stripe.
        const QRectF braid(x - 3.5, 64 + dy, 7, 36);
        p.fillPath(rounded(braid, 3.5), QColor(25, 20, 25));
        p.fillRect(QRectF(x - 3.8, 84 + dy, 7.6, 6), QColor(200, 30, 25));
        p.fillRect(QRectF(x - 3.8, 86 + dy, 7.6, 1.2), QColor(255, 220, 60));
    }
    // Eyes, brows, nose, mouth.
    p.setPen(Qt::NoPen);
    // The eye's white, iris and catch light have no outline. The brow needs a pen, so the pen is
    // set for it and cleared again before the next eye.
    for (const qreal x : {44.0, 56.0}) {
        p.setBrush(QColor(250, 245, 235));
        p.drawEllipse(QPointF(x, 67 + dy), 3.2, 1.7);
        p.setBrush(QColor(40, 20, 10));
        p.drawEllipse(QPointF(x, 67 + dy), 1.6, 1.6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x - 0.6, 66.4 + dy), 0.5, 0.5);
        p.setPen(QPen(QColor(30, 15, 10), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 3.8, 63.6 + dy), QPointF(x + 3.5, 63.2 + dy));
        p.setPen(Qt::NoPen);
    }
    QPainterPath nose;
    nose.moveTo(50, 68 + dy);
    nose.cubicTo(49, 72 + dy, 47.5, 75 + dy, 47.5, 76 + dy);
    nose.lineTo(52, 76.5 + dy);
    p.setPen(QPen(QColor(110, 55, 25), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nose);
    QPainterPath mouth;
    mouth.moveTo(45, 81 + dy);
    mouth.quadTo(50, 83 + dy, 55, 81 + dy);
    p.setPen(QPen(QColor(110, 40, 25), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mouth);
    // War paint.
    for (const qreal side : {-1.0, 1.0}) {
        // Each side gets a red stroke 9 units from the centre line and a white one 11.6 units out.
        // Both lean one unit further outward as they go down.
        for (int i = 0; i < 2; ++i) {
            const qreal x = 50 + side * (9 + i * 2.6);
            p.setPen(QPen(i == 0 ? QColor(220, 30, 20) : QColor(250, 250, 250), 1.3, Qt::SolidLine,
                          Qt::RoundCap));
            p.drawLine(QPointF(x, 71 + dy), QPointF(x + side * 1.0, 76 + dy));
        }
    }
    // The beaded brow band and rosettes, with white ermine drops.
    beadBand(p, QRectF(34, 53 + dy, 32, 7));
    // The brow band is drawn after the face. White drops at x = 33 and 67 hang from its ends, each
    // with a black band near its foot and a rosette on top.
    for (const qreal x : {33.0, 67.0}) {
        const QRectF drop(x - 2.2, 58 + dy, 4.4, 30);
        p.fillPath(rounded(drop, 2.2),
                   vertical(drop, {{0, Qt::white}, {1, QColor(220, 220, 210)}}));
        p.fillRect(QRectF(x - 2.2, 83 + dy, 4.4, 2), QColor(20, 20, 20));
        rosette(p, QPointF(x, 57 + dy), 5);
    }
}

QPainterPath wildWord(const QRectF& box) {
    return placedText(QStringLiteral("WILD"), font(Face::Bubble, 60), box, Qt::AlignCenter, true);
}

void drawWildWord(QPainter& p, const QRectF& box) {
    const QPainterPath word = wildWord(box);
    drawLettering(p, word,
                  vertical(word.boundingRect(), {{0, QColor(255, 255, 190)},
                                                 {0.45, QColor(255, 210, 30)},
                                                 {1, QColor(230, 100, 0)}}),
                  QColor(90, 20, 0), 3, QPointF(1.5, 2));
    // The gloss is the word intersected with a rounded rect over the top 45% of its bounding box,
    // filled with translucent white.
    p.fillPath(word.intersected(
                   rounded(QRectF(word.boundingRect().left(), word.boundingRect().top(),
                                  word.boundingRect().width(), word.boundingRect().height() * 0.45),
                           2)),
               QColor(255, 255, 255, 90));
}

} // namespace

// Stacks `cells` copies of the tile, one tile height apart. Because the tile wraps top to bottom,
// the joins between copies don't show.
QImage stripBackground(int cells) {
    QImage img = canvas(cellSize, cellSize * cells);
    QPainter p(&img);
    for (int i = 0; i < cells; ++i) {
        p.drawImage(0, i * cellSize, backgroundTile());
    }
    return img;
}

// There are two layouts. The short one is the bust alone in 100 x 125 units. The tall one uses 100
// x 300 units: the trailer, arms, shirt and belt come first, then the bust lowered by 8 over them,
// and the word at the foot. For a box cellSize wide and three cells tall, both ratios are cellSize
// / 100, so the 300 units fill it exactly.
void drawChief(QPainter& p, const QRectF& box, bool tall) {
    if (!tall) {
        Unit u(p, box, 100, 125);
        chiefBust(p, 0);
        return;
    }
    Unit u(p, box, 100, 300);
    // The bonnet's trailer, falling down behind both arms.
    for (int i = 0; i < 11; ++i) {
        // Eleven feathers per side, at y = 100 to 230 and 13 apart. The top pair lean 6 degrees
        // outward from straight down, and each step turns them 1.2 degrees inward, so the lowest
        // pair lean 6 degrees in.
        const qreal y = 100 + i * 13;
        feather(p, QPointF(13, y), 96 - i * 1.2, 0, 24, 8);
        feather(p, QPointF(87, y), 84 + i * 1.2, 0, 24, 8);
    }
    // Sleeves and shirt share one set of stops, and each gradient spans the width of its own
    // piece.
    const QGradientStops buckskin = {
        {0, QColor(110, 60, 25)}, {0.4, QColor(210, 155, 95)}, {1, QColor(100, 55, 20)}};
    // Arms in fringed sleeves, the hands at the hips.
    for (const int side : {-1, 1}) {
        // side = -1 and 1 put the sleeves at x = 14 and 86. Each sleeve narrows slightly, and its
        // lower end moves 4 units towards the centre.
        const qreal x = 50 + side * 36;
        QPainterPath sleeve;
        sleeve.moveTo(x - 7, 122);
        sleeve.lineTo(x + 7, 122);
        sleeve.lineTo(x + 6 - side * 4, 200);
        sleeve.lineTo(x - 6 - side * 4, 200);
        sleeve.closeSubpath();
        QLinearGradient g(QPointF(x - 7, 0), QPointF(x + 7, 0));
        g.setStops(buckskin);
        p.fillPath(sleeve, g);
        outline(p, sleeve, QColor(70, 35, 10), 0.7);
        p.setPen(QPen(QColor(150, 95, 45), 0.8));
        // Fourteen fringe strokes run along the outer edge, 5 apart from y = 128. Each starts 0.28
        // nearer the centre than the last, roughly following the sleeve's slant.
        for (int i = 0; i < 14; ++i) {
            const qreal y = 128 + i * 5;
            const qreal edge = x + side * (7 - i * 0.28);
            p.drawLine(QPointF(edge, y), QPointF(edge + side * 5, y + 3));
        }
        // The hand sits under the sleeve's shifted lower end. Its gradient centre lies 1 unit left
        // of and 2 above the hand's centre.
        QRadialGradient hand(QPointF(x - side * 4 - 1, 203), 6);
        hand.setColorAt(0, QColor(222, 150, 95));
        hand.setColorAt(1, QColor(150, 80, 40));
        p.setPen(QPen(QColor(90, 45, 20), 0.5));
        p.setBrush(hand);
        p.drawEllipse(QPointF(x - side * 4, 205), 5.5, 6);
    }
    // The shirt: broad at the shoulders, drawn in at the belt, fringed at the hem.
    QPainterPath shirt;
    // The shirt is drawn after the sleeves, so it covers their inner edges at the shoulders.
    shirt.moveTo(20, 118);
    shirt.lineTo(80, 118);
    shirt.cubicTo(78, 150, 71, 180, 71, 200);
    shirt.lineTo(75, 236);
    shirt.lineTo(25, 236);
    shirt.lineTo(29, 200);
    shirt.cubicTo(29, 180, 22, 150, 20, 118);
    shirt.closeSubpath();
    QLinearGradient shirtShade(QPointF(20, 0), QPointF(80, 0));
    shirtShade.setStops(buckskin);
    p.fillPath(shirt, shirtShade);
    outline(p, shirt, QColor(70, 35, 10), 0.8);
    p.setPen(QPen(QColor(120, 70, 30), 0.9));
    // Seventeen hem strokes, at x = 26 to 74 and 3 apart, hang 12 units below the hem.
    for (int i = 0; i < 17; ++i) {
        const qreal x = 26 + i * 3;
        p.drawLine(QPointF(x, 236), QPointF(x + 0.4, 248));
    }
    // A beaded belt and a medallion on the chest.
    beadBand(p, QRectF(28, 196, 44, 8));
    QRadialGradient disc(QPointF(48, 156), 14);
    disc.setColorAt(0, QColor(140, 230, 240));
    disc.setColorAt(1, QColor(20, 120, 140));
    p.setPen(QPen(QColor(200, 150, 40), 2));
    p.setBrush(disc);
    p.drawEllipse(QPointF(50, 160), 10, 10);
    p.fillPath(starPath(QPointF(50, 160), 6.5, 2.8), QColor(255, 240, 180));
    // The bust comes after the body. Its shoulders reach down to 125 + 8 = 133 and cover the
    // shirt's top at 118.
    chiefBust(p, 8);
    // The word fills the space below the fringe, from 246 to 292.
    drawWildWord(p, QRectF(4, 246, 92, 46));
}

// Works in a square of side d, the box's shorter side, centred in the box; every size is a
// fraction of d. The shadow blur is d * 0.03 rounded down, but at least 1: it is 3 for d = 109 and
// 1 for any d under about 66.7.
void drawScatterCoin(QPainter& p, const QRectF& box) {
    const qreal d = std::min(box.width(), box.height());
    const QRectF c(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    QPainterPath disc;
    disc.addEllipse(c);
    softShadow(p, disc, QPointF(d * 0.03, d * 0.05), std::max(1, int(d * 0.03)),
               QColor(80, 0, 0, 190));
    coin(p, c, 1.0, Emblem::Star);
    // A ribbon across the lower part.
    const QRectF ribbon(c.left() - d * 0.06, c.top() + d * 0.6, d * 1.12, d * 0.24);
    // The ribbon reaches 6% of d past each side of the coin, from 0.6 d to 0.84 d below the coin's
    // top.
    QPainterPath band;
    // The top edge curves upward, a notch at the right end cuts 0.3 ribbon heights in, and the
    // bottom edge also curves upward. A matching notch at the left end closes the shape.
    band.moveTo(ribbon.left(), ribbon.top() + ribbon.height() * 0.1);
    band.quadTo(ribbon.center().x(), ribbon.top() - ribbon.height() * 0.25, ribbon.right(),
                ribbon.top() + ribbon.height() * 0.1);
    band.lineTo(ribbon.right() - ribbon.height() * 0.3,
                ribbon.center().y() + ribbon.height() * 0.1);
    band.lineTo(ribbon.right(), ribbon.bottom() + ribbon.height() * 0.1);
    band.quadTo(ribbon.center().x(), ribbon.bottom() - ribbon.height() * 0.25, ribbon.left(),
                ribbon.bottom() + ribbon.height() * 0.1);
    band.lineTo(ribbon.left() + ribbon.height() * 0.3, ribbon.center().y() + ribbon.height() * 0.1);
    band.closeSubpath();
    p.fillPath(band, vertical(ribbon, {{0, QColor(240, 60, 60)}, {1, QColor(130, 0, 10)}}));
    // The outline width is d * 0.01, but never below 0.5, so small coins keep a visible line.
    outline(p, band, QColor(80, 0, 0), std::max<qreal>(0.5, d * 0.01));
    const QPainterPath word =
        placedText(QStringLiteral("SCATTER"), font(Face::Serif, d * 0.17, true),
                   ribbon.adjusted(d * 0.16, d * 0.035, -d * 0.16, -d * 0.04));
    // A copy of the text shifted down by 0.8% of d in dark red lies under the pale text, giving it
    // a raised edge.
    p.fillPath(word.translated(0, d * 0.008), QColor(90, 0, 0));
    p.fillPath(word, QColor(255, 250, 230));
}

// Each symbol is drawn at the cell's size on its own canvas, apart from the strip background;
// symbolCell builds the shadow from this layer. The wild's word box, 92 to 123, overlaps the bust
// box, so the word lands over the bust.
QImage symbolLayer(Symbol symbol) {
    QImage img = canvas(cellSize, cellSize);
    QPainter p(&img);
    prepare(p);
    switch (symbol) {
    case Symbol::jack:
        drawLetter(p, QStringLiteral("J"), QColor(20, 170, 50));
        break;
    case Symbol::queen:
        drawLetter(p, QStringLiteral("Q"), QColor(200, 30, 170));
        break;
    case Symbol::king:
        drawLetter(p, QStringLiteral("K"), QColor(30, 80, 230));
        break;
    case Symbol::nine:
        drawLetter(p, QStringLiteral("9"), QColor(0, 165, 190));
        break;
    case Symbol::bluemachine:
        blueMachine(p);
        break;
    case Symbol::creammachine:
        creamMachine(p);
        break;
    case Symbol::goldmachine:
        goldMachine(p);
        break;
    case Symbol::hexagonmachine:
        hexagonMachine(p);
        break;
    case Symbol::greenmachine:
        greenMachine(p);
        break;
    case Symbol::panelmachine:
        panelMachine(p);
        break;
    case Symbol::wild: {
        drawChief(p, QRectF(8, 0, 109, 104), false);
        drawWildWord(p, QRectF(18, 92, 89, 31));
        break;
    }
    case Symbol::scatter:
        drawScatterCoin(p, QRectF(8, 8, 109, 109));
        break;
    }
    return img;
}

// The mutex guards only the lookup and the insert, so drawing runs unlocked and several symbols
// can be drawn at once. emplace keeps any entry already stored for the key.
QImage symbolCell(Symbol symbol) {
    // Pictures are drawn on several threads; each cell is drawn once.
    static std::mutex lock;
    static std::map<Symbol, QImage> cache;
    {
        const std::lock_guard<std::mutex> guard(lock);
        auto it = cache.find(symbol);
        if (it != cache.end()) {
            return it->second;
        }
    }
    QImage img = stripBackground(1);
    QPainter p(&img);
    prepare(p);
    const QImage layer = symbolLayer(symbol);
    // The symbol casts a soft shadow on the strip.
    QImage shade = layer;
    {
        // Painting on shade detaches it from layer's shared pixels. SourceIn gives each pixel the
        // translucent dark red, with its alpha scaled by the layer's alpha, which turns the layer
        // into a silhouette.
        QPainter sp(&shade);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shade.rect(), QColor(70, 0, 0, 150));
    }
    // The blurred silhouette is offset by (2, 3) and laid down before the symbol, so it falls
    // below and to the right of it.
    p.drawImage(QPointF(2, 3), blurred(shade, 2));
    p.drawImage(0, 0, layer);
    // The painter is ended before the image is cached and returned, so no painting on it is still
    // open.
    p.end();
    const std::lock_guard<std::mutex> guard(lock);
    cache.emplace(symbol, img);
    return img;
}

namespace {

// Strip cells are numbered from 1 for core::stripCell; cell n goes at y = (n - 1) * cellSize, and
// each picture comes from symbolCell's cache.
QImage drawStrip(int reel) {
    QImage img = canvas(cellSize, cellSize * core::kStripCells);
    QPainter p(&img);
    for (int cell = 1; cell <= core::kStripCells; ++cell) {
        p.drawImage(0, (cell - 1) * cellSize, symbolCell(core::stripCell(reel, cell)));
    }
    return img;
}

// Scatter frame k (1 to 14): the coin in a frame of changing colour, smaller each frame.
QImage drawScatterFrame(int k) {
    QImage img = stripBackground(1);
    QPainter p(&img);
    prepare(p);
    // The hue uses integer arithmetic. For k = 1 it is 360 / 14 = 25, plus 40, giving 65. For k =
    // 14 it is 400, wrapped to 40. Successive frames step about 25.7 degrees round the wheel.
    const QColor frameColour = QColor::fromHsv((k * 360 / 14 + 40) % 360, 230, 255);
    const QRectF r(2.5, 2.5, cellSize - 5, cellSize - 5);
    // The ring is the rounded rect minus a copy inset by 5, which leaves a 5-unit frame.
    QPainterPath ring = rounded(r, 10).subtracted(rounded(r.adjusted(5, 5, -5, -5), 7));
    glow(p, ring, 2, frameColour);
    p.fillPath(ring, vertical(r, {{0, lighter(frameColour, 0.6)},
                                  {0.5, frameColour},
                                  {1, darker(frameColour, 0.45)}}));
    outline(p, rounded(r, 10), darker(frameColour, 0.6), 0.8);
    // The coin shrinks by 3.2 per frame, from 106 at k = 1 to 64.4 at k = 14, always centred on
    // (62.5, 62.5).
    const qreal d = 106 - 3.2 * (k - 1);
    drawScatterCoin(p, QRectF(62.5 - d / 2, 62.5 - d / 2, d, d));
    return img;
}

// Wild frame k (1 to 17): the figure drawn in from the top, then under a shower of money.
QImage drawWildFrame(int k) {
    QImage img = stripBackground(3);
    QPainter p(&img);
    prepare(p);
    // The whole tall figure is drawn again for every frame. Its painter is closed by the inner
    // scope before the image is copied.
    QImage figure = canvas(cellSize, 3 * cellSize);
    {
        QPainter fp(&figure);
        prepare(fp);
        drawChief(fp, QRectF(0, 0, cellSize, 3 * cellSize), true);
    }
    // Frames 1 to 5 reveal the figure from the top, copying only its first shown[k - 1] rows: 118
    // at k = 1, up to 375 at k = 5. k below 1 would index before the array.
    if (k <= 5) {
        const int shown[] = {118, 175, 240, 305, 375};
        const int h = shown[k - 1];
        p.drawImage(QPoint(0, 0), figure, QRect(0, 0, cellSize, h));
        // Only frames 1 to 4 get the bright edge, 6 units high and centred on the cut, with six
        // sparkles along it; each frame's seed differs by k.
        if (k < 5) {
            // A sparkling edge where the figure is being drawn.
            p.fillRect(QRectF(0, h - 3, cellSize, 6),
                       vertical(QRectF(0, h - 3, 1, 6), {{0, QColor(255, 255, 255, 0)},
                                                         {0.5, QColor(255, 255, 220, 230)},
                                                         {1, QColor(255, 255, 255, 0)}}));
            Rng rng(0x1A1D + k);
            for (int i = 0; i < 6; ++i) {
                sparkle(p, QPointF(rng.range(8, 117), h + rng.range(-3, 3)), rng.range(4, 8),
                        QColor(255, 255, 200));
            }
        }
        return img;
    }
    p.drawImage(0, 0, figure);
    // From frame 6 on, the full figure appears with 12 pieces of money, and the seed includes k,
    // so each frame scatters them differently. i % 3 == 2 picks i = 2, 5, 8 and 11, giving four
    // notes and eight coins, drawn in that order.
    Rng rng(0xC01D5000 + static_cast<std::uint64_t>(k));
    for (int i = 0; i < 12; ++i) {
        const QPointF at(rng.range(6, 119), rng.range(10, 365));
        if (i % 3 == 2) {
            // Hundreds: the win's money, not the note the console takes.
            banknote(p, QRectF(at.x() - 17, at.y() - 8, 34, 16), QStringLiteral("100"),
                     rng.range(-50, 50));
        } else {
            const qreal d = rng.range(16, 26);
            coin(p, QRectF(at.x() - d / 2, at.y() - d / 2, d, d), rng.range(0.45, 1.0),
                 Emblem::Dollar);
        }
    }
    return img;
}

} // namespace

// Appends the recipes in a fixed order: the reel strips, the empty three-cell wild background,
// scatter01 to scatter14, scatter15, wild01 to wild17, then one symbol_ picture per symbol. Each
// lambda captures its reel, frame or symbol by value and draws only when called.
void addSymbolPictures(Pictures& out) {
    for (int reel = 1; reel <= core::kReels; ++reel) {
        out.push_back({QStringLiteral("reel%1").arg(reel),
                       QSize(cellSize, cellSize * core::kStripCells), false,
                       [reel] { return drawStrip(reel); }});
    }
    out.push_back({QStringLiteral("wildempty"), QSize(cellSize, 3 * cellSize), false,
                   [] { return stripBackground(3); }});
    for (int k = 1; k <= 14; ++k) {
        // arg(k, 2, 10, '0') pads to two digits, so frame 1 is named scatter01.
        out.push_back({QStringLiteral("scatter%1").arg(k, 2, 10, QLatin1Char('0')),
                       QSize(cellSize, cellSize), false, [k] { return drawScatterFrame(k); }});
    }
    // The fifteenth scatter frame is the bare background, with no coin or ring.
    out.push_back({QStringLiteral("scatter15"), QSize(cellSize, cellSize), false,
                   [] { return stripBackground(1); }});
    for (int k = 1; k <= 17; ++k) {
        out.push_back({QStringLiteral("wild%1").arg(k, 2, 10, QLatin1Char('0')),
                       QSize(cellSize, 3 * cellSize), false, [k] { return drawWildFrame(k); }});
    }
    for (const Symbol s :
         {Symbol::jack, Symbol::queen, Symbol::king, Symbol::nine, Symbol::bluemachine,
          Symbol::creammachine, Symbol::goldmachine, Symbol::hexagonmachine, Symbol::greenmachine,
          Symbol::panelmachine, Symbol::wild, Symbol::scatter}) {
        // The name's data and size are passed together, so the text need not be null-terminated.
        out.push_back({QStringLiteral("symbol_%1")
                           .arg(QString::fromUtf8(core::symbolName(s).data(),
                                                  qsizetype(core::symbolName(s).size()))),
                       QSize(cellSize, cellSize), false, [s] { return symbolCell(s); }});
    }
}

} // namespace tindaro::assetgen
