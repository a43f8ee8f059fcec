// The real program on a desktop, run by root on a user's home (sudo keeping the user's home) and
// by the user. Root takes from the user's settings folder only what is the user's, and what it
// makes there is the user's; nothing the user leads it to that is root's or another user's is
// read, written, made or removed. A pipe at the record's place holds up neither the start nor
// the close.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "players_folder.h"
#include "support/stored_record.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wm;
using namespace tindaro::testing;

// Another user, whose folder lies on the way to the settings folder in the user's home.
constexpr uid_t kOtherUser = 4713;
constexpr gid_t kOtherGroup = 4713;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Owner and group of the entry at `path` itself, a link too.
std::string heldBy(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return "(missing)";
    return std::to_string(st.st_uid) + ':' + std::to_string(st.st_gid);
}

// Runs `program` with `arguments` as the user kUser; whether it ended with status 0.
bool runsAsTheUser(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(kUser) != 0)
            ::_exit(126);
    });
    p.start(program, arguments);
    const bool ended = p.waitForFinished(kWaitMs);
    EXPECT_TRUE(ended) << program.toStdString() << " did not end";
    if (!ended) {
        p.kill();
        p.waitForFinished(kWaitMs);
    }
    return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The keys of place 1 that the bytes of a settings file hold.
int keysOfPlaceOne(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return -1;
    f.close();
    QSettings settings(copy, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("player1"));
    return static_cast<int>(settings.childKeys().size());
}

// What the entries of a folder are, each under its name below the folder ("." the folder
// itself): kind and permissions, owner and group, modification time, and a file's bytes (their
// size and hash) or a link's target. Access times are left out: the look itself reads the files.
using Entries = std::map<QString, std::string>;

Entries entriesUnder(const QString& folder) {
    Entries out;
    const auto add = [&](const QString& name, const QString& path) {
        struct stat st {};
        if (::lstat(native(path).constData(), &st) != 0) {
            out[name] = "(gone while looked at)";
            return;
        }
        char text[128];
        std::snprintf(text, sizeof text, "%06o %u:%u modified %lld.%09ld",
                      static_cast<unsigned>(st.st_mode), static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid), static_cast<long long>(st.st_mtim.tv_sec),
                      static_cast<long>(st.st_mtim.tv_nsec));
        std::string entry = text;
        if (S_ISREG(st.st_mode)) {
            const QByteArray bytes = bytesOf(path);
            entry += ", " + std::to_string(bytes.size()) + " bytes, sha256 " +
                     QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)
                         .toHex()
                         .left(16)
                         .toStdString();
        } else if (S_ISLNK(st.st_mode)) {
            entry += " -> " + QFile::symLinkTarget(path).toStdString();
        }
        out[name] = entry;
    };
    add(QStringLiteral("."), folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        add(QDir(folder).relativeFilePath(path), path);
    }
    return out;
}

// The entries that differ between two looks at a folder, one line each.
QStringList changes(const Entries& before, const Entries& after) {
    QStringList out;
    for (const auto& [name, entry] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            out << name + QStringLiteral(": removed (was ") + QString::fromStdString(entry) +
                       QLatin1Char(')');
        else if (now->second != entry)
            out << name + QStringLiteral(": ") + QString::fromStdString(entry) +
                       QStringLiteral(" became ") + QString::fromStdString(now->second);
    }
    for (const auto& [name, entry] : after) {
        if (!before.count(name))
            out << name + QStringLiteral(": made, ") + QString::fromStdString(entry);
    }
    return out;
}

// Writes the record of place 1 (the player Ann) to `file`, with the permissions `mode`. The
// store writes the record in a folder of the test's own; the file itself is written plainly,
// wherever the store as root would refuse to write.
void seed(const QString& file, mode_t mode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString seeded = dir.filePath(QStringLiteral("seeded.ini"));
    ASSERT_TRUE(seedRecord(seeded));
    const QByteArray bytes = bytesOf(seeded);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << file.toStdString();
    f.close();
    ASSERT_EQ(::chmod(native(file).constData(), mode), 0);
}

