// The real store on a small file system filled until 0, 1, 2 or 3 blocks are free: a store over
// an existing record leaves the old record or the new one, whole (never an empty or a mixed
// file), and reports a failure exactly when the old one is left. The record is much smaller
// than a block, so with one block free the new file fits beside the old one and lands.

#include "platform/qsettings_store.h"
#include "support/tiny_file_system.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace tindaro::platform {
namespace {

const std::array<const char*, 11> kKeys = {
    "howmanyspins", "soundonoff", "machinepay", "winroll", "reelspeed",    "amountinvested",
    "wager",        "total",      "bank",       "games",   "currentplayer"};

// A record whose every key names its number n.
SettingsStore::Entries record(int n) {
    SettingsStore::Entries entries;
    for (const char* key : kKeys)
        entries.emplace_back(QString::fromLatin1(key), QString::number(n * 1111));
    entries.back().second = QStringLiteral("Player number %1").arg(n);
    return entries;
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record the file holds, read by QSettings from a copy on another file system: n when all
// eleven keys hold record n and the notice is kept, 0 otherwise.
int recordIn(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 0;
    f.close();
    QSettings settings(copy, QSettings::IniFormat);
    if (settings.allKeys().size() != 12 ||
        settings.value(QStringLiteral("notice/autoplay")).toString() != QStringLiteral("-1"))
        return 0;
    for (int n : {1, 2}) {
        bool whole = true;
        for (const auto& [key, text] : record(n))
            whole = whole && settings.value(QStringLiteral("player1/") + key).toString() == text;
        if (whole)
            return n;
    }
    return 0;
}

TEST(SettingsStoreFullDisk, ARecordLandsWholeOrNotAtAllAtEveryFillLevel) {
    testing::TinyFileSystem fs;
    TINDARO_MOUNTED_OR_SKIP(fs);
    for (long long freeBlocks = 0; freeBlocks <= 3; ++freeBlocks) {
        SCOPED_TRACE(freeBlocks);
        fs.clear();
        const QString file = fs.path() + QStringLiteral("/tindaro/tindaro.ini");
        {
            QSettingsStore seed(file);
            ASSERT_TRUE(seed.write(QStringLiteral("notice"), QStringLiteral("autoplay"),
                                   QStringLiteral("-1")));
            ASSERT_TRUE(seed.writeKeys(QStringLiteral("player1"), record(1)));
        }
        const QByteArray old = bytesOf(file);
        ASSERT_EQ(recordIn(old), 1);
        ASSERT_TRUE(fs.fillUntilFree(freeBlocks));

        QSettingsStore store(file);
        const bool stored = store.writeKeys(QStringLiteral("player1"), record(2));
        const QByteArray now = bytesOf(file);
        const int held = recordIn(now);
        std::printf("%lld blocks free: the store %s; the file holds the %s record, %lld bytes\n",
                    freeBlocks, stored ? "lands" : "is refused",
                    held == 2   ? "new"
                    : held == 1 ? "old"
                                : "a broken",
                    static_cast<long long>(now.size()));
        EXPECT_NE(held, 0) << "neither record, whole: " << now.toStdString();
        EXPECT_EQ(stored, held == 2) << "a failure is reported exactly when the old one is left";
        if (held == 1) {
            EXPECT_EQ(now, old) << "the old file, byte for byte";
        }
        // The store reads what the file holds.
        EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")),
                  record(held).at(8).second);
        EXPECT_EQ(QDir(fs.path() + QStringLiteral("/tindaro"))
                      .entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("tindaro.ini")})
            << "nothing is left beside the record";
        EXPECT_EQ(fs.freeBlocks(), freeBlocks);
        if (freeBlocks > 0) {
            EXPECT_TRUE(stored) << "the new record fits in the free block";
        }
    }
}

} // namespace
} // namespace tindaro::platform
