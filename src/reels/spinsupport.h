#pragma once

// Small helpers shared by the spin handlers: the sound buffers behind the names the core gives
// the sounds of a spin, the bet buttons and the stake.

#include "core/reelmotion.h"
#include "core/wintier.h"
#include "table/kelbo.h"

#include <QByteArray>

#include <array>

namespace tindaro::table {

inline const QByteArray& reelSoundBuffer(const SoundBuffers& b, core::ReelSound sound) {
    switch (sound) {
    case core::ReelSound::reelstopsound:
        return b.reelstopsound;
    case core::ReelSound::scattersound1:
        return b.scattersound1;
    case core::ReelSound::scattersound2:
        return b.scattersound2;
    case core::ReelSound::scattersound3:
        return b.scattersound3;
    case core::ReelSound::scattersound4:
        return b.scattersound4;
    case core::ReelSound::scattersound5:
        return b.scattersound5;
    case core::ReelSound::anticipationsound:
        return b.anticipationsound;
    }
    return b.reelstopsound;
}

// The buffer of a win sound; nullptr for none.
inline const QByteArray* winSoundBuffer(const SoundBuffers& b, core::WinSound sound) {
    switch (sound) {
    case core::WinSound::none:
        return nullptr;
    case core::WinSound::winsound1:
        return &b.winsound1;
    case core::WinSound::winsound2:
        return &b.winsound2;
    case core::WinSound::winsound3:
        return &b.winsound3;
    case core::WinSound::winsound4:
        return &b.winsound4;
    case core::WinSound::winsound5:
        return &b.winsound5;
    case core::WinSound::winsound6:
        return &b.winsound6;
    case core::WinSound::winsound7:
        return &b.winsound7;
    case core::WinSound::winsound8:
        return &b.winsound8;
    case core::WinSound::winsound9:
        return &b.winsound9;
    case core::WinSound::winsound10:
        return &b.winsound10;
    case core::WinSound::winsound11:
        return &b.winsound11;
    case core::WinSound::winsound12:
        return &b.winsound12;
    }
    return nullptr;
}

// The bet per line of each bet button play(1..6); the button of a bet per line, 0 for none.
inline constexpr std::array<i16, 7> kBetOfButton = {0, 1, 2, 3, 5, 10, 20};

constexpr int buttonOfBet(i16 betperline) {
    for (int k = 1; k <= 6; ++k) {
        if (kBetOfButton[k] == betperline) {
            return k;
        }
    }
    return 0;
}

// The stake of a paid spin: bet per line times lines played (at most 20 x 25 coins).
constexpr i32 stakeOf(const KelboState& s) {
    return i32{s.betperline} * i32{s.linesplayed};
}

} // namespace tindaro::table
