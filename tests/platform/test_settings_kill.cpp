// A record stored through the real settings store survives a kill at any point: a child
// process (settings_writer) stores the six places one after the other through QSettingsStore
// and is killed with SIGKILL after a varying delay. Afterwards the file parses and each place
// holds one whole record, the one it held before the store under way or the new one. A later
// session, started as the game starts, finds nothing beside the record but the lock.

#include "platform/qsettings_store.h"
#include "platform/single_instance.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 4711;

const std::array<const char*, 11> kKeys = {
    "howmanyspins", "soundonoff", "machinepay", "winroll", "reelspeed",    "amountinvested",
    "wager",        "total",      "bank",       "games",   "currentplayer"};

int placeOf(long long n) {
    return static_cast<int>((n - 1) % 6 + 1);
}

struct KillCounts {
    int kills = 0;
    int insideStore = 0; // the child had begun a store and not reported its end
    int betweenStores = 0;
    int oldRecords = 0; // the place under store still held its record from before
    int newRecords = 0; // it held the record of the store under way
    int mixed = 0;      // keys from two stores, or a missing key
    int unreadable = 0; // the file did not parse
    int unexpected = 0; // a whole record, but neither the old one nor the new one
};

// The store each key of a place came from: one number when the record is whole, nothing when
// the place was never stored, -1 when its keys disagree.
std::optional<long long> recordOf(const QSettings::SettingsMap& file, int place) {
    std::optional<long long> found;
    int present = 0;
    for (const char* key : kKeys) {
        const QVariant v = file.value(QStringLiteral("player%1/%2").arg(place).arg(key));
        if (!v.isValid())
            continue;
        ++present;
        bool ok = false;
        const long long n = v.toString().toLongLong(&ok);
        if (!ok || (found && *found != n))
            return -1;
        found = n;
    }
    if (present != 0 && present != static_cast<int>(kKeys.size()))
        return -1;
    return found;
}

KillCounts killWhileStoring(const QString& ini, int rounds, bool keyByKey) {
    KillCounts c;
    std::array<long long, 7> held{}; // per place, the store it holds (0: never stored)
    std::mt19937 gen(20261213);
    std::uniform_int_distribution<int> delayUs(0, 60000);
    for (int round = 0; round < rounds; ++round) {
        const long long first = 1 + 1000000LL * round;
        QProcess child;
        QStringList args = {ini, QString::number(first)};
        if (keyByKey)
            args << QStringLiteral("--key-by-key");
        child.start(QStringLiteral(TINDARO_SETTINGS_WRITER), args);
        if (!child.waitForStarted(30000) || !child.waitForReadyRead(30000)) {
            ADD_FAILURE() << "the writer did not start";
            return c;
        }
        // The child is storing now: let it run on for up to 60 ms, then kill it.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(gen)));
        child.kill();
        // Only a writer that has ended leaves the file as the check reads it.
        if (!child.waitForFinished(30000)) {
            ADD_FAILURE() << "the killed writer did not end";
            return c;
        }
        ++c.kills;

        // How far it got: the stores it finished, and the one under way if any.
        long long underWay = 0; // none
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() != 2)
                continue;
            const long long n = parts[1].toLongLong();
            if (parts[0] == "begin") {
                underWay = n;
            } else if (parts[0] == "end") {
                held[static_cast<std::size_t>(placeOf(n))] = n;
                underWay = 0;
            }
        }
        underWay ? ++c.insideStore : ++c.betweenStores;

        QSettings::Status status = QSettings::NoError;
        const QSettings::SettingsMap file =
            tindaro::testing::settingsIn(tindaro::testing::fileBytes(ini), &status);
        if (status != QSettings::NoError) {
            ++c.unreadable;
            continue;
        }
        for (int place = 1; place <= 6; ++place) {
            const long long before = held[static_cast<std::size_t>(place)];
            const std::optional<long long> now = recordOf(file, place);
            if (now == -1) {
                ++c.mixed;
                continue;
            }
            const long long stored = now.value_or(0);
            if (underWay && placeOf(underWay) == place) {
                if (stored == before)
                    ++c.oldRecords;
                else if (stored == underWay)
                    ++c.newRecords;
                else
                    ++c.unexpected;
            } else if (stored != before) {
                ++c.unexpected;
            }
            held[static_cast<std::size_t>(place)] = stored;
        }
    }
    return c;
}

