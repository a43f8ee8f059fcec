#include "assets.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>

#include <atomic>

namespace tindaro::assets {

namespace {

// The embedded font files, and the family each layout name stands for.
constexpr const char* fontFiles[] = {
    ":/fonts/LiberationSerif-Regular.ttf", ":/fonts/LiberationSerif-Bold.ttf",
    ":/fonts/ComicNeue-Regular.otf",       ":/fonts/ComicNeue-Bold.otf",
    ":/fonts/CherryBomb-Regular.otf",
};

struct Substitute {
    const char* layoutFamily;
    const char* embeddedFamily;
};
constexpr Substitute substitutes[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Comic Sans MS", "Comic Neue"},
    {"Alba", "Cherry Bomb"},
};

} // namespace

void registerFonts() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (const char* file : fontFiles) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    for (const Substitute& s : substitutes) {
        QFont::insertSubstitution(QString::fromLatin1(s.layoutFamily),
                                  QString::fromLatin1(s.embeddedFamily));
    }
}

namespace {

std::atomic<int> decodes{0};

QString pathOf(const QString& name) {
    return QStringLiteral(":/pictures/%1.png").arg(name);
}

} // namespace

QPixmap picture(const QString& name) {
    // Kept by name: every window that shows a picture shares one decoded copy.
    static QHash<QString, QPixmap> decoded;
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd())
        return *found;
    const QPixmap pixmap = QPixmap::fromImage(decodePicture(name));
    decoded.insert(name, pixmap);
    return pixmap;
}

QSize pictureSize(const QString& name) {
    QImageReader reader(pathOf(name));
    return reader.size();
}

QImage decodePicture(const QString& name) {
    decodes.fetch_add(1, std::memory_order_relaxed);
    QImageReader reader(pathOf(name));
    return reader.read();
}

int decodeCount() {
    return decodes.load(std::memory_order_relaxed);
}

QByteArray clip(const QString& resourceName) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(resourceName));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

} // namespace tindaro::assets
