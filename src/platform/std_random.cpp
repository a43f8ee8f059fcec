/*
 * Seeds one 64-bit Mersenne Twister from eight random_device words and turns each draw into a
 * double in [0, 1).
 */
#include "std_random.h"

#include <array>

namespace tindaro::platform {

namespace {

std::mt19937_64 seededEngine() {
    std::random_device device;
    std::array<std::random_device::result_type, 8> words{};
    for (auto& w : words)
        w = device();
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937_64(seed);
}

} // namespace

StdRandom::StdRandom() : engine_(seededEngine()) {}

double StdRandom::next() {
    // An all-ones draw gives (2^53 - 1) * 2^-53, so the result stays below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

} // namespace tindaro::platform
