// The 28 clips of the sound table, synthesized: each its resource name, its format and length,
// and a recipe that fits its role.

#include "sound.h"
#include "synth.h"

#include "art.h"

#include <algorithm>
#include <cmath>

namespace tindaro::assetgen {

namespace {

using namespace synth;

constexpr double twoPi = 2.0 * M_PI;

// A state-variable band-pass, stable below a fifth of the rate.
struct BandPass {
    // low and band carry the filter's state from one sample to the next, so each BandPass must be
    // fed one stream in time order; a fresh one starts from silence.
    double low = 0, band = 0;
    double operator()(double x, double f, double q, int rate) {
        // The tuning coefficient. The centre frequency is clamped to a fifth of the rate first, so
        // at 11025 Hz any request above 2205 Hz acts as 2205 Hz: c = 2·sin(π·0.2) ≈ 1.18.
        const double c = 2.0 * std::sin(M_PI * std::min(f, rate / 5.0) / rate);
        // q damps the loop: the high part is the input minus both integrator outputs, and a
        // smaller q gives a narrower, more ringing band.
        const double high = x - low - q * band;
        // The band integrator is updated before the low one, and low uses the new band value;
        // swapping the two lines changes the filter's response.
        band += c * high;
        low += c * band;
        return band;
    }
};

// --- melodies ----------------------------------------------------------------------------------

// One entry per slot: a MIDI note starts, 0 holds the note before, -1 is a rest.
using Grid = std::vector<int>;

// Each positive entry becomes one note lasting its slot plus any following holds, times legato.
// For example, grid {72, 0, 0, 76} with slot 0.1 and legato 0.88 plays 72 at 0 for 0.264 s and 76
// at 0.3 s for 0.088 s.
void play(Mix& m, Inst inst, double at, double slot, const Grid& grid, double gain,
          int transpose = 0, double legato = 0.88) {
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // Holds (0) and rests (negative) start nothing, so a hold at the very start of a grid
        // stays silent.
        if (grid[i] <= 0) {
            continue;
        }
        // j stops at the next entry that is not a hold, either a note or a rest, or at the grid's
        // end, which caps the note's length.
        std::size_t j = i + 1;
        while (j < grid.size() && grid[j] == 0) {
            ++j;
        }
        // Grid entries are MIDI numbers, so transpose shifts every note by whole semitones.
        m.note(inst, at + double(i) * slot, grid[i] + transpose, double(j - i) * slot * legato,
               gain);
    }
}

// Drums over `steps` slots: kick on the beat, snare on the off-beat, hats on every slot.
void drums(Mix& m, double at, double slot, int steps, double gain, std::uint64_t seed,
           bool hats = true) {
    for (int i = 0; i < steps; ++i) {
        const double t = at + i * slot;
        // Slots come in groups of four: kick on slot 0, snare on slot 2, hats on every slot,
        // louder on even slots (0.28) than odd ones (0.18).
        if (i % 4 == 0) {
            m.add(t, kick(m.rate()), 0.9 * gain);
        }
        if (i % 4 == 2) {
            // Each hit gets its own seed from the slot index, and the hats derive theirs from
            // seed·31, away from the snare's values.
            m.add(t, snare(m.rate(), seed + std::uint64_t(i)), 0.55 * gain);
        }
        if (hats) {
            m.add(t, hat(m.rate(), seed * 31 + std::uint64_t(i)), (i % 2 ? 0.18 : 0.28) * gain);
        }
    }
}

// Coins falling: clinks at scattered times between `from` and `to`.
void coins(Mix& m, double from, double to, int count, double gain, std::uint64_t seed) {
    // Seeded, so the same arguments give the same clinks at every build.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The span is cut into count equal slices and clink i falls at a random point in slice i,
        // so the clinks spread evenly without a fixed rhythm and all stay before `to`. For
        // example, from 1, to 2, count 4 puts clink 2 in [1.5, 1.75).
        const double t = from + (to - from) * (i + rng.uniform()) / count;
        // Each clink gets a random pitch between 1900 and 3300 Hz and between half and all of the
        // given gain.
        m.add(t, clink(m.rate(), rng.range(1900, 3300), seed + std::uint64_t(i)),
              gain * rng.range(0.5, 1.0));
    }
}

// --- the win jingles, richer with every tier ---------------------------------------------------

struct Tier {
    double slot;            // seconds per slot
    Grid tune;              // its last note is held to the end
    Grid bass;              // on the same slots
    std::vector<int> final; // the chord under the last note
    // The instrument for the tune's body and for its held last note.
    Inst lead;
    bool bells;  // the tune doubled an octave up on chimes
    bool drums;  // a beat under the tune
    bool coins;  // coins falling over the last note
    bool cymbal; // a crash on the last note
    // Semitones added to every tune, bass and chord note.
    int transpose;
};

