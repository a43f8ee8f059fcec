#include "assets.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPixmapCache>

#include <algorithm>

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

QPixmap picture(const QString& name) {
    // The table's pictures together outgrow Qt's default pixmap cache; without room for them
    // every window would decode them all again.
    static const bool roomy = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 64 * 1024));
        return true;
    }();
    (void)roomy;
    return QPixmap(QStringLiteral(":/pictures/%1.png").arg(name));
}

QByteArray clip(const QString& resourceName) {
    QFile f(QStringLiteral(":/sounds/%1.wav").arg(resourceName));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

} // namespace tindaro::assets
