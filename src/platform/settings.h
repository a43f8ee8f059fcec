#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace tindaro::platform {

// Per-user texts under a section and a key of the application's store.
class SettingsStore {
public:
    // Keys of one section with their texts, in the order they are written.
    using Entries = std::vector<std::pair<QString, QString>>;

    virtual ~SettingsStore() = default;
    // A key never written reads as an empty text.
    virtual QString read(const QString& section, const QString& key) = 0;
    // Returns false when the text could not be stored; the caller decides what follows.
    virtual bool write(const QString& section, const QString& key, const QString& value) = 0;
    // Writes several keys of one section in one step that lands whole or not at all: at every
    // moment the store holds either all of the new texts or none of them. Returns false when
    // they could not be stored; the section then reads as it did before.
    virtual bool writeKeys(const QString& section, const Entries& entries) = 0;
};

} // namespace tindaro::platform
