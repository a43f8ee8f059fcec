/*
 * Finds the paylines on which some line symbol's score pays, in three interchangeable ways that
 * give the same set. byScore() asks lineMatch() about each symbol and payline in turn. sse2() and
 * avx2() narrow each symbol's 26 scores to bytes, compare them all at once against the paying
 * values, and OR the match masks over every symbol before mapping byte positions to payline bits.
 * Bit n of the result stands for payline n. The SSE2 screen is chosen at compile time and the AVX2
 * screen by a CPU check at run time, and each falls back to byScore() where it is unavailable.
 */
#include "core/linescreen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TINDARO_SCREEN_AVX2 1
#endif

namespace tindaro::core::screen {

namespace {

// The vector screens AND their result with this mask, which drops bits of lanes outside the played
// paylines.
constexpr PaylineSet kAllPaylines = playedPaylines(kPaylines);
// Score-array index of the one symbol that both vector loops screen with Nine = true.
constexpr int kNine = scoreIndex(Symbol::nine);

// The vector screens read a score array's 26 entries as 16-bit lanes.
static_assert(sizeof(LineArray) == (kPaylines + 1) * sizeof(std::int16_t));

} // namespace

PaylineSet byScore(const SpinRecords& records) {
    PaylineSet paylines = 0;
    for (int index = 0; index < kLineSymbols; ++index) {
        for (int payline = 1; payline <= kPaylines; ++payline) {
            // Once set, a bit stays set, so a payline that pays for several symbols appears once.
            if (lineMatch(kLineSymbolOrder[index], records.score[index][payline]) != 0) {
                paylines |= PaylineSet{1} << payline;
            }
        }
    }
    return paylines;
}

// The vector screens narrow the scores to bytes with signed saturation: a score outside -128..127
// becomes -128 or 127, neither of which pays, so the set is exactly byScore()'s. Each byte is
// compared with the paying scores 21, 31, 41 and 51, and for `nine` also 15, 25, 35 and 45.

#if defined(__SSE2__)

namespace {

// Gives 0xFF in every byte equal to a paying score and 0 elsewhere; ORing the compare masks makes
// a match on any one value enough. Nine adds the four extra compares at compile time, so the other
// symbols do not pay for them.
template <bool Nine> inline __m128i payingLanes(__m128i s) {
    __m128i lanes = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(21)), _mm_cmpeq_epi8(s, _mm_set1_epi8(31))),
        _mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(41)), _mm_cmpeq_epi8(s, _mm_set1_epi8(51))));
    if constexpr (Nine) {
        lanes =
            _mm_or_si128(lanes, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(15)),
                                                          _mm_cmpeq_epi8(s, _mm_set1_epi8(25))),
                                             _mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8(35)),
                                                          _mm_cmpeq_epi8(s, _mm_set1_epi8(45)))));
    }
    return lanes;
}

inline __m128i load128(const std::int16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Entries 0..15 of the array into `low`, entries 10..25 into `high`.
template <bool Nine> inline void screen128(const LineArray& scores, __m128i& low, __m128i& high) {
    const std::int16_t* p = scores.data();
    // The second pair starts at entry 10 rather than 16 so that its last load, entries 18..25,
    // ends at the array's end instead of reading past it. Entries 10..15 are screened twice, which
    // does no harm under OR.
    low = _mm_or_si128(low, payingLanes<Nine>(_mm_packs_epi16(load128(p), load128(p + 8))));
    high = _mm_or_si128(high, payingLanes<Nine>(_mm_packs_epi16(load128(p + 10), load128(p + 18))));
}

} // namespace

// Fixed at compile time: this branch is built only when the target has SSE2.
bool sse2Available() {
    return true;
}

