#pragma once

#include "platform/qsettings_store.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace tindaro::testing {

// The settings file "tindaro/tindaro.ini" in a temporary folder, written through the real store
// with the given keys of place 1. Empty when it could not be made.
inline QString seededSettingsFile(const QTemporaryDir& dir,
                                  const platform::SettingsStore::Entries& place1) {
    const QString folder = dir.filePath(QStringLiteral("tindaro"));
    if (!dir.isValid() || !QDir().mkpath(folder))
        return {};
    const QString file = folder + QStringLiteral("/tindaro.ini");
    platform::QSettingsStore seed(file);
    return seed.writeKeys(QStringLiteral("player1"), place1) ? file : QString();
}

} // namespace tindaro::testing