// Plays every note of the tune except the last with its normal length, then holds the last one
// almost to the end of the clip; bass, chord, chimes, drums, crash and coins all line up on that
// last note's start tf.
Samples tier(const Tier& recipe, int rate, int count) {
    Mix m(rate, count);
    // The clip's length in seconds, worked out from its sample count.
    const double total = double(count) / rate;
    // Every part starts 10 ms in, not at sample zero.
    const double t0 = 0.01;
    std::size_t last = recipe.tune.size();
    // Trailing holds and rests are skipped, so lastNote is the tune's last entry that starts a
    // note.
    while (last > 0 && recipe.tune[last - 1] <= 0) {
        --last;
    }
    const std::size_t lastNote = last - 1;
    // Tier 1 as an example: slot 0.075 and lastNote 3 give tf = 0.01 + 3·0.075 = 0.235 s.
    const double tf = t0 + double(lastNote) * recipe.slot;
    // The time left for the held sounds, ending 0.12 s before the clip ends: 1.14 − 0.235 − 0.12 =
    // 0.785 s for the 1.14 s tier-1 clip.
    const double tail = total - tf - 0.12;
    // The last note is cut off here so that play does not give it a slot-sized length.
    Grid body(recipe.tune.begin(), recipe.tune.begin() + static_cast<long>(lastNote));
    play(m, recipe.lead, t0, recipe.slot, body, 0.8, recipe.transpose);
    // The held note stops 0.1 s short of the tail for brass and 0.05 s short for the rest; the 0.1
    // floor keeps a short clip from getting a zero or negative length.
    m.note(recipe.lead, tf, recipe.tune[lastNote] + recipe.transpose,
           std::max(0.1, tail - (recipe.lead == Inst::Brass ? 0.1 : 0.05)), 0.8);
    if (recipe.bells) {
        // The chimes take the whole tune, last note included, an octave up and at legato 0.3, so
        // each one only rings briefly.
        play(m, Inst::Chime, t0, recipe.slot, recipe.tune, 0.3, recipe.transpose + 12, 0.3);
    }
    if (!recipe.bass.empty()) {
        Grid bass = recipe.bass;
        // The bass is padded with holds so bass[lastNote] is always in range; entries past
        // lastNote are dropped, so the earlier bass note's hold ends at tf.
        bass.resize(std::max(bass.size(), lastNote + 1), 0);
        play(m, Inst::Bass, t0, recipe.slot, Grid(bass.begin(), bass.begin() + long(lastNote)),
             0.75, recipe.transpose);
        // A final bass note is held only when the bass grid starts one on the tune's last slot.
        if (bass[lastNote] > 0) {
            m.note(Inst::Bass, tf, bass[lastNote] + recipe.transpose, std::max(0.1, tail - 0.1),
                   0.75);
        }
    }
    // Each chord note sounds twice: as a pad held with the tail, and as a short bell an octave up.
    for (int n : recipe.final) {
        m.note(Inst::Pad, tf, n + recipe.transpose, std::max(0.1, tail - 0.35), 0.45);
        m.note(Inst::Bell, tf, n + recipe.transpose + 12, 0.2, 0.18);
    }
    if (recipe.drums) {
        // The beat covers only the body's slots, and its seed depends on the tune length; a single
        // kick then marks the last note.
        drums(m, t0, recipe.slot, int(lastNote), 0.7, 0xD0 + std::uint64_t(lastNote));
        m.add(tf, kick(rate), 0.8);
    }
    if (recipe.cymbal) {
        // The crash rings for the tail plus 0.1 s, but never longer than 1.6 s.
        m.add(tf, crash(rate, 0xC5A5, std::min(1.6, tail + 0.1)), 0.5);
    }
    if (recipe.coins) {
        // About nine clinks per second of tail, truncated toward zero: a 2 s tail gives 18.
        coins(m, tf, total - 0.2, int(tail * 9), 0.35, 0xC014 + std::uint64_t(lastNote));
    }
    return m.finish(0.92, 0.2);
}

