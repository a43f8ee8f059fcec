#pragma once

#include "sound.h"

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tindaro::platform {

// A decoded clip: mono 16-bit samples at the clip's own rate.
struct Pcm {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
};

// Decodes a complete RIFF WAVE image held in memory: PCM of any width (8-bit unsigned, 16-bit,
// ...) and Microsoft ADPCM, at any rate. Several channels are mixed down to one. A compressed
// clip is cut to the sample count of its fact chunk (the last ADPCM block is padded to a whole
// block). A data chunk shorter than its header says yields the samples present.
// Returns nothing for an image that holds no playable sound: empty, not a RIFF WAVE, a broken
// header, an unknown encoding, or no samples at all.
std::optional<Pcm> decodeWave(const QByteArray& image);

// Sample encodings an output device may ask for.
enum class SampleKind { UInt8, Int16, Int32, Float };

// The clip as interleaved frames of `channels` equal channels at `sampleRate` (linear
// interpolation when the rate differs), native byte order. Empty for a rate or channel count
// below 1.
QByteArray renderPcm(const Pcm& pcm, int sampleRate, int channels, SampleKind kind);

// Root's run on another user's home (sudo keeping HOME) where that user keeps no cookie of the
// sound server's (PulseAudio's client makes one when it first connects, with a folder of its
// own in the user's configuration folder): the sound library is given a cookie file in root's
// own home instead, so it makes nothing of root's in the user's folders, where the user's own
// sound server could then make no folder of its own. Elsewhere (a run of the user's, a cookie
// of the user's already there, a cookie named by the environment) nothing changes. To be called
// first in main: it sets the environment the library reads.
void keepTheSoundLibraryOutOfAnotherUsersFolder();

// Plays clips through the default audio output of Qt Multimedia.
//  - play() only hands the image over and returns; decoding and output happen on a thread of
//    the player's own with its own event loop, so a clip goes on sounding while the caller's
//    thread sleeps or is busy;
//  - a new play() cuts off the clip sounding, also when the new image cannot be played: such an
//    image leaves the player silent;
//  - requests that pile up while the player's thread is busy are merged: only the latest one
//    runs;
//  - the output is opened at the clip's rate, mono, 16-bit; a device that refuses gets its
//    preferred format, resampled;
//  - without an output device every clip is silent.
// Create and destroy it on the thread of the application object, while that object exists.
class AudioPlayer final : public SoundPlayer {
public:
    AudioPlayer();
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void play(const QByteArray& image, bool loop) override;
    void stop() override;

private:
    class Engine; // lives on the player's thread

    QThread thread_;
    std::shared_ptr<std::atomic<std::uint64_t>> latest_;
    Engine* engine_ = nullptr;
};

} // namespace tindaro::platform
