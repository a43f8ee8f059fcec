#pragma once

// The main window on the fake platform, for the window tests.

#include "support/fake_platform.h"
#include "table/kelbo.h"

#include <gtest/gtest.h>

#include <memory>

namespace tindaro::testing {

class KelboTest : public ::testing::Test {
protected:
    // Creates the window; `load` runs its start-up (Form_Load) too.
    void createWindow(bool load = true) {
        window = std::make_unique<table::Kelbo>(fake.platform());
        if (load) {
            window->Form_Load();
            nameSounds();
        }
    }

    // Names every loaded clip so tests can read the sounds played by name.
    void nameSounds() {
        const table::SoundBuffers& b = window->sounds();
#define TINDARO_NAME(member) fake.sound.registerName(b.member, QStringLiteral(#member))
        TINDARO_NAME(spinsound);
        TINDARO_NAME(coinsound);
        TINDARO_NAME(nomoneysound);
        TINDARO_NAME(reelstopsound);
        TINDARO_NAME(winsound1);
        TINDARO_NAME(losesound);
        TINDARO_NAME(scattersound1);
        TINDARO_NAME(scattersound2);
        TINDARO_NAME(scattersound3);
        TINDARO_NAME(scattersound4);
        TINDARO_NAME(scattersound5);
        TINDARO_NAME(winsound2);
        TINDARO_NAME(winsound3);
        TINDARO_NAME(winsound4);
        TINDARO_NAME(winsound5);
        TINDARO_NAME(winsound6);
        TINDARO_NAME(winsound7);
        TINDARO_NAME(winsound8);
        TINDARO_NAME(winsound9);
        TINDARO_NAME(freespinawardsound);
        TINDARO_NAME(winsound10);
        TINDARO_NAME(winsound11);
        TINDARO_NAME(anticipationsound);
        TINDARO_NAME(freespinendsound);
        TINDARO_NAME(winsound12);
        TINDARO_NAME(freespinloopsound);
        TINDARO_NAME(clicksound);
        TINDARO_NAME(freespintriggersound);
#undef TINDARO_NAME
    }

    // Stores what a player place holds before start-up reads it.
    void storePlace(const QString& section,
                    std::initializer_list<std::pair<const char*, QString>> kv) {
        for (const auto& [k, v] : kv)
            fake.settings.set(section, QString::fromLatin1(k), v);
    }

    FakePlatform fake;
    std::unique_ptr<table::Kelbo> window;
};

} // namespace tindaro::testing
