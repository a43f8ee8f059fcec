#include "platform/file_replace.h"
#include "platform/qsettings_store.h"
#include "support/file_events.h"
#include "support/process_descriptors.h"
#include "support/read_only_folder.h"
#include "support/settings_copy.h"
#include "support/store_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdio.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tindaro::platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString file() const { return dir_.filePath(QStringLiteral("tindaro.ini")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QByteArray bytes(const QString& name = QStringLiteral("tindaro.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList files() const {
        return QDir(path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The file as QSettings reads it afresh. QSettings shares what it has read of a file among
    // all its objects of one process, so the bytes are read from a copy of a name never used.
    QSettings::SettingsMap parsed() {
        const QString copy = path(QStringLiteral("parsed%1.ini").arg(++copies_));
        QFile f(copy);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes());
        f.close();
        QSettings::SettingsMap out;
        {
            QSettings settings(copy, QSettings::IniFormat);
            EXPECT_EQ(settings.status(), QSettings::NoError);
            for (const QString& key : settings.allKeys())
                out.insert(key, settings.value(key));
        }
        QFile::remove(copy);
        return out;
    }

private:
    QTemporaryDir dir_;
    int copies_ = 0;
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

// The file the store writes is read by QSettings itself, in this process and the next: every
// text comes back the same from a plain QSettings reading the file afresh, player names that
// INI files treat specially among them.
TEST_F(SettingsStoreTest, APlainQSettingsReadsEveryTextBackFromTheFile) {
    QStringList texts = trickyTexts();
    texts << QStringLiteral("O'Brien, \"Jr.\"") << QStringLiteral("=") << QStringLiteral(";")
          << QStringLiteral(" ") << QStringLiteral("\t lead and trail \t")
          << QStringLiteral("a\\\\b\\") << QStringLiteral("Zoë 😀")
          << QString(QChar(0)) + QStringLiteral("1f") << QStringLiteral("\\x41")
          << QStringLiteral("@@twice") << QStringLiteral("@Invalid()")
          << QStringLiteral("[player1]\nbank=999");
    QSettingsStore store(file());
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(store.writeKeys(QStringLiteral("player%1").arg(i),
                                    {{QStringLiteral("currentplayer"), texts[i]},
                                     {QStringLiteral("bank"), QString::number(i)}}))
            << i;
    const QSettings::SettingsMap read = parsed();
    EXPECT_EQ(read.size(), 2 * texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const QVariant name = read.value(QStringLiteral("player%1/currentplayer").arg(i));
        EXPECT_EQ(name.typeId(), QMetaType::QString) << i;
        EXPECT_EQ(name.toString(), texts[i]) << i;
        EXPECT_EQ(read.value(QStringLiteral("player%1/bank").arg(i)).toString(),
                  QString::number(i));
    }
}

