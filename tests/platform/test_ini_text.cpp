#include "platform/ini_text.h"

#include <QDataStream>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>

namespace tindaro::platform {
namespace {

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
// date-time: its time spec, its offset or its zone as well as its instant).
QByteArray fingerprint(const QVariant& value) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << value;
    return out;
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
            for (const QString& key : settings.allKeys())
                out.insert(key, settings.value(key));
        }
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

} // namespace
} // namespace tindaro::platform