// Each level picks a recipe, and levels add parts as they rise. Any level not listed here, 10
// included, takes the default recipe.
Samples winTier(int level, int rate, int count) {
    switch (level) {
    case 1: // a bright little arpeggio
        return tier(
            {0.075, {72, 76, 79, 84}, {}, {60, 64, 67}, Inst::Chime, false, false, false, false, 0},
            rate, count);
    case 2: // two octaves up
        return tier({0.07,
                     {72, 76, 79, 84, 88, 91, 96},
                     {48, 0, 0, 0, 0, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Chime,
                     false,
                     false,
                     false,
                     false,
                     0},
                    rate, count);
    // The first level with the Lead voice and the chimes; the hold keeps 79 sounding through slot
    // 3.
    case 3:
        return tier({0.1,
                     {72, 76, 79, 0, 77, 81, 84},
                     {48, 0, 0, 0, 53, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Lead,
                     true,
                     false,
                     false,
                     false,
                     0},
                    rate, count);
    // Adds the drums, and transposes every part up two semitones.
    case 4:
        return tier({0.1,
                     {72, 76, 79, 84, 83, 84, 88},
                     {48, 0, 55, 0, 53, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Lead,
                     true,
                     true,
                     false,
                     false,
                     2},
                    rate, count);
    // Twelve slots long; the hold at slot 7 sustains 84 before the closing phrase.
    case 6:
        return tier({0.11,
                     {72, 76, 79, 76, 77, 81, 84, 0, 83, 84, 86, 88},
                     {48, 0, 0, 0, 53, 0, 0, 0, 55, 0, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Lead,
                     true,
                     true,
                     false,
                     false,
                     0},
                    rate, count);
    // Switches the lead to brass and adds the falling coins over the tail.
    case 7:
        return tier({0.12,
                     {67, 72, 76, 79, 0, 76, 79, 84},
                     {48, 0, 0, 0, 0, 55, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Brass,
                     true,
                     true,
                     true,
                     false,
                     0},
                    rate, count);
    // Adds the crash on the last note.
    case 8:
        return tier({0.12,
                     {67, 72, 74, 76, 0, 74, 76, 79, 0, 84},
                     {48, 0, 0, 0, 0, 55, 0, 0, 0, 48},
                     {60, 64, 67, 72},
                     Inst::Brass,
                     true,
                     true,
                     true,
                     true,
                     0},
                    rate, count);
    // The final chord grows to five notes.
    case 9:
        return tier({0.12,
                     {72, 76, 79, 84, 0, 79, 84, 88, 0, 86, 88, 91},
                     {48, 0, 0, 0, 0, 52, 0, 0, 0, 55, 0, 48},
                     {60, 64, 67, 72, 76},
                     Inst::Brass,
                     true,
                     true,
                     true,
                     true,
                     0},
                    rate, count);
    default: // 10: two phrases, the second answering the first a fourth higher
        return tier({0.12,
                     {72, 76, 79, 84, 0, 83, 81, 79, 0, 77, 81, 84, 89, 0, 88, 86, 84, 88, 91},
                     {48, 0, 0, 0, 0, 0, 0, 55, 0, 53, 0, 0, 0, 0, 0, 55, 0, 0, 48},
                     {60, 64, 67, 72, 76},
                     Inst::Brass,
                     true,
                     true,
                     true,
                     true,
                     0},
                    rate, count);
    }
}

// --- single sounds -----------------------------------------------------------------------------

// The reels set off: a rising whirr of air and ratchet clicks.
Samples spinWhirr(int rate, int count) {
    Mix m(rate, count);
    Samples& s = m.samples();
    Rng rng(0x5914);
    BandPass bp;
    const double total = double(count) / rate;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double u = t / total;
        // A 30 ms fade-in times a 90 ms fade-out, so the envelope never goes above 1.
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (total - t) / 0.09);
        // The filtered band rises from 350 to 1850 Hz. The 0.7 power makes it climb fastest at the
        // start.
        const double f = 350 + 1500 * std::pow(u, 0.7);
        // Band-passed white noise for the air, plus a low sine sweeping from 110 to 270 Hz.
        s[std::size_t(i)] = 1.6 * env * bp(rng.uniform() * 2 - 1, f, 0.35, rate) +
                            0.25 * env * std::sin(twoPi * (110 + 160 * u) * t);
    }
    double t = 0.02;
    for (int k = 0; t < total - 0.04; ++k) {
        // Each tick is 12 ms of a 1250 Hz sine that decays with a 3 ms time constant.
        Samples tick(std::size_t(rate * 0.012));
        for (std::size_t i = 0; i < tick.size(); ++i) {
            const double x = double(i) / rate;
            tick[i] = std::sin(twoPi * 1250 * x) * std::exp(-x / 0.003);
        }
        // Ticks fade out over the clip's last 0.1 s, and none starts within its last 40 ms.
        m.add(t, tick, 0.5 * std::min(1.0, (total - t) / 0.1));
        // The gap shrinks from 34 ms toward 16 ms until t reaches total/1.4, then stays there. At
        // t = 0.02 in the 0.37 s clip the gap is 0.034 − 0.018·0.076 ≈ 0.033 s.
        t += 0.034 - 0.018 * std::min(1.0, t / total * 1.4);
    }
    return m.finish(0.9, 0.05);
}

Samples coinDrop(int rate, int count) {
    Mix m(rate, count);
    // Three clinks with fixed pitches and seeds, each later one quieter than the one before.
    m.add(0.0, clink(rate, 2150, 11), 1.0);
    m.add(0.072, clink(rate, 2530, 12), 0.65);
    m.add(0.128, clink(rate, 2380, 13), 0.3);
    return m.finish(0.9, 0.08);
}

// Two flat buzzes: not enough credit.
Samples noCredit(int rate, int count) {
    Mix m(rate, count);
    Samples& s = m.samples();
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double gate = 0;
        // Two 230 ms bursts, at 0 and at 260 ms, each with a 6 ms rise and a 20 ms fall; they
        // never overlap, so at most one sets the gate.
        for (const double start : {0.0, 0.26}) {
            const double x = t - start;
            if (x >= 0 && x < 0.23) {
                gate = std::min({1.0, x / 0.006, (0.23 - x) / 0.02});
            }
        }
        double v = 0;
        // Two sawtooth-like series at 98 and 103.8 Hz, which beat against each other. Harmonics
        // stop once n·104 reaches 45% of the rate: at 11025 Hz that is 47 of them.
        for (int n = 1; n * 104.0 < rate * 0.45; ++n) {
            v += (std::sin(twoPi * n * 98.0 * t) + std::sin(twoPi * n * 103.8 * t)) / n;
        }
        s[std::size_t(i)] = gate * v;
    }
    return m.finish(0.85, 0.0);
}

// A reel lands: a low thump with a short clack.
Samples reelThunk(int rate, int count) {
    Mix m(rate, count);
    Samples& s = m.samples();
    Rng rng(0x7A);
    double phase = 0, low = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // Frequency glides from 175 Hz down to 55 Hz with an 18 ms time constant. Accumulating the
        // phase keeps the glide smooth, with no jumps.
        phase += twoPi * (55 + 120 * std::exp(-t / 0.018)) / rate;
        // A one-pole low-pass on white noise gives the clack a duller body.
        low += 0.2 * ((rng.uniform() * 2 - 1) - low);
        // A 45 ms decaying thump with a 0.8 ms attack, two short ringing partials, and a 4 ms
        // noise burst.
        s[std::size_t(i)] = std::sin(phase) * std::exp(-t / 0.045) * std::min(1.0, t / 0.0008) +
                            0.35 * std::sin(twoPi * 880 * t) * std::exp(-t / 0.01) +
                            0.2 * std::sin(twoPi * 1460 * t) * std::exp(-t / 0.006) +
                            0.6 * low * std::exp(-t / 0.004);
    }
    return m.finish(0.95, 0.04);
}

// A gamble lost: a falling, wailing brass line.
Samples loseWail(int rate, int count) {
    Mix m(rate, count);
    Samples& s = m.samples();
    const double starts[] = {0.0, 0.2, 0.4, 0.62};
    const double holds[] = {0.16, 0.16, 0.18, 0.46};
    // Four notes, each a semitone below the one before.
    const double notes[] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k) {
        const double hold = holds[k];
        // Phases for harmonics 1 to 9, reset for each note.
        std::vector<double> phase(10, 0.0);
        // Each note is rendered for its hold plus a 60 ms release, so consecutive notes overlap
        // and are summed: note 0 ends at 0.22 s, and note 1 starts at 0.2 s.
        for (int i = 0; i < int((hold + 0.06) * rate); ++i) {
            const double t = double(i) / rate;
            // Only the last note bends, sinking 1.4 semitones per second after its first 150 ms:
            // at the end of its 0.46 s hold it is 0.434 semitones flat.
            const double bend = k == 3 ? -1.4 * std::max(0.0, t - 0.15) : 0.0;
            // A 5 Hz vibrato, 1.2% deep on the last note and 0.4% on the others.
            const double f = midiHz(notes[k] + bend) *
                             (1.0 + (k == 3 ? 0.012 : 0.004) * std::sin(twoPi * 5.0 * t));
            // wah swings between 0.1 and 0.8. Harmonic n is weighted by wah^(n−1)/n, so a higher
            // wah gives a brighter tone.
            const double wah = 0.45 + 0.35 * std::sin(twoPi * (k == 3 ? 4.0 : 2.5) * t - 1.2);
            double v = 0;
            for (int n = 1; n < 10 && n * f < rate * 0.45; ++n) {
                phase[std::size_t(n)] += twoPi * n * f / rate;
                v += std::pow(wah, n - 1) / n * std::sin(phase[std::size_t(n)]);
            }
            const double env =
                std::min(1.0, t / 0.03) * (t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / 0.06));
            // Sample positions are counted from each note's own start; anything past the clip's
            // end is dropped.
            const long j = std::lround(starts[k] * rate) + i;
            if (j < count) {
                s[std::size_t(j)] += env * v;
            }
        }
        // Each note is doubled by the bass two octaves down.
        m.note(Inst::Bass, starts[k], notes[k] - 24, hold, 0.5);
    }
    return m.finish(0.9, 0.15);
}

