// Win presentation: line flash, scatter and wild animations, free-spin banner, win count-up
// and the payline view.

#include "table/kelbo.h"

namespace tindaro::table {

void Kelbo::tmrlineflash_Timer() {
    tmrlineflash->stop();
}

void Kelbo::Timerscatters_Timer() {}

void Kelbo::timerwild_Timer() {
    if (s_.spinwin < 1)
        timerwild->stop();
}

void Kelbo::Timerwincounter_Timer() {}

void Kelbo::tmrfrees_Timer() {
    tmrfrees->stop();
}

void Kelbo::Mnupaylines_Click() {}

void Kelbo::lin_MouseMove(int) {}

void Kelbo::Btnreturn2game_Click() {}

} // namespace tindaro::table
