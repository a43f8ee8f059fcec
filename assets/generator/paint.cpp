/*
 * Provides the shared drawing kit for the generated pictures: fonts by face, a seeded random
 * generator, transparent canvases, colour blending, text turned into fitted outlines, a separable
 * box blur, and ornaments such as frames, gloss, stars, sparkles, coins and banknotes. loadFonts
 * must run before font(), because both go through one face-to-family table. Shadows and glows
 * paint on a private transparent layer, blur it and composite it back. The ornaments draw straight
 * onto the caller's painter, and coin and banknote save and restore its state.
 */
#include "art.h"

#include <functional>

#include <QFontDatabase>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>

namespace tindaro::assetgen {

namespace {

std::map<Face, QString>& families() {
    static std::map<Face, QString> f;
    return f;
}

} // namespace

// Keeps going after a file that fails to load, but then still returns false. Families are matched
// by substring, and a later file naming the same face replaces an earlier one; success also needs
// all three faces found.
bool loadFonts(const QStringList& files) {
    bool ok = true;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) {
            ok = false;
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (family.contains(QLatin1String("Liberation Serif"))) {
                families()[Face::Serif] = family;
            } else if (family.contains(QLatin1String("Comic Neue"))) {
                families()[Face::Comic] = family;
            } else if (family.contains(QLatin1String("Cherry Bomb"))) {
                families()[Face::Bubble] = family;
            }
        }
    }
    return ok && families().size() == 3;
}

QFont font(Face face, qreal pixelSize, bool bold) {
    QFont f(families()[face]);
    // Sizes are rounded to whole pixels and never fall below 1, so 0.4 becomes 1. Hinting is off
    // so that outlines are not snapped to the pixel grid.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Each call advances the state by a fixed increment and scrambles the result with xor-shifts and
// multiplications, so a given starting state always yields the same sequence.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits of next() are scaled by 1 / 2^53, which gives a value in [0, 1).
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage canvas(QSize size) {
    return canvas(size.width(), size.height());
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QColor bgr(std::uint32_t value) {
    // The lowest byte is red, the next green and the third blue, and the top byte is ignored:
    // 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Each channel, alpha included, moves linearly from a at t = 0 to b at t = 1; mixing black and
    // white at 0.5 gives mid grey.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor lighter(const QColor& c, double amount) {
    // The white keeps the alpha of c, so only the colour moves: lighter(QColor(100, 0, 0), 0.5)
    // comes out roughly (178, 128, 128) at the same opacity.
    QColor w(255, 255, 255, c.alpha());
    return mix(c, w, amount);
}

QColor darker(const QColor& c, double amount) {
    QColor k(0, 0, 0, c.alpha());
    return mix(c, k, amount);
}

QPainterPath textPath(const QString& text, const QFont& font) {
    QPainterPath path;
    // The text starts at the origin on its baseline, so most of it lies above y = 0 until fitPath
    // moves it into place.
    path.addText(0, 0, font, text);
    // Some faces build a letter from overlapping contours: fill their union, not holes.
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath fitPath(const QPainterPath& path, const QRectF& box, Qt::Alignment align, bool grow) {
    const QRectF b = path.boundingRect();
    if (b.isEmpty()) {
        return path;
    }
    qreal scale = 1.0;
    // Scaling is uniform and only shrinks a path that does not fit, unless grow asks it to fill
    // the box. A 200x50 path in a 100x100 box gets scale 0.5 and becomes 100x25; centred, its top
    // sits 37.5 below the box top.
    if (b.width() > box.width() || b.height() > box.height() || grow) {
        scale = std::min(box.width() / b.width(), box.height() / b.height());
    }
    QTransform t;
    const qreal w = b.width() * scale;
    const qreal h = b.height() * scale;
    qreal x = box.left() + (box.width() - w) / 2;
    if (align & Qt::AlignLeft) {
        x = box.left();
    } else if (align & Qt::AlignRight) {
        x = box.right() - w;
    }
    qreal y = box.top() + (box.height() - h) / 2;
    if (align & Qt::AlignTop) {
        y = box.top();
    } else if (align & Qt::AlignBottom) {
        y = box.bottom() - h;
    }
    t.translate(x, y);
    t.scale(scale, scale);
    t.translate(-b.left(), -b.top());
    return t.map(path);
}

QPainterPath placedText(const QString& text, const QFont& font, const QRectF& box,
                        Qt::Alignment align, bool grow) {
    return fitPath(textPath(text, font), box, align, grow);
}

QImage blurred(const QImage& image, int radius, int passes) {
    // Applies a box filter of width 2 * radius + 1, rows first and then columns, repeated passes
    // times; repeating a box blur gives a smoother falloff. Working on premultiplied pixels keeps
    // the colour of transparent areas from bleeding in.
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0) {
        return img;
    }
    const int w = img.width();
    const int h = img.height();
    std::vector<int> acc(4);
    // Each row or column is copied here first, because results are written back in place while the
    // window still needs the original values.
    std::vector<QRgb> line(static_cast<std::size_t>(std::max(w, h)));
    const int window = 2 * radius + 1;
    auto blurLine = [&](auto get, auto set, int n) {
        for (int i = 0; i < n; ++i) {
            line[static_cast<std::size_t>(i)] = get(i);
        }
        int a = 0, r = 0, g = 0, b = 0;
        auto at = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
        auto add = [&](QRgb c, int sign) {
            a += sign * qAlpha(c);
            r += sign * qRed(c);
            g += sign * qGreen(c);
            b += sign * qBlue(c);
        };
        // The running sums start with the window around index 0. The divisor stays window even
        // where the window overlaps an edge, so edges fade: with radius 2, the first pixel of a
        // long opaque row gets alpha 3 * 255 / 5 = 153.
        for (int i = -radius; i <= radius; ++i) {
            // Pixels beyond the edges count as transparent.
            if (i >= 0 && i < n) {
                add(at(i), 1);
            }
        }
        for (int i = 0; i < n; ++i) {
            set(i, qRgba(r / window, g / window, b / window, a / window));
            // After pixel i is written, the window slides one step: the pixel at i - radius leaves
            // and the one at i + radius + 1 enters.
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0 && out < n) {
                add(at(out), -1);
            }
            if (in >= 0 && in < n) {
                add(at(in), 1);
            }
        }
    };
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            blurLine([&](int i) { return row[i]; }, [&](int i, QRgb c) { row[i] = c; }, w);
        }
        for (int x = 0; x < w; ++x) {
            blurLine([&](int i) { return reinterpret_cast<const QRgb*>(img.constScanLine(i))[x]; },
                     [&](int i, QRgb c) { reinterpret_cast<QRgb*>(img.scanLine(i))[x] = c; }, h);
        }
    }
    return img;
}

