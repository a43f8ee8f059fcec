#pragma once

// The clips: their formats, the synthesis recipes and the waveform file writers.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tindaro::assetgen {

enum class ClipFormat { Pcm8, Pcm16, MsAdpcm };

// One clip: resource name, format, rate and length; `synth` returns exactly
// round(seconds * rate) samples in [-1, 1].
struct ClipRecipe {
    QString name;
    ClipFormat format;
    int rate;
    double seconds;
    std::function<std::vector<double>(int rate, int count)> synth;
};

std::vector<ClipRecipe> clipRecipes();

// Complete RIFF WAVE files. PCM: a 16-byte fmt chunk (tag 1), 8-bit unsigned or 16-bit signed.
// MS ADPCM: written by libsndfile (50-byte fmt chunk, 256-byte blocks of 500 samples, fact
// chunk); returns an empty array when libsndfile fails or the layout is not that.
QByteArray pcmWave(const std::vector<double>& samples, int rate, int bits);
QByteArray msAdpcmWave(const std::vector<double>& samples, int rate);

// Checks a clip against its recipe; returns an empty string or what is wrong.
QString checkWave(const QByteArray& wave, const ClipRecipe& recipe);

} // namespace tindaro::assetgen
