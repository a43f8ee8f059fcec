// What is beside the record belongs to the player, not to the game: a start and a close remove
// only the files the store itself left when it was cut short, and a store by root keeps the
// record its user's.

#include "platform/qsettings_store.h"
#include "platform/single_instance.h"
#include "store_as.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tindaro::platform {
namespace {

constexpr uid_t kUser = 4711;
constexpr gid_t kGroup = 4712;
constexpr uid_t kOtherUser = 4713;

SettingsStore::Entries record(const QString& bank) {
    return {{QStringLiteral("bank"), bank},
            {QStringLiteral("currentplayer"), QStringLiteral("Ann")}};
}

enum class Kind { File, Link, Folder, HardLink, OtherUsersFile };

struct Beside {
    const char* what;
    const char* name; // "%1" stands for the record's name
    Kind kind;
    bool storesOwn; // a leftover of a cut store: the start removes it
};

// People's copies and other programs' files, names near the store's own, things of the store's
// form that are not its files, and the store's own leftovers.
const Beside kBeside[] = {
    {"a backup", "%1.backup", Kind::File, false},
    {"a dated copy", "%1.240101", Kind::File, false},
    {"the package manager's new file", "%1.rpmnew", Kind::File, false},
    {".bak", "%1.bak", Kind::File, false},
    {".orig", "%1.orig", Kind::File, false},
    {"six letters and digits (the old store's form)", "%1.zz9abc", Kind::File, false},
    {"six capitals", "%1.ZZ9ABC", Kind::File, false},
    {"an editor's swap file", ".%1.swp", Kind::File, false},
    {"an editor's backup", "%1~", Kind::File, false},
    {"old1", "%1.old1", Kind::File, false},
    {"the store's form, not hidden", "%1.tindaro-store-a1b2c3d4e5f6", Kind::File, false},
    {"the store's form, eleven", ".%1.tindaro-store-a1b2c3d4e5f", Kind::File, false},
    {"the store's form, thirteen", ".%1.tindaro-store-a1b2c3d4e5f67", Kind::File, false},
    {"the store's form, capitals", ".%1.tindaro-store-A1B2C3D4E5F6", Kind::File, false},
    {"another record's", ".other.ini.tindaro-store-a1b2c3d4e5f6", Kind::File, false},
    {"the store's form, a link", ".%1.tindaro-store-l1nk00000000", Kind::Link, false},
    {"the store's form, a folder", ".%1.tindaro-store-f0lder000000", Kind::Folder, false},
    {"the store's form, a second name of a file", ".%1.tindaro-store-h4rdl1nk0000", Kind::HardLink,
     false},
    {"the store's form, another user's", ".%1.tindaro-store-0th3rus3r000", Kind::OtherUsersFile,
     false},
    {"the store's leftover", ".%1.tindaro-store-a1b2c3d4e5f6", Kind::File, true},
    {"another leftover of the store", ".%1.tindaro-store-zz0099zz0099", Kind::File, true},
};

QByteArray contentOf(const QString& name) {
    return "a person's own file, " + name.toUtf8() + '\n';
}

bool make(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A name put beside the record, with what it holds (a link and a second name: the person's
// backup they name; a folder: nothing).
struct Placed {
    QByteArray bytes;
    bool storesOwn;
};

// Puts the table's names beside `record` in `folder` (the store's leftovers only `withLeftovers`;
// another user's file only where the test may make one).
std::map<QString, Placed> putBeside(const QString& folder, const QString& record,
                                    bool withLeftovers) {
    std::map<QString, Placed> placed;
    const QString person = folder + QLatin1Char('/') + record + QStringLiteral(".backup");
    for (const Beside& b : kBeside) {
        if ((b.storesOwn && !withLeftovers) || (b.kind == Kind::OtherUsersFile && ::geteuid() != 0))
            continue;
        const QString name = QString::fromUtf8(b.name).replace(QStringLiteral("%1"), record);
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray native = QFile::encodeName(path);
        bool made = false;
        switch (b.kind) {
        case Kind::File:
            made = make(path, b.storesOwn ? QByteArray("[player1]\nbank=") : contentOf(name));
            break;
        case Kind::OtherUsersFile:
            made = make(path, contentOf(name)) && ::chown(native.constData(), kUser, kGroup) == 0;
            break;
        case Kind::Link:
            made = ::symlink(QFile::encodeName(person).constData(), native.constData()) == 0;
            break;
        case Kind::Folder:
            made = QDir().mkdir(path);
            break;
        case Kind::HardLink:
            made = ::link(QFile::encodeName(person).constData(), native.constData()) == 0;
            break;
        }
        EXPECT_TRUE(made) << name.toStdString();
        const bool ownBytes = b.kind == Kind::File || b.kind == Kind::OtherUsersFile;
        QByteArray bytes = contentOf(ownBytes ? name : record + QStringLiteral(".backup"));
        if (b.storesOwn)
            bytes = "[player1]\nbank=";
        else if (b.kind == Kind::Folder)
            bytes.clear();
        placed[name] = {bytes, b.storesOwn};
    }
    return placed;
}

// The game's start and close on the settings folder `root`/tindaro: the folder's lock, the
// user's store, and the record stored.
void startAndClose(const QString& root) {
    ASSERT_TRUE(qputenv("XDG_CONFIG_HOME", QFile::encodeName(root)));
    const QString folder = root + QStringLiteral("/tindaro");
    SingleInstance instance(folder);
    ASSERT_TRUE(instance.isFirst());
    QSettingsStore store;
    ASSERT_EQ(store.fileName(), folder + QStringLiteral("/tindaro.ini"));
    EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")), QStringLiteral("850"));
    EXPECT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850"))));
}

// Every person's file beside the record stays, byte for byte, whatever its name; only the
// store's own leftovers go. In the settings folder, and through a settings file that is a
// link, in the folder of the file the link names (the link's own folder is left alone too).
TEST(BesideTheRecord, AStartAndACloseRemoveOnlyTheStoresOwnLeftovers) {
    std::printf("%-8s %-10s %-46s %s\n", "record", "leftovers", "beside it", "after");
    for (const bool linked : {false, true}) {
        for (const bool withLeftovers : {false, true}) {
            SCOPED_TRACE(linked ? "through a link" : "in the settings folder");
            SCOPED_TRACE(withLeftovers ? "with leftovers of cut stores" : "no leftovers");
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            const QString settings = root.filePath(QStringLiteral("tindaro"));
            const QString folder = linked ? root.filePath(QStringLiteral("dotfiles")) : settings;
            const QString name =
                linked ? QStringLiteral("real.ini") : QStringLiteral("tindaro.ini");
            ASSERT_TRUE(QDir().mkpath(settings));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(make(folder + QLatin1Char('/') + name, "[player1]\nbank=850\n"));
            const std::map<QString, Placed> placed = putBeside(folder, name, withLeftovers);
            std::map<QString, Placed> besideTheLink;
            if (linked) {
                ASSERT_EQ(
                    ::symlink(
                        "../dotfiles/real.ini",
                        QFile::encodeName(settings + QStringLiteral("/tindaro.ini")).constData()),
                    0);
                // The store never makes files beside the link: nothing there is its own.
                besideTheLink = putBeside(settings, QStringLiteral("tindaro.ini"), true);
            }

            ASSERT_NO_FATAL_FAILURE(startAndClose(root.path()));

            // What stays: every name but the store's own leftovers, holding what it held.
            const auto expectKept = [](const QString& where, QStringList names,
                                       const std::map<QString, Placed>& put, bool ownsGo) {
                for (const auto& [entry, p] : put) {
                    if (ownsGo && p.storesOwn)
                        continue;
                    names << entry;
                    EXPECT_EQ(testing::fileBytes(where + QLatin1Char('/') + entry), p.bytes)
                        << entry.toStdString();
                }
                names.sort();
                EXPECT_EQ(testing::namesIn(where).join(QLatin1Char(' ')).toStdString(),
                          names.join(QLatin1Char(' ')).toStdString());
            };
            QStringList others = {name};
            if (!linked)
                others << QStringLiteral("tindaro.lock");
            expectKept(folder, others, placed, true);
            if (linked) {
                expectKept(settings,
                           {QStringLiteral("tindaro.ini"), QStringLiteral("tindaro.lock")},
                           besideTheLink, false);
            }
            EXPECT_EQ(testing::settingsInFile(folder + QLatin1Char('/') + name)
                          .value(QStringLiteral("player1/bank"))
                          .toString(),
                      QStringLiteral("5850"));
            for (const auto& [entry, p] : placed) {
                std::printf("%-8s %-10s %-46s %s\n", linked ? "a link" : "a file",
                            withLeftovers ? "yes" : "no", entry.toUtf8().constData(),
                            QFileInfo::exists(folder + QLatin1Char('/') + entry) ? "kept"
                                                                                 : "removed");
            }
        }
    }
}

// A store by root (sudo keeping the user's home) on a record another user owns: the record keeps
// its owner, its group and its permissions, whether the new file was made without a name or
// named beside the record. A record made new is root's, as any file root makes.
TEST(BesideTheRecord, AStoreByRootKeepsTheRecordsOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: only root may store a record another user owns";
    // The file calls of a file system that makes no unnamed files.
    struct NoUnnamedFiles final : FileCalls {
        int openUnnamed(int) override {
            errno = EOPNOTSUPP;
            return -1;
        }
    } noUnnamedFiles;
    for (FileCalls* calls : {&FileCalls::system(), static_cast<FileCalls*>(&noUnnamedFiles)}) {
        SCOPED_TRACE(calls == &noUnnamedFiles ? "a named new file" : "an unnamed new file");
        for (const mode_t mode : {0600u, 0640u, 0664u}) {
            SCOPED_TRACE(mode);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString file = dir.filePath(QStringLiteral("tindaro.ini"));
            const QByteArray native = QFile::encodeName(file);
            ASSERT_TRUE(make(file, "[player1]\nbank=850\n"));
            ASSERT_EQ(::chown(native.constData(), kUser, kGroup), 0);
            ASSERT_EQ(::chmod(native.constData(), mode), 0);

            QSettingsStore store(file, *calls);
            ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("5850"))));
            struct stat st {};
            ASSERT_EQ(::stat(native.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, kUser);
            EXPECT_EQ(st.st_gid, kGroup);
            EXPECT_EQ(st.st_mode & 07777, mode);
            EXPECT_EQ(testing::settingsInFile(file).value(QStringLiteral("player1/bank")),
                      QStringLiteral("5850"));
            EXPECT_EQ(testing::namesIn(dir.path()), QStringList{QStringLiteral("tindaro.ini")});
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("new/tindaro.ini"));
    ASSERT_TRUE(
        QSettingsStore(file).writeKeys(QStringLiteral("player1"), record(QStringLiteral("5"))));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
}

// A record of place 1 in `dir`, given to the user kUser, with the owner `owner`, the group kGroup
// and the permissions `mode`.
QString recordOfAnother(const QTemporaryDir& dir, uid_t owner, mode_t mode,
                        uid_t folderOwner = kUser) {
    const QString file = dir.filePath(QStringLiteral("tindaro.ini"));
    const QByteArray native = QFile::encodeName(file);
    EXPECT_EQ(::chown(QFile::encodeName(dir.path()).constData(), folderOwner, folderOwner), 0);
    EXPECT_TRUE(make(file, "[player1]\nbank=850\n"));
    EXPECT_EQ(::chown(native.constData(), owner, kGroup), 0);
    EXPECT_EQ(::chmod(native.constData(), mode), 0);
    return file;
}

// A store by a user, not root: a user may give a file no other owner, but any group the user is
// one of. The store runs in a process of the user kUser, a member of kGroup.
TEST(BesideTheRecord, AUsersStoreKeepsTheGroupItMayGive) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: to make two users' files and store as one of them";
    const struct {
        const char* name;
        uid_t owner;
        mode_t mode;
        uid_t ownerAfter;
    } cases[] = {
        {"the user's record, of a group of the user's", kUser, 0660, kUser},
        {"another user's record, open to the group", kOtherUser, 0664, kUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = recordOfAnother(dir, c.owner, c.mode);
        const QByteArray native = QFile::encodeName(file);
        EXPECT_TRUE(testing::storeSevenAs(file, kUser, {kGroup}).contains("end 7"));
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, kGroup);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(testing::settingsInFile(file).value(QStringLiteral("player1/bank")),
                  QStringLiteral("7"));
    }
}

// The set-user and set-group bits of a record stored by root, by a user of the record's group
// and by a user outside it: a store that keeps the owner keeps the set-user bit, one that keeps
// the group keeps the set-group bit, and neither passes to someone who never had it. A record
// the user may not write is not stored at all and keeps everything.
TEST(BesideTheRecord, SetUserAndSetGroupBitsPassOnlyWithTheOwnerAndTheGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: to make another user's record and store as three users";
    struct Runner {
        const char* name;
        std::optional<uid_t> user; // none: root
        std::vector<gid_t> groups;
    };
    const Runner root{"root", std::nullopt, {}};
    const Runner member{"a user of the record's group", kUser, {kGroup}};
    const Runner outsider{"a user outside it", kUser, {}};
    const struct {
        const Runner& runner;
        mode_t mode;
        bool stored;
        const char* after; // owner:group mode
    } cases[] = {
        {root, 04755, true, "4713:4712 4755"},      {root, 02775, true, "4713:4712 2775"},
        {root, 04775, true, "4713:4712 4775"},      {root, 06775, true, "4713:4712 6775"},
        {root, 06777, true, "4713:4712 6777"},      {member, 04755, false, "4713:4712 4755"},
        {member, 02775, true, "4711:4712 2775"},    {member, 04775, true, "4711:4712 0775"},
        {member, 06775, true, "4711:4712 2775"},    {member, 06777, true, "4711:4712 2777"},
        {outsider, 04755, false, "4713:4712 4755"}, {outsider, 02775, false, "4713:4712 2775"},
        {outsider, 04775, false, "4713:4712 4775"}, {outsider, 06775, false, "4713:4712 6775"},
        {outsider, 06777, true, "4711:4711 0777"},
    };
    std::printf("%-30s %-8s %-8s %s\n", "stored by", "mode", "stored", "after");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runner.name);
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Root stores a user's record in the user's folder; the users store in their own.
        const QString file =
            recordOfAnother(dir, kOtherUser, c.mode, c.runner.user ? kUser : kOtherUser);
        const QByteArray native = QFile::encodeName(file);
        const QByteArray said = testing::storeSevenAs(file, c.runner.user, c.runner.groups);
        ASSERT_TRUE(said.contains(c.stored ? "end 7" : "failed 7")) << said.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        char after[64];
        std::snprintf(after, sizeof after, "%u:%u %04o", static_cast<unsigned>(st.st_uid),
                      static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777));
        std::printf("%-30s %04o     %-8s %s\n", c.runner.name, static_cast<unsigned>(c.mode),
                    c.stored ? "yes" : "refused", after);
        EXPECT_EQ(std::string(after), c.after);
        EXPECT_EQ(testing::settingsInFile(file).value(QStringLiteral("player1/bank")),
                  c.stored ? QStringLiteral("7") : QStringLiteral("850"));
        EXPECT_EQ(testing::namesIn(dir.path()), QStringList{QStringLiteral("tindaro.ini")});
    }
}

} // namespace
} // namespace tindaro::platform