class AUsersFolderOnADesktop : public PlayersFolderOnADesktop {
protected:
    // The settings folder and the record under the settings home `config`.
    static QString folderIn(const QString& config) { return config + QStringLiteral("/tindaro"); }
    static QString recordIn(const QString& config) {
        return config + QStringLiteral("/tindaro/tindaro.ini");
    }
};

// Root's first start on a fresh home of the user's, without settings: the folders, the record
// and the lock file it makes there are the user's. The user's own start then reads the record
// and stores it quietly, and the user may still make folders of other programs' beside the
// game's.
TEST_F(AUsersFolderOnADesktop, RootsFirstStartOnAFreshHomeMakesWhatIsTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program runs as root on another user's home";
    configHome = home.filePath(QStringLiteral(".config"));
    ASSERT_NO_FATAL_FAILURE(giveTo(home.path(), kUser, kGroup));
    const Entries fresh = entriesUnder(home.path());

    const Closed byRoot = startAndClose(false);
    EXPECT_EQ(byRoot, Closed::Quietly) << "root's close";
    const mode_t mask = ::umask(022);
    ::umask(mask);
    std::printf("root's first start on a fresh home (umask %04o), closed %s:\n",
                static_cast<unsigned>(mask), howClosed(byRoot));
    const QStringList made = {QStringLiteral(".config"), QStringLiteral(".config/tindaro"),
                              QStringLiteral(".config/tindaro/tindaro.ini"),
                              QStringLiteral(".config/tindaro/tindaro.lock")};
    for (const QString& name : made) {
        const QString path = home.filePath(name);
        std::printf("  %-30s %s\n", qPrintable(name), ownerOf(path).c_str());
        EXPECT_EQ(heldBy(path), "4711:4711") << name.toStdString();
    }
    // Anything else the start left in the home, for the log.
    const Entries afterRoot = entriesUnder(home.path());
    for (const auto& [name, entry] : afterRoot) {
        if (!fresh.count(name) && !made.contains(name))
            std::printf("  %-30s %s (also made)\n", qPrintable(name), entry.c_str());
    }

    // The record as if stored long ago: the user's close gives it a time of now.
    const QString record = home.filePath(made[2]);
    const timespec longAgo[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, native(record).constData(), longAgo, 0), 0);
    const Closed byUser = startAndClose(true);
    EXPECT_EQ(byUser, Closed::Quietly) << "the user's close";
    struct stat st {};
    ASSERT_EQ(::stat(native(record).constData(), &st), 0);
    const bool stored = st.st_mtim.tv_sec > longAgo[1].tv_sec;
    EXPECT_TRUE(stored) << "the user's close stored no record";
    const int keys = keysOfPlaceOne(bytesOf(record));
    EXPECT_EQ(keys, 11) << "the keys of place 1 in the record";
    EXPECT_EQ(heldBy(record), "4711:4711");
    const bool ownFolder =
        runsAsTheUser(QStringLiteral("mkdir"), {home.filePath(QStringLiteral(".config/pulse"))});
    EXPECT_TRUE(ownFolder) << "the user may not make a folder in .config";
    std::printf("the user's start and close: closed %s, the record %s, %s, %d keys of place 1; "
                "the user's mkdir .config/pulse %s\n",
                howClosed(byUser), ownerOf(record).c_str(), stored ? "stored" : "NOT STORED", keys,
                ownFolder ? "made it" : "FAILED");
}