// A store writes the whole file: whatever else the file holds reads as before, in whatever
// form it was written (by QSettings, or by hand), and only the keys written change.
TEST_F(SettingsStoreTest, AStoreKeepsEveryOtherKeyOfTheFileAsItReads) {
    {
        // A file written by QSettings itself, under a name of its own.
        QSettings qt(path(QStringLiteral("qt.ini")), QSettings::IniFormat);
        qt.setValue(QStringLiteral("notice/autoplay"), QStringLiteral("-1"));
        qt.setValue(QStringLiteral("player2/bank"), QStringLiteral("77"));
        qt.setValue(QStringLiteral("player2/currentplayer"), QStringLiteral("Zoë; \"x\", y=z "));
        qt.setValue(QStringLiteral("top"), QStringLiteral("level"));
        qt.setValue(QStringLiteral("General/inner"), QStringLiteral("general"));
        qt.setValue(QStringLiteral("deep/a/b c"), QStringLiteral("nested"));
        qt.setValue(QStringLiteral("ünï/këy 日"), QStringLiteral("odd names"));
        qt.setValue(QStringLiteral("typed/list"),
                    QStringList{QStringLiteral("a"), QStringLiteral("b,c"), QString()});
        qt.setValue(QStringLiteral("typed/empty list"), QStringList{});
        qt.setValue(QStringLiteral("typed/bytes"), QByteArray("\0\x01\xff\"=;", 6));
        qt.setValue(QStringLiteral("typed/rect"), QRect(1, 2, 3, 4));
        qt.setValue(QStringLiteral("typed/number"), 42);
        qt.setValue(QStringLiteral("typed/at"), QStringLiteral("@at"));
        // Date-times of another program: at an offset from UTC, in a named zone, in UTC.
        qt.setValue(QStringLiteral("dates/offset"),
                    QDateTime(QDate(2023, 12, 24), QTime(18, 0), Qt::OffsetFromUTC, 19800));
        qt.setValue(QStringLiteral("dates/zone"),
                    QDateTime(QDate(2024, 7, 1), QTime(9, 30, 15),
                              QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
        qt.setValue(QStringLiteral("dates/utc"),
                    QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59), Qt::UTC));
        qt.sync();
        ASSERT_EQ(qt.status(), QSettings::NoError);
    }
    QFile qtFile(path(QStringLiteral("qt.ini")));
    ASSERT_TRUE(qtFile.open(QIODevice::ReadOnly));
    QByteArray held = qtFile.readAll();
    // And lines written by hand: a bare list, blanks, a comment, a key of another case, keys
    // with a leading and a doubled '/' (which QSettings lists but cannot be asked for).
    const QByteArray slashes = "[slashes]\n\\lead=1\na\\\\b=2\n";
    held +=
        "\n[hand]\nbare=12,50\n  spaced  =  3  \n; a comment\nKey=upper\nkey=lower\n\n" + slashes;
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(held);
    }
    const QSettings::SettingsMap before = parsed();
    ASSERT_EQ(before.size(), 22);

    QSettingsStore store(file());
    const SettingsStore::Entries record = {{QStringLiteral("bank"), QStringLiteral("5")},
                                           {QStringLiteral("total"), QStringLiteral("6")}};
    ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record));
    ASSERT_TRUE(store.writeKeys(QStringLiteral("player2"), record));

    QSettings::SettingsMap expected = before;
    for (const char* section : {"player1", "player2"}) {
        for (const auto& [key, text] : record)
            expected.insert(QString::fromLatin1(section) + QLatin1Char('/') + key, text);
    }
    const QSettings::SettingsMap after = parsed();
    EXPECT_EQ(after.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(after.value(it.key()).typeId(), it.value().typeId()) << it.key().toStdString();
    }
    EXPECT_EQ(store.read(QStringLiteral("hand"), QStringLiteral("bare")), QStringLiteral("12, 50"));
    // A date-time compares equal at any offset: its offset and zone are checked apart.
    for (const char* key : {"dates/offset", "dates/zone", "dates/utc"}) {
        const QDateTime was = before.value(QLatin1String(key)).toDateTime();
        const QDateTime is = after.value(QLatin1String(key)).toDateTime();
        EXPECT_EQ(is.timeSpec(), was.timeSpec()) << key;
        EXPECT_EQ(is.offsetFromUtc(), was.offsetFromUtc()) << key;
        EXPECT_EQ(is.timeZone().id(), was.timeZone().id()) << key;
    }
    EXPECT_EQ(after.value(QStringLiteral("dates/offset")).toDateTime().offsetFromUtc(), 19800);
    EXPECT_EQ(after.value(QStringLiteral("dates/zone")).toDateTime().timeZone().id(),
              QByteArrayLiteral("Europe/Berlin"));
    // The keys QSettings cannot be asked for keep their lines, values and all.
    EXPECT_TRUE(bytes().contains(slashes)) << bytes().toStdString();
}

// Stores of one size in quick succession read back: from the store, from a fresh store made
// after each, and from the file. (Only one copy of the game runs per settings folder, so the
// store is the file's only writer while it lives.)
// The opens of the file at `path` while `what` runs; -1 where they cannot be watched.
int opensDuring(const QString& path, const std::function<void()>& what) {
    testing::FileEvents events(path, IN_OPEN | IN_CLOSE);
    if (!events.watching())
        return -1;
    what();
    int opens = 0;
    for (const auto& [mask, name] : events.take())
        opens += (mask & IN_OPEN) ? 1 : 0;
    return opens;
}

