#pragma once

#include "settings.h"

#include <QString>

#include <memory>

class QSettings;

namespace tindaro::platform {

// The settings store as an INI file kept by QSettings. Every value is stored and read back as
// a text, exactly as it was given.
class QSettingsStore final : public SettingsStore {
public:
    // The user's store of the application: organisation and application "tindaro", under the
    // user's configuration folder. Only this file is read (no system-wide fallbacks).
    QSettingsStore();
    // A store in the given INI file.
    explicit QSettingsStore(const QString& iniFile);
    ~QSettingsStore() override;
    QSettingsStore(const QSettingsStore&) = delete;
    QSettingsStore& operator=(const QSettingsStore&) = delete;

    QString read(const QString& section, const QString& key) override;
    // Each writes the file at once; false when the file could not be written (a later write
    // tries again) and the file is left as it was.
    bool write(const QString& section, const QString& key, const QString& value) override;
    bool writeKeys(const QString& section, const Entries& entries) override;

    // The file the store lives in.
    QString fileName() const;
    // The folder of the user's store, found without opening it (opening reads the file).
    static QString userFolder();

private:
    static std::unique_ptr<QSettings> open(const QString& iniFile);

    QString file_; // empty: the user's store
    std::unique_ptr<QSettings> settings_;
};

} // namespace tindaro::platform
