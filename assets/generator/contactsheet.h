#pragma once

#include <QString>
#include <QStringList>

namespace tindaro::assetgen {

// Lays the pictures `names` found in `dir`/pictures out side by side, each labelled with its
// name and size, in one PNG at `out`. Tall pictures are cut into labelled slices.
bool writeContactSheet(const QString& dir, const QStringList& names, const QString& out);

} // namespace tindaro::assetgen