// The scatter lands: one chime, pitched up reel by reel.
Samples scatterChime(int reel, int rate, int count) {
    Mix m(rate, count);
    const int steps[] = {0, 2, 4, 7, 9};
    // reel must be 1 to 5. The steps give base notes 76, 78, 80, 83 and 85: reel 4 gives 76 + 7 =
    // 83.
    const double base = 76 + steps[reel - 1];
    m.note(Inst::Chime, 0.0, base, 0.3, 0.8);
    m.note(Inst::Bell, 0.0, base + 12, 0.15, 0.25);
    // A fifth above the base enters 60 ms later.
    m.note(Inst::Chime, 0.06, base + 7, 0.2, 0.3);
    return m.finish(0.9, 0.22);
}

// Gamble collected and win tier 41 to 50: ta-ta-ta-taaa.
Samples shortFanfare(int rate, int count) {
    Mix m(rate, count);
    // Three short stabs at 0.01, 0.12 and 0.23 s, then the long closing note at 0.34 s.
    for (int k = 0; k < 3; ++k) {
        m.note(Inst::Brass, 0.01 + 0.11 * k, 67, 0.08, 1.0);
        m.note(Inst::Brass, 0.01 + 0.11 * k, 60, 0.08, 0.5);
        m.note(Inst::Chime, 0.01 + 0.11 * k, 79, 0.05, 0.3);
    }
    m.note(Inst::Brass, 0.34, 72, 0.46, 0.8);
    m.chord(Inst::Brass, 0.34, {60, 64, 67}, 0.46, 0.35);
    m.note(Inst::Bass, 0.34, 48, 0.46, 0.7);
    m.note(Inst::Chime, 0.34, 84, 0.2, 0.35);
    m.add(0.34, crash(rate, 0x115, 0.6), 0.35);
    return m.finish(0.92, 0.15);
}