std::ostream& operator<<(std::ostream& os, const KillCounts& c) {
    return os << "kill points " << c.kills << " (inside a store " << c.insideStore
              << ", between stores " << c.betweenStores << "); the record under store: old "
              << c.oldRecords << ", new " << c.newRecords << ", mixed " << c.mixed
              << "; unreadable files " << c.unreadable << ", unexpected records " << c.unexpected;
}

// The names in the settings folder beside the record and the lock.
QStringList besideTheRecord(const QString& folder) {
    QStringList names = tindaro::testing::namesIn(folder);
    names.removeAll(QStringLiteral("tindaro.ini"));
    names.removeAll(QStringLiteral("tindaro.lock"));
    return names;
}

// Those of `names` that are not of the form the store names its new files.
QStringList notTheStoresOwn(const QStringList& names) {
    const QRegularExpression own = tindaro::testing::storesOwnName(QStringLiteral("tindaro.ini"));
    QStringList others;
    for (const QString& name : names) {
        if (!own.match(name).hasMatch())
            others << name;
    }
    return others;
}

// A later session on the settings folder `root`/tindaro, started as the game starts: it takes
// the folder's lock, then makes the user's store. What is beside the record afterwards.
QStringList afterALaterSession(const QString& root) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root));
    const QString folder = root + QStringLiteral("/tindaro");
    tindaro::platform::SingleInstance instance(folder);
    EXPECT_TRUE(instance.isFirst());
    tindaro::platform::QSettingsStore store;
    EXPECT_EQ(store.fileName(), folder + QStringLiteral("/tindaro.ini"));
    return besideTheRecord(folder);
}

// Kills stores under way, then a later session: every record whole, nothing left beside.
void killThenALaterSession(int rounds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ini = folder + QStringLiteral("/tindaro.ini");
    const KillCounts c = killWhileStoring(ini, rounds, false);
    std::cout << c << '\n';
    EXPECT_EQ(c.kills, rounds);
    EXPECT_EQ(c.mixed, 0) << c;
    EXPECT_EQ(c.unreadable, 0) << c;
    EXPECT_EQ(c.unexpected, 0) << c;
    // The kills met stores under way (a store takes some milliseconds: the file is written and
    // flushed to the disk before it replaces the old one).
    EXPECT_GT(c.insideStore, 0) << c;
    EXPECT_EQ(c.oldRecords + c.newRecords, c.insideStore) << c;

    const QStringList leftBefore = besideTheRecord(folder);
    const QByteArray bytes = tindaro::testing::fileBytes(ini);
    const QStringList leftAfter = afterALaterSession(dir.path());
    std::cout << rounds << " kills: " << leftBefore.size()
              << " files beside the record; after a later session: " << leftAfter.size() << '\n';
    EXPECT_EQ(notTheStoresOwn(leftBefore), QStringList()) << "the kills left only new files";
    EXPECT_LE(leftBefore.size(), rounds);
    EXPECT_EQ(leftAfter, QStringList()) << "nothing but the record and the lock";
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(tindaro::testing::fileBytes(ini), bytes) << "the record is kept as it was";
    const QSettings::SettingsMap file = tindaro::testing::settingsIn(bytes);
    for (int place = 1; place <= 6; ++place)
        EXPECT_NE(recordOf(file, place), -1) << "place " << place;
}

TEST(SettingsStoreKill, ARecordIsOldOrNewAfterAKillAtAnyPoint) {
    killThenALaterSession(60);
}

// The same many times over, for measuring. Run with --gtest_also_run_disabled_tests.
TEST(SettingsStoreKill, DISABLED_ThreeHundredKillsThenALaterSession) {
    killThenALaterSession(300);
}

