#include "sound.h"

#include <cmath>

namespace tindaro::assetgen {

std::vector<ClipRecipe> clipRecipes() {
    struct Row {
        int id;
        ClipFormat format;
        int rate;
        double seconds;
    };
    const Row rows[] = {
        {101, ClipFormat::Pcm8, 11025, 0.37},  {102, ClipFormat::Pcm8, 22050, 0.23},
        {103, ClipFormat::Pcm8, 11025, 0.51},  {104, ClipFormat::Pcm16, 22050, 0.16},
        {105, ClipFormat::Pcm8, 11025, 1.14},  {106, ClipFormat::Pcm8, 11025, 1.16},
        {107, ClipFormat::Pcm16, 11025, 0.79}, {108, ClipFormat::Pcm16, 11025, 0.79},
        {109, ClipFormat::Pcm16, 11025, 0.79}, {110, ClipFormat::Pcm16, 11025, 0.79},
        {111, ClipFormat::Pcm16, 11025, 0.79}, {112, ClipFormat::Pcm8, 11025, 1.70},
        {113, ClipFormat::Pcm8, 11025, 1.70},  {114, ClipFormat::Pcm8, 11025, 1.76},
        {115, ClipFormat::Pcm16, 11025, 0.96}, {117, ClipFormat::Pcm8, 11025, 2.27},
        {118, ClipFormat::Pcm8, 11025, 2.36},  {119, ClipFormat::Pcm8, 11025, 2.41},
        {120, ClipFormat::Pcm8, 11025, 2.84},  {121, ClipFormat::Pcm8, 11025, 3.02},
        {122, ClipFormat::Pcm8, 11025, 3.41},  {123, ClipFormat::Pcm16, 11025, 1.95},
        {124, ClipFormat::Pcm8, 11025, 5.03},  {125, ClipFormat::Pcm8, 11025, 5.87},
        {126, ClipFormat::Pcm8, 11025, 22.83}, {127, ClipFormat::Pcm16, 11025, 22.72},
        {128, ClipFormat::Pcm8, 11025, 0.14},  {129, ClipFormat::MsAdpcm, 11025, 0.30},
    };
    std::vector<ClipRecipe> out;
    for (const Row& r : rows) {
        out.push_back({QStringLiteral("RESOURCE_ID_%1").arg(r.id), r.format, r.rate, r.seconds,
                       [id = r.id](int rate, int count) {
                           std::vector<double> s(static_cast<std::size_t>(count));
                           for (int i = 0; i < count; ++i) {
                               const double t = double(i) / rate;
                               s[static_cast<std::size_t>(i)] =
                                   0.5 * std::sin(2 * M_PI * (200 + 10 * (id - 100)) * t) *
                                   std::sin(M_PI * i / count);
                           }
                           return s;
                       }});
    }
    return out;
}

} // namespace tindaro::assetgen