namespace {

// Paints `path` (by `paintPath`) on a layer of its own, blurs the layer by `radius` and draws it
// at `offset`.
void blurredLayer(QPainter& p, const QPainterPath& path, QPointF offset, int radius,
                  const std::function<void(QPainter&)>& paintPath) {
    // The layer covers the path's bounds plus a margin of three radii and two pixels, which leaves
    // room for the blurred fringe before the layer edge.
    const int margin = radius * 3 + 2;
    const QRect bounds =
        path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage layer = canvas(bounds.size());
    {
        // The painter lives in its own scope so that it has finished with the layer before
        // blurred() reads it.
        QPainter lp(&layer);
        prepare(lp);
        // Shifting by the corner of the bounds lets paintPath use the caller's coordinates; the
        // drawImage below shifts back and adds offset.
        lp.translate(-bounds.topLeft());
        paintPath(lp);
    }
    p.drawImage(QPointF(bounds.topLeft()) + offset, blurred(layer, radius));
}

} // namespace

void softShadow(QPainter& p, const QPainterPath& path, QPointF offset, int radius,
                const QColor& colour) {
    blurredLayer(p, path, offset, radius, [&](QPainter& lp) { lp.fillPath(path, colour); });
}

void glow(QPainter& p, const QPainterPath& path, int radius, const QColor& colour) {
    blurredLayer(p, path, QPointF(), radius, [&](QPainter& lp) {
        // The stroke of width radius widens the shape by half a radius on each side before
        // blurring, so the glow reaches beyond the outline.
        QPen pen(colour, radius);
        pen.setJoinStyle(Qt::RoundJoin);
        lp.strokePath(path, pen);
        lp.fillPath(path, colour);
    });
}

