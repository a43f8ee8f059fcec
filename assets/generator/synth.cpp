/*
 * Renders instrument notes, drums and effects into buffers of doubles, then sums them in a Mix and
 * finishes it. Each generator starts from a zeroed buffer made by blank, computes one sample per
 * index from t = i / rate, and shapes it with an exponential or ADSR envelope. note picks fmBell
 * or additive and the parameters for each Inst. Mix::add lays a sound in at a time offset,
 * wrapping or dropping what falls outside. finish then adds reverb, limits, scales and fades out_
 * in place, so every add must come before it.
 */
#include "synth.h"

#include "art.h"

#include <algorithm>
#include <cmath>

namespace tindaro::assetgen::synth {

namespace {

constexpr double twoPi = 2.0 * M_PI;

// The length is ceil(seconds * rate), and never less than one sample; for example 0.25 s at 44100
// Hz gives 11025 samples.
Samples blank(int rate, double seconds) {
    return Samples(static_cast<std::size_t>(std::max(1.0, std::ceil(seconds * rate))), 0.0);
}

// Attack, decay to sustain, hold, release from wherever the note stood.
double adsr(double t, double hold, double a, double d, double s, double r) {
    // A linear rise from 0 to 1 over a, a linear fall to s over d, then s held.
    auto level = [&](double u) {
        if (u < a) {
            return u / a;
        }
        if (u < a + d) {
            return 1.0 - (1.0 - s) * (u - a) / d;
        }
        return s;
    };
    // After hold, the release falls linearly to zero over r from level(hold). A note released
    // mid-attack (hold 0.02, a 0.03) therefore fades from 0.667, not from the sustain level.
    if (t <= hold) {
        return level(t);
    }
    return level(hold) * std::max(0.0, 1.0 - (t - hold) / r);
}

// A short ramp in, to keep every onset free of clicks.
double ramp(double t, double seconds) {
    return t < seconds ? t / seconds : 1.0;
}

// `ring` is both the buffer length and the decay scale: exp(-4.6) is about 0.01, so the amplitude
// has fallen near 40 dB by the last sample.
Samples fmBell(int rate, double f, double ring, double ratio, double index, double shimmer) {
    Samples out = blank(rate, ring);
    const double nyquist = rate * 0.45;
    // Modulation depth is scaled down above 900 Hz so high notes stay less harsh; at f = 1800 the
    // index is halved.
    const double idx = std::min(index, index * 900.0 / f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double env = std::exp(-t * 4.6 / ring) * ramp(t, 0.002);
        // The modulator decays faster than the carrier (6 against 4.6 per ring), so the tone grows
        // purer as it rings.
        const double mod = idx * std::exp(-t * 6.0 / ring) * std::sin(twoPi * f * ratio * t);
        double v = std::sin(twoPi * f * t + mod);
        // The octave shimmer and the 3.01 partial are added only while they stay under 0.45 of the
        // rate.
        if (shimmer > 0 && 2 * f < nyquist) {
            v += shimmer * std::exp(-t * 9.0 / ring) * std::sin(twoPi * 2.0 * f * t);
        }
        if (3.01 * f < nyquist) {
            v += 0.12 * std::exp(-t * 12.0 / ring) * std::sin(twoPi * 3.01 * f * t);
        }
        out[i] = env * v;
    }
    return out;
}

// Additive voices: harmonic n at amplitude weight(n, t), kept under the Nyquist limit.
template <class Weight, class Env, class Pitch>
Samples additive(int rate, double f, double seconds, int maxHarmonic, Weight weight, Env env,
                 Pitch pitch) {
    Samples out = blank(rate, seconds);
    const double nyquist = rate * 0.45;
    // One phase accumulator per harmonic, so a pitch curve from `pitch` glides without phase
    // jumps; phase[0] is never used.
    std::vector<double> phase(static_cast<std::size_t>(maxHarmonic + 1), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double fi = f * pitch(t);
        double v = 0;
        // Harmonics rise with n, so the loop stops at the first one past the limit: every later
        // one would be past it too.
        for (int n = 1; n <= maxHarmonic && n * fi < nyquist; ++n) {
            phase[static_cast<std::size_t>(n)] += twoPi * n * fi / rate;
            v += weight(n, t) * std::sin(phase[static_cast<std::size_t>(n)]);
        }
        out[i] = env(t) * v;
    }
    return out;
}

// One-pole filters on noise.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : rng_(seed) {}
    // Maps rng_.uniform() from 0..1 onto -1..1; the filtering is done by the callers' own one-pole
    // state.
    double white() { return rng_.uniform() * 2.0 - 1.0; }

private:
    Rng rng_;
};

} // namespace

