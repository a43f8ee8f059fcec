// A settings file kept as a symbolic link (into a dotfiles or a synced folder) is written
// through: the link stays as it is, the file it finally names takes the new record in its own
// folder, and a link that names no file yet gets its file made.

#include "platform/qsettings_store.h"
#include "platform/single_instance.h"
#include "store_as.h"
#include "support/file_events.h"
#include "support/give_to.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tindaro::platform {
namespace {

SettingsStore::Entries record(const QString& bank) {
    return {{QStringLiteral("bank"), bank},
            {QStringLiteral("amountinvested"), bank},
            {QStringLiteral("currentplayer"), QStringLiteral("Ann")}};
}

struct Link {
    const char* at;     // the link, under the test's folder
    const char* points; // what it holds; "@/" stands for the test's folder
};

struct Row {
    const char* name;
    std::vector<Link> links; // the first is the record's own name
    const char* target;      // the file the chain finally names, under the test's folder
    bool targetExists;
};

QString rooted(const QString& root, const char* text) {
    QString s = QString::fromUtf8(text);
    if (s.startsWith(QStringLiteral("@/")))
        s = root + s.mid(1);
    return s;
}

QString linkText(const QString& path) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QStringLiteral("(not a link)") : QFile::decodeName(QByteArray(buffer, n));
}

// Every folder that holds a link or the target, with the names it should hold.
std::map<QString, QStringList> expectedFolders(const QString& root, const Row& row) {
    std::map<QString, QStringList> folders;
    const auto add = [&](const char* relative) {
        const QFileInfo info(root + QLatin1Char('/') + QString::fromUtf8(relative));
        folders[info.path()] << info.fileName();
    };
    for (const Link& link : row.links)
        add(link.at);
    add(row.target);
    for (auto& [folder, names] : folders)
        names.sort();
    return folders;
}

TEST(SettingsThroughALink, TheLinkStaysAndItsTargetTakesTheRecord) {
    const Row rows[] = {
        {"absolute",
         {{"config/tindaro.ini", "@/dotfiles/tindaro.ini"}},
         "dotfiles/tindaro.ini",
         true},
        {"relative",
         {{"config/tindaro.ini", "../dotfiles/tindaro.ini"}},
         "dotfiles/tindaro.ini",
         true},
        // The second link is relative to its own folder, not to the first link's.
        {"chain of two, the second hop relative",
         {{"config/tindaro.ini", "@/hop/deeper/link.ini"},
          {"hop/deeper/link.ini", "../../dotfiles/real.ini"}},
         "dotfiles/real.ini",
         true},
        // ".." after a link to a folder is the folder above the one the link names.
        {"a '..' after a link to a folder",
         {{"config/tindaro.ini", "hop/../dotfiles/real.ini"}, {"config/hop", "@/far/away"}},
         "far/dotfiles/real.ini",
         true},
        {"dangling absolute, its folder missing",
         {{"config/tindaro.ini", "@/dotfiles/new/tindaro.ini"}},
         "dotfiles/new/tindaro.ini",
         false},
        {"dangling relative",
         {{"config/tindaro.ini", "../dotfiles/missing.ini"}},
         "dotfiles/missing.ini",
         false},
    };
    std::printf("%-40s %-10s %-16s %s\n", "link", "link kept", "target's bank", "left beside");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        for (const Link& link : row.links) {
            const QString at = root + QLatin1Char('/') + QString::fromUtf8(link.at);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
            ASSERT_EQ(::symlink(QFile::encodeName(rooted(root, link.points)).constData(),
                                QFile::encodeName(at).constData()),
                      0);
        }
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/far/away")));
        const QString target = root + QLatin1Char('/') + QString::fromUtf8(row.target);
        const QString record0 = root + QLatin1Char('/') + QString::fromUtf8(row.links[0].at);
        if (row.targetExists) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[notice]\nautoplay=-1\n\n[player1]\nbank=850\namountinvested=850\n");
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        }

        QSettingsStore store(record0);
        EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")),
                  row.targetExists ? QStringLiteral("850") : QString());
        EXPECT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850"))));
        EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")),
                  QStringLiteral("5850"));

        bool linksKept = true;
        for (const Link& link : row.links) {
            const QString at = root + QLatin1Char('/') + QString::fromUtf8(link.at);
            linksKept = linksKept && linkText(at) == rooted(root, link.points);
            EXPECT_EQ(linkText(at), rooted(root, link.points)) << link.at;
        }
        struct stat st {};
        EXPECT_TRUE(::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
            << "the target is a plain file";
        const QSettings::SettingsMap held = testing::settingsInFile(target);
        const QString bank =
            held.value(QStringLiteral("player1/bank"), QStringLiteral("-")).toString();
        EXPECT_EQ(bank, QStringLiteral("5850"));
        EXPECT_EQ(held.value(QStringLiteral("player1/currentplayer")).toString(),
                  QStringLiteral("Ann"));
        if (row.targetExists) {
            EXPECT_EQ(held.value(QStringLiteral("notice/autoplay")).toString(),
                      QStringLiteral("-1"));
            EXPECT_EQ(st.st_mode & 07777, 0600u) << "the target's permissions are kept";
        }
        QStringList extra;
        for (const auto& [folder, names] : expectedFolders(root, row)) {
            const QStringList found = testing::namesIn(folder);
            EXPECT_EQ(found, names) << folder.toStdString();
            for (const QString& name : found) {
                if (!names.contains(name))
                    extra << QDir(root).relativeFilePath(folder + QLatin1Char('/') + name);
            }
        }
        EXPECT_EQ(QSettingsStore(record0).read(QStringLiteral("player1"), QStringLiteral("bank")),
                  QStringLiteral("5850"))
            << "a later store reads the record through the link";
        std::printf(
            "%-40s %-10s %-16s %s\n", row.name, linksKept ? "yes" : "NO", bank.toUtf8().constData(),
            extra.isEmpty() ? "nothing" : extra.join(QLatin1Char(' ')).toUtf8().constData());
    }
}

