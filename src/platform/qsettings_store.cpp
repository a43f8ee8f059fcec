#include "qsettings_store.h"

#include "ini_text.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace tindaro::platform {

namespace {

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QSettingsStore::QSettingsStore() : settings_(open(QString())), calls_(FileCalls::system()) {}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : QSettingsStore(iniFile, FileCalls::system()) {}

QSettingsStore::QSettingsStore(const QString& iniFile, FileCalls& calls)
    : file_(iniFile), settings_(open(file_)), calls_(calls) {}

std::unique_ptr<QSettings> QSettingsStore::open(const QString& iniFile) {
    auto settings =
        iniFile.isEmpty()
            ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                          QStringLiteral("tindaro"), QStringLiteral("tindaro"))
            : std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    settings->setFallbacksEnabled(false);
    return settings;
}

QSettingsStore::~QSettingsStore() = default;

QString QSettingsStore::read(const QString& section, const QString& key) {
    const QVariant value = settings_->value(keyOf(section, key));
    // A file edited by hand may hold a bare list ("a, b"), which QSettings splits.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool QSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return writeKeys(section, {{key, value}});
}

bool QSettingsStore::writeKeys(const QString& section, const Entries& entries) {
    // QSettings keeps reporting its first failure; after one, start afresh from the file.
    if (settings_->status() != QSettings::NoError)
        settings_ = open(file_);
    // What the file holds now, read again if it has changed. A file that is there but cannot
    // be read is not written over: its other keys would be lost.
    settings_->sync();
    if (settings_->status() == QSettings::AccessError)
        return false;
    QSettings::SettingsMap keys;
    for (const QString& key : settings_->allKeys())
        keys.insert(key, settings_->value(key));
    for (const auto& [key, value] : entries)
        keys.insert(keyOf(section, key), value);
    // All the keys land together in the new file, or the old file stays; QSettings holds no
    // change of its own, so after a failure it still reads what the file holds.
    if (!replaceFile(settings_->fileName(), iniFileText(keys), calls_))
        return false;
    settings_->sync();
    return true;
}

QString QSettingsStore::fileName() const {
    return settings_->fileName();
}

QString QSettingsStore::userFolder() {
    // Where QSettings keeps a user's INI files on this system, then the organisation's folder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tindaro");
}

} // namespace tindaro::platform
