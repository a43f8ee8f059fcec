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
    QPainterPath outer = rounded(r, radius);
    p.fillPath(outer, vertical(r, {{0, lighter(face, 0.6)}, {1, darker(face, 0.6)}}));
    const QRectF inner = r.adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath in = rounded(inner, std::max<qreal>(1, radius - 1.5));
    p.fillPath(in,
               vertical(inner, {{0, lighter(face, 0.3)}, {0.5, face}, {1, darker(face, 0.35)}}));
    gloss(p, inner, std::max<qreal>(1, radius - 1.5), 0.45);
    if (!words.isEmpty()) {
        const QPainterPath text =
            placedText(words, font(faceFont, letterSize, true), inner.adjusted(4, 2, -4, -2));
        // Light ink is lifted by a shadow below it, dark ink pressed in by a highlight.
        const bool darkInk = ink.lightnessF() < 0.5f;
        p.fillPath(text.translated(darkInk ? 0.0 : 0.8, 1),
                   darkInk ? QColor(255, 255, 255, 120) : QColor(0, 0, 0, 150));
        p.fillPath(text, ink);
    }
}

// --- the hidden bet buttons ------------------------------------------------------------------

QImage drawPlay(int bet) {
    QImage img = canvas(60, 40);
    img.fill(buttonFace());
    QPainter p(&img);
    prepare(p);
    const QRectF r(0.5, 0.5, 59, 39);
    glossyButton(p, r, 8, QColor(30, 80, 220), QString(), Qt::white, 12, Face::Serif);
    const QPainterPath word =
        placedText(QStringLiteral("Bet"), font(Face::Serif, 12, true), QRectF(4, 3, 52, 11));
    const QPainterPath number =
        placedText(QString::number(bet), font(Face::Serif, 20, true), QRectF(4, 16, 52, 19));
    for (const QPainterPath& t : {word, number}) {
        p.fillPath(t.translated(0.8, 1), QColor(0, 0, 60, 170));
        p.fillPath(t, Qt::white);
    }
    return img;
}

// --- the free-spin panel and its banners -----------------------------------------------------

QImage drawFreeSpinPanel() {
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
    p.drawLine(QPointF(0, 1), QPointF(804, 1));
    p.setPen(QPen(QColor(70, 74, 86), 2));
    p.drawLine(QPointF(0, 133), QPointF(804, 133));
    // A recessed band behind the banners.
    const QRectF band(66, 16, 722, 98);
    QPainterPath bandPath = rounded(band, 14);
    p.fillPath(bandPath,
               vertical(band, {{0, QColor(150, 156, 170, 140)}, {1, QColor(235, 238, 244, 120)}}));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(band.adjusted(0.5, 1.5, -0.5, -0.5), 14, 14);
    p.setPen(QPen(QColor(90, 96, 110, 200), 1));
    p.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -1.5), 14, 14);
    // Pale green sparkles and small gold stars.
    Rng rng(0xF5EE);
    for (int i = 0; i < 70; ++i) {
        const QPointF at(rng.range(6, 798), rng.range(6, 128));
        if (i % 2 == 0) {
            sparkle(p, at, rng.range(3, 8), QColor(170, 255, 190, int(rng.range(150, 240))));
        } else {
            const qreal s = rng.range(2.5, 5);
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
    QPainterPath whole;
    std::vector<QPainterPath> letters;
};

Phrase phrasePaths(const QString& words, const QFont& f) {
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
            g.translate(positions[i]);
            g.setFillRule(Qt::WindingFill);
            glyphs.emplace_back(positions[i].x(), g);
        }
    }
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
    const QRectF glyphBox =
        area.adjusted(kBubbleRim + std::max<qreal>(0, kBubbleShadowReach - kBubbleShadow.x()),
                      kBubbleRim + std::max<qreal>(0, kBubbleShadowReach - kBubbleShadow.y()),
                      -(kBubbleRim + kBubbleShadow.x() + kBubbleShadowReach),
                      -(kBubbleRim + kBubbleShadow.y() + kBubbleShadowReach));
    // One placement for the phrase and every letter in it.
    const QRectF rb = raw.whole.boundingRect();
    const QRectF placed = fitPath(raw.whole, glyphBox, align, true).boundingRect();
    QTransform t;
    t.translate(placed.left(), placed.top());
    t.scale(placed.width() / rb.width(), placed.height() / rb.height());
    t.translate(-rb.left(), -rb.top());
    const QPainterPath all = t.map(raw.whole);

    QPainterPathStroker stroker;
    stroker.setWidth(2 * kBubbleRim);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath swollen = all.united(stroker.createStroke(all));
    softShadow(p, swollen, kBubbleShadow, kBubbleShadowBlur, QColor(0, 0, 0, 170));
    p.fillPath(swollen, QColor(70, 20, 0));
    QPainterPathStroker inner;
    inner.setWidth(2.5);
    inner.setJoinStyle(Qt::RoundJoin);
    p.fillPath(all.united(inner.createStroke(all)), QColor(255, 255, 240));
    for (std::size_t i = 0; i < raw.letters.size(); ++i) {
        const QPainterPath letter = t.map(raw.letters[i]);
        const QColor c = i % 2 == 0 ? first : second;
        const QRectF b = letter.boundingRect();
        p.fillPath(letter, vertical(b, {{0, lighter(c, 0.55)}, {0.55, c}, {1, darker(c, 0.3)}}));
        // A bubble's shine.
        QPainterPath shine;
        shine.addEllipse(QRectF(b.left() + b.width() * 0.12, b.top() + b.height() * 0.06,
                                b.width() * 0.5, b.height() * 0.3));
        p.fillPath(letter.intersected(shine), QColor(255, 255, 255, 150));
    }
    return img;
}