// A link to the whole settings folder: the file in it is written as any other.
TEST(SettingsThroughALink, AFolderThatIsALinkWorksAsAnyFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("dotfiles"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("config"))).constData()),
              0);
    const QString file = dir.filePath(QStringLiteral("config/tindaro.ini"));
    {
        QSettingsStore store(file);
        ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("850"))));
        ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850"))));
    }
    EXPECT_EQ(linkText(dir.filePath(QStringLiteral("config"))),
              dir.filePath(QStringLiteral("dotfiles")));
    EXPECT_EQ(testing::namesIn(dir.filePath(QStringLiteral("dotfiles"))),
              QStringList{QStringLiteral("tindaro.ini")});
    EXPECT_EQ(testing::settingsInFile(file).value(QStringLiteral("player1/bank")).toString(),
              QStringLiteral("5850"));
}

// Links that never reach a file: the store is refused and told, and the links stay.
TEST(SettingsThroughALink, ALoopOfLinksIsRefusedAndLeftAsItIs) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tindaro.ini"));
    ASSERT_EQ(::symlink("loop.ini", QFile::encodeName(file).constData()), 0);
    ASSERT_EQ(::symlink("tindaro.ini",
                        QFile::encodeName(dir.filePath(QStringLiteral("loop.ini"))).constData()),
              0);
    QSettingsStore store(file);
    EXPECT_FALSE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850"))));
    EXPECT_TRUE(store.read(QStringLiteral("player1"), QStringLiteral("bank")).isEmpty());
    EXPECT_EQ(linkText(file), QStringLiteral("loop.ini"));
    EXPECT_EQ(linkText(dir.filePath(QStringLiteral("loop.ini"))), QStringLiteral("tindaro.ini"));
    EXPECT_EQ(testing::namesIn(dir.path()),
              (QStringList{QStringLiteral("loop.ini"), QStringLiteral("tindaro.ini")}));
}

// Everything about one name in a folder that a store could change: what it holds or names,
// its owner, group and permissions, and its modification time.
struct Seen {
    QByteArray what; // a file's bytes, a link's text, "(folder)"
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    long long modifiedNs = 0;
    bool operator==(const Seen&) const = default;
};

