#pragma once

#include "file_replace.h"
#include "settings.h"

#include <QString>

#include <memory>

class QSettings;

namespace tindaro::platform {

// The settings store as an INI file that QSettings reads. Every value is stored and read back
// as a text, exactly as it was given. Writing does not go through QSettings, which can report
// a file stored when the disk was full: the store writes the whole new file itself, checks it,
// and puts it in the old one's place in one step.
class QSettingsStore final : public SettingsStore {
public:
    // The user's store of the application: organisation and application "tindaro", under the
    // user's configuration folder. Only this file is read (no system-wide fallbacks).
    QSettingsStore();
    // A store in the given INI file.
    explicit QSettingsStore(const QString& iniFile);
    // A store in the given INI file that puts its bytes on the disk through `calls`.
    QSettingsStore(const QString& iniFile, FileCalls& calls);
    ~QSettingsStore() override;
    QSettingsStore(const QSettingsStore&) = delete;
    QSettingsStore& operator=(const QSettingsStore&) = delete;

    QString read(const QString& section, const QString& key) override;
    // Each writes the whole file at once, the keys the file holds besides kept; false when the
    // file could not be written (a later write tries again): the file is then left as it was
    // and the store reads what it holds.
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
    FileCalls& calls_;
};

} // namespace tindaro::platform
