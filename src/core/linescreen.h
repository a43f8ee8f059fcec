#pragma once

// The screen behind payingPaylines(): the paylines on which some line symbol has a paying
// score. The same set is computed one score at a time, or many scores at once with the vector
// instructions of the processor at hand; payingPaylines() takes the fastest one available.
// Each is declared here so that the tests can hold them against each other.

#include "core/scoring.h"

namespace tindaro::core::screen {

// One symbol and payline at a time, by lineMatch().
PaylineSet byScore(const SpinRecords& records);

// Sixteen scores at a time (SSE2), or thirty-two (AVX2). Where the instructions are missing
// these give byScore()'s answer.
bool sse2Available();
PaylineSet sse2(const SpinRecords& records);
bool avx2Available();
PaylineSet avx2(const SpinRecords& records);

} // namespace tindaro::core::screen
