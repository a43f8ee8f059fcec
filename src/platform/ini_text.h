#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <utility>
#include <vector>

namespace tindaro::platform {

// The text of an INI file that QSettings (IniFormat) reads back as exactly these keys and
// values. Keys are QSettings keys: the part before the first '/' names the section, keys
// without one go to [General]. Values are what QSettings reads from an INI file: texts, lists
// of texts, byte arrays, no value (an invalid QVariant), or other values, which are written
// in QSettings' own "@Variant(...)" form ("@DateTime(...)" for date-times, which keeps their
// offset or time zone). Texts are written in UTF-8.
QByteArray iniFileText(const QSettings::SettingsMap& keys);

// `text`, an INI file as QSettings reads it, with the keys `section/key` of `entries` set to
// their texts (keys without a section for an empty `section`). Only the lines of those keys
// change: a key's first line in a block of its section gets the new text and its other lines
// go; a key the file lacks goes after the last key of its section's last block, or in a new
// block at the end. Every other byte stays as it was, comments and keys QSettings cannot ask
// for among them, so every other key reads back as it read from `text`. An empty `text` gives
// iniFileText() of the keys.
QByteArray iniTextWithKeys(const QByteArray& text, const QString& section,
                           const std::vector<std::pair<QString, QString>>& entries);

} // namespace tindaro::platform