// Win tier 601 to 750: stabs of I, IV, V and a ringing I.
Samples chordStabs(int rate, int count) {
    Mix m(rate, count);
    // Chords on C, F and G 0.3 s apart, then C held for 0.8 s. Each one gets its root in the bass
    // and a kick.
    m.chord(Inst::Brass, 0.01, {60, 64, 67, 72}, 0.18, 0.45);
    m.chord(Inst::Brass, 0.3, {65, 69, 72, 77}, 0.18, 0.45);
    m.chord(Inst::Brass, 0.6, {67, 71, 74, 79}, 0.18, 0.45);
    m.chord(Inst::Brass, 0.9, {72, 76, 79, 84}, 0.8, 0.45);
    const double roots[] = {48, 53, 55, 48};
    for (int k = 0; k < 4; ++k) {
        m.note(Inst::Bass, 0.01 + 0.3 * k, roots[k], k == 3 ? 0.8 : 0.18, 0.7);
        m.add(0.01 + 0.3 * k, kick(rate), 0.6);
    }
    m.add(0.9, crash(rate, 0x123, 1.0), 0.45);
    for (int k = 0; k < 5; ++k) {
        // A rising arpeggio of chimes, 60 ms apart, over the last chord.
        m.note(Inst::Chime, 0.9 + 0.06 * k, 84 + std::array{0, 4, 7, 12, 16}[std::size_t(k)], 0.15,
               0.28);
    }
    return m.finish(0.92, 0.2);
}

// Free spins won: a harp sweeps up into a shimmering chord.
Samples freeSpinAward(int rate, int count) {
    Mix m(rate, count);
    const int scale[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77,
                         79, 81, 83, 84, 86, 88, 89, 91, 93, 95, 96};
    // A 22-note run up the white keys from 60 to 96, 41 ms apart; the last note comes at 0.871 s,
    // just before the chord at 0.95 s.
    for (int k = 0; k < 22; ++k) {
        m.note(Inst::Pluck, 0.01 + 0.041 * k, scale[k], 0.3, 0.55);
    }
    m.chord(Inst::Pad, 0.95, {48, 60, 64, 67, 72}, 1.6, 0.5);
    m.chord(Inst::Bell, 0.95, {72, 76, 79, 84}, 0.9, 0.25);
    m.add(0.95, crash(rate, 0x121, 1.4), 0.25);
    Rng rng(0x121);
    const int sparkle[] = {84, 86, 88, 91, 93, 96, 98, 100};
    // Chimes at random gaps of 90 to 140 ms, with gain falling over time: 0.22·1.175 at t = 1.05
    // s, down to 0.22·0.4 at 2.6 s. below(8) picks indices 0 to 7.
    for (double t = 1.05; t < 2.6; t += 0.09 + 0.05 * rng.uniform()) {
        m.note(Inst::Chime, t, sparkle[rng.below(8)], 0.08, 0.22 * (1.2 - (t - 1.0) / 2.0));
    }
    return m.finish(0.9, 0.3);
}

// Reels in anticipation: a drum roll swelling under a rising tone.
Samples anticipation(int rate, int count) {
    Mix m(rate, count);
    const double total = double(count) / rate;
    Samples& s = m.samples();
    // The root voice's harmonics use entries 1 to 3 and the fifth's use 5 to 7, so the two voices
    // keep separate phases.
    std::vector<double> phase(8, 0.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double u = t / total;
        double v = 0;
        for (const double interval : {0.0, 7.0}) {
            // The tone climbs one octave over the clip, from note 55 to 67, with a second voice
            // seven semitones above.
            const double f = midiHz(55 + 12 * u + interval);
            for (int n = 1; n < 4; ++n) {
                const std::size_t h = std::size_t(n + (interval > 0 ? 4 : 0));
                phase[h] += twoPi * n * f / rate;
                // Harmonic n is weighted 1/n², which keeps the tone soft.
                v += std::sin(phase[h]) / (n * n);
            }
        }
        // The tremolo speeds up from 6 to 14 Hz.
        const double tremolo = 0.75 + 0.25 * std::sin(twoPi * (6 + 8 * u) * t);
        // Fades in over 0.4 s, while the level grows from 40% to full over the clip.
        s[std::size_t(i)] = 0.22 * v * tremolo * std::min(1.0, t / 0.4) * (0.4 + 0.6 * u);
    }
    int k = 0;
    for (double t = 0.0; t < total - 0.05; ++k) {
        const double u = t / total;
        m.add(t, snare(rate, 0xA000 + std::uint64_t(k)), 0.12 + 0.5 * std::pow(u, 1.5));
        // The snare roll tightens from 110 ms to 35 ms between hits, and its gain rises from 0.12
        // to 0.62 along u^1.5.
        t += 0.11 - 0.075 * u;
    }
    // A kick every half second, louder toward the end, stopping 0.2 s before it.
    for (double t = 0.0; t < total - 0.2; t += 0.5) {
        m.add(t, kick(rate), 0.3 + 0.4 * t / total);
    }
    return m.finish(0.9, 0.12);
}

