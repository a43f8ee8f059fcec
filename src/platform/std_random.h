#pragma once

#include "random.h"

#include <random>

namespace tindaro::platform {

// One 64-bit Mersenne Twister, seeded once from std::random_device when it is made and never
// again. Each number takes the top 53 bits of one draw: uniform in [0, 1), every double of
// that grid equally likely.
class StdRandom final : public RandomSource {
public:
    StdRandom();
    double next() override;

private:
    std::mt19937_64 engine_;
};

} // namespace tindaro::platform
