#pragma once

#include <QByteArray>
#include <QSettings>

namespace tindaro::platform {

// The text of an INI file that QSettings (IniFormat) reads back as exactly these keys and
// values. Keys are QSettings keys: the part before the first '/' names the section, keys
// without one go to [General]. Values are what QSettings reads from an INI file: texts, lists
// of texts, byte arrays, no value (an invalid QVariant), or other values, which are written
// in QSettings' own "@Variant(...)" form. Texts are written in UTF-8.
QByteArray iniFileText(const QSettings::SettingsMap& keys);

} // namespace tindaro::platform
