/*
 * Tick-by-tick steps of the win presentation. The caller keeps each counter and passes it in by
 * reference on every tick. flashStep() walks the won paylines in ascending order, giving five
 * ticks to each and alternating shown and hidden ticks through loopindex. The scatter, wild and
 * banner steppers cycle frame and blink counters. winStepAfter() and countTick() drive the
 * count-up of a win. holdTick() times the free-spin hold. Counters advance through the checked
 * helpers from checked.h.
 */
#include "core/winshow.h"

#include "core/checked.h"

#include <array>

namespace tindaro::core {

namespace {

bool lineWon(const LineArray& winline, int line) {
    // The bounds test lets an out-of-range flashline read as not won instead of indexing past the
    // array.
    return line >= 1 && line <= kPaylines && winline[static_cast<std::size_t>(line)] > 0;
}

} // namespace

std::optional<FlashTick> flashStep(FlashPosition& p, const LineArray& winline,
                                   std::int16_t linesplayed) {
    const int lines = clampLines(linesplayed);
    bool anyWon = false;
    for (int k = 1; k <= lines; ++k) {
        anyWon = anyWon || lineWon(winline, k);
    }
    // When nothing was won, the function returns before any counter changes.
    if (!anyWon) {
        return std::nullopt;
    }

    checkedIncrement(p.flashtick);
    checkedIncrement(p.loopindex);

    // The search ends: some line among 1 to `lines` has won, and the line number only grows
    // until it passes `lines` and starts again at 1.
    for (;;) {
        if (p.flashline > lines || p.flashline < 0) {
            p.flashline = 1;
            p.flashtick = 1;
        }
        if (!lineWon(winline, p.flashline)) {
            ++p.flashline;
            p.flashtick = 1;
            continue;
        }
        if (p.flashtick > 5) {
            ++p.flashline;
            p.flashtick = 1;
            continue;
        }
        break;
    }

    if (p.loopindex > 1) {
        p.loopindex = 0;
    }
    // Trace of one line, starting from loopindex 0: ticks 1..4 give 1, 2→0, 1, 2→0, that is shown,
    // hidden, shown, hidden. Tick 5 would give 1 but is forced to 0, so it is hidden.
    if (p.flashtick == 5) {
        p.loopindex = 0;
    }
    return FlashTick{winline[static_cast<std::size_t>(p.flashline)], p.loopindex == 1};
}

void stepScatterFrame(std::int16_t& frame, std::int16_t& direction) {
    // For example, frame 15 sets falling and steps to 14. Frame 1 sets rising and steps to 2.
    if (frame >= kScatterFrames) {
        direction = 1;
    }
    if (frame == 1) {
        direction = 0;
    }
    if (direction == 1) {
        checkedDecrement(frame);
        if (frame < 1) {
            frame = 1;
        }
    } else {
        checkedIncrement(frame);
    }
}

std::int16_t nextWildFrame(std::int16_t frame) {
    checkedIncrement(frame);
    // For example, 17 steps to 18, which wraps back to 6.
    return frame > kWildFrames ? kWildLoopStart : frame;
}

BannerTick stepBanner(std::int16_t& ticks, std::int16_t& blink) {
    checkedIncrement(ticks);
    checkedIncrement(blink);
    // Blink cycles 1, 2, 3, 0, so it is shown only on phases 2 and 3.
    if (blink >= 4) {
        blink = 0;
    }
    const bool ends = ticks >= kBannerTicks;
    if (ends) {
        ticks = 0;
        blink = 0;
    }
    return BannerTick{ends, blink == 2 || blink == 3};
}

std::int16_t winStepAfter(std::int32_t counted) {
    struct Row {
        std::int32_t upTo;
        std::int16_t step;
    };
    static constexpr std::array<Row, 11> kSteps = {{
        {0, 0},
        {100, 1},
        {120, 14},
        {150, 20},
        {200, 30},
        {300, 40},
        {450, 60},
        {600, 80},
        {700, 100},
        {1000, 150},
        {1500, 200},
    }};
    // Rows are scanned in rising order and the first bound at or above counted wins. For example,
    // 130 gives 20, and 0 or less gives 0.
    for (const Row& row : kSteps) {
        if (counted <= row.upTo) {
            return row.step;
        }
    }
    return 500;
}

CountTick countTick(std::int32_t counted, std::int16_t step, std::int32_t win, bool rollUp) {
    if (!rollUp) {
        counted = win;
    }
    const bool fits = checkedAdd(counted, step);
    // The next step is chosen from the amount after the add. For example, counted 100 with step 1
    // reaches 101, so the next step is 14.
    const std::int16_t next = winStepAfter(counted);
    return CountTick{counted, next, !fits || counted >= win};
}

bool holdTick(std::int16_t& holdticks) {
    checkedIncrement(holdticks);
    if (holdticks < kHoldTicks) {
        return false;
    }
    holdticks = 0;
    return true;
}

} // namespace tindaro::core
