#pragma once

// Which process holds the system's lock (flock) on a file, as the kernel lists it in
// /proc/locks. Looking takes no lock, so a copy of the program starting meanwhile is not
// disturbed.

#include <QString>

namespace tindaro::testing {

// The process holding a lock on `file` (a link there is not followed); 0 when none does, or
// when the file is missing.
long long lockHolder(const QString& file);

} // namespace tindaro::testing
