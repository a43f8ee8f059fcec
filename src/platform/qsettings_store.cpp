#include "qsettings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace tindaro::platform {

namespace {

QString keyOf(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}

} // namespace

QSettingsStore::QSettingsStore() : settings_(open(QString())) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : file_(iniFile), settings_(open(file_)) {}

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
    // The changes wait in memory until sync(), which rewrites the whole file into a temporary
    // file beside it and renames that over the old one: a reader, or the next start after a
    // kill, finds the old file or the new one.
    std::vector<QVariant> before;
    before.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        before.push_back(settings_->value(keyOf(section, key)));
        settings_->setValue(keyOf(section, key), value);
    }
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        return true;
    // Not stored. QSettings would keep the new texts waiting (for every QSettings of this file
    // in the process) and read them back; the keys get the texts the file holds again.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString key = keyOf(section, entries[i].first);
        if (before[i].isValid())
            settings_->setValue(key, before[i]);
        else
            settings_->remove(key);
    }
    return false;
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