void drawLettering(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                   qreal outlineWidth, QPointF shadow, const QColor& shadowColour) {
    // A null offset means no shadow. With an outline, the shadow is cast by the filled shape
    // united with its stroke, so it matches the outlined lettering.
    if (!shadow.isNull()) {
        QPainterPath s = path;
        if (outlineWidth > 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(outlineWidth);
            stroker.setJoinStyle(Qt::RoundJoin);
            s = s.united(stroker.createStroke(path));
        }
        // The shadow blur is half the offset's Manhattan length and at least 1: an offset of (3,
        // 4) gives 3.5, which rounds to 4.
        softShadow(p, s, shadow, std::max(1, qRound(shadow.manhattanLength() / 2)), shadowColour);
    }
    if (outlineWidth > 0) {
        QPen pen(outline, outlineWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
    // Filling after stroking covers the inner half of the pen, so the visible outline is about
    // half of outlineWidth.
    p.fillPath(path, fill);
}

// Stops are positions from 0 at the rectangle's top to 1 at its bottom; horizontal below does the
// same from left to right.
QLinearGradient vertical(const QRectF& r, std::initializer_list<std::pair<qreal, QColor>> stops) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto& [at, colour] : stops) {
        g.setColorAt(at, colour);
    }
    return g;
}

QLinearGradient horizontal(const QRectF& r, std::initializer_list<std::pair<qreal, QColor>> stops) {
    QLinearGradient g(r.topLeft(), r.topRight());
    for (const auto& [at, colour] : stops) {
        g.setColorAt(at, colour);
    }
    return g;
}

