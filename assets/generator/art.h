#pragma once

// Shared tools of the picture recipes: the fonts, a seeded random source, and the painting
// helpers (gradients, bevels, gloss, outlined lettering, stars, sparkles, coins).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace tindaro::assetgen {

// One picture: its resource name, its exact pixel size and how it is drawn.
struct PictureRecipe {
    QString name;
    QSize size;
    bool transparent = false; // stored with alpha
    std::function<QImage()> draw;
};

using Pictures = std::vector<PictureRecipe>;

void addTablePictures(Pictures& out);   // background, console buttons, meter pictures
void addSymbolPictures(Pictures& out);  // symbols, strips, scatter and wild frames
void addPanelPictures(Pictures& out);   // panels, banners, coins, markers, cards, icon
void addPayTablePicture(Pictures& out); // the pay table of the pay-table window

// The three lettering faces.
enum class Face { Serif, Comic, Bubble };

// Registers the font files; returns false when one cannot be loaded.
bool loadFonts(const QStringList& files);
QFont font(Face face, qreal pixelSize, bool bold = false);

// A small deterministic random source (SplitMix64): the same seed gives the same pictures.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

// A blank canvas: transparent, ready for painting.
QImage canvas(int w, int h);
QImage canvas(QSize size);
// A painter with antialiasing on.
void prepare(QPainter& p);

// A colour given as 0x00BBGGRR.
QColor bgr(std::uint32_t value);
QColor mix(const QColor& a, const QColor& b, double t);
QColor lighter(const QColor& c, double amount); // towards white, 0..1
QColor darker(const QColor& c, double amount);  // towards black, 0..1

// Lettering as a path, its bounding box placed in `box` by `align`; shrunk to fit when wider.
QPainterPath textPath(const QString& text, const QFont& font);
QPainterPath fitPath(const QPainterPath& path, const QRectF& box,
                     Qt::Alignment align = Qt::AlignCenter, bool grow = false);
QPainterPath placedText(const QString& text, const QFont& font, const QRectF& box,
                        Qt::Alignment align = Qt::AlignCenter, bool grow = false);

// Draws `path` filled with `fill`, outlined with `outline` (width 0: none), with a soft drop
// shadow offset by `shadow` (null point: none).
void drawLettering(QPainter& p, const QPainterPath& path, const QBrush& fill,
                   const QColor& outline = Qt::transparent, qreal outlineWidth = 0,
                   QPointF shadow = {}, const QColor& shadowColour = QColor(0, 0, 0, 150));

// A blurred copy of `image` (box blur, `radius` pixels, repeated `passes` times).
QImage blurred(const QImage& image, int radius, int passes = 3);
// A soft shadow of `path`: the path filled with `colour`, blurred, drawn at `offset`.
void softShadow(QPainter& p, const QPainterPath& path, QPointF offset, int radius,
                const QColor& colour);
// A glow around `path`.
void glow(QPainter& p, const QPainterPath& path, int radius, const QColor& colour);

// A linear gradient from top to bottom of `r` through the given stops.
QLinearGradient vertical(const QRectF& r, std::initializer_list<std::pair<qreal, QColor>> stops);
QLinearGradient horizontal(const QRectF& r, std::initializer_list<std::pair<qreal, QColor>> stops);

// A polished metal frame (chrome or gold) around `outer` with the given thickness and radius.
void metalFrame(QPainter& p, const QRectF& outer, qreal thickness, qreal radius, bool gold = false);
// A glossy highlight over the upper part of the rounded rectangle `r`.
void gloss(QPainter& p, const QRectF& r, qreal radius, double strength = 0.55);

// A star with `points` tips.
QPainterPath starPath(QPointF centre, qreal outer, qreal inner, int points = 5,
                      qreal rotation = -90);
// A four-pointed glint with a soft halo.
void sparkle(QPainter& p, QPointF centre, qreal radius, const QColor& colour);
// What a coin's face shows.
enum class Emblem { None, Star, Dollar };
// A gold coin seen flat (tilt 1) or tilted (tilt < 1: squashed vertically, showing its edge).
void coin(QPainter& p, const QRectF& box, double tilt = 1.0, Emblem emblem = Emblem::Star);
// A banknote within `box`, rotated by `angle` degrees about its centre: a dollar sign left of
// the portrait, `value` (its dollars) right of it.
void banknote(QPainter& p, const QRectF& box, const QString& value, qreal angle = 0);

} // namespace tindaro::assetgen
