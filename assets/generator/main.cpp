// tindaro_assetgen: draws every picture and synthesizes every clip of the table.
//
//   tindaro_assetgen --out DIR --manifest FILE --font FILE... [--contact-sheet PNG]
//
// Writes DIR/pictures/<name>.png and DIR/sounds/<name>.wav and fails unless the files written
// are exactly the manifest's. With --contact-sheet it lays the pictures already in DIR out in
// one labelled sheet instead. Everything is deterministic: the same build writes the same bytes.

#include "art.h"
#include "contactsheet.h"
#include "sound.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

using namespace tindaro::assetgen;

namespace {

void fail(const QString& message) {
    std::fprintf(stderr, "tindaro_assetgen: %s\n", qPrintable(message));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

QByteArray png(const QImage& image, bool transparent) {
    const QImage stored =
        image.convertToFormat(transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "PNG", 0);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QString outDir, manifestFile, sheet;
    QStringList fonts;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--out") && hasValue) {
            outDir = args[++i];
        } else if (a == QLatin1String("--manifest") && hasValue) {
            manifestFile = args[++i];
        } else if (a == QLatin1String("--font") && hasValue) {
            fonts << args[++i];
        } else if (a == QLatin1String("--contact-sheet") && hasValue) {
            sheet = args[++i];
        } else {
            fail(QStringLiteral("unknown argument %1").arg(a));
            return 2;
        }
    }
    if (outDir.isEmpty() || manifestFile.isEmpty()) {
        fail(QStringLiteral(
            "usage: --out DIR --manifest FILE --font FILE... [--contact-sheet PNG]"));
        return 2;
    }
    if (!loadFonts(fonts)) {
        fail(QStringLiteral("the fonts Liberation Serif, Comic Neue and Cherry Bomb are needed"));
        return 1;
    }

    // The manifest against the recipes.
    QFile mf(manifestFile);
    if (!mf.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("cannot read %1").arg(manifestFile));
        return 1;
    }
    QStringList manifest;
    for (const QByteArray& line : mf.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            manifest << QString::fromUtf8(line.trimmed());
        }
    }
    Pictures pictures;
    addTablePictures(pictures);
    addSymbolPictures(pictures);
    addPanelPictures(pictures);
    const std::vector<ClipRecipe> clips = clipRecipes();
    QStringList recipeFiles;
    for (const PictureRecipe& p : pictures) {
        recipeFiles << QStringLiteral("pictures/%1.png").arg(p.name);
    }
    for (const ClipRecipe& c : clips) {
        recipeFiles << QStringLiteral("sounds/%1.wav").arg(c.name);
    }
    const QSet<QString> wanted(manifest.begin(), manifest.end());
    const QSet<QString> made(recipeFiles.begin(), recipeFiles.end());
    if (wanted != made || recipeFiles.size() != made.size() || manifest.size() != wanted.size()) {
        for (const QString& f : wanted - made) {
            fail(QStringLiteral("no recipe for %1").arg(f));
        }
        for (const QString& f : made - wanted) {
            fail(QStringLiteral("%1 is not in the manifest").arg(f));
        }
        fail(QStringLiteral("the recipes do not match the manifest"));
        return 1;
    }

    if (!sheet.isEmpty()) {
        QStringList names;
        for (const PictureRecipe& p : pictures) {
            names << p.name;
        }
        return writeContactSheet(outDir, names, sheet) ? 0 : 1;
    }

    const QDir out(outDir);
    if (!out.mkpath(QStringLiteral("pictures")) || !out.mkpath(QStringLiteral("sounds"))) {
        fail(QStringLiteral("cannot create %1").arg(outDir));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QSet<QString> written;
    bool ok = true;
    for (const PictureRecipe& p : pictures) {
        const QImage image = p.draw();
        if (image.size() != p.size) {
            fail(QStringLiteral("%1 came out %2x%3, not %4x%5")
                     .arg(p.name)
                     .arg(image.width())
                     .arg(image.height())
                     .arg(p.size.width())
                     .arg(p.size.height()));
            ok = false;
            continue;
        }
        const QString file = QStringLiteral("pictures/%1.png").arg(p.name);
        if (writeFile(out.filePath(file), png(image, p.transparent))) {
            written << file;
        } else {
            ok = false;
        }
    }
    const qint64 pictureMs = timer.restart();
    for (const ClipRecipe& c : clips) {
        const int count = static_cast<int>(std::lround(c.seconds * c.rate));
        const std::vector<double> samples = c.synth(c.rate, count);
        QByteArray wave;
        if (static_cast<int>(samples.size()) != count) {
            fail(QStringLiteral("%1: %2 samples, not %3")
                     .arg(c.name)
                     .arg(samples.size())
                     .arg(count));
        } else if (c.format == ClipFormat::MsAdpcm) {
            wave = msAdpcmWave(samples, c.rate);
        } else {
            wave = pcmWave(samples, c.rate, c.format == ClipFormat::Pcm8 ? 8 : 16);
        }
        const QString problem = wave.isEmpty() ? QStringLiteral("not encoded") : checkWave(wave, c);
        if (!problem.isEmpty()) {
            fail(QStringLiteral("%1: %2").arg(c.name, problem));
            ok = false;
            continue;
        }
        const QString file = QStringLiteral("sounds/%1.wav").arg(c.name);
        if (writeFile(out.filePath(file), wave)) {
            written << file;
        } else {
            ok = false;
        }
    }
    const qint64 clipMs = timer.elapsed();

    // Leftovers of earlier runs are not part of the product.
    for (const QString& sub : {QStringLiteral("pictures"), QStringLiteral("sounds")}) {
        const QDir d(out.filePath(sub));
        for (const QString& f : d.entryList(QDir::Files)) {
            const QString rel = sub + QLatin1Char('/') + f;
            if (!wanted.contains(rel)) {
                QFile::remove(d.filePath(f));
            }
        }
    }
    if (!ok || written != wanted) {
        for (const QString& f : wanted - written) {
            fail(QStringLiteral("%1 was not written").arg(f));
        }
        return 1;
    }
    std::printf("tindaro_assetgen: %d pictures in %lld ms, %d clips in %lld ms\n",
                int(pictures.size()), pictureMs, int(clips.size()), clipMs);
    return 0;
}