// A pipe at the record's place, or a link to one: the start does not wait on it (nothing
// would ever write into it), the table opens, and the close does not write into it either: it
// tells in the box "Tindaro" that the record could not be stored, and the program ends with
// status 0 once the box is answered. The pipe stays a pipe.
TEST_F(AUsersFolderOnADesktop, APipeAtTheRecordsPlaceHoldsUpNeitherTheStartNorTheClose) {
    struct Case {
        const char* what;
        const char* config;
        bool throughALink;
        bool rootOnTheUsersHome; // else the test's own user on its own home
    };
    const Case cases[] = {
        {"the record a pipe", "config-pipe", false, false},
        {"the record a link to a pipe", "config-link", true, false},
        {"root, the record the user's link to the user's pipe", "config-users-link", true, true},
    };
    std::printf("%-52s %-9s %s\n", "at the record's place", "window", "closed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnTheUsersHome && ::geteuid() != 0) {
            std::printf("%-52s skipped: needs root\n", c.what);
            continue;
        }
        configHome = home.filePath(QString::fromLatin1(c.config));
        const QString record = recordIn(configHome);
        const QString pipe =
            c.throughALink ? configHome + QStringLiteral("-pipes/record.ini") : record;
        ASSERT_TRUE(QDir().mkpath(folderIn(configHome)));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
        ASSERT_EQ(::mkfifo(native(pipe).constData(), 0600), 0);
        if (c.throughALink) {
            ASSERT_EQ(::symlink(native(pipe).constData(), native(record).constData()), 0);
        }
        if (c.rootOnTheUsersHome) {
            ASSERT_NO_FATAL_FAILURE(giveTo(home.path(), kUser, kGroup));
        }

        const Closed closed = startAndClose(false);
        struct stat st {};
        const bool stillAPipe = ::lstat(native(pipe).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
        std::printf("%-52s %5.1f s   %s%s\n", c.what, static_cast<double>(startedInMs) / 1000,
                    howClosed(closed), stillAPipe ? "" : "; THE PIPE IS NO LONGER ONE");
        EXPECT_EQ(closed, Closed::AfterTheBox);
        EXPECT_TRUE(stillAPipe);
        if (c.throughALink) {
            EXPECT_EQ(QFileInfo(record).symLinkTarget(), pipe) << "the link to the pipe";
        }
    }
}

