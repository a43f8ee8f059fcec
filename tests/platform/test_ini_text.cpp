#include "platform/ini_text.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QRect>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tindaro::platform {
namespace {

using Entries = std::vector<std::pair<QString, QString>>;

std::string shown(const QByteArray& bytes) {
    QString out;
    QDebug(&out) << bytes;
    return out.toStdString();
}

std::string shown(const QVariant& value) {
    QString out;
    QDebug(&out) << value;
    if (value.typeId() == QMetaType::QDateTime)
        QDebug(&out) << "offset" << value.toDateTime().offsetFromUtc() << "zone"
                     << value.toDateTime().timeZone().id();
    return out.toStdString();
}

// All there is to tell of a value: its type and its bytes in the newest stream format (for a
// date-time: whether it is local, UTC, at an offset or in a zone, and which, as well as its
// instant).
QByteArray fingerprint(const QVariant& value) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << value;
    return out;
}

// The key QSettings looks up when asked for `key`: no empty parts between slashes.
QString normalized(const QString& key) {
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

class IniTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A file's keys and values as a plain QSettings reads them. QSettings keeps what it has
    // read of a file for the whole process, so each read is of a file of a name never used.
    QSettings::SettingsMap read(const QByteArray& text) {
        const QString name = fresh(text);
        QSettings::SettingsMap out;
        {
            QSettings settings(name, QSettings::IniFormat);
            // (Asked for a key of no name, QSettings warns.)
            for (const QString& key : settings.allKeys())
                out.insert(key, normalized(key).isEmpty() ? QVariant() : settings.value(key));
        }
        QFile::remove(name);
        return out;
    }

    // One key as a program that asks for that key alone sees it. (QSettings reads only the
    // section it thinks holds the key: "a\b" under [General] is not found as "a/b".)
    QVariant readAlone(const QByteArray& text, const QString& key) {
        const QString name = fresh(text);
        QVariant out = QSettings(name, QSettings::IniFormat).value(key);
        QFile::remove(name);
        return out;
    }

    // The file QSettings itself writes for these keys.
    QByteArray writtenByQt(const QSettings::SettingsMap& keys) {
        const QString name = dir_.filePath(QStringLiteral("qt%1.ini").arg(++files_));
        {
            QSettings settings(name, QSettings::IniFormat);
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // `text` with the keys of `entries` set: each written key reads its new text, alone too,
    // every other key reads as before, and setting the same keys again changes nothing.
    void expectOnlyTheKeysChange(const QByteArray& text, const QString& section,
                                 const Entries& entries, bool alone = true) {
        SCOPED_TRACE("file " + shown(text));
        const QByteArray result = iniTextWithKeys(text, section, entries);
        SCOPED_TRACE("result " + shown(result));
        const QSettings::SettingsMap before = read(text);
        const QSettings::SettingsMap after = read(result);

        QSet<QString> written;
        for (const auto& [key, value] : entries) {
            const QString full = section.isEmpty() ? key : section + QLatin1Char('/') + key;
            written.insert(full);
            EXPECT_EQ(after.value(full).typeId(), QMetaType::QString) << full.toStdString();
            EXPECT_EQ(after.value(full).toString(), value) << full.toStdString();
            if (alone) {
                EXPECT_EQ(readAlone(result, full).toString(), value) << full.toStdString();
            }
        }
        QSet<QString> expectedKeys = written;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            expectedKeys.insert(it.key());
            // A key with an empty part reads as the key without it: only its name stays.
            if (written.contains(it.key()) || written.contains(normalized(it.key())))
                continue;
            EXPECT_TRUE(after.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(fingerprint(after.value(it.key())), fingerprint(it.value()))
                << it.key().toStdString() << ": " << shown(it.value()) << " became "
                << shown(after.value(it.key()));
        }
        const QStringList afterKeys = after.keys();
        EXPECT_EQ(QSet<QString>(afterKeys.begin(), afterKeys.end()), expectedKeys);
        EXPECT_EQ(shown(iniTextWithKeys(result, section, entries)), shown(result));
    }

private:
    QString fresh(const QByteArray& text) {
        const QString name = dir_.filePath(QStringLiteral("read%1.ini").arg(++files_));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return name;
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

const QDateTime& berlin() {
    static const QDateTime value(QDate(2024, 7, 1), QTime(9, 30, 15),
                                 QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    return value;
}

const QDateTime& atOffset() {
    static const QDateTime value(QDate(2023, 12, 24), QTime(18, 0), Qt::OffsetFromUTC,
                                 5 * 3600 + 1800);
    return value;
}

// Keys of other programs as QSettings writes them, of every kind of value it writes.
QSettings::SettingsMap foreignKeys() {
    QSettings::SettingsMap keys;
    keys.insert(QStringLiteral("other/list"),
                QStringList{QStringLiteral("a"), QStringLiteral("b, c"), QString()});
    keys.insert(QStringLiteral("other/empty list"), QStringList());
    keys.insert(QStringLiteral("other/bytes"), QByteArray("\0\x01\xff@x", 5));
    keys.insert(QStringLiteral("other/rect"), QRect(1, -2, 30, 40));
    keys.insert(QStringLiteral("other/number"), 42);
    keys.insert(QStringLiteral("other/real"), 2.5);
    keys.insert(QStringLiteral("other/flag"), true);
    keys.insert(QStringLiteral("other/nul"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    keys.insert(QStringLiteral("other/at"), QStringLiteral("@at"));
    keys.insert(QStringLiteral("times/offset"), atOffset());
    keys.insert(QStringLiteral("times/zone"), berlin());
    keys.insert(QStringLiteral("times/utc"),
                QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59, 999), Qt::UTC));
    keys.insert(QStringLiteral("times/local"), QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
    keys.insert(QStringLiteral("top"), QStringLiteral("level"));
    keys.insert(QStringLiteral("General/inner"), QStringLiteral("a section named General"));
    keys.insert(QStringLiteral("ünï/këy 日"), QStringLiteral("odd names"));
    keys.insert(QStringLiteral("player1/credit"), QStringLiteral("850"));
    keys.insert(QStringLiteral("player1/currentplayer"), QStringLiteral("Zoë; \"x\", y=z "));
    return keys;
}

struct TrickyFile {
    const char* name;
    QByteArray text;
    // Runs of bytes that stay in the file as they are.
    std::vector<QByteArray> kept;
};

// Files as people and other programs leave them.
const std::vector<TrickyFile>& handWritten() {
    static const std::vector<TrickyFile> files = {
        {"comments and blank lines",
         "; the record\n[player1]\n; in cents\ncredit=850 ; after a value\n bank = 0 \n\n"
         "[notice]\nautoplay=-1\n; the end",
         {"; the record\n", "; in cents\n", " ; after a value\n", "; the end"}},
        {"quotes and continuations",
         "[player1]\nnick=\"two\nlines\"\nlist=a, \"b\n,c\", d\ncont=one\\\n two\\\r\n three\n"
         "credit=1\nq=\"x;y=z\"\n",
         {"nick=\"two\nlines\"\n", "list=a, \"b\n,c\", d\n", "cont=one\\\n two\\\r\n three\n"}},
        {"CRLF",
         "[player1]\r\ncredit=5\r\nbank=7\r\n\r\n[other]\r\nk=v\r\n",
         {"[other]\r\nk=v\r\n"}},
        {"CR", "[player1]\rcredit=5\r[other]\rk=v\r", {"[other]\rk=v\r"}},
        {"LF CR", "[player1]\n\rcredit=5\n\r[other]\n\rk=v\n\r", {"[other]\n\rk=v\n\r"}},
        {"duplicate keys and sections",
         "[player1]\ncredit=1\nbank=2\ncredit=3\n[other]\nk=1\nk=2\n[player1]\ncredit=4\nname=x\n"
         "[other]\nk=3\n",
         {"[other]\nk=1\nk=2\n", "[other]\nk=3\n"}},
        {"General and %General",
         "top=1\n[General]\nplayer1\\credit=9\nmore=2\n[%General]\ninner=3\n[general]\nlast=4\n"
         "[%general]\nlower=5\n",
         {"top=1\n", "more=2\n", "[%General]\n", "last=4\n", "[%general]\nlower=5\n"}},
        {"the game's keys written in escapes",
         "[%70layer1]\n%63redit=5\n[player%31]\nb%61nk=6\n[%U0070layer1]\nnick=z\n",
         {"nick=z\n"}},
        {"keys with a doubled or leading slash",
         "[x]\n\\y=1\na\\\\b=2\nc\\=3\n[player1]\n\\credit=4\ncredit\\\\=5\n[]\nk=6\n",
         {"[x]\n\\y=1\na\\\\b=2\nc\\=3\n", "\\credit=4\n", "credit\\\\=5\n", "[]\nk=6\n"}},
        {"no line end at the end", "[player1]\ncredit=5", {}},
        {"a backslash at the end", "[player1]\nnick=5\\", {"nick=5\\"}},
        {"a line end taken by a backslash at the end", "[player1]\nnick=5\\\r", {"nick=5\\\r"}},
        {"a quote open at the end", "[player1]\nnick=\"a\\\n", {"nick=\"a\\\n"}},
        {"another section at the end, open", "[player1]\ncredit=1\n[other]\nk=\"v\\", {}},
        {"byte order mark", "\xEF\xBB\xBF[player1]\ncredit=5\n", {"\xEF\xBB\xBF["}},
        // After the mark, the blanks before the first key are part of it ("  top").
        {"byte order mark and blanks",
         "\xEF\xBB\xBF  top=1\n[player1]\ncredit=5\n",
         {"\xEF\xBB\xBF  top=1\n"}},
        {"byte order mark and the game's key under [General]",
         "\xEF\xBB\xBFplayer1\\credit=1\n  top=2\n",
         {"  top=2\n"}},
        {"a line end taken by a backslash before the next block",
         "[player1]\r\nnick=a\\\n\n[other]\r\nk=1\r\n",
         {"nick=a\\\n\n", "[other]\r\nk=1\r\n"}},
        {"a section twice, the key in the first",
         "[player1]\ncredit=1\n[other]\nx=1\n[player1]\nbank=2\n; end of player1\n[last]\ny=2\n",
         {"[other]\nx=1\n", "; end of player1\n[last]\ny=2\n"}},
        {"a section without keys", "[player1] ; mine\n[other]\nx=1\n", {"[player1] ; mine\n"}},
        {"odd headers",
         "[player1 ]\n  credit = 7 \n[ other\nk=1\n[a\"b]\nk=v\n\"\nq=1\nno equals sign\n",
         {"[ other\nk=1\n[a\"b]\nk=v\n\"\nq=1\nno equals sign\n"}},
        {"only a comment", "; nothing here", {"; nothing here"}},
        {"the game's key under [General] only", "[General]\nplayer1\\credit=9\nx=1\n", {"x=1\n"}},
        {"lists and special forms",
         "[other]\nlist=a, b ,\"c\"\nempty=@Invalid()\nbytes=@ByteArray(xyz)\nat=@@x\n"
         "rect=@Rect(1 2 3 4)\nraw=\xC3\xBC\n\xC3\xBC=key\n",
         {"list=a, b ,\"c\"\n"}},
    };
    return files;
}

// Sets of keys a store writes: a key the files hold, several at once (some new, with texts
// INI files treat specially), a section few files hold, and the section named General.
const std::vector<std::pair<QString, Entries>>& entrySets() {
    static const std::vector<std::pair<QString, Entries>> sets = {
        {QStringLiteral("player1"), {{QStringLiteral("credit"), QStringLiteral("5850")}}},
        {QStringLiteral("player1"),
         {{QStringLiteral("credit"), QStringLiteral("1")},
          {QStringLiteral("bank"), QStringLiteral("2")},
          {QStringLiteral("name"), QStringLiteral("Zoë; \"x\", y=z ")},
          {QStringLiteral("currentplayer"), QStringLiteral("@at")},
          {QStringLiteral("notes"), QStringLiteral("line\nbreak\\")}}},
        {QStringLiteral("notice"),
         {{QStringLiteral("autoplay"), QStringLiteral("0")},
          {QStringLiteral("speed"), QStringLiteral(" 3 ")}}},
        {QStringLiteral("General"), {{QStringLiteral("inner"), QStringLiteral("g")}}},
    };
    return sets;
}

TEST_F(IniTextTest, AFileWrittenByQtKeepsEveryOtherKeyAsItReads) {
    const QByteArray text = writtenByQt(foreignKeys());
    for (const auto& [section, entries] : entrySets())
        expectOnlyTheKeysChange(text, section, entries);
}

TEST_F(IniTextTest, AHandWrittenFileKeepsEveryOtherKeyAndItsLines) {
    for (const TrickyFile& file : handWritten()) {
        SCOPED_TRACE(file.name);
        for (const auto& [section, entries] : entrySets()) {
            expectOnlyTheKeysChange(file.text, section, entries);
            const QByteArray result = iniTextWithKeys(file.text, section, entries);
            for (const QByteArray& kept : file.kept)
                EXPECT_TRUE(result.contains(kept)) << shown(kept) << " not in " << shown(result);
        }
    }
}

// Where the keys go: in place of their first line in their own section, with their other
// lines gone; new keys after the last key of the section's last block, or in a new block.
TEST_F(IniTextTest, KeysGoInPlaceOrAfterTheirSectionsLastKey) {
    struct Case {
        const char* name;
        QByteArray text;
        Entries entries;
        QByteArray expected;
        QString section = QStringLiteral("player1");
    };
    const QString credit = QStringLiteral("credit");
    const QString bank = QStringLiteral("bank");
    const std::vector<Case> cases = {
        {"in place, a later copy gone",
         "[player1]\ncredit=1 ; note\nbank=2\n  credit=3\n[x]\ny=1\n",
         {{credit, QStringLiteral("9")}},
         "[player1]\ncredit=9 ; note\nbank=2\n[x]\ny=1\n"},
        {"a new key where a later copy goes",
         "[player1]\ncredit=1\ncredit=2\n[x]\ny=1\n",
         {{credit, QStringLiteral("9")}, {bank, QStringLiteral("2")}},
         "[player1]\ncredit=9\nbank=2\n[x]\ny=1\n"},
        {"after the last key of the section's last block",
         "[player1]\ncredit=1\n[x]\ny=1\n[player1]\nbank=2 ; b\n; end\n",
         {{QStringLiteral("name"), QStringLiteral("z")}},
         "[player1]\ncredit=1\n[x]\ny=1\n[player1]\nbank=2 ; b\nname=z\n; end\n"},
        {"after a header without keys",
         "[player1] ; mine\n[x]\ny=1\n",
         {{credit, QStringLiteral("5")}},
         "[player1] ; mine\ncredit=5\n[x]\ny=1\n"},
        {"a new block in the file's line ends",
         "[x]\r\ny=1\r\n",
         {{credit, QStringLiteral("5")}, {bank, QStringLiteral("6")}},
         "[x]\r\ny=1\r\n\r\n[player1]\r\nbank=6\r\ncredit=5\r\n"},
        {"no line end at the end",
         "[player1]\ncredit=1",
         {{bank, QStringLiteral("2")}},
         "[player1]\ncredit=1\nbank=2\n"},
        {"a backslash at the end",
         "[player1]\nname=a\\",
         {{bank, QStringLiteral("2")}},
         "[player1]\nname=a\\\n\nbank=2\n"},
        {"a quote open at the end",
         "[player1]\nname=\"a",
         {{bank, QStringLiteral("2")}},
         "[player1]\nname=\"a\"\nbank=2\n"},
        {"the key under [General] moves to its section",
         "[General]\nplayer1\\credit=1\nx=2\n",
         {{credit, QStringLiteral("5")}},
         "[General]\nx=2\n\n[player1]\ncredit=5\n"},
        {"the key in escapes, replaced in place",
         "[%70layer1]\n%63redit=1\n",
         {{credit, QStringLiteral("5")}},
         "[%70layer1]\ncredit=5\n"},
        {"after a byte order mark",
         "\xEF\xBB\xBF[player1]\ncredit=1\n",
         {{credit, QStringLiteral("5")}},
         "\xEF\xBB\xBF[player1]\ncredit=5\n"},
        {"a section named in UTF-8",
         "[sp\xC3\xA4ter]\nk=1\n",
         {{QStringLiteral("k"), QStringLiteral("2")}},
         "[sp\xC3\xA4ter]\nk=2\n",
         QStringLiteral("später")},
        // Ending the open quote changes the header's name: the keys go in a block of their own.
        {"a header open at the end",
         "[a\"b",
         {{QStringLiteral("k"), QStringLiteral("1")}},
         "[a\"b\"\n\n[a%22b]\nk=1\n",
         QStringLiteral("a\"b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(iniTextWithKeys(c.text, c.section, c.entries)), shown(c.expected));
    }
}

TEST_F(IniTextTest, AnEmptyFileGetsTheSortedKeysAsAWholeFileWouldHaveThem) {
    const Entries entries = {{QStringLiteral("credit"), QStringLiteral("5")},
                             {QStringLiteral("bank"), QStringLiteral("@6")}};
    QSettings::SettingsMap keys;
    keys.insert(QStringLiteral("player1/credit"), QStringLiteral("5"));
    keys.insert(QStringLiteral("player1/bank"), QStringLiteral("@6"));
    EXPECT_EQ(shown(iniTextWithKeys(QByteArray(), QStringLiteral("player1"), entries)),
              shown(iniFileText(keys)));
    EXPECT_EQ(shown(iniFileText(keys)), shown(QByteArray("[player1]\nbank=@@6\ncredit=5\n")));
}

// Date-times are written as QSettings writes them, so their offset or zone reads back.
TEST_F(IniTextTest, AWholeFileKeepsDateTimesWithTheirOffsetOrZone) {
    ASSERT_TRUE(berlin().isValid()) << "the time zone data (tzdata) is missing";
    QSettings::SettingsMap keys;
    for (auto [key, value] : foreignKeys().asKeyValueRange())
        if (key.startsWith(QLatin1String("times/")))
            keys.insert(key, value);
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(shown(iniFileText(keys)), shown(writtenByQt(keys)));
    const QSettings::SettingsMap read = this->read(iniFileText(keys));
    ASSERT_EQ(read.size(), keys.size());
    for (auto [key, value] : keys.asKeyValueRange())
        EXPECT_EQ(fingerprint(read.value(key)), fingerprint(value))
            << key.toStdString() << ": " << shown(value) << " read as " << shown(read.value(key));
    EXPECT_EQ(read.value(QStringLiteral("times/zone")).toDateTime().timeZone().id(),
              QByteArrayLiteral("Europe/Berlin"));
    EXPECT_EQ(read.value(QStringLiteral("times/offset")).toDateTime().offsetFromUtc(),
              5 * 3600 + 1800);
}

// Files put together from the pieces INI files are made of, against QSettings' own reading.
TEST_F(IniTextTest, RandomFilesKeepEveryOtherKey) {
    static const QList<QByteArray> pieces =
        QByteArray("[|]|[player1]\n|player1]|player1|other|General|%General|General]|%70|%U0070|"
                   "credit|credit=|bank|k|=|=|\"|\\|\n|\n|\r|\r\n|\n\r|;|,| |\t|@|x|%|U|1|/|"
                   "%5C|%2F|\xC3\xBC|\xEF\xBB\xBF")
            .split('|');
    std::mt19937 random(19);
    std::uniform_int_distribution<int> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    const Entries entries = {{QStringLiteral("credit"), QStringLiteral("5850")},
                             {QStringLiteral("bank"), QStringLiteral("a, \"b\"")}};
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        SCOPED_TRACE(round);
        // Asked for alone, a key may hide behind a section QSettings takes for its own.
        expectOnlyTheKeysChange(text, QStringLiteral("player1"), entries, false);
        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace tindaro::platform
