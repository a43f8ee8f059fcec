// The store where file times are kept to the whole second: a reader that tells a changed file by
// its size and its time sees no change between two stores of one size in one second. Every read
// of the store must still give the text it last stored, and the file must keep it when another
// place is stored after.

#include "platform/qsettings_store.h"
#include "support/second_times_file_system.h"
#include "support/settings_copy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace tindaro::platform {
namespace {

// A record whose every key holds `text`; records of texts of one length are of one size.
SettingsStore::Entries record(const QString& text) {
    SettingsStore::Entries entries;
    for (const char* key : {"howmanyspins", "soundonoff", "machinepay", "winroll", "reelspeed",
                            "amountinvested", "wager", "total", "bank", "games", "currentplayer"})
        entries.emplace_back(QString::fromLatin1(key), text);
    return entries;
}

constexpr int kRounds = 15;

struct Rounds {
    int rounds = 0;
    int staleReads = 0; // a read, by the store or by a fresh one, gave an older text
    int lostValues = 0; // the file did not hold a text last stored
};

// Waits, when less than a third of the current second is left, for the next one to begin: the
// two stores of a round then fall in one second unless the machine is very slow.
void startEarlyInASecond() {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() % 1000;
    if (ms > 666)
        QThread::msleep(static_cast<unsigned long>(1000 - ms + 5));
}

// Rounds on `file`: two stores of one size to place 1, a read, a store to place 2, through a
// store that puts its bytes on the disk with `calls`. Between the two stores a plain QSettings
// reads the file, as any part of this process may: what it keeps of the file must not reach a
// store made later.
Rounds storeInRounds(const QString& file, FileCalls& calls = FileCalls::system()) {
    Rounds r;
    QSettingsStore store(file, calls);
    for (int round = 0; round < kRounds; ++round) {
        ++r.rounds;
        const QString older = QString::number(1000 + 2 * round);
        const QString newer = QString::number(1001 + 2 * round);
        const QString other = QString::number(5000 + round);
        startEarlyInASecond();
        bool ok = store.writeKeys(QStringLiteral("player1"), record(older));
        { QSettings(file, QSettings::IniFormat).allKeys(); }
        ok = store.writeKeys(QStringLiteral("player1"), record(newer)) && ok;
        const QString read = store.read(QStringLiteral("player1"), QStringLiteral("bank"));
        const QString readFresh =
            QSettingsStore(file).read(QStringLiteral("player1"), QStringLiteral("bank"));
        ok = store.writeKeys(QStringLiteral("player2"), record(other)) && ok;
        EXPECT_TRUE(ok) << "round " << round;
        const QSettings::SettingsMap held = testing::settingsInFile(file);
        const bool stale = read != newer || readFresh != newer;
        const bool lost = held.value(QStringLiteral("player1/bank")).toString() != newer ||
                          held.value(QStringLiteral("player2/bank")).toString() != other;
        r.staleReads += stale;
        r.lostValues += lost;
        EXPECT_EQ(read, newer) << "round " << round << ": the store read";
        EXPECT_EQ(readFresh, newer) << "round " << round << ": a fresh store read";
        EXPECT_EQ(held.value(QStringLiteral("player1/bank")).toString(), newer)
            << "round " << round;
        EXPECT_EQ(held.value(QStringLiteral("player2/bank")).toString(), other)
            << "round " << round;
        EXPECT_EQ(held.size(), 22) << "round " << round;
    }
    return r;
}

void report(const char* where, const Rounds& r) {
    std::printf("%s: %d rounds, %d stale reads, %d lost values\n", where, r.rounds, r.staleReads,
                r.lostValues);
}

TEST(SettingsOnWholeSecondTimes, EveryReadGivesTheLastStoreOnExt4With128ByteInodes) {
    testing::SecondTimesFileSystem fs;
    if (!fs.why().isEmpty())
        GTEST_SKIP() << fs.why().toStdString();
    const QString file = fs.path() + QStringLiteral("/tindaro/tindaro.ini");
    const Rounds r = storeInRounds(file);
    report("ext4, 128-byte inodes", r);
    EXPECT_EQ(r.staleReads, 0);
    EXPECT_EQ(r.lostValues, 0);
}

// File calls that keep the new file's time to the whole second, as a file system with 1 s
// times does: just before the new file takes the record's place, its time loses the fraction.
class WholeSecondCalls final : public FileCalls {
public:
    int rename(int folder, const char* from, const char* to) override {
        struct stat st {};
        if (::fstatat(folder, from, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec, 0}};
            ::utimensat(folder, from, times, AT_SYMLINK_NOFOLLOW);
        }
        return FileCalls::rename(folder, from, to);
    }
};

// The same on any file system, the times cut to the second by the calls the store makes.
TEST(SettingsOnWholeSecondTimes, EveryReadGivesTheLastStoreWithTheFileTimesCutToTheSecond) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WholeSecondCalls calls;
    const Rounds r = storeInRounds(dir.filePath(QStringLiteral("tindaro/tindaro.ini")), calls);
    report("times cut to the second", r);
    EXPECT_EQ(r.staleReads, 0);
    EXPECT_EQ(r.lostValues, 0);
}

} // namespace
} // namespace tindaro::platform
