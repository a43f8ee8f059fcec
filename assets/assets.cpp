#include "assets.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>
#include <QResource>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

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

namespace {

std::atomic<int> decodes{0};

QString pathOf(const QString& name) {
    return QStringLiteral(":/pictures/%1.png").arg(name);
}

// The bytes of an embedded file where they lie in the program, without a copy; empty when the
// file is missing or stored compressed.
QByteArray storedBytes(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// The span of the embedded pictures and clips read so far, from the first in the program to
// the last.
struct ReadSpan {
    std::mutex mutex;
    std::uintptr_t low = UINTPTR_MAX, high = 0;
};

ReadSpan& readSpan() {
    static ReadSpan span;
    return span;
}

void noteRead(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.constData());
    ReadSpan& span = readSpan();
    const std::lock_guard lock(span.mutex);
    span.low = std::min(span.low, start);
    span.high = std::max(span.high, start + static_cast<std::uintptr_t>(bytes.size()));
}

QHash<QString, QPixmap>& decodedPictures() {
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

} // namespace

void registerFonts() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    for (const char* file : fontFiles) {
        // Read where it lies in the program, as the font engine needs it: no copy.
        const QString path = QString::fromLatin1(file);
        if (const QByteArray bytes = storedBytes(path); !bytes.isEmpty())
            QFontDatabase::addApplicationFontFromData(bytes);
        else
            QFontDatabase::addApplicationFont(path);
    }
    for (const Substitute& s : substitutes) {
        QFont::insertSubstitution(QString::fromLatin1(s.layoutFamily),
                                  QString::fromLatin1(s.embeddedFamily));
    }
}

QPixmap picture(const QString& name) {
    // Kept by name: every window that shows a picture shares one decoded copy.
    QHash<QString, QPixmap>& decoded = decodedPictures();
    const auto found = decoded.constFind(name);
    if (found != decoded.constEnd())
        return *found;
    static const bool releasedAtExit = [] {
        // Released with the application object, as Qt's own pixmaps are.
        qAddPostRoutine([] { decodedPictures().clear(); });
        return true;
    }();
    (void)releasedAtExit;
    const QPixmap pixmap = QPixmap::fromImage(decodePicture(name));
    decoded.insert(name, pixmap);
    return pixmap;
}

QSize pictureSize(const QString& name) {
    // A PNG file names its size first: the signature, then the IHDR chunk.
    const QByteArray bytes = storedBytes(pathOf(name));
    if (bytes.size() >= 24 && bytes.startsWith("\x89PNG\r\n\x1a\n") && bytes.mid(12, 4) == "IHDR") {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        return QSize(static_cast<int>(qFromBigEndian<quint32>(p + 16)),
                     static_cast<int>(qFromBigEndian<quint32>(p + 20)));
    }
    QImageReader reader(pathOf(name));
    return reader.size();
}

QImage decodePicture(const QString& name) {
    decodes.fetch_add(1, std::memory_order_relaxed);
    const QByteArray bytes = storedBytes(pathOf(name));
    if (bytes.isEmpty()) {
        QImageReader reader(pathOf(name));
        return reader.read();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    noteRead(bytes);
    return image;
}

void handBackReadFiles() {
    // Embedded files lie in read-only pages of the program's file that are never written: the
    // pages stay mapped, and a later read brings the same bytes in again from the file. Reading
    // a page maps its neighbours too, so the whole span goes back at once, after the reading
    // is over rather than in the middle of it.
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    ReadSpan& span = readSpan();
    const std::lock_guard lock(span.mutex);
    if (span.high <= span.low)
        return;
    const std::uintptr_t first = span.low / pageSize * pageSize;
    madvise(reinterpret_cast<void*>(first), span.high - first, MADV_DONTNEED);
}

int decodeCount() {
    return decodes.load(std::memory_order_relaxed);
}

QByteArray clip(const QString& resourceName) {
    // Played from where it lies in the program: no copy. Finding it read its first page.
    const QString path = QStringLiteral(":/sounds/%1.wav").arg(resourceName);
    if (QByteArray bytes = storedBytes(path); !bytes.isEmpty()) {
        noteRead(bytes);
        return bytes;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

} // namespace tindaro::assets
