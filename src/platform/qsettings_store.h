#pragma once

#include "file_replace.h"
#include "settings.h"

#include <QString>
#include <QVariantMap>

namespace tindaro::platform {

// The settings store as an INI file that QSettings reads. Every value is stored and read back
// as a text, exactly as it was given.
//
// Only one copy of the game runs per settings folder, so while the store lives it is the only
// writer of its file: it reads the file once, when it is made, and from then on holds what it
// read and every text it stored as the truth. Reads come from there, never from the file
// again, so no file time has to tell the store's own writes apart (a file system may keep
// times to the second only). Writing does not go through QSettings, which can report a file
// stored when the disk was full: the store reads the file's bytes as they are now, sets its
// keys in them, writes the whole new file itself, checks it, and puts it in the old one's
// place in one step.
class QSettingsStore final : public SettingsStore {
public:
    // The user's store of the application: organisation and application "tindaro", under the
    // user's configuration folder, where QSettings keeps it ($XDG_CONFIG_HOME, else ~/.config).
    // Only this file is read (no system-wide fallbacks). The game makes it right after taking
    // the settings folder's lock, so it also removes what stores cut short by an earlier run
    // left beside the record (see removeLeftovers).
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
    // and the store reads what it read before. A file that is there but cannot be read is not
    // written over, and neither is one whose keys could not be made out when it was read
    // first. Only the file read is replaced: where another took its place between the read and
    // the store, the store reads that one and sets its keys in it, a few times at most.
    bool write(const QString& section, const QString& key, const QString& value) override;
    bool writeKeys(const QString& section, const Entries& entries) override;

    // The file the store lives in.
    QString fileName() const;
    // The folder of the user's store, found without opening anything.
    static QString userFolder();

private:
    QString file_;
    QVariantMap values_;    // QSettings keys ("section/key") with their values
    bool keysKnown_ = true; // false: the file was read, but its keys could not be made out
    FileCalls& calls_;
};

} // namespace tindaro::platform