std::map<QString, Seen> seenIn(const QString& folder) {
    std::map<QString, Seen> seen;
    for (const QString& name : testing::namesIn(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        Seen s;
        s.what = S_ISLNK(st.st_mode)   ? linkText(path).toUtf8()
                 : S_ISDIR(st.st_mode) ? QByteArray("(folder)")
                                       : testing::fileBytes(path);
        s.owner = st.st_uid;
        s.group = st.st_gid;
        s.mode = st.st_mode & 07777;
        s.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        seen[name] = s;
    }
    return seen;
}

constexpr uid_t kUser = 4711;
constexpr uid_t kOtherUser = 4713;

// Everything under `root`, by path relative to it, folders included.
std::map<QString, Seen> treeOf(const QString& root) {
    std::map<QString, Seen> tree;
    std::vector<QString> folders = {QString()};
    while (!folders.empty()) {
        const QString folder = folders.back();
        folders.pop_back();
        const QString path = folder.isEmpty() ? root : root + QLatin1Char('/') + folder;
        for (const auto& [name, seen] : seenIn(path)) {
            const QString relative = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
            tree[relative] = seen;
            if (seen.what == "(folder)")
                folders.push_back(relative);
        }
    }
    return tree;
}

std::string ownerText(const Seen& seen) {
    char text[64];
    std::snprintf(text, sizeof text, "%u:%u %04o", static_cast<unsigned>(seen.owner),
                  static_cast<unsigned>(seen.group), static_cast<unsigned>(seen.mode));
    return text;
}

// Root runs the game on a user's settings folder (sudo keeping the user's home). From the
// user's folders root takes only what is the user's: a link, a folder on the way, the record,
// the lock file; and a link of the user's leads root only to what the user owns. Elsewhere the
// start reads no record, the store is refused as any store that cannot be written (the player
// is told), and root's (or another user's) files and folders stay exactly as they were, with
// nothing made or removed there: lock and start-up sweep included. A user's dotfiles still
// work: a link of the user's to the user's own file or folder is written through, the file kept
// the user's. What root makes in the user's folders is the user's, and the user's own next
// store goes through quietly.
TEST(SettingsThroughALink, RootTakesFromAUsersFolderOnlyWhatIsTheUsers) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the files of two users and root's, and root's store";
    enum class Kind { Link, Folder, File, SecondName };
    struct Thing {
        Kind kind;
        const char* at;     // under the test's folder
        const char* points; // a link's text ("@/" stands for the test's folder); a second name's
                            // file
        uid_t owner;        // not of a second name: it is its file's
    };
    const struct {
        const char* name;
        std::vector<Thing> things; // made in this order, in the user's home given to the user
        const char* lands;         // the file that takes the record; none: refused
    } rows[] = {
        {"the record: the user's link to root's file",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/etc/passwd", kUser}},
         nullptr},
        {"the record: the user's relative link to root's file",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "../../../etc/passwd", kUser}},
         nullptr},
        {"the record: the user's link to root's file through a link of root's",
         {{Kind::Link, "etc/link.ini", "passwd", 0},
          {Kind::Link, "home/config/tindaro/tindaro.ini", "@/etc/link.ini", kUser}},
         nullptr},
        {"the record: another user's link to the user's file",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/home/dotfiles/tindaro.ini",
           kOtherUser}},
         nullptr},
        {"the record: the user's link naming no file, in root's folder",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/etc/new.ini", kUser}},
         nullptr},
        {"the settings folder: the user's link to root's folder",
         {{Kind::Link, "home/config/tindaro", "@/etc", kUser}},
         nullptr},
        {"a folder above: the user's link to root's folder",
         {{Kind::Link, "home/config", "@/etc/config", kUser}},
         nullptr},
        {"the record: a link of root's to root's file, moved in by the user",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/etc/passwd", 0}},
         nullptr},
        {"the settings folder: a link of root's to root's folder",
         {{Kind::Link, "home/config/tindaro", "@/etc/config/tindaro", 0}},
         nullptr},
        {"a folder above: a link of root's to root's folder",
         {{Kind::Link, "home/config", "@/etc/config", 0}},
         nullptr},
        {"the settings folder: a folder of root's in the user's folder",
         {{Kind::Folder, "home/config/tindaro", nullptr, 0},
          {Kind::File, "home/config/tindaro/tindaro.ini", nullptr, 0},
          {Kind::File, "home/config/tindaro/.tindaro.ini.tindaro-store-a1b2c3d4e5f6", nullptr, 0}},
         nullptr},
        {"the record: a second name of root's private file",
         {{Kind::SecondName, "home/config/tindaro/tindaro.ini", "etc/shadow", 0}},
         nullptr},
        {"a folder above: another user's folder",
         {{Kind::Folder, "home/config", nullptr, kOtherUser},
          {Kind::Folder, "home/config/tindaro", nullptr, kOtherUser},
          {Kind::File, "home/config/tindaro/tindaro.ini", nullptr, kOtherUser},
          {Kind::File, "home/config/tindaro/.tindaro.ini.tindaro-store-a1b2c3d4e5f6", nullptr,
           kOtherUser}},
         nullptr},
        {"nothing there yet: root's first run", {}, "home/config/tindaro/tindaro.ini"},
        {"the record: the user's link to the user's file in another folder",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/home/dotfiles/tindaro.ini", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the record: the user's link to the user's file through a link of root's",
         {{Kind::Link, "etc/users.ini", "@/home/dotfiles/tindaro.ini", 0},
          {Kind::Link, "home/config/tindaro/tindaro.ini", "@/etc/users.ini", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the settings folder: the user's link to the user's folder",
         {{Kind::Link, "home/config/tindaro", "../dotfiles", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the record: the user's link naming no file yet, in a new folder of the user's",
         {{Kind::Link, "home/config/tindaro/tindaro.ini", "@/home/dotfiles/new/tindaro.ini",
           kUser}},
         "home/dotfiles/new/tindaro.ini"},
    };
    std::printf("%-80s %-8s %-9s %s\n", "the way to the record", "stored", "the user's",
                "the file it lands in, owner and mode; what root made");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        // The user's own store reaches the user's home in it.
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
        const auto at = [&](const char* relative) {
            return root + QLatin1Char('/') + QString::fromUtf8(relative);
        };
        const auto put = [&](const char* relative, const QByteArray& bytes, uid_t owner,
                             mode_t mode) {
            QFile f(at(relative));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
            f.close();
            ASSERT_EQ(::chown(QFile::encodeName(at(relative)).constData(), owner, owner), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(at(relative)).constData(), mode), 0);
        };
        // Root's folder with root's files, and what a store of root's would sweep there.
        ASSERT_TRUE(QDir().mkpath(at("etc/config/tindaro")));
        put("etc/passwd", "root:x:0:0:root:/root:/bin/sh\nuser:x:4711:4711::/home/user:/bin/sh\n",
            0, 0644);
        put("etc/shadow", "[player1]\nbank=850\n[root]\nsecret=root's alone\n", 0, 0600);
        put("etc/tindaro.ini", "[player1]\nbank=850\n", 0, 0644);
        put("etc/config/tindaro/tindaro.ini", "[player1]\nbank=850\n", 0, 0644);
        put("etc/.passwd.tindaro-store-a1b2c3d4e5f6", "[player1]\nbank=", 0, 0600);
        put("etc/.tindaro.ini.tindaro-store-a1b2c3d4e5f6", "[player1]\nbank=", 0, 0600);
        // The user's home: a dotfiles folder with the record, and the things of the row.
        ASSERT_TRUE(QDir().mkpath(at("home/dotfiles")));
        put("home/dotfiles/tindaro.ini", "[player1]\nbank=850\n", kUser, 0600);
        for (const Thing& thing : row.things) {
            const QByteArray native = QFile::encodeName(at(thing.at));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at(thing.at)).path()));
            switch (thing.kind) {
            case Kind::Link:
                ASSERT_EQ(::symlink(QFile::encodeName(rooted(root, thing.points)).constData(),
                                    native.constData()),
                          0);
                break;
            case Kind::Folder:
                ASSERT_EQ(::mkdir(native.constData(), 0755), 0);
                break;
            case Kind::File:
                put(thing.at, "[player1]\nbank=850\n", thing.owner, 0600);
                break;
            case Kind::SecondName:
                ASSERT_EQ(
                    ::link(QFile::encodeName(at(thing.points)).constData(), native.constData()), 0);
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(testing::giveTo(at("home"), kUser, kUser));
        for (const Thing& thing : row.things) {
            if (thing.kind != Kind::SecondName) {
                ASSERT_EQ(
                    ::lchown(QFile::encodeName(at(thing.at)).constData(), thing.owner, thing.owner),
                    0);
            }
        }
        // The hard link was given to the user with the rest: it is root's file.
        ASSERT_EQ(::chown(QFile::encodeName(at("etc/shadow")).constData(), 0, 0), 0);
        const std::map<QString, Seen> before = treeOf(root);
        const bool landsInARecord = row.lands && QFileInfo::exists(at(row.lands));

        // The game's start and close as root: the folder's lock, the user's store read, the
        // record stored.
        bool stored = false;
        QString read;
        {
            ASSERT_TRUE(qputenv("XDG_CONFIG_HOME", QFile::encodeName(at("home/config"))));
            SingleInstance instance(at("home/config/tindaro"));
            EXPECT_TRUE(instance.isFirst());
            QSettingsStore store;
            ASSERT_EQ(store.fileName(), at("home/config/tindaro/tindaro.ini"));
            read = store.read(QStringLiteral("player1"), QStringLiteral("bank"));
            stored = store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850")));
        }
        const std::map<QString, Seen> after = treeOf(root);

        // Nothing but the user's changes: whatever is root's or another user's is as it was,
        // bytes, owner, permissions and time (a folder's time too: nothing made or removed in
        // it), and whatever is new is the user's.
        QStringList made;
        for (const auto& [path, seen] : after) {
            const auto was = before.find(path);
            if (was == before.end()) {
                EXPECT_EQ(seen.owner, kUser) << "made: " << path.toStdString();
                EXPECT_EQ(seen.group, kUser) << "made: " << path.toStdString();
                made << path + QStringLiteral(" ") + QString::fromStdString(ownerText(seen));
            }
        }
        for (const auto& [path, seen] : before) {
            const auto now = after.find(path);
            if (seen.owner == kUser && seen.what == "(folder)")
                continue;
            if (seen.owner == kUser && row.lands && path == QString::fromUtf8(row.lands))
                continue; // the record root stores
            if (now == after.end())
                ADD_FAILURE() << "removed: " << path.toStdString();
            else
                EXPECT_TRUE(now->second == seen) << "changed: " << path.toStdString();
        }
        // Where root stored: root's record, then a store of the user's own after it.
        QString rootsBank;
        QByteArray usersStore = "-";
        if (row.lands) {
            rootsBank = testing::settingsInFile(at(row.lands))
                            .value(QStringLiteral("player1/bank"))
                            .toString();
            usersStore = testing::storeSevenAs(at("home/config/tindaro/tindaro.ini"), kUser)
                                 .contains("end 7")
                             ? "stores"
                             : "refused";
        }
        struct stat landed {};
        const bool isThere =
            row.lands && ::stat(QFile::encodeName(at(row.lands)).constData(), &landed) == 0;
        Seen landedSeen;
        landedSeen.owner = landed.st_uid;
        landedSeen.group = landed.st_gid;
        landedSeen.mode = landed.st_mode & 07777;
        std::printf("%-80s %-8s %-9s %s %s; %s\n", row.name, stored ? "yes" : "refused",
                    usersStore.constData(), row.lands ? row.lands : "-",
                    isThere ? ownerText(landedSeen).c_str() : "",
                    made.isEmpty()
                        ? "made nothing"
                        : ("made " + made.join(QStringLiteral(", "))).toUtf8().constData());

        EXPECT_EQ(stored, row.lands != nullptr);
        for (const Thing& thing : row.things) {
            if (thing.kind == Kind::Link) {
                EXPECT_EQ(linkText(at(thing.at)), rooted(root, thing.points)) << thing.at;
            }
        }
        if (!row.lands) {
            EXPECT_EQ(read, QString()) << "a record the way may not lead to is not read";
            // Made at most: the lock, in the user's own settings folder.
            EXPECT_TRUE(made.isEmpty() ||
                        (made.size() == 1 &&
                         made[0].startsWith(QStringLiteral("home/config/tindaro/tindaro.lock "))))
                << made.join(QStringLiteral(", ")).toStdString();
            continue;
        }
        EXPECT_EQ(read, landsInARecord ? QStringLiteral("850") : QString());
        EXPECT_EQ(rootsBank, QStringLiteral("5850"));
        EXPECT_EQ(usersStore, "stores") << "the user's own store after root's";
        EXPECT_EQ(testing::settingsInFile(at(row.lands)).value(QStringLiteral("player1/bank")),
                  QStringLiteral("7"));
        // The file and every folder made on the way to it are the user's, and the lock too.
        for (QString path = at(row.lands); path != at("home"); path = QFileInfo(path).path()) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
            EXPECT_EQ(st.st_uid, kUser) << path.toStdString();
            EXPECT_EQ(st.st_gid, kUser) << path.toStdString();
        }
        EXPECT_TRUE(made.filter(QStringLiteral("tindaro.lock")).size() <= 1);
        if (landsInARecord) {
            EXPECT_EQ(landed.st_mode & 07777, 0600u) << "the record's permissions are kept";
        }
    }
}

