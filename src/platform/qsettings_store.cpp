#include "qsettings_store.h"

#include <QSettings>
#include <QStringList>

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
    // QSettings keeps reporting its first failure; after one, start afresh from the file.
    if (settings_->status() != QSettings::NoError)
        settings_ = open(file_);
    settings_->setValue(keyOf(section, key), value);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString QSettingsStore::fileName() const {
    return settings_->fileName();
}

} // namespace tindaro::platform