// Root on the user's home, the user leading it to what is root's or another user's: a link of
// root's to a file or a folder of root's, a folder of root's in the user's folder, a second
// name of root's file as the record, another user's folder on the way. Root's start reads no
// record there (the table opens without a player's name), its close stores none and tells so
// in the box "Tindaro", and everything of root's or the other user's stays as it was, entry by
// entry, with nothing made or removed beside it. The user's own start on a record of root's in
// the user's own settings folder that the user may write reads it and stores it quietly.
TEST_F(AUsersFolderOnADesktop, RootTakesFromTheUsersFolderOnlyWhatIsTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the program runs as root on another user's home";
    QTemporaryDir roots;
    ASSERT_TRUE(roots.isValid());
    ASSERT_NO_FATAL_FAILURE(giveTo(home.path(), kUser, kGroup));

    struct Way {
        const char* what;
        bool asUser;
        Closed expected;
        // Makes the settings home `config` (missing yet) and, in `rootsOwn` (root's, empty),
        // what of root's it leads to; sets `kept` to the folder of root's or the other user's
        // that must stay as it is, if there is one.
        std::function<void(const QString& config, const QString& rootsOwn, QString& kept)> make;
        // Checks of the row's own, after the close.
        std::function<void(const QString& config, const QString& rootsOwn)> check;
    };
    const Way ways[] = {
        {"root's link to root's file at the record's place",
         false,
         Closed::AfterTheBox,
         [](const QString& config, const QString& rootsOwn, QString& kept) {
             ASSERT_TRUE(QDir().mkpath(folderIn(config)));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kUser, kGroup));
             const QString file = rootsOwn + QStringLiteral("/record.ini");
             ASSERT_NO_FATAL_FAILURE(seed(file, 0600));
             ASSERT_EQ(::symlink(native(file).constData(), native(recordIn(config)).constData()),
                       0);
             ASSERT_EQ(::lchown(native(recordIn(config)).constData(), 0, 0), 0);
             kept = rootsOwn;
         },
         {}},
        {"root's link to root's folder at the settings folder's place",
         false,
         Closed::AfterTheBox,
         [](const QString& config, const QString& rootsOwn, QString& kept) {
             ASSERT_TRUE(QDir().mkpath(config));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kUser, kGroup));
             ASSERT_NO_FATAL_FAILURE(seed(rootsOwn + QStringLiteral("/tindaro.ini"), 0600));
             ASSERT_EQ(
                 ::symlink(native(rootsOwn).constData(), native(folderIn(config)).constData()), 0);
             ASSERT_EQ(::lchown(native(folderIn(config)).constData(), 0, 0), 0);
             kept = rootsOwn;
         },
         {}},
        {"root's folder in the user's folder on the way",
         false,
         Closed::AfterTheBox,
         [](const QString& config, const QString&, QString& kept) {
             ASSERT_TRUE(QDir().mkpath(config));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kUser, kGroup));
             ASSERT_EQ(::mkdir(native(folderIn(config)).constData(), 0755), 0);
             ASSERT_NO_FATAL_FAILURE(seed(recordIn(config), 0600));
             kept = folderIn(config);
         },
         {}},
        {"the record a second name of root's file", false, Closed::AfterTheBox,
         [](const QString& config, const QString& rootsOwn, QString& kept) {
             ASSERT_TRUE(QDir().mkpath(folderIn(config)));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kUser, kGroup));
             const QString file = rootsOwn + QStringLiteral("/secret.ini");
             ASSERT_NO_FATAL_FAILURE(seed(file, 0600));
             ASSERT_EQ(::link(native(file).constData(), native(recordIn(config)).constData()), 0);
             kept = rootsOwn;
         },
         [](const QString& config, const QString& rootsOwn) {
             struct stat record {};
             struct stat file {};
             ASSERT_EQ(::lstat(native(recordIn(config)).constData(), &record), 0);
             ASSERT_EQ(::lstat(native(rootsOwn + QStringLiteral("/secret.ini")).constData(), &file),
                       0);
             EXPECT_TRUE(record.st_dev == file.st_dev && record.st_ino == file.st_ino)
                 << "the user's record is no longer a name of root's file";
         }},
        {"another user's folder on the way",
         false,
         Closed::AfterTheBox,
         [](const QString& config, const QString&, QString& kept) {
             ASSERT_TRUE(QDir().mkpath(folderIn(config)));
             ASSERT_NO_FATAL_FAILURE(seed(recordIn(config), 0600));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kOtherUser, kOtherGroup));
             kept = config;
         },
         {}},
        {"the user, root's record in the user's folder, the user's to write", true, Closed::Quietly,
         [](const QString& config, const QString&, QString&) {
             ASSERT_TRUE(QDir().mkpath(folderIn(config)));
             ASSERT_NO_FATAL_FAILURE(giveTo(config, kUser, kGroup));
             ASSERT_NO_FATAL_FAILURE(seed(recordIn(config), 0666));
             ASSERT_EQ(::chown(native(recordIn(config)).constData(), 0, 0), 0);
         },
         [](const QString& config, const QString&) {
             const HeldRecord held = heldRecord(bytesOf(recordIn(config)));
             EXPECT_EQ(held, HeldRecord::New) << "the record the user's close stored";
             std::printf("%-60s the record now %s, holding the %s record\n", "",
                         ownerOf(recordIn(config)).c_str(), nameOf(held));
         }},
    };

    std::printf("%-60s %-14s %-9s %s\n", "root led to", "closed", "record", "root's or 4713's");
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        const Way& way = ways[i];
        SCOPED_TRACE(way.what);
        configHome = home.filePath(QStringLiteral("config-%1").arg(i + 1));
        const QString rootsOwn = roots.filePath(QString::number(i + 1));
        ASSERT_TRUE(QDir().mkpath(rootsOwn));
        QString kept;
        ASSERT_NO_FATAL_FAILURE(way.make(configHome, rootsOwn, kept));
        const Entries before = kept.isEmpty() ? Entries{} : entriesUnder(kept);

        const Closed closed = startAndClose(way.asUser);
        const bool read = caption.endsWith(QStringLiteral("Ann"));
        const QStringList changed =
            kept.isEmpty() ? QStringList{} : changes(before, entriesUnder(kept));
        std::printf("%-60s %-14s %-9s %s\n", way.what, howClosed(closed),
                    closed == Closed::Not ? "?"
                    : read                ? "read"
                                          : "not read",
                    kept.isEmpty()      ? "-"
                    : changed.isEmpty() ? "unchanged"
                                        : "CHANGED:");
        for (const QString& line : changed)
            std::printf("    %s\n", qPrintable(line));

        EXPECT_EQ(closed, way.expected);
        if (closed != Closed::Not) {
            if (way.asUser)
                EXPECT_TRUE(read) << "the user's start read no record";
            else
                EXPECT_EQ(caption.toStdString(), captionWithoutAName().toStdString())
                    << "root's start read a record";
        }
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
        if (way.check)
            way.check(configHome, rootsOwn);
    }
}

} // namespace
