#pragma once

// What a plain QSettings reads from the bytes of a settings file. QSettings keeps what it has
// parsed of a file, by the file's name, for the whole process, and takes it again while the
// file's size and time look the same: a file stored twice in one second with one size reads as
// the first. So the bytes are read from a copy under a name this process never used before.

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <atomic>

namespace tindaro::testing {

// `status`, when given, tells whether the bytes parsed (an AccessError: no copy could be made).
inline QSettings::SettingsMap settingsIn(const QByteArray& bytes,
                                         QSettings::Status* status = nullptr) {
    static std::atomic<int> copies{0};
    QSettings::SettingsMap out;
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy%1.ini").arg(++copies));
    QFile f(copy);
    if (status)
        *status = QSettings::AccessError;
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return out;
    f.close();
    QSettings settings(copy, QSettings::IniFormat);
    if (status)
        *status = settings.status();
    for (const QString& key : settings.allKeys())
        out.insert(key, settings.value(key));
    return out;
}

inline QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as a plain QSettings reads it afresh; empty when it cannot be read.
inline QSettings::SettingsMap settingsInFile(const QString& file) {
    return settingsIn(fileBytes(file));
}

} // namespace tindaro::testing