// A store reads its file once, through one open of its own, and makes out the keys from the
// bytes it read (QSettings reads a copy of them): also where no temporary copy can be made, and
// also where each store of one size comes in quick succession (QSettings takes what it parsed
// of a name again while the size and the time look the same).
TEST_F(SettingsStoreTest, StoresOfOneSizeInQuickSuccessionReadBack) {
    const QByteArray temp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    for (const bool withTemporaryFolder : {true, false}) {
        SCOPED_TRACE(withTemporaryFolder ? "with a temporary folder" : "no temporary folder");
        // A temporary folder that is a file: no copy can be made there, not even by root.
        if (!withTemporaryFolder) {
            QFile notAFolder(path(QStringLiteral("not-a-folder")));
            ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
            ASSERT_TRUE(qputenv("TMPDIR", QFile::encodeName(notAFolder.fileName())));
            ASSERT_FALSE(QTemporaryDir().isValid());
        }
        QSettingsStore store(file());
        for (int i = 0; i < 50; ++i) {
            const QString text = QString::number(i % 10);
            ASSERT_TRUE(store.write(QStringLiteral("player1"), QStringLiteral("bank"), text));
            ASSERT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")), text) << i;
            QString fresh;
            const int opens = opensDuring(file(), [&] {
                fresh =
                    QSettingsStore(file()).read(QStringLiteral("player1"), QStringLiteral("bank"));
            });
            ASSERT_EQ(fresh, text) << i;
            ASSERT_EQ(opens, 1) << "a fresh store opens its file once, to read it: " << i;
            ASSERT_EQ(parsed().value(QStringLiteral("player1/bank")).toString(), text) << i;
        }
        if (hadTemp)
            qputenv("TMPDIR", temp);
        else
            qunsetenv("TMPDIR");
    }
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

// The store of the game: organisation and application "tindaro", INI, where QSettings keeps a
// user's files: in $XDG_CONFIG_HOME, else in ~/.config. The store finds it without opening it.
TEST_F(SettingsStoreTest, TheUsersStoreIsTheApplicationsIniFile) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const struct {
        const char* configHome; // null: not set
        const char* file;       // the store's file, under the test's folder
    } cases[] = {
        {"user", "user/tindaro/tindaro.ini"},
        {nullptr, "home/.config/tindaro/tindaro.ini"},
        {"", "home/.config/tindaro/tindaro.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configHome ? c.configHome : "(not set)");
        ASSERT_TRUE(qputenv("HOME", QFile::encodeName(path(QStringLiteral("home")))));
        if (c.configHome)
            ASSERT_TRUE(qputenv("XDG_CONFIG_HOME",
                                *c.configHome
                                    ? QFile::encodeName(path(QString::fromUtf8(c.configHome)))
                                    : QByteArray()));
        else
            ASSERT_TRUE(qunsetenv("XDG_CONFIG_HOME"));
        const QString file = path(QString::fromUtf8(c.file));
        {
            QSettingsStore store;
            EXPECT_EQ(store.fileName(), file);
            EXPECT_EQ(QSettingsStore::userFolder() + QStringLiteral("/tindaro.ini"), file);
            EXPECT_TRUE(store.write(QStringLiteral("notice"), QStringLiteral("autoplay"),
                                    QStringLiteral("-1")));
        }
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().trimmed(), QByteArray("[notice]\nautoplay=-1"));
        f.close();
        ASSERT_TRUE(QFile::remove(file));
    }
    qputenv("HOME", home);
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", config);
    else
        qunsetenv("XDG_CONFIG_HOME");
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

// What stands in the record's place but cannot be read as a file is never written over: a file
// that may be written but not read (its other keys would be lost), a folder, a pipe (which must
// not hold the store up either).
TEST_F(SettingsStoreTest, WhatCannotBeReadAsAFileIsNotWrittenOver) {
    const char* const things[] = {"a file that cannot be read", "a folder", "a pipe"};
    QStringList made;
    for (int thing = 0; thing < 3; ++thing) {
        SCOPED_TRACE(things[thing]);
        const QString name = QStringLiteral("thing%1.ini").arg(thing);
        const QByteArray native = QFile::encodeName(path(name));
        made << name;
        if (thing == 0) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[player1]\nbank=5\n");
            f.close();
            ASSERT_EQ(::chmod(native.constData(), 0222), 0);
        } else if (thing == 1) {
            ASSERT_EQ(::mkdir(native.constData(), 0755), 0);
        } else {
            ASSERT_EQ(::mkfifo(native.constData(), 0666), 0);
        }
        QSettingsStore store(path(name));
        // Root reads every file: for the write-only file the store runs as "nobody" (only this
        // thread's file-system identity changes), in a folder that anyone may write.
        const bool asNobody = thing == 0 && ::geteuid() == 0;
        struct stat folder {};
        ASSERT_EQ(::stat(QFile::encodeName(path(QString())).constData(), &folder), 0);
        if (asNobody) {
            ASSERT_EQ(::chmod(QFile::encodeName(path(QString())).constData(), 0777), 0);
            ::setfsgid(65534);
            ::setfsuid(65534);
        }
        EXPECT_FALSE(store.writeKeys(QStringLiteral("player1"),
                                     {{QStringLiteral("bank"), QStringLiteral("6")}}));
        if (asNobody) {
            ::setfsuid(0);
            ::setfsgid(0);
            ::chmod(QFile::encodeName(path(QString())).constData(), folder.st_mode & 07777);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(native.constData(), &st), 0);
        if (thing == 0) {
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0222u);
            EXPECT_EQ(bytes(name), QByteArray("[player1]\nbank=5\n"));
        } else if (thing == 1) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_TRUE(QDir(path(name))
                            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot));
        } else {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        }
    }
    EXPECT_EQ(testing::namesIn(path(QString())), made);
}