double midiHz(double note) {
    // Equal temperament around A4: note 69 gives 440 Hz, 81 gives 880 Hz, and 60 about 261.6 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Samples note(Inst inst, int rate, double f, double hold) {
    switch (inst) {
    case Inst::Bell:
        // The bells have no release stage: they ring half a second (Bell) or 0.4 s (Chime) past
        // hold, and never less than 0.6 or 0.5 s.
        return fmBell(rate, f, std::max(0.6, hold + 0.5), 1.4, 1.6, 0.0);
    case Inst::Chime:
        return fmBell(rate, f, std::max(0.5, hold + 0.4), 3.5, 1.2, 0.35);
    case Inst::Brass: {
        const double r = 0.09;
        return additive(
            rate, f, hold + r, 12,
            [&](int n, double t) {
                // The brightness rises from 0.35 to 0.85 over the first 60 ms. Harmonic n is
                // weighted bright^(n-1)/n, so the upper harmonics swell in during the attack.
                const double bright = 0.35 + 0.5 * std::min(1.0, t / 0.06);
                return std::pow(bright, n - 1) / n;
            },
            [&](double t) { return 0.55 * adsr(t, hold, 0.03, 0.12, 0.75, r); },
            [&](double t) {
                // The vibrato depth fades in between 0.15 and 0.35 s, up to 0.5%. The exp term
                // starts the note 2% flat and settles within a few tens of milliseconds.
                const double depth = 0.005 * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
                return 1.0 + depth * std::sin(twoPi * 5.5 * t) - 0.02 * std::exp(-t / 0.02);
            });
    }
    case Inst::Lead: {
        const double r = 0.05;
        return additive(
            rate, f, hold + r, 15, [](int n, double) { return n % 2 ? 1.0 / n : 0.08 / n; },
            [&](double t) { return 0.5 * adsr(t, hold, 0.004, 0.08, 0.6, r); },
            [](double t) { return 1.0 + 0.003 * std::sin(twoPi * 6 * t); });
    }
    case Inst::Pluck: {
        // The pluck lasts `ring` rather than hold plus a release. Its decay lives in the harmonic
        // weights, where higher harmonics die faster, and the envelope is only the onset ramp.
        const double ring = std::max(0.5, hold + 0.4);
        return additive(
            rate, f, ring, 10,
            [&](int n, double t) {
                return std::pow(n, -1.1) * std::exp(-t * (2.5 + 1.8 * n) / ring * 2.0);
            },
            [&](double t) { return 0.8 * ramp(t, 0.002); }, [](double) { return 1.0; });
    }
    case Inst::Bass: {
        const double r = 0.06;
        return additive(
            rate, f, hold + r, 4,
            [](int n, double) { return n == 1 ? 1.0 : (n == 2 ? 0.45 : (n == 3 ? 0.18 : 0.06)); },
            [&](double t) { return 0.7 * adsr(t, hold, 0.006, 0.15, 0.7, r); },
            [](double) { return 1.0; });
    }
    case Inst::Pad: {
        const double r = 0.4;
        Samples a = additive(
            rate, f, hold + r, 6, [](int n, double) { return 1.0 / (n * n); },
            [&](double t) { return 0.3 * adsr(t, hold, 0.15, 0.2, 0.85, r); },
            [](double) { return 1.0; });
        // A second voice 0.6% sharp beats against the first and gives the pad its movement. Both
        // buffers have the same length, so the sum covers all of a.
        Samples b = additive(
            rate, f * 1.006, hold + r, 6, [](int n, double) { return 1.0 / (n * n); },
            [&](double t) { return 0.3 * adsr(t, hold, 0.15, 0.2, 0.85, r); },
            [](double) { return 1.0; });
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            a[i] += b[i];
        }
        return a;
    }
    }
    // Reached only for a value outside the enumerators, and then it yields an empty buffer.
    return {};
}