void metalFrame(QPainter& p, const QRectF& outer, qreal thickness, qreal radius, bool gold) {
    QPainterPath ring;
    // The ring is the outer rounded rectangle minus one inset by thickness, whose corner radius
    // shrinks by the same amount but not below 0.
    ring.addRoundedRect(outer, radius, radius);
    QPainterPath inner;
    const QRectF in = outer.adjusted(thickness, thickness, -thickness, -thickness);
    inner.addRoundedRect(in, std::max<qreal>(0, radius - thickness),
                         std::max<qreal>(0, radius - thickness));
    ring = ring.subtracted(inner);
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    if (gold) {
        g.setColorAt(0.0, QColor(255, 244, 190));
        g.setColorAt(0.25, QColor(214, 160, 40));
        g.setColorAt(0.5, QColor(255, 226, 120));
        g.setColorAt(0.75, QColor(150, 96, 14));
        g.setColorAt(1.0, QColor(230, 180, 70));
    } else {
        g.setColorAt(0.0, QColor(255, 255, 255));
        g.setColorAt(0.22, QColor(170, 176, 188));
        g.setColorAt(0.48, QColor(240, 243, 248));
        g.setColorAt(0.72, QColor(110, 116, 128));
        g.setColorAt(1.0, QColor(200, 205, 214));
    }
    p.fillPath(ring, g);
    p.setPen(QPen(QColor(0, 0, 0, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    // Thin dark lines trace both edges, moved 0.4 inwards onto the ring so that half of the
    // 0.8-wide pen does not spill off it.
    p.drawRoundedRect(outer.adjusted(0.4, 0.4, -0.4, -0.4), radius, radius);
    p.drawRoundedRect(in.adjusted(-0.4, -0.4, 0.4, 0.4), std::max<qreal>(0, radius - thickness),
                      std::max<qreal>(0, radius - thickness));
}

void gloss(QPainter& p, const QRectF& r, qreal radius, double strength) {
    QPainterPath clip;
    clip.addRoundedRect(r, radius, radius);
    // The shine covers the upper half of r, inset a little at the sides and top, and is clipped to
    // the rounded shape of r. Its alpha falls from strength to 8% of it: strength 0.5 gives 127 at
    // the top and 10 at the bottom.
    QRectF shine(r.left() + r.width() * 0.04, r.top() + r.height() * 0.03, r.width() * 0.92,
                 r.height() * 0.5);
    QPainterPath s;
    s.addRoundedRect(shine, std::min(radius, shine.height() / 2),
                     std::min(radius, shine.height() / 2));
    QLinearGradient g(shine.topLeft(), shine.bottomLeft());
    g.setColorAt(0.0, QColor(255, 255, 255, int(255 * strength)));
    g.setColorAt(1.0, QColor(255, 255, 255, int(255 * strength * 0.08)));
    p.fillPath(s.intersected(clip), g);
}

QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points, qreal rotation) {
    QPainterPath path;
    // Vertices alternate between the outer and inner radius, 180 / points degrees apart, starting
    // at rotation. Because y grows downwards, angles turn clockwise on screen, and -90 puts the
    // first tip straight up.
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(rotation + 180.0 * i / points);
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    path.closeSubpath();
    return path;
}

void sparkle(QPainter& p, QPointF c, qreal radius, const QColor& colour) {
    // A soft halo at 55% of the colour's alpha fades to nothing, and a slim four-pointed glint
    // goes over it with a gradient from white through the colour to transparent.
    QRadialGradient halo(c, radius);
    QColor h = colour;
    h.setAlphaF(0.55f * colour.alphaF());
    halo.setColorAt(0.0, h);
    h.setAlpha(0);
    halo.setColorAt(1.0, h);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, radius, radius);
    QPainterPath glint = starPath(c, radius, radius * 0.16, 4, -90);
    QRadialGradient core(c, radius);
    QColor white(255, 255, 255, colour.alpha());
    core.setColorAt(0.0, white);
    core.setColorAt(0.45, colour);
    QColor edge = colour;
    edge.setAlpha(0);
    core.setColorAt(1.0, edge);
    p.fillPath(glint, core);
}

void coin(QPainter& p, const QRectF& box, double tilt, Emblem emblem) {
    p.save();
    const QPointF c = box.center();
    const qreal rx = box.width() / 2;
    // At tilt 1 the coin is face-on; lower values squash the face and show more edge. For a
    // 100x100 box at tilt 0.5, the edge is 6 thick, ry is (100 - 6) / 2 * 0.5 = 23.5, and the face
    // centre sits 23.5 below the box top.
    const qreal thickness = (1.0 - tilt) * box.height() * 0.12;
    const qreal ry = (box.height() - thickness) / 2 * tilt + 0.0;
    const QPointF face(c.x(), box.top() + ry);
    // The edge, seen below the face when tilted.
    if (tilt < 1.0) {
        QPainterPath edge;
        edge.addEllipse(QPointF(face.x(), face.y() + thickness), rx, ry);
        edge.addRect(QRectF(face.x() - rx, face.y(), 2 * rx, thickness));
        p.fillPath(edge.simplified(), horizontal(box, {{0, QColor(120, 70, 0)},
                                                       {0.3, QColor(230, 170, 40)},
                                                       {0.6, QColor(170, 110, 10)},
                                                       {1, QColor(100, 60, 0)}}));
        p.setPen(QPen(QColor(90, 55, 0, 160), std::max<qreal>(0.6, rx / 40)));
        for (int i = 1; i < 24; ++i) {
            // The reeding lines are spaced by a cosine, so they bunch towards both sides, as on
            // the side of a cylinder.
            const qreal x = face.x() - rx + 2 * rx * (1 - std::cos(M_PI * i / 24)) / 2;
            p.drawLine(QPointF(x, face.y() + 1),
                       QPointF(x, face.y() + thickness + ry * 0.7 * std::sin(M_PI * i / 24)));
        }
    }
    // From here the face is drawn as circles around its centre, and the vertical scale by tilt
    // flattens them into ellipses.
    p.translate(face);
    p.scale(1.0, tilt);
    const qreal r = rx;
    QRadialGradient rim(QPointF(-r * 0.35, -r * 0.4), r * 1.6);
    rim.setColorAt(0.0, QColor(255, 250, 200));
    rim.setColorAt(0.35, QColor(250, 200, 60));
    rim.setColorAt(0.75, QColor(200, 130, 10));
    rim.setColorAt(1.0, QColor(130, 75, 0));
    p.setPen(QPen(QColor(110, 60, 0), std::max<qreal>(0.8, r / 20)));
    p.setBrush(rim);
    p.drawEllipse(QPointF(0, 0), r, r);
    // Reeded rim.
    p.setPen(QPen(QColor(150, 95, 10, 170), std::max<qreal>(0.5, r / 45)));
    for (int i = 0; i < 60; ++i) {
        const qreal a = 2 * M_PI * i / 60;
        p.drawLine(QPointF(std::cos(a) * r * 0.88, std::sin(a) * r * 0.88),
                   QPointF(std::cos(a) * r * 0.97, std::sin(a) * r * 0.97));
    }
    const qreal fr = r * 0.78;
    QRadialGradient faceG(QPointF(fr * 0.3, fr * 0.35), fr * 1.5);
    faceG.setColorAt(0.0, QColor(255, 236, 130));
    faceG.setColorAt(0.5, QColor(232, 170, 30));
    faceG.setColorAt(1.0, QColor(255, 220, 110));
    p.setPen(QPen(QColor(140, 85, 0), std::max<qreal>(0.6, r / 30)));
    p.setBrush(faceG);
    p.drawEllipse(QPointF(0, 0), fr, fr);
    if (emblem != Emblem::None) {
        QLinearGradient sg(QPointF(0, -fr), QPointF(0, fr));
        sg.setColorAt(0, QColor(255, 255, 220));
        sg.setColorAt(0.5, QColor(255, 210, 60));
        sg.setColorAt(1, QColor(200, 120, 0));
        const QPainterPath mark =
            emblem == Emblem::Star
                ? starPath(QPointF(0, 0), fr * 0.72, fr * 0.3, 5)
                : placedText(QStringLiteral("$"), font(Face::Serif, fr * 1.6, true),
                             QRectF(-fr * 0.6, -fr * 0.72, fr * 1.2, fr * 1.44));
        p.setPen(QPen(QColor(130, 70, 0), std::max<qreal>(0.6, r / 28)));
        p.setBrush(sg);
        p.drawPath(mark);
    }
    // Shine.
    QRadialGradient shine(QPointF(-r * 0.4, -r * 0.45), r * 0.7);
    shine.setColorAt(0.0, QColor(255, 255, 255, 170));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.restore();
}

void banknote(QPainter& p, const QRectF& box, const QString& value, qreal angle) {
    // The note is drawn around the box centre so that angle turns it in place; u, the shorter
    // side, sets the line widths, corner radii and insets.
    p.save();
    p.translate(box.center());
    p.rotate(angle);
    const QRectF r(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    const qreal u = std::min(r.width(), r.height());
    p.setPen(QPen(QColor(30, 70, 30), std::max<qreal>(0.6, u / 40)));
    p.setBrush(vertical(
        r, {{0, QColor(200, 235, 190)}, {0.5, QColor(150, 205, 140)}, {1, QColor(110, 170, 105)}}));
    p.drawRoundedRect(r, u * 0.06, u * 0.06);
    p.setPen(QPen(QColor(40, 110, 50), std::max<qreal>(0.5, u / 50)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(u * 0.08, u * 0.08, -u * 0.08, -u * 0.08), u * 0.04, u * 0.04);
    // The portrait oval and the value.
    const QRectF oval(-r.height() * 0.3, -r.height() * 0.32, r.height() * 0.6, r.height() * 0.64);
    p.setBrush(QColor(225, 245, 215));
    p.drawEllipse(oval);
    p.setBrush(QColor(40, 110, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(oval.center().x() - oval.width() * 0.16, oval.top() + oval.height() * 0.2,
                         oval.width() * 0.32, oval.height() * 0.34));
    // The chord from 0 to 180 degrees (Qt counts in sixteenths of a degree) is the upper half of
    // its ellipse and forms the shoulders under the head.
    p.drawChord(QRectF(oval.left() + oval.width() * 0.2, oval.top() + oval.height() * 0.55,
                       oval.width() * 0.6, oval.height() * 0.6),
                0, 180 * 16);
    const QFont f = font(Face::Serif, r.height() * 0.42, true);
    // The dollar sign fills the space left of the oval and the value fills the space right of it,
    // each fitted to stay inside.
    const QRectF left(r.left() + u * 0.1, r.top(), oval.left() - r.left() - u * 0.1, r.height());
    const QRectF right(oval.right(), r.top(), r.right() - oval.right() - u * 0.1, r.height());
    p.fillPath(placedText(QStringLiteral("$"), f, left.adjusted(0, u * 0.2, 0, -u * 0.2)),
               QColor(30, 90, 40));
    p.fillPath(placedText(value, f, right.adjusted(0, u * 0.25, 0, -u * 0.25)), QColor(30, 90, 40));
    p.restore();
}

} // namespace tindaro::assetgen