// File calls that fail or fall short as the test says, and otherwise do what the system does.
// They also note whether every descriptor they are given is close-on-exec, and of each rename
// the name it moves and whether that is a file made without a name. With `unnamed` false they
// make no unnamed files, as some file systems do not.
class FaultyCalls : public FileCalls {
public:
    enum class Fault {
        None,
        WriteFails,      // the first write fails: the disk is full
        WriteFailsLater, // the first write takes a few bytes, the next one fails
        WriteNothing,    // a write takes nothing and reports no error
        WriteLies,       // a write reports all of it written, only half reached the file
        WriteShort,      // every write takes a few bytes: the file still lands
        FsyncFails,
        CloseFails,
        RenameFails,
    };
    Fault fault = Fault::None;
    bool allCloseOnExec = true;
    bool unnamed = true;
    QStringList renamedFrom;  // the names the renames moved, each with its folder's path
    int renamesOfUnnamed = 0; // of them, files that were made without a name
    std::optional<mode_t> modeAtFirstWrite; // the new file's permissions as its bytes began
    std::function<void()> atEachWrite;      // what else happens as a new file is written

    ssize_t write(int fd, const char* data, std::size_t size) override {
        note(fd);
        if (atEachWrite)
            atEachWrite();
        struct stat st {};
        if (writes_ == 0 && ::fstat(fd, &st) == 0)
            modeAtFirstWrite = st.st_mode & 07777;
        ++writes_;
        switch (fault) {
        case Fault::WriteFails:
            return failWith(ENOSPC);
        case Fault::WriteFailsLater:
            return writes_ == 1 ? FileCalls::write(fd, data, std::min<std::size_t>(size, 5))
                                : failWith(ENOSPC);
        case Fault::WriteNothing:
            return 0;
        case Fault::WriteLies:
            FileCalls::write(fd, data, size / 2);
            return static_cast<ssize_t>(size);
        case Fault::WriteShort:
            return FileCalls::write(fd, data, std::min<std::size_t>(size, 7));
        default:
            return FileCalls::write(fd, data, size);
        }
    }
    int fsync(int fd) override {
        note(fd);
        return fault == Fault::FsyncFails ? failWith(EIO) : FileCalls::fsync(fd);
    }
    int close(int fd) override {
        note(fd);
        // An unnamed file closed without a name is gone, and its number may come back for a
        // file made later.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0)
            unnamedFiles_.erase({st.st_dev, st.st_ino});
        const int result = FileCalls::close(fd);
        return fault == Fault::CloseFails ? failWith(EIO) : result;
    }
    int rename(int folder, const char* from, const char* to) override {
        renamedFrom << testing::linkOf(QStringLiteral("/proc/self/fd/%1").arg(folder)) +
                           QLatin1Char('/') + QFile::decodeName(from);
        struct stat st {};
        if (::fstatat(folder, from, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            unnamedFiles_.count({st.st_dev, st.st_ino}))
            ++renamesOfUnnamed;
        return fault == Fault::RenameFails ? failWith(EXDEV) : FileCalls::rename(folder, from, to);
    }
    int openUnnamed(int folder) override {
        if (!unnamed)
            return failWith(EOPNOTSUPP);
        const int fd = FileCalls::openUnnamed(folder);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            note(fd);
            unnamedFiles_.insert({st.st_dev, st.st_ino});
        }
        return fd;
    }
    void reset(Fault f) {
        fault = f;
        writes_ = 0;
        modeAtFirstWrite.reset();
    }

private:
    static int failWith(int error) {
        errno = error;
        return -1;
    }
    void note(int fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        allCloseOnExec = allCloseOnExec && flags >= 0 && (flags & FD_CLOEXEC) != 0;
    }
    int writes_ = 0;
    std::set<std::pair<dev_t, ino_t>> unnamedFiles_;
};

