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
// their texts; every other key of the file reads back from the result as it read from `text`.
QByteArray iniTextWithKeys(const QByteArray& text, const QString& section,
                           const std::vector<std::pair<QString, QString>>& entries);

} // namespace tindaro::platform