// The last free spin played: a closing cadence, then a ringing chord.
Samples freeSpinEnd(int rate, int count) {
    Mix m(rate, count);
    const double slot = 0.21;
    const Grid tune = {72, 76, 79, 0, 77, 81, 84, 0, 79, 83, 86, 0};
    play(m, Inst::Brass, 0.01, slot, tune, 0.75);
    play(m, Inst::Chime, 0.01, slot, tune, 0.25, 12, 0.3);
    const Grid bass = {48, 0, 0, 0, 41, 0, 0, 0, 43, 0, 0, 0};
    play(m, Inst::Bass, 0.01, slot, bass, 0.75);
    // The beat plays under the first eight slots only; after it comes a snare roll of eight hits
    // at half-slot spacing, getting louder, across slots 8 to 11.5.
    drums(m, 0.01, slot, 8, 0.6, 0x125);
    for (int k = 0; k < 8; ++k) {
        m.add(0.01 + 8 * slot + k * slot / 2, snare(rate, 0x1250 + std::uint64_t(k)),
              0.25 + 0.05 * k);
    }
    // Twelve slots in: 0.01 + 12·0.21 = 2.53 s.
    const double tf = 0.01 + 12 * slot;
    m.note(Inst::Brass, tf, 84, 2.4, 0.75);
    m.chord(Inst::Brass, tf, {60, 64, 67}, 2.4, 0.3);
    m.chord(Inst::Pad, tf, {48, 60, 64, 67, 72}, 2.6, 0.45);
    m.note(Inst::Bass, tf, 36, 2.4, 0.8);
    m.add(tf, kick(rate), 0.9);
    m.add(tf, crash(rate, 0x125, 1.8), 0.45);
    const int bells[] = {84, 88, 91, 96};
    for (int k = 0; k < 12; ++k) {
        // Twelve chimes, 0.2 s apart, cycling through four notes; the gain falls linearly from 0.3
        // to 0.3·2/13.
        m.note(Inst::Chime, tf + 0.1 + 0.2 * k, bells[k % 4], 0.1, 0.3 * (1.0 - k / 13.0));
    }
    return m.finish(0.9, 0.25);
}

// The jackpot: a fanfare, a theme, the theme again a tone higher, and a grand ending.
Samples jackpot(int rate, int count) {
    Mix m(rate, count);
    const double total = double(count) / rate;
    // A slot is about 0.227 s, so a bar of eight slots is about 1.818 s.
    const double slot = 60.0 / 132.0 / 2.0; // eighths at 132 beats a minute
    const double bar = 8 * slot;
    // Intro: a brass call over a held chord and a swelling roll.
    play(m, Inst::Brass, 0.01, slot, {67, 0, 72, 0, 76, 0, 79, 0, 76, 0, 79, 0, 84, 0, 0, -1}, 0.8);
    // The pad holds under the two-bar intro; the trailing rest in the brass call above stops its
    // last note at slot 15.
    m.chord(Inst::Pad, 0.01, {48, 55, 60, 64}, 2 * bar - 0.2, 0.4);
    m.add(0.01, crash(rate, 0x1261, 1.6), 0.45);
    // Sixteen snares at half-slot spacing across the second intro bar, getting louder.
    for (int k = 0; k < 16; ++k) {
        m.add(0.01 + bar + k * slot / 2, snare(rate, 0x1262 + std::uint64_t(k)), 0.12 + 0.03 * k);
    }
    for (int k = 0; k < 4; ++k) {
        m.add(0.01 + k * 2 * slot, kick(rate), 0.7);
    }
    // The theme: four bars over C, Am, F, G; then again in D.
    const Grid theme = {72, 0, 76, 0, 79, 0, 84, 0,  81, 0, 0, 79, 76, 0, 72, 0,
                        77, 0, 81, 0, 84, 0, 86, 84, 83, 0, 0, 0,  79, 0, 0,  0};
    const int roots[] = {48, 45, 41, 43};
    const bool minor[] = {false, true, false, false};
    // Section 0 starts at bar 2 in C; section 1 starts at bar 6, two semitones up, in D.
    for (int section = 0; section < 2; ++section) {
        const int up = section * 2;
        const double start = 0.01 + (2 + 4 * section) * bar;
        play(m, Inst::Brass, start, slot, theme, 0.7, up);
        play(m, Inst::Chime, start, slot, theme, 0.22, up + 12, 0.4);
        for (int b = 0; b < 4; ++b) {
            const double t = start + b * bar;
            const int r = roots[b] + up;
            const int third = minor[b] ? 3 : 4;
            // The bass plays root, fifth, octave, fifth on the beats.
            play(m, Inst::Bass, t, slot, {r, 0, r + 7, 0, r + 12, 0, r + 7, 0}, 0.7);
            // On the odd slots, a triad an octave above the root: the third is three semitones up
            // for the minor bar and four otherwise.
            for (int off = 1; off < 8; off += 2) {
                m.chord(Inst::Pluck, t + off * slot,
                        {double(r + 12), double(r + 12 + third), double(r + 19)}, 0.1, 0.22);
            }
            // Only the second time through: a bell arpeggio on every slot.
            if (section == 1) {
                const int arp[] = {r + 24, r + 24 + third, r + 31, r + 36};
                for (int k = 0; k < 8; ++k) {
                    m.note(Inst::Bell, t + k * slot, arp[k % 4], 0.08, 0.12);
                }
            }
        }
        // 32 slots of drums, four bars, with 14 coins spread over the same bars.
        drums(m, start, slot, 32, 0.7, 0x1263 + std::uint64_t(section));
        coins(m, start, start + 4 * bar, 14, 0.25, 0x1264 + std::uint64_t(section));
    }
    // The ending: D, G, A stabs, then D held with bells and a shower of coins.
    const double end = 0.01 + 10 * bar;
    const double stabTimes[] = {0, 3, 6};
    const int stabRoots[] = {50, 55, 57};
    for (int k = 0; k < 3; ++k) {
        // Stabs at slots 0, 3 and 6, each 1.6 slots long: major chords an octave above the root,
        // with the root an octave below in the bass.
        const double t = end + stabTimes[k] * slot;
        const int r = stabRoots[k] + 12;
        m.chord(Inst::Brass, t, {double(r), double(r + 4), double(r + 7), double(r + 12)},
                1.6 * slot, 0.4);
        m.note(Inst::Bass, t, stabRoots[k] - 12, 1.6 * slot, 0.8);
        m.add(t, kick(rate), 0.8);
        m.add(t, snare(rate, 0x1265 + std::uint64_t(k)), 0.4);
    }
    const double last = end + bar;
    // Sustains until 0.6 s before the end: for the 22.83 s clip, last ≈ 20.01 s, so the hold is
    // about 2.22 s.
    const double hold = total - last - 0.6;
    m.chord(Inst::Brass, last, {62, 66, 69, 74, 78}, hold, 0.4);
    m.chord(Inst::Pad, last, {50, 62, 66, 69, 74}, hold, 0.45);
    m.note(Inst::Bass, last, 38, hold, 0.8);
    m.add(last, kick(rate), 0.9);
    m.add(last, crash(rate, 0x1266, 2.4), 0.5);
    const int bells[] = {86, 90, 93, 98};
    // Chimes every 110 ms until 0.5 s before the end, fading linearly with time after `last`.
    for (int k = 0; last + 0.1 + 0.11 * k < total - 0.5; ++k) {
        m.note(Inst::Chime, last + 0.1 + 0.11 * k, bells[k % 4], 0.06,
               0.3 * (1.0 - (0.11 * k) / (total - last)));
    }
    coins(m, last, total - 0.4, 20, 0.3, 0x1267);
    return m.finish(0.92, 0.22);
}