// A store replaces only the file it read. Where another file takes the record's place between
// the store's read and its replace (an editor that writes a new file and renames it over the
// old one), the store reads that one and sets its keys in it: nothing of the first file reaches
// the second. Where the record keeps changing, the store gives up and says so, and the last
// file stays as it came.
TEST_F(SettingsStoreTest, AStoreReplacesOnlyTheFileItRead) {
    const QByteArray first = "[first]\nsecret=the first file's alone\n\n[player1]\nbank=1\n";
    const QByteArray second = "[editor]\nkept=yes\n\n[player1]\nbank=2\n";
    enum class Change { None, AnotherFile, Removed, EachTime };
    const struct {
        const char* name;
        bool firstThere;
        Change change; // at the store's first write of its new file
        bool stored;
    } cases[] = {
        {"nothing changes", true, Change::None, true},
        {"another file takes its place", true, Change::AnotherFile, true},
        {"it is removed", true, Change::Removed, true},
        {"a file comes where there was none", false, Change::AnotherFile, true},
        {"another file comes at each write", true, Change::EachTime, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString record = dir.filePath(QStringLiteral("tindaro.ini"));
        const QString incoming = dir.filePath(QStringLiteral("incoming"));
        const auto put = [](const QString& file, const QByteArray& bytes) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (c.firstThere) {
            ASSERT_TRUE(put(record, first));
        }
        FaultyCalls calls;
        int changes = 0;
        calls.atEachWrite = [&] {
            if (c.change == Change::None || (c.change != Change::EachTime && changes > 0))
                return;
            ++changes;
            if (c.change == Change::Removed) {
                EXPECT_TRUE(QFile::remove(record));
                return;
            }
            EXPECT_TRUE(put(incoming, second + "change=" + QByteArray::number(changes) + '\n'));
            EXPECT_EQ(::rename(QFile::encodeName(incoming).constData(),
                               QFile::encodeName(record).constData()),
                      0);
        };
        QSettingsStore store(record, calls);
        const bool stored = store.writeKeys(
            QStringLiteral("player1"), {{QStringLiteral("bank"), QStringLiteral("5850")},
                                        {QStringLiteral("currentplayer"), QStringLiteral("Ann")}});
        calls.atEachWrite = {};
        EXPECT_EQ(stored, c.stored);
        const QSettings::SettingsMap held = testing::settingsIn(testing::fileBytes(record));
        if (c.change == Change::None) {
            EXPECT_EQ(held.value(QStringLiteral("first/secret")),
                      QStringLiteral("the first file's alone"));
        } else {
            EXPECT_FALSE(held.contains(QStringLiteral("first/secret")))
                << "the first file's keys reached the one that took its place";
        }
        if (c.change == Change::AnotherFile) {
            EXPECT_EQ(held.value(QStringLiteral("editor/kept")), QStringLiteral("yes"))
                << "the keys of the file that took the record's place are kept";
        }
        if (c.stored) {
            EXPECT_EQ(held.value(QStringLiteral("player1/bank")), QStringLiteral("5850"));
            EXPECT_EQ(held.value(QStringLiteral("player1/currentplayer")), QStringLiteral("Ann"));
            EXPECT_EQ(store.read(QStringLiteral("player1"), QStringLiteral("bank")),
                      QStringLiteral("5850"));
        } else {
            EXPECT_EQ(testing::fileBytes(record),
                      second + "change=" + QByteArray::number(changes) + '\n')
                << "the last file that came stays as it came";
            EXPECT_GT(changes, 1);
        }
        EXPECT_EQ(testing::namesIn(dir.path()), QStringList{QStringLiteral("tindaro.ini")});
    }
}

// Someone swaps the record, over and over, with another file beside it: one of the process's
// own, private and holding a secret, the other readable by all. However the swaps fall between
// a store's read and its replace, a store never writes the bytes of one file with the
// permissions of the other: no file readable by all ever holds the secret.
TEST_F(SettingsStoreTest, AStoreNeverGivesOneFilesBytesTheOthersPermissions) {
    const QString record = file();
    const QString other = path(QStringLiteral("other.ini"));
    const QByteArray privateBytes = "[private]\nsecret=for my eyes only\n";
    const QByteArray openBytes = "[open]\nfor=everyone\n";
    const auto put = [](const QString& name, const QByteArray& bytes, mode_t mode) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() &&
               ::chmod(QFile::encodeName(name).constData(), mode) == 0;
    };
    ASSERT_TRUE(put(record, privateBytes, 0600));
    ASSERT_TRUE(put(other, openBytes, 0644));
    // Whether a file that all may read holds the secret, looked at through one descriptor.
    const auto leaked = [](const QString& name) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat st {};
        QByteArray bytes(65536, '\0');
        const bool readable = ::fstat(fd, &st) == 0 && (st.st_mode & S_IROTH) != 0;
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        return readable && n > 0 && bytes.left(n).contains("for my eyes only");
    };
    std::atomic<bool> swapping{true};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const QByteArray a = QFile::encodeName(record);
        const QByteArray b = QFile::encodeName(other);
        while (swapping) {
            if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                ++swaps;
        }
    });
    QSettingsStore store(record);
    int stored = 0;
    int leaks = 0;
    constexpr int kStores = 400;
    for (int i = 0; i < kStores; ++i) {
        stored += store.writeKeys(QStringLiteral("player1"),
                                  {{QStringLiteral("bank"), QString::number(i)}})
                      ? 1
                      : 0;
        leaks += leaked(record) || leaked(other) ? 1 : 0;
    }
    swapping = false;
    swapper.join();
    std::printf("%d stores, %d of them stored, %ld swaps: a file readable by all held the secret "
                "after %d stores\n",
                kStores, stored, swaps.load(), leaks);
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(leaks, 0);
    EXPECT_FALSE(leaked(record) || leaked(other));
}