Samples kick(int rate) {
    Samples out = blank(rate, 0.25);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch sweeps from 158 Hz down toward 48 Hz with a 30 ms time constant. The phase is
        // accumulated so the sweep stays continuous.
        phase += twoPi * (48 + 110 * std::exp(-t / 0.03)) / rate;
        out[i] = std::sin(phase) * std::exp(-t / 0.09) * ramp(t, 0.001);
    }
    return out;
}

Samples snare(int rate, std::uint64_t seed) {
    Samples out = blank(rate, 0.22);
    Noise noise(seed);
    double low = 0, lower = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double w = noise.white();
        // Two one-pole low-passes of different speed; their difference is a band of the noise. A
        // 185 Hz tone decaying over 40 ms gives the drum its body.
        low += 0.5 * (w - low);
        lower += 0.08 * (w - lower);
        const double band = low - lower;
        out[i] = (1.3 * band * std::exp(-t / 0.07) +
                  0.5 * std::sin(twoPi * 185 * t) * std::exp(-t / 0.04)) *
                 ramp(t, 0.001);
    }
    return out;
}

Samples hat(int rate, std::uint64_t seed) {
    Samples out = blank(rate, 0.07);
    Noise noise(seed);
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double w = noise.white();
        // White noise minus its low-passed copy leaves the high end, a high-pass for the hat.
        low += 0.35 * (w - low);
        out[i] = (w - low) * std::exp(-t / 0.018) * ramp(t, 0.0005);
    }
    return out;
}

Samples crash(int rate, std::uint64_t seed, double seconds) {
    Samples out = blank(rate, seconds);
    Noise noise(seed);
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double w = noise.white();
        low += 0.3 * (w - low);
        // The linear tail reaches zero exactly at `seconds`, so the crash ends in silence whatever
        // the exponential has left.
        const double tail = std::max(0.0, 1.0 - t / seconds);
        out[i] = (w - low) * std::exp(-t / (seconds * 0.3)) * tail * ramp(t, 0.001);
    }
    return out;
}

Samples clink(int rate, double f, std::uint64_t seed) {
    Samples out = blank(rate, 0.16);
    Noise noise(seed);
    // Four inharmonic partials, each with its own weight and decay; any partial at or above 0.45
    // of the rate is skipped.
    const double partials[] = {1.0, 2.76, 5.40, 8.93};
    const double weights[] = {1.0, 0.6, 0.35, 0.2};
    const double decays[] = {0.05, 0.035, 0.022, 0.015};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            if (f * partials[k] < rate * 0.45) {
                v += weights[k] * std::sin(twoPi * f * partials[k] * t) * std::exp(-t / decays[k]);
            }
        }
        // A 2 ms burst of noise gives the strike.
        v += 0.5 * noise.white() * std::exp(-t / 0.002);
        out[i] = v * ramp(t, 0.0005);
    }
    return out;
}

Mix::Mix(int rate, int count, bool circular)
    : rate_(rate), circular_(circular), out_(static_cast<std::size_t>(count), 0.0) {}

void Mix::add(double at, const Samples& sound, double gain) {
    const long n = static_cast<long>(out_.size());
    // The start is rounded to the nearest sample. In a circular mix, indices wrap: with n = 100, j
    // = -3 lands at 97 and j = 105 at 5. Otherwise samples outside the buffer are dropped.
    const long start = std::lround(at * rate_);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (circular_) {
            j = ((j % n) + n) % n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        out_[static_cast<std::size_t>(j)] += gain * sound[i];
    }
}

void Mix::note(Inst inst, double at, double midi, double hold, double gain) {
    add(at, synth::note(inst, rate_, midiHz(midi), hold), gain);
}

void Mix::chord(Inst inst, double at, std::initializer_list<double> midis, double hold,
                double gain) {
    for (double m : midis) {
        note(inst, at, m, hold, gain);
    }
}

