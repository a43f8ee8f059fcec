/*
 * Holds the text shown when the game is started a second time, and shows it in an information box
 * with one OK button before the running copy is asked forward.
 */
#include "table/secondcopy.h"

#include "platform/messageboxes.h"
#include "platform/single_instance.h"

namespace tindaro::table {

QString alreadyRunningText() {
    return QStringLiteral("Tindaro is already running.\n\nOnly one copy of the game can run at "
                          "a time.");
}

void refuseSecondCopy(platform::MessageBoxes& messages, platform::SingleInstance& instance) {
    messages.show(QStringLiteral("Tindaro"), alreadyRunningText(), platform::BoxIcon::Information,
                  platform::BoxButtons::Ok);
    instance.askFirstToFront();
}

} // namespace tindaro::table