// The free-spin music: sixteen bars that loop seamlessly.
Samples freeSpinLoop(int rate, int count) {
    Mix m(rate, count, true);
    // A bar is exactly a sixteenth of the clip, so the sixteen bars fill it end to end: 22.72 s
    // gives 1.42 s bars and 0.1775 s slots.
    const double bar = double(count) / rate / 16.0;
    const double slot = bar / 8.0;
    const Grid melody[16] = {
        {76, -1, 79, -1, 84, -1, 79, 76}, {76, -1, 72, -1, 69, -1, 72, 76},
        {77, -1, 81, -1, 84, -1, 81, 77}, {79, -1, 83, -1, 86, -1, -1, -1},
        {76, -1, 79, -1, 84, -1, 79, 76}, {76, -1, 72, -1, 69, -1, 72, 76},
        {77, -1, 81, -1, 84, -1, 81, 77}, {79, 77, 76, 74, 72, -1, -1, -1},
        {84, -1, 84, 83, 84, -1, 79, -1}, {81, -1, 81, 79, 81, -1, 76, -1},
        {77, 79, 81, 84, -1, 81, -1, 77}, {79, -1, -1, 74, 79, -1, 83, -1},
        {84, -1, 84, 83, 84, -1, 88, -1}, {86, -1, 84, -1, 81, -1, 76, -1},
        {77, -1, 81, -1, 84, -1, 81, -1}, {83, -1, 86, -1, 79, -1, -1, -1},
    };
    const int roots[] = {48, 45, 41, 43};
    const bool minor[] = {false, true, false, false};
    // The chords repeat every four bars over the roots 48, 45, 41 and 43; the second bar of each
    // group is minor.
    for (int b = 0; b < 16; ++b) {
        const double t = b * bar;
        const int r = roots[b % 4];
        const int third = minor[b % 4] ? 3 : 4;
        // Each bar is its own grid, so no note is held across a bar line. The lead plays bars 0 to
        // 7; in bars 8 to 15 the chime plays the tune, doubled by the lead an octave down.
        play(m, b < 8 ? Inst::Lead : Inst::Chime, t, slot, melody[b], b < 8 ? 0.55 : 0.7);
        if (b >= 8) {
            play(m, Inst::Lead, t, slot, melody[b], 0.3, -12);
        }
        // The bass plays root an octave down, fourth below, root, fourth below.
        play(m, Inst::Bass, t, slot, {r - 12, 0, r - 5, 0, r, 0, r - 5, 0}, 0.75);
        for (int off = 1; off < 8; off += 2) {
            m.chord(Inst::Pluck, t + off * slot,
                    {double(r + 12), double(r + 12 + third), double(r + 19)}, 0.08, 0.2);
        }
        // A fresh seed for each bar, so no two bars' drums use the same seeds.
        drums(m, t, slot, 8, 0.6, 0x1270 + std::uint64_t(b));
    }
    // Of all the clips here, only this loop goes through startAtZeroCrossing.
    return startAtZeroCrossing(m.finish(0.9, 0.15));
}

