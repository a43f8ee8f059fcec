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

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace tindaro::assetgen;

namespace {

// Every error goes to stderr with the program's name in front.
void fail(const QString& message) {
    std::fprintf(stderr, "tindaro_assetgen: %s\n", qPrintable(message));
}

// QSaveFile writes to a temporary file and replaces the target only on commit. A failed open, a
// short write or a failed commit is reported and leaves any earlier file in place.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

// Runs job(0) .. job(count - 1) on all processors.
void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    // Uses between 1 and 16 threads, and a hardware_concurrency of 0 gives one. Each thread takes
    // the next index from the shared atomic counter until it passes count, so every index runs
    // exactly once, in no fixed order, and job must tolerate concurrent calls. All threads are
    // joined before returning.
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                job(i);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
}

// Opaque pictures are stored as RGB32, which drops the alpha channel; quality 0 asks Qt's PNG
// writer for its strongest compression.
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
    // Each option needs a following value; a trailing option without one, or any other word, is
    // rejected with exit code 2. --font may repeat and accumulates, while a repeated other option
    // keeps its last value.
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
    // Blank lines are skipped and each entry is trimmed, so stray spaces or a final newline do not
    // create entries.
    for (const QByteArray& line : mf.readAll().split('\n')) {
        if (!line.trimmed().isEmpty()) {
            manifest << QString::fromUtf8(line.trimmed());
        }
    }
    Pictures pictures;
    addTablePictures(pictures);
    addSymbolPictures(pictures);
    addPanelPictures(pictures);
    addPayTablePicture(pictures);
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
    // Besides comparing the sets, the size checks reject a duplicate in either list. A manifest
    // that otherwise matches but names one file twice has fewer set members than lines, and it
    // prints only the final message.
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

    // The contact sheet is made from the pictures already in the output folder, after the manifest
    // check and without drawing anything.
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
    // Every picture and clip is made on its own, so they are made side by side; the files are
    // written afterwards in a fixed order.
    std::vector<QByteArray> pictureFiles(pictures.size());
    std::vector<QByteArray> clipFiles(clips.size());
    // Results and problems are indexed by job: pictures take indices 0 to pictures.size() - 1 and
    // clips follow. Each slot is written by one job only, so no locking is needed.
    std::vector<QString> problems(pictures.size() + clips.size());
    forEachIndex(pictures.size() + clips.size(), [&](std::size_t i) {
        if (i < pictures.size()) {
            const PictureRecipe& p = pictures[i];
            const QImage image = p.draw();
            if (image.size() != p.size) {
                problems[i] = QStringLiteral("%1 came out %2x%3, not %4x%5")
                                  .arg(p.name)
                                  .arg(image.width())
                                  .arg(image.height())
                                  .arg(p.size.width())
                                  .arg(p.size.height());
                return;
            }
            pictureFiles[i] = png(image, p.transparent);
            return;
        }
        const ClipRecipe& c = clips[i - pictures.size()];
        // The sample count is seconds times rate, rounded half away from zero: 0.25 s at 22050 Hz
        // gives 5512.5, which becomes 5513.
        const int count = static_cast<int>(std::lround(c.seconds * c.rate));
        const std::vector<double> samples = c.synth(c.rate, count);
        QByteArray wave;
        if (static_cast<int>(samples.size()) != count) {
            problems[i] =
                QStringLiteral("%1: %2 samples, not %3").arg(c.name).arg(samples.size()).arg(count);
            return;
        }
        wave = c.format == ClipFormat::MsAdpcm
                   ? msAdpcmWave(samples, c.rate)
                   : pcmWave(samples, c.rate, c.format == ClipFormat::Pcm8 ? 8 : 16);
        // An empty encoding counts as a failure; otherwise the text from checkWave decides, and
        // empty text means nothing is wrong.
        const QString problem = wave.isEmpty() ? QStringLiteral("not encoded") : checkWave(wave, c);
        if (!problem.isEmpty()) {
            problems[i] = QStringLiteral("%1: %2").arg(c.name, problem);
            return;
        }
        clipFiles[i - pictures.size()] = wave;
    });
    // Only the drawing and encoding time is reported, not the time spent writing files.
    const qint64 madeMs = timer.elapsed();
    QSet<QString> written;
    bool ok = true;
    // Problems are reported in job order, so the messages do not depend on thread timing.
    for (const QString& problem : problems) {
        if (!problem.isEmpty()) {
            fail(problem);
            ok = false;
        }
    }
    // Files are written in recipe order. A job that failed left its slot empty and is skipped
    // here, then reported below as not written.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QString file = QStringLiteral("pictures/%1.png").arg(pictures[i].name);
        if (!pictureFiles[i].isEmpty() && writeFile(out.filePath(file), pictureFiles[i])) {
            written << file;
        }
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const QString file = QStringLiteral("sounds/%1.wav").arg(clips[i].name);
        if (!clipFiles[i].isEmpty() && writeFile(out.filePath(file), clipFiles[i])) {
            written << file;
        }
    }

    // Leftovers of earlier runs are not part of the product.
    for (const QString& sub : {QStringLiteral("pictures"), QStringLiteral("sounds")}) {
        // Only regular files directly inside pictures and sounds are removed, and this runs even
        // when generation failed.
        const QDir d(out.filePath(sub));
        for (const QString& f : d.entryList(QDir::Files)) {
            const QString rel = sub + QLatin1Char('/') + f;
            if (!wanted.contains(rel)) {
                QFile::remove(d.filePath(f));
            }
        }
    }
    // Success needs no problems and exactly the manifest's files written; a file whose write
    // failed is listed here as not written.
    if (!ok || written != wanted) {
        for (const QString& f : wanted - written) {
            fail(QStringLiteral("%1 was not written").arg(f));
        }
        return 1;
    }
    std::printf("tindaro_assetgen: %d pictures and %d clips made in %lld ms\n",
                int(pictures.size()), int(clips.size()), madeMs);
    return 0;
}
