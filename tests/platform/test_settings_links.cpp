// A settings file kept as a symbolic link (into a dotfiles or a synced folder) is written
// through: the link stays as it is, the file it finally names takes the new record in its own
// folder, and a link that names no file yet gets its file made.

#include "platform/qsettings_store.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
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

} // namespace
} // namespace tindaro::platform
