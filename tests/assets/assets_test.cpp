// The embedded pictures, clips and fonts against the sizes and formats the table lays out.

#include "assets.h"
#include "core/money.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using tindaro::assets::clip;
using tindaro::assets::decodePicture;
using tindaro::assets::handBackReadFiles;
using tindaro::assets::picture;
using tindaro::assets::registerFonts;

struct PictureSize {
    QString name;
    int width;
    int height;
};

std::vector<PictureSize> pictureSizes() {
    std::vector<PictureSize> t = {
        {"background", 800, 594}, {"lablastbet", 95, 23},     {"labthiswin", 103, 23},
        {"payline1", 72, 41},     {"payline2", 68, 42},       {"payline3", 69, 41},
        {"payline4", 67, 41},     {"payline5", 65, 41},       {"autoplayon", 64, 42},
        {"autoplayoff", 65, 42},  {"btnoptions", 87, 43},     {"doublebutton", 56, 89},
        {"pplay1", 74, 42},       {"pplay2", 71, 41},         {"pplay3", 70, 42},
        {"pplay4", 68, 42},       {"pplay5", 67, 42},         {"pplay6", 67, 42},
        {"coinsin", 67, 41},      {"notes", 90, 41},          {"panfreespin", 804, 134},
        {"takewin", 120, 40},     {"pandouble", 254, 375},    {"betred", 64, 26},
        {"cancelbet", 100, 26},   {"betblack", 64, 26},       {"gamblewin", 150, 30},
        {"gamblelose", 150, 30},  {"dollar", 40, 40},         {"halfcoin", 40, 40},
        {"ctlfrees", 484, 57},    {"ctrlfreesleft", 580, 57}, {"freespinscompleted", 484, 57},
        {"wildempty", 125, 375},  {"icon", 32, 32},           {"paytable", 498, 376},
    };
    auto numbered = [&t](const QString& stem, int count, int digits, int w, int h) {
        for (int i = 1; i <= count; ++i) {
            t.push_back({stem + QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0')), w, h});
        }
    };
    numbered("play", 6, 1, 60, 40);
    numbered("reel", 5, 1, 125, 3625);
    numbered("linepics", 50, 2, 45, 25);
    numbered("scatter", 15, 2, 125, 125);
    numbered("wild", 17, 2, 125, 375);
    numbered("card", 5, 1, 100, 153);
    for (int i = 6; i <= 9; ++i) {
        t.push_back({QStringLiteral("card%1").arg(i), 50, 50});
    }
    for (const char* s :
         {"jack", "queen", "king", "nine", "bluemachine", "creammachine", "goldmachine",
          "hexagonmachine", "greenmachine", "panelmachine", "wild", "scatter"}) {
        t.push_back({QStringLiteral("symbol_") + QLatin1String(s), 125, 125});
    }
    return t;
}

TEST(Pictures, EveryPictureHasItsLayoutSize) {
    const auto table = pictureSizes();
    EXPECT_EQ(table.size(), 150u);
    for (const PictureSize& p : table) {
        const QPixmap pixmap = picture(p.name);
        ASSERT_FALSE(pixmap.isNull()) << p.name.toStdString();
        EXPECT_EQ(pixmap.width(), p.width) << p.name.toStdString();
        EXPECT_EQ(pixmap.height(), p.height) << p.name.toStdString();
    }
    EXPECT_TRUE(picture("no_such_picture").isNull());
}

TEST(Pictures, PicturesAndClipsReadAgainAfterTheirMemoryWasHandedBackAreTheSame) {
    // The memory of the embedded files goes back once they are read; reading them again must
    // find the program's own bytes, not cleared pages. The fonts lie among them and are read
    // by the font engine as it needs them.
    registerFonts();
    std::vector<QImage> first;
    const char* names[] = {"reel3", "background", "ctlfrees", "card5"};
    for (const char* name : names) {
        first.push_back(decodePicture(QLatin1String(name)));
        ASSERT_FALSE(first.back().isNull()) << name;
    }
    const QByteArray sound(clip(QStringLiteral("RESOURCE_ID_128")).data(),
                           clip(QStringLiteral("RESOURCE_ID_128")).size()); // a copy
    ASSERT_FALSE(sound.isEmpty());
    handBackReadFiles();
    for (std::size_t k = 0; k < std::size(names); ++k)
        EXPECT_EQ(decodePicture(QLatin1String(names[k])), first[k]) << names[k];
    EXPECT_EQ(clip(QStringLiteral("RESOURCE_ID_128")), sound);
    handBackReadFiles();
    QImage text(200, 40, QImage::Format_RGB32);
    text.fill(Qt::white);
    QPainter p(&text);
    p.setFont(QFont(QStringLiteral("Alba"), 20));
    p.setPen(Qt::black);
    p.drawText(text.rect(), Qt::AlignCenter, QStringLiteral("KELBO"));
    p.end();
    EXPECT_NE(text, [] {
        QImage blank(200, 40, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }());
}

// The see-through pictures keep an alpha channel and are clear at their corners; the others
// are opaque everywhere.
TEST(Pictures, SeeThroughOnlyWhereTheLayoutShowsThrough) {
    for (const char* name :
         {"dollar", "halfcoin", "ctlfrees", "ctrlfreesleft", "freespinscompleted"}) {
        const QImage img = picture(name).toImage();
        ASSERT_TRUE(img.hasAlphaChannel()) << name;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << name;
        EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0) << name;
    }
    for (const char* name : {"background", "reel1", "wild05", "scatter15", "card5", "payline1",
                             "linepics01", "panfreespin", "pandouble"}) {
        const QImage img = picture(name).toImage();
        EXPECT_FALSE(img.hasAlphaChannel() && !img.isNull() && qAlpha(img.pixel(0, 0)) < 255)
            << name;
    }
}

// Twips to pixels, to the nearest pixel.
int px(int twips) {
    return (twips + 7) / 15;
}

// Where a picture has opaque pixels (alpha above 0); empty when it has none.
QRect inkBounds(const QImage& img) {
    QRect ink;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(img.pixel(x, y)) > 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Lettering on clear ground keeps off the picture's outermost rows and columns, outline and
// shadow included, and stays inside the part of the picture its control shows: a letter cut
// by the edge, or by the control, loses its outline there.
TEST(Pictures, SeeThroughLetteringKeepsClearOfTheEdgesAndInsideItsControl) {
    struct Row {
        const char* name;
        QRect shown; // the part of the picture its control shows
    };
    const Row rows[] = {
        // ctlfrees1: 850 twips high, the picture 120 twips down in it.
        {"ctlfrees", QRect(0, 0, 484, px(850 - 120))},
        // ctrlfreesleft1: 1200 high, the picture 360 down; the count of spins left stands at
        // Left 9360 of the panel, right of the control (1080) and its picture (120).
        {"ctrlfreesleft", QRect(0, 0, px(9360 - 1080 - 120), px(1200 - 360))},
        {"freespinscompleted", QRect(0, 0, 484, 57)},
        // The coins' dollar sign: whole pictures.
        {"dollar", QRect(0, 0, 40, 40)},
        {"halfcoin", QRect(0, 0, 40, 40)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QImage img = picture(r.name).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        const QRect ink = inkBounds(img);
        ASSERT_FALSE(ink.isEmpty());
        const QRect allowed = r.shown.intersected(img.rect()).adjusted(1, 1, -1, -1);
        EXPECT_TRUE(allowed.contains(ink))
            << "ink spans x " << ink.left() << ".." << ink.right() << ", y " << ink.top() << ".."
            << ink.bottom() << "; allowed x " << allowed.left() << ".." << allowed.right() << ", y "
            << allowed.top() << ".." << allowed.bottom();
    }
}

// The lettered pictures meant to be filled to their edge: plates, buttons, bars, cards and reel
// art that carry words or numerals. Their lettering lies on the plate, not on clear ground; the
// list is checked in turn: each is opaque along the middle of every edge.
TEST(Pictures, LetteredPlatesAreFilledToTheirEdges) {
    std::vector<QString> names = {
        "background", "lablastbet", "labthiswin", "payline1",    "payline2",   "payline3",
        "payline4",   "payline5",   "autoplayon", "autoplayoff", "btnoptions", "doublebutton",
        "coinsin",    "notes",      "takewin",    "betred",      "cancelbet",  "betblack",
        "gamblewin",  "gamblelose", "card1",      "card2",       "card3",      "card4",
        "card5",      "paytable",   "icon"};
    for (int i = 1; i <= 6; ++i) {
        names.push_back(QStringLiteral("pplay%1").arg(i));
        names.push_back(QStringLiteral("play%1").arg(i));
    }
    for (int i = 1; i <= 50; ++i) {
        names.push_back(QStringLiteral("linepics%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // The reels' art: the symbols' letters, numerals and signs.
    for (int i = 1; i <= 5; ++i) {
        names.push_back(QStringLiteral("reel%1").arg(i));
    }
    for (int i = 1; i <= 17; ++i) {
        names.push_back(QStringLiteral("wild%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (int i = 1; i <= 14; ++i) {
        names.push_back(QStringLiteral("scatter%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    for (const char* s :
         {"jack", "queen", "king", "nine", "bluemachine", "creammachine", "goldmachine",
          "hexagonmachine", "greenmachine", "panelmachine", "wild", "scatter"}) {
        names.push_back(QStringLiteral("symbol_") + QLatin1String(s));
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage img = picture(name).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        const int w = img.width(), h = img.height();
        for (const QPoint at :
             {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)}) {
            EXPECT_EQ(qAlpha(img.pixel(at)), 255) << at.x() << "," << at.y();
        }
    }
}

// --- the banknote's number -----------------------------------------------------------------

// How strongly a pixel of a banknote shows its dark green ink: 0 on the paper, 1 in the ink.
double inkOf(QRgb c) {
    const bool greenish = qGreen(c) - qRed(c) > 20 && qGreen(c) - qBlue(c) > 15;
    return greenish ? std::clamp((215.0 - qGreen(c)) / 125.0, 0.0, 1.0) : 0.0;
}

// The number printed on a banknote lying on a console button, found by colour alone: the ink
// on the green paper right of the portrait's pale oval, clear of the note's edge and frame.
struct NoteNumber {
    QRect box;               // where its ink lies in the picture
    QRect area;              // `box` grown by a pixel each way
    std::vector<double> ink; // inkOf over `area`, row by row
    int ovalRight = -1;      // the portrait oval's rightmost pixel
    int noteRight = -1;      // the note's rightmost pixel on the number's middle row
};

std::optional<NoteNumber> noteNumber(const QImage& img) {
    auto paper = [](QRgb c) {
        return qGreen(c) > 150 && qGreen(c) - qRed(c) > 15 && qGreen(c) - qBlue(c) > 20;
    };
    auto oval = [](QRgb c) {
        return qGreen(c) > 232 && qGreen(c) - qRed(c) > 12 && qGreen(c) - qBlue(c) > 20;
    };
    auto onNote = [&](int x, int y) {
        if (!img.rect().contains(x, y))
            return false;
        const QRgb c = img.pixel(x, y);
        return paper(c) || oval(c) || inkOf(c) > 0;
    };
    NoteNumber n;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (oval(img.pixel(x, y)))
                n.ovalRight = std::max(n.ovalRight, x);
    if (n.ovalRight < 0)
        return std::nullopt;
    // Four pixels or more inside the note every way: past its outline and its printed frame.
    for (int y = 0; y < img.height(); ++y)
        for (int x = n.ovalRight + 2; x < img.width(); ++x)
            if (inkOf(img.pixel(x, y)) > 0.3 && onNote(x - 4, y) && onNote(x + 4, y) &&
                onNote(x, y - 4) && onNote(x, y + 4))
                n.box |= QRect(x, y, 1, 1);
    if (n.box.isEmpty())
        return std::nullopt;
    n.area = n.box.adjusted(-1, -1, 1, 1);
    for (int y = n.area.top(); y <= n.area.bottom(); ++y)
        for (int x = n.area.left(); x <= n.area.right(); ++x)
            n.ink.push_back(inkOf(img.pixel(x, y)));
    for (int x = n.box.right(); onNote(x, n.box.center().y()); ++x)
        n.noteRight = x;
    return n;
}

// How well `text` in the note's bold serif face, turned by `tilt` degrees and then fitted to the
// height of the number's ink and centred on it, matches that ink: their correlation, -1 to 1.
double likeness(const NoteNumber& n, const QPainterPath& text, double tilt) {
    const QPainterPath turned = QTransform().rotate(tilt).map(text);
    const QRectF b = turned.boundingRect();
    const QPointF centre = QRectF(n.box).center() - QPointF(n.area.topLeft());
    const double scale = n.box.height() / b.height();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scale, scale);
    t.translate(-b.center().x(), -b.center().y());
    QImage drawn(n.area.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(t.map(turned), Qt::black);
    p.end();
    std::vector<double> mine;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            mine.push_back(qAlpha(drawn.pixel(x, y)) / 255.0);
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (const double d : v)
            sum += d;
        return sum / double(v.size());
    };
    const double ma = mean(mine), mb = mean(n.ink);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        ab += (mine[i] - ma) * (n.ink[i] - mb);
        aa += (mine[i] - ma) * (mine[i] - ma);
        bb += (n.ink[i] - mb) * (n.ink[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

struct Reading {
    QString text;
    double likeness = -2;
};

// The whole dollars from 1 to 999 the note's number looks most like, and the runner-up; the
// note's slant is not known, so a few are tried.
std::pair<Reading, Reading> readNumber(const NoteNumber& n) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setPixelSize(40);
    f.setHintingPreference(QFont::PreferNoHinting);
    Reading best, second;
    for (int dollars = 1; dollars <= 999; ++dollars) {
        const QString text = QString::number(dollars);
        QPainterPath path;
        path.addText(0, 0, f, text);
        path.setFillRule(Qt::WindingFill);
        double score = -2;
        for (int tilt = -8; tilt <= 8; tilt += 2)
            score = std::max(score, likeness(n, path, tilt));
        if (score > best.likeness) {
            second = best;
            best = {text, score};
        } else if (score > second.likeness) {
            second = {text, score};
        }
    }
    return {best, second};
}

// The banknote, lit on its button and unlit on the background, reads the dollars a press puts
// in, centred between the portrait and the note's right edge.
TEST(Pictures, BanknoteReadsTheDollarsANotePutsIn) {
    registerFonts();
    const QString dollars =
        QString::fromStdString(tindaro::core::moneyText(tindaro::core::kNoteCoins));
    const QImage background =
        picture("background").toImage().convertToFormat(QImage::Format_ARGB32);
    const struct {
        const char* look;
        QImage img;
    } rows[] = {
        {"lit", picture("notes").toImage().convertToFormat(QImage::Format_ARGB32)},
        {"unlit", background.copy(px(8170), px(7660), 90, 41)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.look);
        const auto n = noteNumber(r.img);
        ASSERT_TRUE(n.has_value()) << "no number right of the portrait";
        const auto [best, second] = readNumber(*n);
        EXPECT_EQ(best.text, dollars)
            << "reads " << best.text.toStdString() << " (" << best.likeness << "), then "
            << second.text.toStdString() << " (" << second.likeness << ")";
        const int leftGap = n->box.left() - n->ovalRight;
        const int rightGap = n->noteRight - n->box.right();
        EXPECT_LE(std::abs(leftGap - rightGap), 2)
            << "gaps " << leftGap << " left and " << rightGap << " right of the number";
    }
}

// The window's icon is a 16-colour picture: clear pixels and at most 15 others.
TEST(Pictures, IconHasSixteenColours) {
    const QImage img = picture("icon").toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(32, 32));
    std::vector<QRgb> colours;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            ASSERT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << x << "," << y;
            colours.push_back(qAlpha(c) == 0 ? 0u : c);
        }
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GE(colours.size(), 8u) << "a picture, not a flat plate";
}

// A line's lit marker is a badge in the line's own colour; the unlit marker is grey.
TEST(Pictures, LitMarkersWearTheirLineColour) {
    // 0x00BBGGRR, lines 1 to 25.
    const std::uint32_t colours[25] = {0x00FFFF00, 0x0000FF00, 0x00C0C0FF, 0x00C000C0, 0x00FF0000,
                                       0x000040C0, 0x000000FF, 0x00FFC0C0, 0x00C00000, 0x00C0E0FF,
                                       0x00FF00FF, 0x00808000, 0x0000C0C0, 0x00FFC0FF, 0x00404080,
                                       0x00000080, 0x00C0C000, 0x000080FF, 0x0000FFFF, 0x00C000C0,
                                       0x00C000C0, 0x00C000C0, 0x00C000C0, 0x00C000C0, 0x00C000C0};
    for (int k = 1; k <= 25; ++k) {
        const QImage lit =
            picture(QStringLiteral("linepics%1").arg(k, 2, 10, QLatin1Char('0'))).toImage();
        const QImage unlit =
            picture(QStringLiteral("linepics%1").arg(k + 25, 2, 10, QLatin1Char('0'))).toImage();
        // The badge's face, left of the numeral, halfway down.
        const QColor face = lit.pixelColor(8, 16);
        const std::uint32_t c = colours[k - 1];
        EXPECT_NEAR(face.red(), int(c & 0xFF), 24) << "line " << k;
        EXPECT_NEAR(face.green(), int((c >> 8) & 0xFF), 24) << "line " << k;
        EXPECT_NEAR(face.blue(), int((c >> 16) & 0xFF), 24) << "line " << k;
        const QColor grey = unlit.pixelColor(8, 16);
        EXPECT_LE(std::abs(grey.red() - grey.green()) + std::abs(grey.green() - grey.blue()), 6)
            << "unlit marker " << k;
    }
}

// --- clips ------------------------------------------------------------------------------------

enum Tag { Pcm = 1, MsAdpcm = 2 };

struct ClipFormatRow {
    int id;
    Tag tag;
    int rate;
    int bits;
    double seconds;
};

constexpr ClipFormatRow clipTable[] = {
    {101, Pcm, 11025, 8, 0.37},     {102, Pcm, 22050, 8, 0.23},   {103, Pcm, 11025, 8, 0.51},
    {104, Pcm, 22050, 16, 0.16},    {105, Pcm, 11025, 8, 1.14},   {106, Pcm, 11025, 8, 1.16},
    {107, Pcm, 11025, 16, 0.79},    {108, Pcm, 11025, 16, 0.79},  {109, Pcm, 11025, 16, 0.79},
    {110, Pcm, 11025, 16, 0.79},    {111, Pcm, 11025, 16, 0.79},  {112, Pcm, 11025, 8, 1.70},
    {113, Pcm, 11025, 8, 1.70},     {114, Pcm, 11025, 8, 1.76},   {115, Pcm, 11025, 16, 0.96},
    {117, Pcm, 11025, 8, 2.27},     {118, Pcm, 11025, 8, 2.36},   {119, Pcm, 11025, 8, 2.41},
    {120, Pcm, 11025, 8, 2.84},     {121, Pcm, 11025, 8, 3.02},   {122, Pcm, 11025, 8, 3.41},
    {123, Pcm, 11025, 16, 1.95},    {124, Pcm, 11025, 8, 5.03},   {125, Pcm, 11025, 8, 5.87},
    {126, Pcm, 11025, 8, 22.83},    {127, Pcm, 11025, 16, 22.72}, {128, Pcm, 11025, 8, 0.14},
    {129, MsAdpcm, 11025, 4, 0.30},
};

// What a RIFF WAVE file says about itself.
struct Wave {
    int tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
    int fmtSize = 0;
    QByteArray fmt;
    std::optional<quint32> factSamples;
    QByteArray data;
};

quint16 le16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 le32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Reads the chunks; a file that breaks the layout fails the calling test.
void parseWave(const QByteArray& file, Wave& w) {
    ASSERT_GE(file.size(), 44);
    ASSERT_EQ(file.left(4), "RIFF");
    ASSERT_EQ(file.mid(8, 4), "WAVE");
    ASSERT_EQ(le32(file, 4), quint32(file.size() - 8)) << "RIFF size";
    qsizetype at = 12;
    bool sawFmt = false, sawData = false;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 size = le32(file, at + 4);
        ASSERT_LE(at + 8 + qsizetype(size), file.size()) << "chunk " << id.toStdString();
        if (id == "fmt ") {
            sawFmt = true;
            w.fmtSize = int(size);
            w.fmt = file.mid(at + 8, size);
            w.tag = le16(file, at + 8);
            w.channels = le16(file, at + 10);
            w.rate = int(le32(file, at + 12));
            w.blockAlign = le16(file, at + 20);
            w.bits = le16(file, at + 22);
        } else if (id == "fact") {
            ASSERT_GE(size, 4u);
            w.factSamples = le32(file, at + 8);
        } else if (id == "data") {
            ASSERT_TRUE(sawFmt) << "data before fmt";
            sawData = true;
            w.data = file.mid(at + 8, size);
        }
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    ASSERT_TRUE(sawFmt && sawData);
}

class Clips : public ::testing::TestWithParam<ClipFormatRow> {};

TEST_P(Clips, HasTheFormatAndLengthOfItsTableRow) {
    const ClipFormatRow row = GetParam();
    const QByteArray file = clip(QStringLiteral("RESOURCE_ID_%1").arg(row.id));
    Wave w;
    ASSERT_NO_FATAL_FAILURE(parseWave(file, w));
    EXPECT_EQ(w.tag, row.tag);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, row.rate);
    EXPECT_EQ(w.bits, row.bits);
    double frames = 0;
    if (row.tag == Pcm) {
        EXPECT_EQ(w.fmtSize, 16);
        EXPECT_EQ(w.blockAlign, row.bits / 8);
        EXPECT_FALSE(w.factSamples.has_value());
        frames = double(w.data.size()) / (row.bits / 8);
    } else {
        EXPECT_EQ(w.fmtSize, 50);
        EXPECT_EQ(w.blockAlign, 256);
        ASSERT_EQ(w.fmt.size(), 50);
        EXPECT_EQ(le16(w.fmt, 16), 32) << "extra format bytes";
        EXPECT_EQ(le16(w.fmt, 18), 500) << "samples per block";
        ASSERT_EQ(le16(w.fmt, 20), 7) << "coefficient pairs";
        const qint16 standard[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                       {240, 0}, {460, -208}, {392, -232}};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(qint16(le16(w.fmt, 22 + 4 * i)), standard[i][0]) << "pair " << i;
            EXPECT_EQ(qint16(le16(w.fmt, 24 + 4 * i)), standard[i][1]) << "pair " << i;
        }
        ASSERT_TRUE(w.factSamples.has_value());
        const qsizetype blocks = w.data.size() / 256;
        EXPECT_EQ(w.data.size() % 256, 0);
        EXPECT_GT(*w.factSamples, quint32((blocks - 1) * 500));
        EXPECT_LE(*w.factSamples, quint32(blocks * 500));
        frames = *w.factSamples;
    }
    EXPECT_NEAR(frames / row.rate, row.seconds, row.seconds * 0.02);
}

void PrintTo(const ClipFormatRow& row, std::ostream* os) {
    *os << "RESOURCE_ID_" << row.id << " (" << row.rate << " Hz, " << row.bits << "-bit, "
        << row.seconds << " s)";
}

std::string clipName(const ::testing::TestParamInfo<ClipFormatRow>& info) {
    return "RESOURCE_ID_" + std::to_string(info.param.id);
}

INSTANTIATE_TEST_SUITE_P(SoundTable, Clips, ::testing::ValuesIn(clipTable), clipName);

TEST(Clips, ClipOfAnUnknownNameIsEmpty) {
    EXPECT_TRUE(clip("RESOURCE_ID_116").isEmpty());
}

std::vector<double> pcm16(const QByteArray& data) {
    std::vector<double> s;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        s.push_back(qint16(le16(data, i)) / 32768.0);
    }
    return s;
}

// The free-spin music loops: it starts at a zero crossing and its last sample runs into its
// first as smoothly as its samples run into one another anywhere else.
TEST(Clips, FreeSpinMusicLoopsWithoutAClick) {
    Wave w;
    ASSERT_NO_FATAL_FAILURE(parseWave(clip("RESOURCE_ID_127"), w));
    const std::vector<double> s = pcm16(w.data);
    ASSERT_GT(s.size(), 1000u);
    EXPECT_LT(std::abs(s.front()), 0.01);
    std::vector<double> steps;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const double typical = steps[steps.size() * 9 / 10];
    EXPECT_LE(std::abs(s.front() - s.back()), typical);
}

// --- fonts ------------------------------------------------------------------------------------

TEST(Fonts, LayoutFamiliesResolveToTheEmbeddedFaces) {
    for (const char* file : {":/fonts/LiberationSerif-Regular.ttf",
                             ":/fonts/LiberationSerif-Bold.ttf", ":/fonts/ComicNeue-Regular.otf",
                             ":/fonts/ComicNeue-Bold.otf", ":/fonts/CherryBomb-Regular.otf"}) {
        EXPECT_TRUE(QFile::exists(file)) << file;
    }
    tindaro::assets::registerFonts();
    const struct {
        const char* layout;
        const char* embedded;
        bool bold;
    } rows[] = {{"Times New Roman", "Liberation Serif", false},
                {"Times New Roman", "Liberation Serif", true},
                {"Comic Sans MS", "Comic Neue", true},
                {"Alba", "Cherry Bomb", true}};
    for (const auto& r : rows) {
        EXPECT_TRUE(QFont::substitutes(r.layout).contains(r.embedded, Qt::CaseInsensitive))
            << r.layout;
        QFont f(r.layout);
        f.setBold(r.bold);
        EXPECT_EQ(QFontInfo(f).family(), QString(r.embedded)) << r.layout;
    }
    EXPECT_TRUE(QFontDatabase::families().contains("Cherry Bomb"));
}

} // namespace
