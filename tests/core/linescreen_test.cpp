#include "core/linescreen.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace tindaro::core;

// A small linear congruential generator: the same numbers on every run.
struct Numbers {
    std::uint32_t x = 2463534242u;
    std::uint32_t next() {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    }
};

void expectAllScreensAgree(const SpinRecords& records, PaylineSet expected) {
    EXPECT_EQ(screen::byScore(records), expected);
    EXPECT_EQ(screen::sse2(records), expected);
    EXPECT_EQ(screen::avx2(records), expected);
    EXPECT_EQ(payingPaylines(records), expected);
}

TEST(LineScreen, VectorScreensAgreeOnDrawnOutcomes) {
    if (!screen::sse2Available() || !screen::avx2Available()) {
        // Still compared below: a missing variant gives byScore()'s answer.
        RecordProperty("vector_screens", "not all available");
    }
    Numbers numbers;
    for (int i = 0; i < 20000; ++i) {
        SpinRecords records;
        clearSpinRecords(records);
        for (int reel = 1; reel <= kReels; ++reel) {
            drawReel(records, reel, static_cast<int>(numbers.next() % kStops) + 1);
        }
        const PaylineSet expected = screen::byScore(records);
        expectAllScreensAgree(records, expected);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(LineScreen, EveryPaylineAndEverySymbolIsSeen) {
    // One paying score at a time, in every score array and on every payline (entry 0 is no
    // payline and never counts).
    for (int index = 0; index < kLineSymbols; ++index) {
        const bool nine = kLineSymbolOrder[index] == Symbol::nine;
        for (int payline = 0; payline <= kPaylines; ++payline) {
            for (std::int16_t score : {15, 21, 25, 31, 35, 41, 45, 51}) {
                SpinRecords records;
                records.score[index][payline] = score;
                const bool pays = payline != 0 && (nine || score % 10 == 1);
                expectAllScreensAgree(records, pays ? PaylineSet{1} << payline : 0);
            }
        }
    }
}

TEST(LineScreen, ScoresOutsideTheirRangeNeverPay) {
    // Values that narrow to a paying byte if cut to 8 bits instead of saturated, and others.
    Numbers numbers;
    for (int i = 0; i < 2000; ++i) {
        SpinRecords records;
        for (auto& scores : records.score) {
            for (std::int16_t& score : scores) {
                const std::uint32_t n = numbers.next();
                score = (n & 1) ? static_cast<std::int16_t>((n >> 1) & 0xFFFF)
                                : static_cast<std::int16_t>(
                                      21 + 256 * static_cast<int>((n >> 1) % 9) - 1024);
            }
        }
        expectAllScreensAgree(records, screen::byScore(records));
        if (HasFailure()) {
            return;
        }
    }
}

} // namespace
