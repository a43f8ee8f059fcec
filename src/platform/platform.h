#pragma once

#include "display.h"
#include "messageboxes.h"
#include "random.h"
#include "runtime.h"
#include "settings.h"
#include "sound.h"

namespace tindaro::platform {

// Everything the game needs of the machine, handed to the main window at its creation.
struct Platform {
    Runtime& runtime;
    SoundPlayer& sound;
    SettingsStore& settings;
    MessageBoxes& messages;
    RandomSource& random;
    DisplayMode& display;
    LinkOpener& links;
};

} // namespace tindaro::platform
