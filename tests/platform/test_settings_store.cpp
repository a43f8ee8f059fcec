#include "platform/qsettings_store.h"
#include "support/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tindaro::platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString file() const { return dir_.filePath(QStringLiteral("tindaro.ini")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Texts that INI files and QSettings give a meaning of their own.
const QStringList& trickyTexts() {
    static const QStringList texts = {
        QString(),
        QStringLiteral("-1"),
        QStringLiteral("0"),
        QStringLiteral("  padded  "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\""),
        QStringLiteral("a=b"),
        QStringLiteral("a;b # not a comment"),
        QStringLiteral("; a comment"),
        QStringLiteral("# a comment"),
        QStringLiteral("1,2,3"),
        QStringLiteral("a, b"),
        QStringLiteral(","),
        QStringLiteral("@ByteArray(abc)"),
        QStringLiteral("@Variant(\\0\\0\\0\\x7f)"),
        QStringLiteral("@"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("line\nbreak\r\nand\ttab"),
        QStringLiteral("[section]"),
        QStringLiteral("true"),
        QStringLiteral("Ünïcödé € 日本語 🎰"),
        QString(QChar(0x7f)) + QChar(0x01),
        QString(100000, QLatin1Char('x')),
    };
    return texts;
}

TEST_F(SettingsStoreTest, EveryTextReadsBackExactlyAlsoFromAFreshStore) {
    const QStringList& texts = trickyTexts();
    {
        QSettingsStore store(file());
        for (int i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(
                store.write(QStringLiteral("player%1").arg(i), QStringLiteral("bank"), texts[i]))
                << i;
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(store.read(QStringLiteral("player%1").arg(i), QStringLiteral("bank")),
                      texts[i])
                << i;
    }
    QSettingsStore reopened(file());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reopened.read(QStringLiteral("player%1").arg(i), QStringLiteral("bank")),
                  texts[i])
            << i;
}

TEST_F(SettingsStoreTest, MissingKeysReadEmptyAndSectionsAreIndependent) {
    QSettingsStore store(file());
    EXPECT_TRUE(store.read(QStringLiteral("player1"), QStringLiteral("bank")).isEmpty());
    ASSERT_TRUE(
        store.write(QStringLiteral("player1"), QStringLiteral("bank"), QStringLiteral("5")));
    ASSERT_TRUE(
        store.write(QStringLiteral("player2"), QStringLiteral("bank"), QStringLiteral("7")));
    ASSERT_TRUE(
        store.write(QStringLiteral("notice"), QStringLiteral("autoplay"), QStringLiteral("-1")));
    EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")), QStringLiteral("5"));
    EXPECT_EQ(store.read(QStringLiteral("player2"), QStringLiteral("bank")), QStringLiteral("7"));
    EXPECT_TRUE(store.read(QStringLiteral("player3"), QStringLiteral("bank")).isEmpty());
    EXPECT_TRUE(store.read(QStringLiteral("player1"), QStringLiteral("wager")).isEmpty());
    EXPECT_TRUE(store.read(QStringLiteral("notice"), QStringLiteral("bank")).isEmpty());
    // Writing again replaces the text.
    ASSERT_TRUE(store.write(QStringLiteral("player1"), QStringLiteral("bank"), QString()));
    EXPECT_TRUE(store.read(QStringLiteral("player1"), QStringLiteral("bank")).isEmpty());
    EXPECT_EQ(store.read(QStringLiteral("player2"), QStringLiteral("bank")), QStringLiteral("7"));
}

// A file edited by hand: what a player typed stays a text.
TEST_F(SettingsStoreTest, ReadsAFileWrittenByHand) {
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[player1]\nbank=12,50\nwager = 3 \n\n[notice]\nautoplay=-1\n");
    f.close();
    QSettingsStore store(file());
    EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")),
              QStringLiteral("12, 50"));
    EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("wager")), QStringLiteral("3"));
    EXPECT_EQ(store.read(QStringLiteral("notice"), QStringLiteral("autoplay")),
              QStringLiteral("-1"));
}