// A user's run is held to the rule of another's folder only there. On the user's own folder it
// is not: a record of root's there (left by a root's run of an earlier version, say) is read and
// stored as any file of another's: where the user may write it, it is stored and becomes the
// user's (who may not give it to root), permissions kept; where not, the store is refused and
// the file stays as it was. On a folder of another user's (not root's) it makes nothing: what
// it would make would be its own in the other's folder, and it cannot make it the other's. So a
// store there is refused, a record there stays as it was, and nothing new comes beside it.
TEST(SettingsThroughALink, AUsersRunIsHeldOnlyInAnotherUsersFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: folders and records of others, and a store as a user";
    const struct {
        const char* name;
        uid_t folderOwner;
        std::optional<uid_t> recordOwner; // none: no record there
        mode_t mode;
        bool stored;
    } cases[] = {
        {"the user's folder, root's record the user may write", kUser, 0, 0666, true},
        {"the user's folder, root's record the user may not write", kUser, 0, 0644, false},
        {"another user's folder open to all, nothing there yet", kOtherUser, std::nullopt, 0,
         false},
        {"another user's folder open to all, their record open to all", kOtherUser, kOtherUser,
         0666, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath(QStringLiteral("config/tindaro"));
        const QString file = folder + QStringLiteral("/tindaro.ini");
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.recordOwner) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[notice]\nautoplay=-1\n\n[player1]\nbank=850\n");
        }
        ASSERT_NO_FATAL_FAILURE(
            testing::giveTo(dir.filePath(QStringLiteral("config")), c.folderOwner, c.folderOwner));
        if (c.folderOwner != kUser) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }
        if (c.recordOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), *c.recordOwner, *c.recordOwner),
                      0);
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        }
        const std::map<QString, Seen> before = seenIn(folder);
        const QByteArray said = testing::storeSevenAs(file, kUser);
        EXPECT_TRUE(said.contains(c.stored ? "end 7" : "failed 7")) << said.toStdString();
        if (!c.stored) {
            EXPECT_TRUE(seenIn(folder) == before) << "the folder changed";
            continue;
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kUser);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        const QSettings::SettingsMap held = testing::settingsInFile(file);
        EXPECT_EQ(held.value(QStringLiteral("player1/bank")), QStringLiteral("7"));
        EXPECT_EQ(held.value(QStringLiteral("notice/autoplay")), QStringLiteral("-1"));
    }
}