// A store whose file could not be put on the disk, at any step: the file is the old record,
// whole; the store says so and reads the old record; nothing is left beside the file; and the
// next store that can be written lands.
TEST_F(SettingsStoreTest, AStoreThatDoesNotReachTheDiskLeavesTheOldFileAndSaysSo) {
    using Fault = FaultyCalls::Fault;
    const struct {
        const char* name;
        Fault fault;
        bool lands;
    } cases[] = {
        {"a write fails", Fault::WriteFails, false},
        {"a later write fails", Fault::WriteFailsLater, false},
        {"a write takes nothing", Fault::WriteNothing, false},
        {"a write reports more than reached the file", Fault::WriteLies, false},
        {"the flush to the disk fails", Fault::FsyncFails, false},
        {"the close fails", Fault::CloseFails, false},
        {"the rename fails", Fault::RenameFails, false},
        {"every write is short", Fault::WriteShort, true},
    };
    const auto record = [](const QString& n) {
        SettingsStore::Entries entries;
        for (const char* key : {"howmanyspins", "bank", "games", "currentplayer"})
            entries.emplace_back(QString::fromLatin1(key), n);
        return entries;
    };
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "an unnamed new file" : "a named new file");
        FaultyCalls calls;
        calls.unnamed = unnamed;
        QSettingsStore store(file(), calls);
        ASSERT_TRUE(store.write(QStringLiteral("notice"), QStringLiteral("autoplay"),
                                QStringLiteral("-1")));
        int round = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QString oldText = QStringLiteral("old %1").arg(++round);
            const QString newText = QStringLiteral("a new and longer record %1").arg(round);
            calls.reset(Fault::None);
            ASSERT_TRUE(store.writeKeys(QStringLiteral("player1"), record(oldText)));
            const QByteArray held = bytes();

            calls.reset(c.fault);
            EXPECT_EQ(store.writeKeys(QStringLiteral("player1"), record(newText)), c.lands);
            const QString expected = c.lands ? newText : oldText;
            if (!c.lands) {
                EXPECT_EQ(bytes(), held) << "the old file, byte for byte";
            }
            const QSettings::SettingsMap read = parsed();
            EXPECT_EQ(read.size(), 5);
            for (const auto& [key, text] : record(expected)) {
                EXPECT_EQ(read.value(QStringLiteral("player1/") + key).toString(), text);
                EXPECT_EQ(store.read(QStringLiteral("player1"), key), text);
            }
            EXPECT_EQ(read.value(QStringLiteral("notice/autoplay")).toString(),
                      QStringLiteral("-1"));
            EXPECT_EQ(files(), QStringList{QStringLiteral("tindaro.ini")});

            calls.reset(Fault::None);
            EXPECT_TRUE(
                store.writeKeys(QStringLiteral("player1"), record(newText + QLatin1Char('!'))));
            EXPECT_EQ(parsed().value(QStringLiteral("player1/bank")).toString(),
                      newText + QLatin1Char('!'));
        }
        // Each new file was the store's own, in the record's folder; made without a name
        // wherever the file system makes such files and the store was let make one.
        ASSERT_FALSE(calls.renamedFrom.isEmpty());
        for (const QString& from : calls.renamedFrom) {
            EXPECT_EQ(QFileInfo(from).path(), QFileInfo(file()).path());
            EXPECT_TRUE(testing::storesOwnName(QStringLiteral("tindaro.ini"))
                            .match(QFileInfo(from).fileName())
                            .hasMatch())
                << from.toStdString();
        }
        const bool madeUnnamed = unnamed && testing::makesUnnamedFiles(path(QString()));
        EXPECT_EQ(calls.renamesOfUnnamed, madeUnnamed ? calls.renamedFrom.size() : 0)
            << (madeUnnamed ? "every new file made without a name" : "every new file named");
        EXPECT_TRUE(calls.allCloseOnExec);
    }
}

