// The table: the background picture with its meter bar, reel areas and console, the lit console
// buttons and the two meter captions. The console buttons are drawn by one function in two
// looks, unlit on the background and lit in their own pictures, so that hiding a lit button
// shows the same button unlit, pixel for pixel in the same place.

#include "art.h"

#include "core/money.h"

#include <algorithm>

namespace tindaro::assetgen {

namespace {

// Twips to pixels, rounded to the nearest pixel.
int px(int twips) {
    // 15 twips make a pixel, and adding 7 rounds to the nearest: 1025 twips (68.33 px) give 68.
    return (twips + 7) / 15;
}

constexpr int tableWidth = 800;
constexpr int tableHeight = 594;

// Selects which lettering branch drawButton takes for a button.
enum class Look { Words, Coins, Note, Downwards };

// One console button. `name` is also its picture's name; left and top are in twips, while width
// and height are already in pixels. `first` and `second` hold its two lines of lettering, and
// either may be empty.
struct ConsoleButton {
    const char* name;
    int left, top; // twips
    int width, height;
    Look look;
    const char* first;
    const char* second;
};

// The order here is the order of the lit-button pictures and of the shadows drawn under the
// buttons. A Words entry with an empty `second` gets one large line, a "BET" entry a small label
// over a large number, and the others two equal lines.
constexpr ConsoleButton consoleButtons[] = {
    {"payline1", 630, 6960, 72, 41, Look::Words, "PLAY", "1 LINE"},
    {"payline2", 1710, 6960, 68, 42, Look::Words, "PLAY", "5 LINES"},
    {"payline3", 2760, 6960, 69, 41, Look::Words, "PLAY", "10 LINES"},
    {"payline4", 3870, 6960, 67, 41, Look::Words, "PLAY", "15 LINES"},
    {"payline5", 4930, 6960, 65, 41, Look::Words, "PLAY", "25 LINES"},
    {"autoplayon", 6040, 6960, 64, 42, Look::Words, "AUTO", "ON"},
    {"autoplayoff", 7080, 6960, 65, 42, Look::Words, "AUTO", "OFF"},
    {"btnoptions", 8100, 6960, 87, 43, Look::Words, "OPTIONS", ""},
    {"doublebutton", 9480, 6960, 56, 89, Look::Downwards, "GAMBLE", ""},
    {"pplay1", 450, 7650, 74, 42, Look::Words, "BET", "1"},
    {"pplay2", 1560, 7660, 71, 41, Look::Words, "BET", "2"},
    {"pplay3", 2650, 7650, 70, 42, Look::Words, "BET", "3"},
    {"pplay4", 3810, 7650, 68, 42, Look::Words, "BET", "5"},
    {"pplay5", 4900, 7650, 67, 42, Look::Words, "BET", "10"},
    {"pplay6", 6010, 7650, 67, 42, Look::Words, "BET", "20"},
    {"coinsin", 7120, 7680, 67, 41, Look::Coins, "COINS", ""},
    {"notes", 8170, 7660, 90, 41, Look::Note, "", ""},
};

// The position comes from twips and the size is taken as given in pixels, so the background's
// unlit button and the lit picture share exactly this rectangle.
QRect place(const ConsoleButton& b) {
    return QRect(px(b.left), px(b.top), b.width, b.height);
}

// The reel windows: Left in twips, all at Top 1025, 125 x 375 pixels.
constexpr int reelLefts[] = {970, 3020, 5050, 7100, 9140};
// Valid for i from 0 to 4; reel 0 sits at x 65, y 68.
QRect reelWindow(int i) {
    return QRect(px(reelLefts[i]), px(1025), 125, 375);
}

// The meter bar and the console deck.
const QRectF meterBar(52, 8, 696, 44);
const QRectF consoleTop(0, 452, tableWidth, tableHeight - 452);
const QRectF deck(22, 458, 674, 102);
// The centre of the dome's base: the glass rises ry above it and the foot sits just below.
const QPointF domeCentre(744, 576);

QColor letteringRed() {
    return QColor(236, 28, 20);
}

// Red meter lettering with a faint glow, as on an illuminated sign.
void meterWord(QPainter& p, const QString& text, const QRectF& box, Qt::Alignment align) {
    // The glow goes down first so the gradient letters sit on top of it, light at the top and dark
    // red at the bottom.
    const QPainterPath path = placedText(text, font(Face::Serif, 17, true), box, align);
    glow(p, path, 2, QColor(255, 30, 10, 90));
    p.fillPath(
        path, vertical(path.boundingRect(),
                       {{0, QColor(255, 110, 80)}, {0.5, letteringRed()}, {1, QColor(170, 0, 0)}}));
}

void drawMeterBar(QPainter& p) {
    // A radius of half the height makes both ends fully round.
    const qreal radius = meterBar.height() / 2;
    QPainterPath bar;
    bar.addRoundedRect(meterBar, radius, radius);
    softShadow(p, bar, QPointF(0, 3), 4, QColor(0, 0, 0, 200));
    metalFrame(p, meterBar.adjusted(-3, -3, 3, 3), 3, radius + 3);
    p.fillPath(bar,
               vertical(meterBar,
                        {{0, QColor(34, 34, 38)}, {0.12, QColor(8, 8, 10)}, {1, QColor(0, 0, 0)}}));
    // A faint glass sheen along the top.
    QPainterPath sheenBox;
    // The sheen covers the top 45% of the bar, less 1.5 px. Intersecting it with the bar keeps it
    // inside the rounded ends.
    sheenBox.addRect(meterBar.adjusted(0, 1.5, 0, -meterBar.height() * 0.55));
    const QPainterPath sheen = bar.intersected(sheenBox);
    p.fillPath(sheen, vertical(sheen.boundingRect(),
                               {{0, QColor(255, 255, 255, 38)}, {1, QColor(255, 255, 255, 0)}}));
    meterWord(p, QStringLiteral("Credit"), QRectF(92, 10, 70, 17),
              Qt::AlignLeft | Qt::AlignVCenter);
    meterWord(p, QStringLiteral("Win"), QRectF(300, 10, 62, 17), Qt::AlignRight | Qt::AlignVCenter);
    // The price note at the right end.
    const QColor cream(255, 226, 150);
    p.fillPath(placedText(QStringLiteral("One game costs 1 cent"), font(Face::Serif, 12, true),
                          QRectF(592, 13, 136, 13)),
               cream);
    p.fillPath(placedText(QStringLiteral("$1 buys 100 credits"), font(Face::Serif, 12, true),
                          QRectF(592, 31, 136, 13)),
               cream);
    p.setPen(QPen(QColor(200, 160, 60, 140), 1));
    // The half-pixel x lays the 1 px line on a single pixel column instead of blurring it over
    // two.
    p.drawLine(QPointF(584.5, 14), QPointF(584.5, 46));
}

void drawCabinet(QPainter& p) {
    // The cabinet: deep blue-black with a soft light in the middle.
    QRadialGradient body(QPointF(400, 250), 520);
    body.setColorAt(0, QColor(28, 30, 70));
    body.setColorAt(0.6, QColor(12, 13, 34));
    body.setColorAt(1, QColor(3, 3, 10));
    p.fillRect(QRectF(0, 0, tableWidth, tableHeight), body);
    // A fine diagonal weave, barely visible.
    p.setPen(QPen(QColor(255, 255, 255, 7), 1));
    // Slope-1 hairlines 6 px apart, each ending at y 452 where the console rail begins. Starting
    // far left lets the early lines still cross the left edge.
    for (int x = -tableHeight; x < tableWidth; x += 6) {
        p.drawLine(QPointF(x, 0), QPointF(x + 452, 452));
    }
    // Gold pinstripes under the meter bar.
    p.setPen(QPen(QColor(200, 150, 50, 150), 1));
    p.drawLine(QPointF(60, 58.5), QPointF(740, 58.5));

    // The calm columns where the line markers stand.
    for (const qreal left : {5.0, 739.0}) {
        // Two 54 px columns, one at each side of the reels.
        const QRectF column(left, 44, 54, 418);
        QPainterPath c;
        c.addRoundedRect(column, 6, 6);
        p.fillPath(c, horizontal(column, {{0, QColor(4, 5, 14)},
                                          {0.5, QColor(10, 12, 28)},
                                          {1, QColor(4, 5, 14)}}));
        p.setPen(QPen(QColor(120, 128, 150, 110), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(column.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

    // The reel areas: dark blue, framed in silver.
    for (int i = 0; i < 5; ++i) {
        const QRectF window = reelWindow(i);
        // The blue area extends 2 px past the window, and the silver frame 3 px further.
        const QRectF area = window.adjusted(-2, -2, 2, 2);
        const QRectF frame = area.adjusted(-3, -3, 3, 3);
        QPainterPath fp;
        fp.addRoundedRect(frame, 4, 4);
        softShadow(p, fp, QPointF(0, 3), 3, QColor(0, 0, 0, 220));
        p.fillRect(area, vertical(area, {{0, QColor(8, 16, 70)},
                                         {0.5, QColor(14, 30, 110)},
                                         {1, QColor(6, 12, 55)}}));
        p.fillRect(area, horizontal(area, {{0, QColor(0, 0, 0, 90)},
                                           {0.35, QColor(120, 160, 255, 26)},
                                           {0.5, QColor(160, 190, 255, 40)},
                                           {0.65, QColor(120, 160, 255, 26)},
                                           {1, QColor(0, 0, 0, 90)}}));
        p.setPen(QPen(QColor(90, 120, 220, 60), 1));
        for (int row = 1; row < 3; ++row) {
            // Lines at 125 and 250 px into the window divide it into three 125 px rows.
            const qreal y = window.top() + 125 * row + 0.5;
            p.drawLine(QPointF(window.left() + 6, y), QPointF(window.right() - 6, y));
        }
        metalFrame(p, frame, 3, 4);
    }
}

// A glass dome on a chrome foot, a few coins lying inside.
void drawDome(QPainter& p) {
    const QPointF c = domeCentre;
    const qreal rx = 46, ry = 104;
    // Foot.
    const QRectF foot(c.x() - 52, c.y() - 6, 104, 16);
    QPainterPath footPath;
    footPath.addRoundedRect(foot, 7, 7);
    softShadow(p, footPath, QPointF(0, 3), 3, QColor(0, 0, 0, 200));
    p.fillPath(footPath, vertical(foot, {{0, QColor(250, 250, 255)},
                                         {0.4, QColor(150, 155, 168)},
                                         {0.7, QColor(80, 84, 96)},
                                         {1, QColor(40, 42, 50)}}));
    // The glass: a half ellipse.
    QPainterPath glass;
    glass.moveTo(c.x() - rx, c.y());
    // Starting at the left point and sweeping -180 degrees traces the upper half of the ellipse;
    // closeSubpath runs the base back along y = c.y().
    glass.arcTo(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), 180, -180);
    glass.closeSubpath();
    QRadialGradient inside(QPointF(c.x(), c.y() - ry * 0.35), rx * 1.5);
    inside.setColorAt(0, QColor(60, 70, 110, 200));
    inside.setColorAt(1, QColor(10, 12, 30, 230));
    p.fillPath(glass, inside);
    // Coins heaped at the bottom.
    p.save();
    p.setClipPath(glass);
    // A fixed seed, so every render heaps the coins in the same places. The coins after the tenth
    // are lifted 8 px to form a second layer, and the clip keeps them inside the glass.
    Rng rng(0xD0AE);
    for (int i = 0; i < 16; ++i) {
        const qreal x = c.x() - rx + 8 + rng.range(0, 2 * rx - 30);
        const qreal y = c.y() - 18 + rng.range(0, 12) - (i > 9 ? 8 : 0);
        coin(p, QRectF(x, y, 20, 16), 0.55, Emblem::None);
    }
    p.restore();
    // Reflections.
    QPainterPath rim = glass;
    p.setPen(QPen(QColor(220, 230, 255, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rim);
    // A crescent of light down the left of the glass.
    QPainterPath outerArc;
    outerArc.addEllipse(QPointF(c.x(), c.y()), rx - 4, ry - 4);
    QPainterPath innerArc;
    innerArc.addEllipse(QPointF(c.x() + 9, c.y() + 6), rx - 8, ry - 6);
    QPainterPath upper;
    upper.addRect(QRectF(c.x() - rx, c.y() - ry, 2 * rx, ry - 14));
    // The ring between the outer ellipse and a smaller one shifted right and down is widest on the
    // left. Cutting it at 14 px above the base leaves a crescent.
    const QPainterPath crescent = outerArc.subtracted(innerArc).intersected(upper);
    p.fillPath(crescent, vertical(crescent.boundingRect(), {{0, QColor(255, 255, 255, 200)},
                                                            {0.6, QColor(255, 255, 255, 90)},
                                                            {1, QColor(255, 255, 255, 0)}}));
    QPainterPath smallShine;
    smallShine.addEllipse(QRectF(c.x() + rx * 0.42, c.y() - ry * 0.66, 6, 26));
    p.fillPath(smallShine, QColor(255, 255, 255, 70));
    // The chrome ring where glass meets foot.
    p.fillRect(QRectF(c.x() - rx - 2, c.y() - 3, 2 * rx + 4, 4),
               vertical(QRectF(0, c.y() - 3, 1, 4),
                        {{0, QColor(255, 255, 255)}, {1, QColor(110, 115, 130)}}));
}

void drawConsole(QPainter& p) {
    // The chrome rail between the reels and the console.
    const QRectF rail(0, 452, tableWidth, 6);
    p.fillRect(rail, vertical(rail, {{0, QColor(255, 255, 255)},
                                     {0.45, QColor(150, 156, 170)},
                                     {1, QColor(50, 52, 60)}}));
    const QRectF surface(0, 458, tableWidth, tableHeight - 458);
    p.fillRect(surface, vertical(surface, {{0, QColor(30, 30, 34)},
                                           {0.25, QColor(12, 12, 14)},
                                           {1, QColor(2, 2, 3)}}));
    // The recessed deck the buttons sit in.
    QPainterPath deckPath;
    deckPath.addRoundedRect(deck, 8, 8);
    p.fillPath(deckPath, vertical(deck, {{0, QColor(0, 0, 0)}, {1, QColor(16, 16, 20)}}));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(deck.adjusted(0.5, 1.5, -0.5, 0.5), 8, 8);
    p.setPen(QPen(QColor(0, 0, 0, 255), 1));
    p.drawRoundedRect(deck.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Every button's shadow goes into the base. That way the unlit buttons drawn later, and each
    // lit picture cut from the base, sit over the same shadow.
    for (const ConsoleButton& b : consoleButtons) {
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(place(b)), 7, 7);
        softShadow(p, shadow, QPointF(0, 1.5), 2, QColor(0, 0, 0, 255));
    }
    // The name plate.
    const QRectF plate(290, 565, 150, 24);
    QPainterPath platePath;
    platePath.addRoundedRect(plate, 5, 5);
    p.fillPath(platePath, vertical(plate, {{0, QColor(120, 10, 20)}, {1, QColor(50, 0, 8)}}));
    metalFrame(p, plate, 2, 5, true);
    const QPainterPath name =
        placedText(QStringLiteral("TINDARO"), font(Face::Bubble, 18), plate.adjusted(8, 3, -8, -3));
    drawLettering(p, name,
                  vertical(name.boundingRect(), {{0, QColor(255, 248, 190)},
                                                 {0.5, QColor(250, 196, 50)},
                                                 {1, QColor(190, 120, 10)}}),
                  QColor(80, 30, 0), 1.2);
    drawDome(p);
}

// The table without the console buttons: what lies around and under every button.
const QImage& tableBase() {
    // Built once on first use and shared by the background, every lit button and both captions; a
    // function-local static is initialised only once, even across threads.
    static const QImage base = [] {
        QImage img = canvas(tableWidth, tableHeight);
        QPainter p(&img);
        prepare(p);
        drawCabinet(p);
        drawMeterBar(p);
        drawConsole(p);
        return img;
    }();
    return base;
}

// `r` is the button's rectangle in the painter's coordinates: its table place for the background,
// or the origin for a lit picture.
void drawButton(QPainter& p, const QRectF& r, const ConsoleButton& b, bool lit) {
    p.save();
    const qreal radius = 7;
    QPainterPath outer;
    outer.addRoundedRect(r, radius, radius);
    // Chrome rim.
    p.fillPath(outer, vertical(r, {{0, QColor(250, 250, 255)},
                                   {0.5, QColor(128, 132, 144)},
                                   {1, QColor(52, 54, 62)}}));
    const QRectF face = r.adjusted(2, 2, -2, -2);
    QPainterPath facePath;
    facePath.addRoundedRect(face, radius - 1.5, radius - 1.5);
    // Lit buttons are red with a warm radial light just below the centre; unlit ones are cyan.
    if (lit) {
        p.fillPath(facePath, vertical(face, {{0, QColor(255, 120, 96)},
                                             {0.45, QColor(228, 28, 18)},
                                             {1, QColor(128, 0, 0)}}));
        QRadialGradient light(face.center() + QPointF(0, face.height() * 0.15),
                              std::max(face.width(), face.height()) * 0.6);
        light.setColorAt(0, QColor(255, 190, 120, 120));
        light.setColorAt(1, QColor(255, 120, 80, 0));
        p.fillPath(facePath, light);
    } else {
        p.fillPath(facePath, vertical(face, {{0, QColor(210, 255, 255)},
                                             {0.45, QColor(70, 214, 236)},
                                             {1, QColor(12, 128, 160)}}));
    }
    // Inner rim shading.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius - 2, radius - 2);
    gloss(p, face.adjusted(1, 1, -1, -1), radius - 2, lit ? 0.42 : 0.5);

    // Each letter gets a copy 1 px lower in `under` colour first, dark under a lit face and pale
    // under an unlit one.
    const QColor ink = lit ? QColor(255, 248, 222) : QColor(10, 36, 150);
    const QColor under = lit ? QColor(90, 0, 0, 200) : QColor(255, 255, 255, 150);
    auto letter = [&](const QPainterPath& path) {
        p.fillPath(path.translated(0, 1), under);
        p.fillPath(path, ink);
    };
    const QRectF inner = face.adjusted(3, 3, -3, -3);
    switch (b.look) {
    case Look::Words: {
        const QString first = QString::fromLatin1(b.first);
        const QString second = QString::fromLatin1(b.second);
        if (second.isEmpty()) {
            letter(placedText(first, font(Face::Serif, 14, true), inner));
        } else if (first == QLatin1String("BET")) {
            letter(placedText(first, font(Face::Serif, 11, true),
                              QRectF(inner.left(), inner.top(), inner.width(), 11)));
            letter(placedText(
                second, font(Face::Serif, 19, true),
                QRectF(inner.left(), inner.top() + 13, inner.width(), inner.height() - 13)));
        } else {
            // Two equal rows, as in "PLAY" over "5 LINES".
            const qreal half = inner.height() / 2;
            letter(placedText(first, font(Face::Serif, 12, true),
                              QRectF(inner.left(), inner.top() + 1, inner.width(), half - 2)));
            letter(
                placedText(second, font(Face::Serif, 12, true),
                           QRectF(inner.left(), inner.top() + half + 1, inner.width(), half - 2)));
        }
        break;
    }
    case Look::Downwards: {
        // The word running downwards between a star at each end.
        const qreal starSize = 11;
        for (const qreal cy : {inner.top() + starSize / 2, inner.bottom() - starSize / 2}) {
            const QPainterPath star = starPath(QPointF(inner.center().x(), cy + 0.5),
                                               starSize / 2 + 0.5, starSize * 0.21, 5);
            letter(star);
        }
        const QString word = QString::fromLatin1(b.first);
        const qreal top = inner.top() + starSize + 1;
        // The letters share the height left between the two stars. For GAMBLE the inner height is
        // 79 px, so each of its 6 letters gets (79 - 24) / 6, about 9.2 px.
        const qreal step = (inner.height() - 2 * (starSize + 1)) / word.size();
        for (int i = 0; i < word.size(); ++i) {
            letter(placedText(word.mid(i, 1), font(Face::Serif, 14, true),
                              QRectF(inner.left(), top + i * step, inner.width(), step - 1)));
        }
        break;
    }
    case Look::Coins: {
        letter(placedText(QString::fromLatin1(b.first), font(Face::Serif, 11, true),
                          QRectF(inner.left(), inner.top(), inner.width(), 10)));
        const qreal cx = inner.center().x();
        // Two 18 px coins overlap, the second 14 px to the right and 2 px lower.
        coin(p, QRectF(cx - 16, inner.top() + 13, 18, 18), 1.0);
        coin(p, QRectF(cx - 2, inner.top() + 15, 18, 18), 1.0);
        break;
    }
    case Look::Note:
        // The note reads the dollars it puts in, as the credit's dollar meter shows them.
        banknote(p, inner.adjusted(7, 3, -7, -3),
                 QString::fromStdString(core::moneyText(core::kNoteCoins)), -4);
        break;
    }
    p.restore();
}

QImage drawBackground() {
    // The background is the shared base with every button drawn unlit at its place.
    QImage img = tableBase();
    QPainter p(&img);
    prepare(p);
    for (const ConsoleButton& b : consoleButtons) {
        drawButton(p, QRectF(place(b)), b, false);
    }
    return img;
}

QImage drawLitButton(const ConsoleButton& b) {
    // The crop starts from the base at the button's place, so the lit button covers the same
    // pixels as its unlit look in the background.
    QImage img = tableBase().copy(place(b));
    QPainter p(&img);
    prepare(p);
    drawButton(p, QRectF(0, 0, b.width, b.height), b, true);
    return img;
}

// A meter caption: red words on the meter bar at its place (Left 7110, Top 130).
QImage drawCaption(const QString& words, int width) {
    // The caption sits at x 474, y 9 on the table. Translating back by that corner lets the words
    // be placed in table coordinates on the cropped image.
    const QRect at(px(7110), px(130), width, 23);
    QImage img = tableBase().copy(at);
    QPainter p(&img);
    prepare(p);
    p.translate(-at.topLeft());
    meterWord(p, words, QRectF(at.left() + 2, at.top() + 1, width - 4, 17), Qt::AlignCenter);
    return img;
}

} // namespace

void addTablePictures(Pictures& out) {
    out.push_back(
        {QStringLiteral("background"), QSize(tableWidth, tableHeight), false, drawBackground});
    out.push_back({QStringLiteral("lablastbet"), QSize(95, 23), false,
                   [] { return drawCaption(QStringLiteral("Last Bet"), 95); }});
    out.push_back({QStringLiteral("labthiswin"), QSize(103, 23), false,
                   [] { return drawCaption(QStringLiteral("This Win"), 103); }});
    for (const ConsoleButton& b : consoleButtons) {
        // The lambda keeps a reference into consoleButtons; the array has static storage, so the
        // reference is still valid whenever the picture is drawn.
        out.push_back({QString::fromLatin1(b.name), QSize(b.width, b.height), false,
                       [&b] { return drawLitButton(b); }});
    }
}

} // namespace tindaro::assetgen
