// A settings file kept as a symbolic link (into a dotfiles or a synced folder) is written
// through: the link stays as it is, the file it finally names takes the new record in its own
// folder, and a link that names no file yet gets its file made.

#include "platform/qsettings_store.h"
#include "platform/single_instance.h"
#include "support/give_to.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sys/stat.h>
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

// Root runs the game on a user's settings folder (sudo keeping the user's home). A link on the
// way to the record that is the user's (not root's) leads root only to what the user owns:
// elsewhere the start reads no record, the store is refused as any store that cannot be
// written (the player is told), and the file and its folder stay exactly as they were, lock
// and start-up sweep included. A user's dotfiles still work: a link of the user's to the
// user's own file or folder is written through, the file kept the user's.
TEST(SettingsThroughALink, AUsersLinkLeadsRootOnlyToWhatTheUserOwns) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the links and files of two users, and root's store";
    struct UsersLink {
        const char* at;     // under the test's folder
        const char* points; // "@/" stands for the test's folder
        uid_t owner;
    };
    const struct {
        const char* name;
        std::vector<UsersLink> links; // made in this order
        const char* lands;            // the file that takes the record; none: refused
    } rows[] = {
        {"the record: the user's link to root's file",
         {{"home/config/tindaro/tindaro.ini", "@/etc/passwd", kUser}},
         nullptr},
        {"the record: the user's relative link to root's file",
         {{"home/config/tindaro/tindaro.ini", "../../../etc/passwd", kUser}},
         nullptr},
        {"the record: the user's link to root's file through a link of root's",
         {{"etc/link.ini", "passwd", 0},
          {"home/config/tindaro/tindaro.ini", "@/etc/link.ini", kUser}},
         nullptr},
        {"the record: another user's link to the user's file",
         {{"home/config/tindaro/tindaro.ini", "@/home/dotfiles/tindaro.ini", kOtherUser}},
         nullptr},
        {"the record: the user's link naming no file, in root's folder",
         {{"home/config/tindaro/tindaro.ini", "@/etc/new.ini", kUser}},
         nullptr},
        {"the settings folder: the user's link to root's folder",
         {{"home/config/tindaro", "@/etc", kUser}},
         nullptr},
        {"a folder above: the user's link to root's folder",
         {{"home/config", "@/etc/config", kUser}},
         nullptr},
        {"the record: the user's link to the user's file in another folder",
         {{"home/config/tindaro/tindaro.ini", "@/home/dotfiles/tindaro.ini", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the record: the user's link to the user's file through a link of root's",
         {{"etc/users.ini", "@/home/dotfiles/tindaro.ini", 0},
          {"home/config/tindaro/tindaro.ini", "@/etc/users.ini", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the settings folder: the user's link to the user's folder",
         {{"home/config/tindaro", "../dotfiles", kUser}},
         "home/dotfiles/tindaro.ini"},
        {"the record: the user's link naming no file yet, in a new folder of the user's",
         {{"home/config/tindaro/tindaro.ini", "@/home/dotfiles/new/tindaro.ini", kUser}},
         "home/dotfiles/new/tindaro.ini"},
    };
    std::printf("%-82s %-8s %s\n", "the way to the record", "stored", "the file it lands in");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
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
        put("etc/tindaro.ini", "[player1]\nbank=850\n", 0, 0644);
        put("etc/config/tindaro/tindaro.ini", "[player1]\nbank=850\n", 0, 0644);
        put("etc/.passwd.tindaro-store-a1b2c3d4e5f6", "[player1]\nbank=", 0, 0600);
        put("etc/.tindaro.ini.tindaro-store-a1b2c3d4e5f6", "[player1]\nbank=", 0, 0600);
        // The user's home: the settings folder, and a dotfiles folder with the record.
        ASSERT_TRUE(QDir().mkpath(at("home/dotfiles")));
        put("home/dotfiles/tindaro.ini", "[player1]\nbank=850\n", kUser, 0600);
        for (const UsersLink& link : row.links) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at(link.at)).path()));
            ASSERT_EQ(::symlink(QFile::encodeName(rooted(root, link.points)).constData(),
                                QFile::encodeName(at(link.at)).constData()),
                      0);
        }
        ASSERT_NO_FATAL_FAILURE(testing::giveTo(at("home"), kUser, kUser));
        for (const UsersLink& link : row.links)
            ASSERT_EQ(::lchown(QFile::encodeName(at(link.at)).constData(), link.owner, link.owner),
                      0);
        const std::map<QString, Seen> rootsBefore = seenIn(at("etc"));
        const std::map<QString, Seen> rootsConfigBefore = seenIn(at("etc/config/tindaro"));
        const std::map<QString, Seen> dotfilesBefore = seenIn(at("home/dotfiles"));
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
        std::printf("%-82s %-8s %s\n", row.name, stored ? "yes" : "refused",
                    row.lands ? row.lands : "-");

        EXPECT_EQ(stored, row.lands != nullptr);
        // Root's folders: as they were, byte for byte, owner, permissions and time; no lock,
        // no new file, the leftovers of root's own form not swept.
        EXPECT_TRUE(seenIn(at("etc")) == rootsBefore);
        EXPECT_TRUE(seenIn(at("etc/config/tindaro")) == rootsConfigBefore);
        for (const UsersLink& link : row.links)
            EXPECT_EQ(linkText(at(link.at)), rooted(root, link.points)) << link.at;
        if (!row.lands) {
            EXPECT_EQ(read, QString()) << "a record the way may not lead to is not read";
            EXPECT_TRUE(seenIn(at("home/dotfiles")) == dotfilesBefore);
            continue;
        }
        EXPECT_EQ(read, landsInARecord ? QStringLiteral("850") : QString());
        EXPECT_EQ(testing::settingsInFile(at(row.lands)).value(QStringLiteral("player1/bank")),
                  QStringLiteral("5850"));
        // The file and every folder made on the way to it are the user's.
        for (QString path = at(row.lands); path != at("home"); path = QFileInfo(path).path()) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
            EXPECT_EQ(st.st_uid, kUser) << path.toStdString();
            EXPECT_EQ(st.st_gid, kUser) << path.toStdString();
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(at(row.lands)).constData(), &st), 0);
        if (landsInARecord) {
            EXPECT_EQ(st.st_mode & 07777, 0600u) << "the record's permissions are kept";
        }
    }
}

} // namespace
} // namespace tindaro::platform
