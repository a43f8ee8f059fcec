#include "qsettings_store.h"

#include "ini_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <atomic>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tindaro::platform {

namespace {

// A store reads the file again at most this many times where another file took the place of
// the one it read.
constexpr int kRounds = 4;

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

// A relative name made absolute without shortening it as text (a ".." after a link to a folder
// means what the system makes of it).
QString absolute(const QString& file) {
    return QDir::isAbsolutePath(file) ? file : QDir::currentPath() + QLatin1Char('/') + file;
}

// Where QSettings keeps the user's INI file of the application. Found without a QSettings
// object, which would open and read the file by its name as it is made.
QString userFile() {
    return QSettingsStore::userFolder() + QStringLiteral("/tindaro.ini");
}

QVariantMap keysIn(const QString& iniFile) {
    QSettings settings(iniFile, QSettings::IniFormat);
    QVariantMap keys;
    for (const QString& key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

// The keys and values QSettings reads from `bytes`, an INI file's. QSettings reads only files
// by their names, and keeps what it parsed of a file, by its name, for the whole process: it
// takes it again while the file's size and time look the same, which they do after two stores
// of one size within one second where the file system keeps whole seconds. So it parses a copy
// under a name this process never used. Where no such copy can be made (no room, no temporary
// folder), a copy in memory, given a time no copy had before. Never the record itself: that is
// read only as readWholeFile reads it.
std::optional<QVariantMap> keysOf(const QByteArray& bytes) {
    static std::atomic<unsigned long long> copies{0};
    const unsigned long long copy = ++copies;
    const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tindaro-XXXXXX"));
    if (dir.isValid()) {
        const QString file = dir.filePath(QStringLiteral("read%1.ini").arg(copy));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush()) {
            f.close();
            return keysIn(file);
        }
    }
    const int fd = ::memfd_create("tindaro-record", MFD_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile f;
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(copy), 0}};
    std::optional<QVariantMap> keys;
    if (f.open(fd, QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() &&
        ::futimens(fd, times) == 0)
        keys = keysIn(QStringLiteral("/proc/self/fd/%1").arg(fd));
    f.close();
    ::close(fd);
    return keys;
}

// What the file holds, read once. A file that cannot be read holds nothing for the store, as
// for QSettings (and the store's writes are refused while it stays so). False where the file
// was read but its keys could not be made out.
bool readStore(const QString& iniFile, QVariantMap& values) {
    QByteArray bytes;
    values.clear();
    if (!readWholeFile(iniFile, bytes) || bytes.isEmpty())
        return true;
    const std::optional<QVariantMap> keys = keysOf(bytes);
    if (keys)
        values = *keys;
    return keys.has_value();
}

} // namespace

QSettingsStore::QSettingsStore() : file_(userFile()), calls_(FileCalls::system()) {
    // No other copy of the game runs on this folder now: what a store of an earlier run left
    // beside the record when it was cut short is nobody's.
    removeLeftovers(file_);
    keysKnown_ = readStore(file_, values_);
}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : QSettingsStore(iniFile, FileCalls::system()) {}

QSettingsStore::QSettingsStore(const QString& iniFile, FileCalls& calls)
    : file_(absolute(iniFile)), calls_(calls) {
    keysKnown_ = readStore(file_, values_);
}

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
    // A record whose keys could not be made out at the start is never written over: the place
    // shown held none of them.
    if (!keysKnown_)
        return false;
    // The file's bytes as they are now, through a link if the file is one: the keys the store
    // does not write are kept as the file holds them. A file that is there but cannot be read
    // is not written over: its other keys would be lost. Only the file read is replaced: where
    // another took its place meanwhile (an editor that writes a new file), that one is read
    // and its keys kept, a few times at most.
    for (int round = 0; round < kRounds; ++round) {
        QByteArray bytes;
        FileSeen read;
        if (!readWholeFile(file_, bytes, &read))
            return false;
        // All the keys land together in the new file, or the old file stays and the store
        // reads what it read before.
        const Replaced replaced =
            replaceFile(file_, read, iniTextWithKeys(bytes, section, entries), calls_);
        if (replaced == Replaced::NotTheFileRead)
            continue;
        if (replaced == Replaced::No)
            return false;
        for (const auto& [key, value] : entries)
            values_.insert(keyOf(section, key), value);
        return true;
    }
    return false;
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
