#include "qsettings_store.h"

#include "ini_text.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <atomic>

namespace tindaro::platform {

namespace {

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// Where QSettings keeps the user's INI file of the application (QSettings::setPath may have
// moved it).
QString userFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("tindaro"),
                     QStringLiteral("tindaro"))
        .fileName();
}

// A relative name made absolute without shortening it as text (a ".." after a link to a folder
// means what the system makes of it).
QString absolute(const QString& file) {
    return QDir::isAbsolutePath(file) ? file : QDir::currentPath() + QLatin1Char('/') + file;
}

QVariantMap keysIn(const QString& iniFile) {
    QSettings settings(iniFile, QSettings::IniFormat);
    QVariantMap keys;
    for (const QString& key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

// The keys and values QSettings reads from the bytes of an INI file. QSettings keeps what it
// parsed of a file, by the file's name, for the whole process, and takes it again while the
// file's size and time look the same, which they do after two stores of one size within one
// second where the file system keeps whole seconds. So it parses a copy under a name this
// process never used; only where no copy can be made, the file itself.
QVariantMap keysOf(const QByteArray& bytes, const QString& iniFile) {
    static std::atomic<unsigned long long> copies{0};
    const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tindaro-XXXXXX"));
    if (dir.isValid()) {
        const QString copy = dir.filePath(QStringLiteral("read%1.ini").arg(++copies));
        QFile f(copy);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()) {
            f.close();
            return keysIn(copy);
        }
    }
    return keysIn(iniFile);
}

// What the file holds, read once. A file that cannot be read holds nothing for the store, as
// for QSettings (and the store's writes are refused while it stays so).
QVariantMap readStore(const QString& iniFile) {
    QByteArray bytes;
    if (!readWholeFile(iniFile, bytes) || bytes.isEmpty())
        return {};
    return keysOf(bytes, iniFile);
}

} // namespace

QSettingsStore::QSettingsStore() : file_(userFile()), calls_(FileCalls::system()) {
    // No other copy of the game runs on this folder now: what a store of an earlier run left
    // beside the record when it was cut short is nobody's.
    removeLeftovers(file_);
    values_ = readStore(file_);
}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : QSettingsStore(iniFile, FileCalls::system()) {}

QSettingsStore::QSettingsStore(const QString& iniFile, FileCalls& calls)
    : file_(absolute(iniFile)), values_(readStore(file_)), calls_(calls) {}

QSettingsStore::~QSettingsStore() = default;

QString QSettingsStore::read(const QString& section, const QString& key) {
    const QVariant value = values_.value(keyOf(section, key));
    // A file edited by hand may hold a bare list ("a, b"), which QSettings splits.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool QSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return writeKeys(section, {{key, value}});
}

bool QSettingsStore::writeKeys(const QString& section, const Entries& entries) {
    // The file's bytes as they are now, through a link if the file is one: the keys the store
    // does not write are kept as the file holds them. A file that is there but cannot be read
    // is not written over: its other keys would be lost.
    QByteArray bytes;
    if (!readWholeFile(file_, bytes))
        return false;
    // All the keys land together in the new file, or the old file stays and the store reads
    // what it read before.
    if (!replaceFile(file_, iniTextWithKeys(bytes, section, entries), calls_))
        return false;
    for (const auto& [key, value] : entries)
        values_.insert(keyOf(section, key), value);
    return true;
}

QString QSettingsStore::fileName() const {
    return file_;
}

QString QSettingsStore::userFolder() {
    // Where QSettings keeps a user's INI files on this system, then the organisation's folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tindaro");
}

} // namespace tindaro::platform