// Watches a file for opens (inotify), and frees a start that hangs on a pipe: after a long
// while it opens the pipe's other end, so a reader blocked in its open goes on and the test
// can fail instead of hanging.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
        : path_(QFile::encodeName(path)), events_(path, IN_OPEN | IN_ACCESS) {
        rescue_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_.wait_for(lock, std::chrono::seconds(30), [this] { return ended_; }))
                return;
            freed_ = true;
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~OpenWatch() { stop(); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Stops the rescue; whether the start needed it.
    bool stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        done_.notify_all();
        if (rescue_.joinable())
            rescue_.join();
        return freed_;
    }
    bool watching() const { return events_.watching(); }
    // Whether the file was opened (or read) since the watch began.
    bool opened() { return !events_.take().empty(); }

private:
    QByteArray path_;
    testing::FileEvents events_;
    std::thread rescue_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    bool freed_ = false;
};

// The user's store finds its file without opening it, and reads it only as its walk allows: a
// pipe in the record's place (or a link to one) never holds the start up and is never opened;
// root's private file behind the user's link is never opened either (nor read: its access time
// stays). The start reads an empty record, and the store is refused (the player is told).
TEST(SettingsThroughALink, TheUsersStoreOpensOnlyAFileItMayRead) {
    const bool root = ::geteuid() == 0;
    enum class Way { Pipe, LinkToAPipe, UsersLinkToRootsFile };
    const struct {
        const char* name;
        Way way;
    } rows[] = {
        {"the record: a pipe", Way::Pipe},
        {"the record: a link to a pipe", Way::LinkToAPipe},
        {"the record: the user's link to root's private file, root's start",
         Way::UsersLinkToRootsFile},
    };
    std::printf("%-66s %-10s %-8s %-8s %s\n", "the record", "start", "opened", "stored",
                "access time");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.way == Way::UsersLinkToRootsFile && !root) {
            std::printf("%-66s skipped: needs root\n", row.name);
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("config/tindaro"));
        const QString recordFile = folder + QStringLiteral("/tindaro.ini");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        const QString target =
            row.way == Way::Pipe ? recordFile : dir.filePath(QStringLiteral("elsewhere/target"));
        const QByteArray nativeTarget = QFile::encodeName(target);
        if (row.way == Way::UsersLinkToRootsFile) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[player1]\nbank=850\n[root]\nsecret=root's alone\n");
            f.close();
            ASSERT_EQ(::chmod(nativeTarget.constData(), 0600), 0);
        } else {
            ASSERT_EQ(::mkfifo(nativeTarget.constData(), 0666), 0);
        }
        if (row.way != Way::Pipe) {
            ASSERT_EQ(
                ::symlink(nativeTarget.constData(), QFile::encodeName(recordFile).constData()), 0);
        }
        if (row.way == Way::UsersLinkToRootsFile) {
            ASSERT_NO_FATAL_FAILURE(
                testing::giveTo(dir.filePath(QStringLiteral("config")), kUser, kUser));
            // Long ago, before its last change: a read would move it (relatime).
            const timespec times[2] = {{86400, 0}, {0, UTIME_OMIT}};
            ASSERT_EQ(::utimensat(AT_FDCWD, nativeTarget.constData(), times, 0), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(nativeTarget.constData(), &before), 0);

        ASSERT_TRUE(qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config"))));
        OpenWatch watch(target);
        ASSERT_TRUE(watch.watching());
        QElapsedTimer started;
        started.start();
        bool stored = true;
        QString read = QStringLiteral("-");
        bool freed = false;
        {
            SingleInstance instance(QSettingsStore::userFolder());
            EXPECT_TRUE(instance.isFirst());
            QSettingsStore store;
            freed = watch.stop();
            read = store.read(QStringLiteral("player1"), QStringLiteral("bank"));
            stored = store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850")));
        }
        const qint64 startMs = started.elapsed();
        const bool opened = watch.opened();
        struct stat after {};
        ASSERT_EQ(::stat(nativeTarget.constData(), &after), 0);
        char times[96] = "-";
        if (row.way == Way::UsersLinkToRootsFile) {
            std::snprintf(times, sizeof times, "%lld before, %lld after",
                          static_cast<long long>(before.st_atim.tv_sec),
                          static_cast<long long>(after.st_atim.tv_sec));
        }
        std::printf("%-66s %-10s %-8s %-8s %s\n", row.name,
                    freed ? "HUNG" : (std::to_string(startMs) + " ms").c_str(),
                    opened ? "YES" : "no", stored ? "YES" : "refused", times);

        EXPECT_FALSE(freed) << "the start hung on the pipe until the test opened its other end";
        EXPECT_FALSE(opened) << "the start opened what it may not read";
        EXPECT_EQ(read, QString());
        EXPECT_FALSE(stored);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
        EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

} // namespace
} // namespace tindaro::platform
