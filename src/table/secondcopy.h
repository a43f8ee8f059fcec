#pragma once

#include <QString>

namespace tindaro::platform {
class MessageBoxes;
class SingleInstance;
} // namespace tindaro::platform

namespace tindaro::table {

// A second start of the game while a copy runs on the same settings: the player is told, then
// the running copy is asked to come to the front (after the box, so the box is not hidden
// behind the running window). No store is read or written.
void refuseSecondCopy(platform::MessageBoxes& messages, platform::SingleInstance& instance);

QString alreadyRunningText();

} // namespace tindaro::table