Samples click(int rate, int count) {
    Mix m(rate, count);
    Samples& s = m.samples();
    Rng rng(0x128);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        // An 1800 Hz tick with a 5 ms decay, a 620 Hz body with a 12 ms decay, and a 1.5 ms noise
        // burst, all after a 0.5 ms ramp-in.
        s[std::size_t(i)] = (std::sin(twoPi * 1800 * t) * std::exp(-t / 0.005) +
                             0.45 * std::sin(twoPi * 620 * t) * std::exp(-t / 0.012) +
                             0.5 * (rng.uniform() * 2 - 1) * std::exp(-t / 0.0015)) *
                            std::min(1.0, t / 0.0005);
    }
    return m.finish(0.85, 0.0);
}

// Three scatters: a quick run of bells over a rushing sweep.
Samples freeSpinTrigger(int rate, int count) {
    Mix m(rate, count);
    const double total = double(count) / rate;
    Samples& s = m.samples();
    Rng rng(0x129);
    BandPass bp;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double u = t / total;
        // Half a sine over the clip: zero at both ends and loudest in the middle, while the noise
        // band sweeps from 500 to 2200 Hz.
        const double env = std::sin(M_PI * u);
        s[std::size_t(i)] = 0.9 * env * bp(rng.uniform() * 2 - 1, 500 + 1700 * u, 0.4, rate);
    }
    const int run[] = {79, 84, 88, 91, 96};
    // Five chimes 40 ms apart, all started by 0.165 s.
    for (int k = 0; k < 5; ++k) {
        m.note(Inst::Chime, 0.005 + 0.04 * k, run[k], 0.05, 0.55);
    }
    return m.finish(0.9, 0.1);
}

} // namespace

// Each entry gives a resource name, a ClipFormat, a rate, a length in seconds and a generator
// taking rate and count.
std::vector<ClipRecipe> clipRecipes() {
    using F = ClipFormat;
    // id(101) gives "RESOURCE_ID_101".
    auto id = [](int n) { return QStringLiteral("RESOURCE_ID_%1").arg(n); };
    // Binds level by value, so a win tier fits the same (rate, count) call shape as the plain
    // generators.
    auto tierOf = [](int level) {
        return [level](int rate, int count) { return winTier(level, rate, count); };
    };
    // Binds the reel, which must be 1 to 5, in the same way.
    auto chimeOf = [](int reel) {
        return [reel](int rate, int count) { return scatterChime(reel, rate, count); };
    };
    return {
        {id(101), F::Pcm8, 11025, 0.37, spinWhirr},
        {id(102), F::Pcm8, 22050, 0.23, coinDrop},
        {id(103), F::Pcm8, 11025, 0.51, noCredit},
        {id(104), F::Pcm16, 22050, 0.16, reelThunk},
        {id(105), F::Pcm8, 11025, 1.14, tierOf(1)},
        {id(106), F::Pcm8, 11025, 1.16, loseWail},
        {id(107), F::Pcm16, 11025, 0.79, chimeOf(1)},
        {id(108), F::Pcm16, 11025, 0.79, chimeOf(2)},
        {id(109), F::Pcm16, 11025, 0.79, chimeOf(3)},
        {id(110), F::Pcm16, 11025, 0.79, chimeOf(4)},
        {id(111), F::Pcm16, 11025, 0.79, chimeOf(5)},
        {id(112), F::Pcm8, 11025, 1.70, tierOf(2)},
        {id(113), F::Pcm8, 11025, 1.70, tierOf(3)},
        {id(114), F::Pcm8, 11025, 1.76, tierOf(4)},
        {id(115), F::Pcm16, 11025, 0.96, shortFanfare},
        {id(117), F::Pcm8, 11025, 2.27, tierOf(6)},
        {id(118), F::Pcm8, 11025, 2.36, tierOf(7)},
        {id(119), F::Pcm8, 11025, 2.41, tierOf(8)},
        {id(120), F::Pcm8, 11025, 2.84, tierOf(9)},
        {id(121), F::Pcm8, 11025, 3.02, freeSpinAward},
        {id(122), F::Pcm8, 11025, 3.41, tierOf(10)},
        {id(123), F::Pcm16, 11025, 1.95, chordStabs},
        {id(124), F::Pcm8, 11025, 5.03, anticipation},
        {id(125), F::Pcm8, 11025, 5.87, freeSpinEnd},
        {id(126), F::Pcm8, 11025, 22.83, jackpot},
        {id(127), F::Pcm16, 11025, 22.72, freeSpinLoop},
        {id(128), F::Pcm8, 11025, 0.14, click},
        {id(129), F::MsAdpcm, 11025, 0.30, freeSpinTrigger},
    };
}

} // namespace tindaro::assetgen