// The store of the game: organisation and application "tindaro", INI, in the user's folder.
TEST_F(SettingsStoreTest, TheUsersStoreIsTheApplicationsIniFile) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("user")));
    {
        QSettingsStore store;
        EXPECT_EQ(store.fileName(), path(QStringLiteral("user/tindaro/tindaro.ini")));
        ASSERT_TRUE(store.write(QStringLiteral("notice"), QStringLiteral("autoplay"),
                                QStringLiteral("-1")));
    }
    QFile f(path(QStringLiteral("user/tindaro/tindaro.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("[notice]\nautoplay=-1"));
}

// Running as root, permissions stop nothing: the file's folder is a plain file instead.
TEST_F(SettingsStoreTest, AWriteThatCannotReachTheDiskReportsFalse) {
    QFile blocker(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettingsStore store(path(QStringLiteral("not-a-folder/tindaro.ini")));
    EXPECT_FALSE(
        store.write(QStringLiteral("player1"), QStringLiteral("bank"), QStringLiteral("5")));
    EXPECT_FALSE(
        store.write(QStringLiteral("player1"), QStringLiteral("bank"), QStringLiteral("6")));

    // Once the folder can be made, writing works again.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("not-a-folder"))));
    ASSERT_TRUE(QDir(path(QString())).mkdir(QStringLiteral("not-a-folder")));
    EXPECT_TRUE(
        store.write(QStringLiteral("player1"), QStringLiteral("bank"), QStringLiteral("7")));
    EXPECT_EQ(QSettingsStore(path(QStringLiteral("not-a-folder/tindaro.ini")))
                  .read(QStringLiteral("player1"), QStringLiteral("bank")),
              QStringLiteral("7"));
}

// A record's keys in one step: all of them land, the rest of the file stays.
TEST_F(SettingsStoreTest, SeveralKeysOfASectionAreStoredInOneStep) {
    const SettingsStore::Entries record = {
        {QStringLiteral("howmanyspins"), QStringLiteral("3")},
        {QStringLiteral("bank"), QStringLiteral("-25")},
        {QStringLiteral("currentplayer"), QStringLiteral("a=b; \"c\"")},
        {QStringLiteral("games"), QString()},
    };
    {
        QSettingsStore store(file());
        ASSERT_TRUE(store.write(QStringLiteral("notice"), QStringLiteral("autoplay"),
                                QStringLiteral("-1")));
        ASSERT_TRUE(store.writeKeys(QStringLiteral("player2"), record));
        for (const auto& [key, text] : record)
            EXPECT_EQ(store.read(QStringLiteral("player2"), key), text) << key.toStdString();
    }
    QSettingsStore reopened(file());
    for (const auto& [key, text] : record)
        EXPECT_EQ(reopened.read(QStringLiteral("player2"), key), text) << key.toStdString();
    EXPECT_EQ(reopened.read(QStringLiteral("notice"), QStringLiteral("autoplay")),
              QStringLiteral("-1"));
    EXPECT_TRUE(reopened.read(QStringLiteral("player1"), QStringLiteral("bank")).isEmpty());
    // Nothing of the step is left beside the file.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tindaro.ini")});
}

// A folder or a file that cannot be written: the step is refused, the file keeps the record it
// held, and the store reads what the file holds, not the texts it could not store.
TEST_F(SettingsStoreTest, AStepThatCannotBeWrittenLeavesTheFileAsItWas) {
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        const QString sub = path(folder ? QStringLiteral("folder") : QStringLiteral("file"));
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString ini = sub + QStringLiteral("/tindaro.ini");
        QSettingsStore store(ini);
        const auto record = [](const QString& n) {
            return SettingsStore::Entries{{QStringLiteral("bank"), n},
                                          {QStringLiteral("total"), n},
                                          {QStringLiteral("currentplayer"), n}};
        };
        ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("1"))));
        QFile before(ini);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray held = before.readAll();
        before.close();
        {
            const testing::ReadOnly guard(folder ? sub : ini);
            ASSERT_TRUE(guard.holds());
            EXPECT_FALSE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("2"))));
            EXPECT_FALSE(store.write(QStringLiteral("player1"), QStringLiteral("bank"),
                                     QStringLiteral("3")));
            for (const auto& [key, text] : record(QStringLiteral("1")))
                EXPECT_EQ(store.read(QStringLiteral("player1"), key), text) << key.toStdString();
        }
        QFile after(ini);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), held);
        // Writable again, the next step lands.
        EXPECT_TRUE(store.writeKeys(QStringLiteral("player1"), record(QStringLiteral("4"))));
        EXPECT_EQ(QSettingsStore(ini).read(QStringLiteral("player1"), QStringLiteral("total")),
                  QStringLiteral("4"));
    }
}

} // namespace
} // namespace tindaro::platform
