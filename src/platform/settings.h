#pragma once

#include <QString>

namespace tindaro::platform {

// Per-user texts under a section and a key of the application's store.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // A key never written reads as an empty text.
    virtual QString read(const QString& section, const QString& key) = 0;
    // Returns false when the text could not be stored; the caller decides what follows.
    virtual bool write(const QString& section, const QString& key, const QString& value) = 0;
};

} // namespace tindaro::platform