// --- the gamble panel ------------------------------------------------------------------------

// A street at dusk: a brick hotel with a tower, its windows lit, and a balloon in the sky.
QImage drawGamblePanel() {
    const QRectF r(0, 0, 254, 375);
    QImage img = canvas(254, 375);
    QPainter p(&img);
    prepare(p);
    // Sky, bright at the top so the heading reads against it.
    p.fillRect(r, vertical(r, {{0, QColor(236, 226, 206)},
                               {0.1, QColor(248, 196, 140)},
                               {0.22, QColor(200, 120, 120)},
                               {0.4, QColor(70, 60, 110)},
                               {1, QColor(20, 20, 40)}}));
    // A hot-air balloon, top right.
    {
        const QPointF c(230, 22);
        QPainterPath envelope;
        envelope.moveTo(c.x(), c.y() + 20);
        envelope.cubicTo(c.x() - 22, c.y() + 4, c.x() - 18, c.y() - 20, c.x(), c.y() - 19);
        envelope.cubicTo(c.x() + 18, c.y() - 20, c.x() + 22, c.y() + 4, c.x(), c.y() + 20);
        p.save();
        p.setClipPath(envelope);
        const QColor stripes[] = {QColor(220, 30, 40), QColor(250, 210, 40), QColor(30, 110, 210)};
        for (int i = 0; i < 7; ++i) {
            p.fillRect(QRectF(c.x() - 21 + i * 6, c.y() - 22, 6, 44), stripes[i % 3]);
        }
        p.fillRect(QRectF(c.x() - 22, c.y() - 22, 44, 44),
                   horizontal(QRectF(c.x() - 22, 0, 44, 1), {{0, QColor(255, 255, 255, 90)},
                                                             {0.5, QColor(255, 255, 255, 0)},
                                                             {1, QColor(0, 0, 0, 110)}}));
        p.restore();
        p.setPen(QPen(QColor(60, 40, 30), 0.6));
        p.drawLine(QPointF(c.x() - 4, c.y() + 17), QPointF(c.x() - 3, c.y() + 26));
        p.drawLine(QPointF(c.x() + 4, c.y() + 17), QPointF(c.x() + 3, c.y() + 26));
        p.fillRect(QRectF(c.x() - 4, c.y() + 26, 8, 5), QColor(120, 70, 30));
    }
    // A far skyline.
    Rng rng(0x40731);
    for (int i = 0; i < 16; ++i) {
        const qreal x = i * 17 - 6;
        const qreal top = 120 + rng.range(0, 50);
        p.fillRect(QRectF(x, top, 18, 375 - top), QColor(45, 40, 75));
        for (int w = 0; w < 8; ++w) {
            if (rng.uniform() < 0.4) {
                p.fillRect(QRectF(x + 3 + 6 * (w % 2), top + 6 + 10 * (w / 2), 3, 4),
                           QColor(250, 210, 120, 150));
            }
        }
    }
    // The tower, left, with a lit clock.
    const QRectF tower(8, 36, 44, 339);
    p.fillRect(tower, horizontal(tower, {{0, QColor(70, 38, 30)},
                                         {0.4, QColor(140, 80, 60)},
                                         {1, QColor(60, 30, 24)}}));
    QPainterPath spire;
    spire.moveTo(4, 38);
    spire.lineTo(30, 2);
    spire.lineTo(56, 38);
    spire.closeSubpath();
    p.fillPath(spire, horizontal(spire.boundingRect(), {{0, QColor(40, 70, 60)},
                                                        {0.45, QColor(90, 150, 130)},
                                                        {1, QColor(30, 55, 50)}}));
    QRadialGradient clock(QPointF(29, 27), 8);
    clock.setColorAt(0, QColor(255, 250, 220));
    clock.setColorAt(1, QColor(230, 200, 120));
    p.setPen(QPen(QColor(60, 40, 20), 1.2));
    p.setBrush(clock);
    p.drawEllipse(QPointF(29, 27), 6.5, 6.5);
    p.drawLine(QPointF(29, 27), QPointF(29, 22.5));
    p.drawLine(QPointF(29, 27), QPointF(32.5, 28));
    // The hotel: a broad brick front.
    const QRectF hotel(46, 36, 208, 339);
    p.fillRect(hotel, horizontal(hotel, {{0, QColor(90, 40, 34)},
                                         {0.5, QColor(128, 60, 48)},
                                         {1, QColor(70, 30, 26)}}));
    p.fillRect(QRectF(44, 31, 212, 6), vertical(QRectF(0, 31, 1, 6), {{0, QColor(170, 150, 130)},
                                                                      {1, QColor(70, 50, 44)}}));
    // A darker frieze under the cornice, where the yellow captions stand.
    p.fillRect(QRectF(46, 37, 208, 31),
               vertical(QRectF(0, 37, 1, 31), {{0, QColor(40, 16, 14)}, {1, QColor(70, 30, 26)}}));
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QRectF win(56 + col * 28, 76 + row * 20, 14, 12);
            const bool lit = rng.uniform() < 0.62;
            p.fillRect(win.adjusted(-1, -1, 1, 1), QColor(50, 22, 18));
            p.fillRect(win,
                       lit ? vertical(win, {{0, QColor(255, 236, 160)}, {1, QColor(240, 160, 60)}})
                           : vertical(win, {{0, QColor(60, 70, 100)}, {1, QColor(25, 30, 50)}}));
            p.fillRect(QRectF(win.center().x() - 0.4, win.top(), 0.8, win.height()),
                       QColor(50, 22, 18));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const QRectF windowLit(8 + 14, 90 + 60 * i, 14, 14);
        p.fillRect(windowLit, QColor(255, 220, 140));
    }
    // The sign down the front.
    const QRectF sign(226, 110, 20, 92);
    p.fillPath(rounded(sign, 3), QColor(30, 10, 20));
    glow(p, rounded(sign.adjusted(2, 2, -2, -2), 2), 3, QColor(255, 60, 120, 120));
    const QString hotelWord = QStringLiteral("HOTEL");
    for (int i = 0; i < hotelWord.size(); ++i) {
        p.fillPath(placedText(hotelWord.mid(i, 1), font(Face::Serif, 14, true),
                              QRectF(sign.left() + 2, sign.top() + 4 + i * 17, 16, 15)),
                   QColor(255, 200, 230));
    }
    // The entrance canopy and the street.
    const QRectF canopy(70, 292, 160, 22);
    QPainterPath awning;
    awning.moveTo(canopy.left(), canopy.bottom());
    awning.lineTo(canopy.left() + 8, canopy.top());
    awning.lineTo(canopy.right() - 8, canopy.top());
    awning.lineTo(canopy.right(), canopy.bottom());
    awning.closeSubpath();
    p.fillPath(awning, vertical(canopy, {{0, QColor(150, 20, 30)}, {1, QColor(70, 0, 10)}}));
    p.fillRect(QRectF(70, 314, 160, 3), QColor(220, 180, 80));
    p.fillRect(
        QRectF(110, 317, 80, 26),
        vertical(QRectF(0, 317, 1, 26), {{0, QColor(255, 220, 150)}, {1, QColor(200, 130, 60)}}));
    const QRectF street(0, 343, 254, 32);
    p.fillRect(street, vertical(street, {{0, QColor(60, 58, 70)}, {1, QColor(20, 20, 28)}}));
    for (int i = 0; i < 6; ++i) {
        p.fillRect(QRectF(6 + i * 44, 360, 22, 2.5), QColor(230, 220, 160, 170));
    }
    // Street lamps.
    for (const qreal x : {62.0, 240.0}) {
        p.fillRect(QRectF(x - 1, 300, 2, 44), QColor(30, 30, 36));
        QRadialGradient lamp(QPointF(x, 298), 14);
        lamp.setColorAt(0, QColor(255, 250, 210, 255));
        lamp.setColorAt(0.2, QColor(255, 220, 140, 200));
        lamp.setColorAt(1, QColor(255, 200, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(lamp);
        p.drawEllipse(QPointF(x, 298), 14, 14);
    }
    // Photographic grain and a soft vignette.
    QRadialGradient vignette(QPointF(127, 187), 260);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(r, vignette);
    p.end();
    Rng noise(0x6A1);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(noise.range(-7, 7));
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
    p.fillRect(r, bar);
    if (glass) {
        p.fillRect(r, vertical(r, {{0, QColor(255, 255, 255, 90)},
                                   {0.45, QColor(255, 255, 255, 15)},
                                   {0.55, QColor(0, 0, 0, 20)},
                                   {1, QColor(0, 0, 0, 130)}}));
    }
    p.fillRect(QRectF(0, 1, 150, 1), QColor(200, 160, 60));
    p.fillRect(QRectF(0, 28, 150, 1), QColor(200, 160, 60));
    const QPainterPath text =
        placedText(word, font(Face::Serif, 24, true), r.adjusted(6, 4, -6, -4));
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
    return path.simplified();
}

bool isRed(Suit s) {
    return s == Hearts || s == Diamonds;
}

void fillSuit(QPainter& p, Suit s, const QRectF& b, bool shine) {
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
    softShadow(p, suitPath(suit, pip), QPointF(1.5, 2), 2, QColor(0, 0, 0, 80));
    fillSuit(p, suit, pip, true);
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
    coin(p, tilt >= 1.0 ? QRectF(1.5, 1.5, 37, 37) : QRectF(1.5, 7, 37, 26), tilt, Emblem::Dollar);
    return img;
}

// A line marker: a bevelled badge with the line's number.
QImage drawMarker(int line, bool lit) {
    QImage img = canvas(45, 25);
    img.fill(QColor(8, 10, 24));
    QPainter p(&img);
    prepare(p);
    const QColor face = lit ? bgr(core::lineColour(line)) : QColor(168, 168, 168);
    const QRectF r(0.5, 0.5, 44, 24);
    p.fillPath(
        rounded(r, 7),
        vertical(r, {{0, lighter(face, 0.6)}, {0.2, face}, {0.8, face}, {1, darker(face, 0.5)}}));
    const QRectF inner = r.adjusted(2, 2, -2, -2);
    p.fillPath(rounded(inner, 5), face);
    // Gloss on the upper third only, the face flat below it.
    QPainterPath upper =
        rounded(QRectF(inner.left() + 1, inner.top() + 0.5, inner.width() - 2, 8), 4);
    p.fillPath(upper, vertical(upper.boundingRect(),
                               {{0, QColor(255, 255, 255, 150)}, {1, QColor(255, 255, 255, 20)}}));
    p.setPen(QPen(darker(face, 0.65), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 7, 7);
    const QPainterPath number =
        placedText(QString::number(line), font(Face::Serif, 17, true), QRectF(12, 4, 21, 17));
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
    auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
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
    std::vector<Box> boxes{opaque};
    while (static_cast<int>(boxes.size()) < count - 1) {
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int range = 0;
            const int k = widest(boxes[i], range);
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
    const QRectF bright = r.adjusted(1, 1, -1, -1);
    p.fillPath(rounded(bright, 4), QColor(250, 206, 84));
    p.fillPath(rounded(bright.adjusted(1, 1, 0, 0), 4), QColor(196, 134, 24));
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
    p.end();
    return inColours(img, 16);
}

} // namespace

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
    out.push_back({QStringLiteral("gamblelose"), QSize(150, 30), false, [] {
                       const QRectF r(0, 0, 150, 30);
                       return drawOutcome(QStringLiteral("LOSE"),
                                          horizontal(r, {{0, QColor(235, 20, 20)},
                                                         {0.5, QColor(190, 130, 20)},
                                                         {1, QColor(20, 180, 40)}}),
                                          true, QColor(200, 110, 255), QColor(90, 0, 140),
                                          QColor(0, 0, 0, 120), QColor(255, 240, 255));
                   }});
    out.push_back(
        {QStringLiteral("dollar"), QSize(40, 40), true, [] { return drawCoinPicture(1.0); }});
    out.push_back(
        {QStringLiteral("halfcoin"), QSize(40, 40), true, [] { return drawCoinPicture(0.55); }});
    // The banners' lettering keeps inside what its control shows of the picture: ctlfrees1
    // shows the top 49 rows, ctrlfreesleft1 the top 56 (and the count of spins left stands to
    // the right of column 544), freespinscompleted1 all of it.
    const QColor orange(255, 120, 0), yellow(255, 215, 0), red(225, 20, 40), pink(255, 110, 190);
    out.push_back({QStringLiteral("ctlfrees"), QSize(484, 57), true, [=] {
                       return drawBanner(484, 57, QStringLiteral("FreeSpins Awarded"),
                                         QRectF(2, 1, 480, 46), Qt::AlignCenter, orange, yellow);
                   }});
    out.push_back({QStringLiteral("ctrlfreesleft"), QSize(580, 57), true, [=] {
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
