#pragma once

// A small synthesizer for the clips: instruments rendered note by note into a mix, then a
// little room, a soft limiter and a fade. Everything is deterministic.

#include <cstdint>
#include <vector>

namespace tindaro::assetgen::synth {

using Samples = std::vector<double>;

double midiHz(double note);

enum class Inst {
    Bell,  // FM bell, long ring
    Chime, // brighter FM bell with an octave shimmer
    Brass, // additive brass with breath, vibrato and brightening attack
    Lead,  // hollow square lead
    Pluck, // harp-like pluck
    Bass,  // round bass
    Pad,   // soft detuned pad
};

// One note of an instrument: `hold` seconds before its release.
Samples note(Inst inst, int rate, double freq, double hold);

// Drums and effects.
Samples kick(int rate);
Samples snare(int rate, std::uint64_t seed);
Samples hat(int rate, std::uint64_t seed);
Samples crash(int rate, std::uint64_t seed, double seconds = 1.6);
Samples clink(int rate, double freq, std::uint64_t seed); // a coin's metallic clink

// A buffer of `count` samples that sounds are added into; a circular mix wraps what runs
// past the end round to the start, so the clip loops without a seam.
class Mix {
public:
    Mix(int rate, int count, bool circular = false);
    int rate() const { return rate_; }
    double seconds() const { return double(out_.size()) / rate_; }
    void add(double at, const Samples& sound, double gain);
    void note(Inst inst, double at, double midi, double hold, double gain);
    // A chord of notes played together.
    void chord(Inst inst, double at, std::initializer_list<double> midis, double hold, double gain);
    Samples& samples() { return out_; }

    // Adds a little room (a Schroeder reverb), limits softly, scales the peak to `peak` and,
    // unless circular, fades the last few milliseconds out. Returns the finished samples.
    Samples finish(double peak, double room = 0.18);

private:
    int rate_;
    bool circular_;
    Samples out_;
};

// Rotates a looping clip so it starts at an upward zero crossing near its start: its last
// sample then runs into its first as smoothly as anywhere else.
Samples startAtZeroCrossing(const Samples& loop);

} // namespace tindaro::assetgen::synth