Samples Mix::finish(double peak, double room) {
    const std::size_t n = out_.size();
    if (room > 0) {
        // Four combs in parallel, two all-passes in series. A circular mix runs through twice
        // so its tail wraps into its start.
        const double scale = rate_ / 11025.0;
        // The delay lengths are tuned for 11025 Hz and scaled to the rate; at 44100 Hz the combs
        // are 1348, 1556, 1724 and 1868 samples, and the all-passes 452 and 148.
        const int combLengths[] = {int(337 * scale), int(389 * scale), int(431 * scale),
                                   int(467 * scale)};
        const int allLengths[] = {int(113 * scale), int(37 * scale)};
        std::vector<Samples> combs;
        for (int len : combLengths) {
            combs.emplace_back(static_cast<std::size_t>(len), 0.0);
        }
        std::vector<Samples> alls;
        for (int len : allLengths) {
            alls.emplace_back(static_cast<std::size_t>(len), 0.0);
        }
        std::vector<std::size_t> ci(4, 0), ai(2, 0);
        Samples wet(n, 0.0);
        // The delay lines and their indices carry over into the second pass, so the reverb tail
        // left by the clip's end feeds into its start. wet is simply overwritten on that pass.
        const int passes = circular_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                const double x = out_[i];
                double y = 0;
                for (std::size_t c = 0; c < 4; ++c) {
                    Samples& buf = combs[c];
                    const double d = buf[ci[c]];
                    // Each comb reads the delayed sample, then writes input plus 0.78 of it back.
                    // The four outputs are averaged before the all-passes.
                    buf[ci[c]] = x + 0.78 * d;
                    ci[c] = (ci[c] + 1) % buf.size();
                    y += d;
                }
                y *= 0.25;
                for (std::size_t a = 0; a < 2; ++a) {
                    Samples& buf = alls[a];
                    const double d = buf[ai[a]];
                    const double v = y + 0.5 * d;
                    buf[ai[a]] = v;
                    ai[a] = (ai[a] + 1) % buf.size();
                    y = d - 0.5 * v;
                }
                wet[i] = y;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            out_[i] += room * wet[i];
        }
    }
    // Starting at 1e-9 keeps the drive finite when the mix is silent.
    double top = 1e-9;
    for (double v : out_) {
        top = std::max(top, std::abs(v));
    }
    // Drive into a soft limiter, then set the peak.
    const double drive = 1.3 / top;
    double limited = 1e-9;
    for (double& v : out_) {
        v = std::tanh(v * drive);
        limited = std::max(limited, std::abs(v));
    }
    for (double& v : out_) {
        v *= peak / limited;
    }
    // Only a one-shot mix is faded; a circular one keeps its ends untouched so the loop seam stays
    // continuous. At 44100 Hz the fade-in is 45 samples and the fade-out 264, and the last sample
    // becomes zero.
    if (!circular_) {
        const std::size_t in = std::min<std::size_t>(n, std::size_t(rate_ * 0.001) + 1);
        for (std::size_t i = 0; i < in; ++i) {
            out_[i] *= double(i) / double(in);
        }
        const std::size_t fade = std::min<std::size_t>(n, std::size_t(rate_ * 0.006));
        for (std::size_t i = 0; i < fade; ++i) {
            out_[n - 1 - i] *= double(i) / double(fade);
        }
    }
    return out_;
}

Samples startAtZeroCrossing(const Samples& loop) {
    // The gentlest upward crossing shortly before the loop's end: the clip then opens with a
    // moment of the last bar, and its first beat stays whole.
    const std::size_t n = loop.size();
    std::size_t best = 0;
    double bestStep = 1e9;
    // The search covers the last 4000 samples, or from index 1 when the clip is shorter. Among
    // upward crossings, the one with the smallest step wins, and the strict comparison keeps the
    // earliest of equal steps.
    for (std::size_t i = n > 4000 ? n - 4000 : 1; i < n; ++i) {
        if (loop[i - 1] < 0 && loop[i] >= 0 && loop[i] - loop[i - 1] < bestStep) {
            bestStep = loop[i] - loop[i - 1];
            best = i;
        }
    }
    // The output is rotated so the chosen sample comes first. If no crossing was found, best stays
    // 0 and the clip is returned unchanged.
    Samples out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = loop[(i + best) % n];
    }
    return out;
}

} // namespace tindaro::assetgen::synth