PaylineSet sse2(const SpinRecords& records) {
    __m128i low = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    for (int index = 0; index < kLineSymbols; ++index) {
        if (index == kNine) {
            screen128<true>(records.score[index], low, high);
        } else {
            screen128<false>(records.score[index], low, high);
        }
    }
    // movemask takes each byte's top bit, so bit i of lowBits is entry i and bit j of highBits is
    // entry 10 + j. Shifting by 10 lines them up: high byte 15 becomes bit 25, payline 25. The
    // overlapping bits 10..15 coincide under OR.
    const auto lowBits = static_cast<PaylineSet>(_mm_movemask_epi8(low));
    const auto highBits = static_cast<PaylineSet>(_mm_movemask_epi8(high));
    return (lowBits | (highBits << 10)) & kAllPaylines;
}

#else

// Without SSE2 at compile time, sse2() is byScore() itself, so it still gives the same set.
bool sse2Available() {
    return false;
}
PaylineSet sse2(const SpinRecords& records) {
    return byScore(records);
}

#endif

#if defined(TINDARO_SCREEN_AVX2)

namespace {

template <bool Nine> __attribute__((target("avx2"))) inline __m256i payingLanes256(__m256i s) {
    __m256i lanes = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(21)),
                                                    _mm256_cmpeq_epi8(s, _mm256_set1_epi8(31))),
                                    _mm256_or_si256(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(41)),
                                                    _mm256_cmpeq_epi8(s, _mm256_set1_epi8(51))));
    if constexpr (Nine) {
        lanes = _mm256_or_si256(
            lanes, _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(15)),
                                                   _mm256_cmpeq_epi8(s, _mm256_set1_epi8(25))),
                                   _mm256_or_si256(_mm256_cmpeq_epi8(s, _mm256_set1_epi8(35)),
                                                   _mm256_cmpeq_epi8(s, _mm256_set1_epi8(45)))));
    }
    return lanes;
}

// Entries 0..15 and 10..25 of the array, narrowed into one vector. The narrowing works within
// each 128-bit half, so the bytes hold entries 0..7, 10..17, 8..15 and 18..25.
template <bool Nine>
__attribute__((target("avx2"))) inline __m256i screen256(const LineArray& scores) {
    const std::int16_t* p = scores.data();
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // As in screen128, the second load starts at entry 10 so that it ends at entry 25.
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 10));
    return payingLanes256<Nine>(_mm256_packs_epi16(first, last));
}

// Compiled for AVX2 whatever the file's own target is, so it is reached only through avx2() after
// avx2Available() has said yes.
__attribute__((target("avx2"))) PaylineSet avx2Screen(const SpinRecords& records) {
    __m256i lanes = _mm256_setzero_si256();
    for (int index = 0; index < kLineSymbols; ++index) {
        lanes = _mm256_or_si256(lanes, index == kNine ? screen256<true>(records.score[index])
                                                      : screen256<false>(records.score[index]));
    }
    const auto bits = static_cast<PaylineSet>(_mm256_movemask_epi8(lanes));
    // Undoes the per-half interleave. Bits 0..7 stay as entries 0..7, bits 8..15 move to 10..17,
    // bits 16..23 to 8..15 and bits 24..31 to 18..25. For example, byte 24 holds entry 18 and
    // lands on bit 18.
    const PaylineSet paylines = (bits & 0xFFu) | ((bits >> 8 & 0xFFu) << 10) |
                                ((bits >> 16 & 0xFFu) << 8) | ((bits >> 24) << 18);
    return paylines & kAllPaylines;
}

} // namespace

bool avx2Available() {
    // Evaluated once, on the first call. __builtin_cpu_init() fills the CPU data that
    // __builtin_cpu_supports() reads.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

PaylineSet avx2(const SpinRecords& records) {
    // The check is repeated on every call (a cached flag after the first), so callers need no
    // check of their own.
    return avx2Available() ? avx2Screen(records) : byScore(records);
}

#else

bool avx2Available() {
    return false;
}
PaylineSet avx2(const SpinRecords& records) {
    return byScore(records);
}

#endif

} // namespace tindaro::core::screen