// A store cut at each of its calls that put bytes on the disk in turn (killed there, so it
// cleans nothing up), then a later session: the old record, whole, and nothing beside it but
// the lock. Both with the unnamed new file and with the named one that file systems without
// unnamed files get. The cut leaves the new file beside the record exactly while it has a name:
// a named one from its start, an unnamed one (where the file system makes them) only from just
// before its close, so a write or a flush cut short leaves nothing at all. Where the suite runs
// as root, the same again with root storing a user's record (sudo keeping the user's home): the
// new file, given to the user before it is in place, is still removed by root's next start,
// and the record stays the user's.
TEST(SettingsStoreKill, AStoreCutAtEachCallLeavesOnlyTheRecordAfterALaterSession) {
    for (const bool usersRecord : {false, true}) {
        if (usersRecord && ::geteuid() != 0) {
            std::cout << "root's store of a user's record: not tried, the suite is not root\n";
            continue;
        }
        SCOPED_TRACE(usersRecord ? "root stores a user's record" : "the process's own record");
        for (const bool named : {false, true}) {
            SCOPED_TRACE(named ? "a named new file" : "an unnamed new file");
            int cuts = 0;
            bool ended = false;
            for (int call = 1; !ended; ++call) {
                ASSERT_LT(call, 40) << "the store never ended";
                SCOPED_TRACE(call);
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString folder = dir.filePath(QStringLiteral("tindaro"));
                const QString ini = folder + QStringLiteral("/tindaro.ini");
                ASSERT_TRUE(QDir().mkpath(folder));
                {
                    tindaro::platform::SettingsStore::Entries entries;
                    for (const char* key : kKeys)
                        entries.emplace_back(QString::fromLatin1(key), QStringLiteral("1"));
                    tindaro::platform::QSettingsStore seed(ini);
                    ASSERT_TRUE(seed.writeKeys(QStringLiteral("player1"), entries));
                }
                if (usersRecord) {
                    for (const QString& path : {folder, ini})
                        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0);
                    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
                }
                const QByteArray old = tindaro::testing::fileBytes(ini);

                // Store 7 goes to place 1.
                QStringList args = {ini, QStringLiteral("7"), QStringLiteral("--cut-at-call"),
                                    QString::number(call)};
                if (named)
                    args << QStringLiteral("--named");
                QProcess child;
                child.start(QStringLiteral(TINDARO_SETTINGS_WRITER), args);
                ASSERT_TRUE(child.waitForStarted(30000));
                ASSERT_TRUE(child.waitForFinished(60000));
                const QByteArray said = child.readAllStandardOutput();
                ended = said.contains("end 7");
                const QByteArray where =
                    ended ? QByteArray("none: the store ended") : said.trimmed().split('\n').last();
                if (!ended) {
                    ++cuts;
                    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << said.toStdString();
                }

                const QStringList leftBefore = besideTheRecord(folder);
                const QStringList leftAfter = afterALaterSession(dir.path());
                std::cout << (usersRecord ? "root on a user's record, " : "")
                          << (named ? "named" : "unnamed") << " new file, cut at call "
                          << where.toStdString() << ": " << leftBefore.size()
                          << " beside the record; after a later session: " << leftAfter.size()
                          << '\n';
                const bool unnamedHere = !named && tindaro::testing::makesUnnamedFiles(folder);
                const bool hadAName = !where.startsWith("write") && !where.startsWith("fsync");
                EXPECT_EQ(leftBefore.size(), !ended && (!unnamedHere || hadAName) ? 1 : 0)
                    << leftBefore.join(QLatin1Char(' ')).toStdString();
                EXPECT_EQ(notTheStoresOwn(leftBefore), QStringList());
                EXPECT_EQ(leftAfter, QStringList());
                const std::optional<long long> held =
                    recordOf(tindaro::testing::settingsIn(tindaro::testing::fileBytes(ini)), 1);
                EXPECT_EQ(held.value_or(0), ended ? 7 : 1);
                if (!ended) {
                    EXPECT_EQ(tindaro::testing::fileBytes(ini), old)
                        << "the old file, byte for byte";
                }
                if (usersRecord) {
                    struct stat st {};
                    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
                    EXPECT_EQ(st.st_uid, kUser) << "the record stays the user's";
                    EXPECT_EQ(st.st_mode & 07777, 0600u);
                }
            }
            // A write, the flush, the close and the rename at least.
            EXPECT_GE(cuts, 4);
        }
    }
}

// The fault the one-step store mends, for measuring: with one write per key, kills inside a
// store leave records mixed from two stores. Run with --gtest_also_run_disabled_tests.
TEST(SettingsStoreKill, DISABLED_KeyByKeyStoresLeaveMixedRecords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const KillCounts c = killWhileStoring(dir.filePath(QStringLiteral("tindaro.ini")), 60, true);
    std::cout << c << '\n';
    EXPECT_GT(c.mixed, 0) << c;
}

} // namespace