// A named new file (on a file system that makes no unnamed ones) is readable and writable by
// the process's user alone while its bytes are written, so a record that others may not read
// is never open to them, not even for a moment; it has the record's permissions before it
// takes the record's place. A record made new gets what any new file gets.
TEST_F(SettingsStoreTest, ANamedNewFileIsTheUsersAloneUntilItTakesTheRecordsPlace) {
    const mode_t mask = ::umask(022);
    const struct {
        const char* name;
        std::optional<mode_t> record; // none: no record yet
        mode_t after;
    } cases[] = {
        {"a record others may not read", 0600, 0600},
        {"a record of the group's", 0640, 0640},
        {"a record all may read", 0664, 0664},
        {"a record made new", std::nullopt, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(!QFile::exists(file()) || QFile::remove(file()));
        if (c.record) {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write("[player1]\nbank=850\n"), 19);
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), *c.record), 0);
        }
        FaultyCalls calls;
        calls.unnamed = false;
        QSettingsStore store(file(), calls);
        ASSERT_TRUE(
            store.write(QStringLiteral("player1"), QStringLiteral("bank"), QStringLiteral("5850")));
        ASSERT_TRUE(calls.modeAtFirstWrite.has_value());
        EXPECT_EQ(QString::number(*calls.modeAtFirstWrite, 8), QStringLiteral("600"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
        EXPECT_EQ(QString::number(st.st_mode & 07777, 8), QString::number(c.after, 8));
        EXPECT_EQ(parsed().value(QStringLiteral("player1/bank")).toString(),
                  QStringLiteral("5850"));
        EXPECT_EQ(files(), QStringList{QStringLiteral("tindaro.ini")});
    }
    ::umask(mask);
}

} // namespace
} // namespace tindaro::platform
