#pragma once

#include <QByteArray>

namespace tindaro::platform {

// Plays complete waveform file images from memory.
//  - play() returns at once; the clip plays on while the caller goes on (or sleeps);
//  - a new play() cuts off whatever is sounding;
//  - a looping clip repeats from its start until the next play() or stop();
//  - an image that cannot be played (empty, truncated, not a waveform) gives silence;
//  - without an audio device everything is silent; nothing is reported.
// The caller keeps the image alive and unchanged for the whole run.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QByteArray& image, bool loop) = 0;
    virtual void stop() = 0;
};

} // namespace tindaro::platform
