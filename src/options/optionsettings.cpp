// The payout level, reel speed, sound and win counter of the options window. Each handler
// writes the player record at once; the spin, the sounds and the win count-up read it there
// the next time they need it. Nothing is stored here: the window's closing stores the record.

#include "options/optionswindow.h"
#include "table/kelbo.h"

namespace tindaro::options {

void OptionsWindow::Amtpayout_Click(int index, int /*value*/) {
    const std::int16_t levels[] = {5, 3, 1}; // Realistic, Loose, Dream Machine !!
    if (index >= 0 && index <= 2)
        main_.record().machinepay = levels[index];
}

void OptionsWindow::setspeed_Click(int index, int /*value*/) {
    const std::int16_t speeds[] = {1, 2, 4, 8, 10}; // milliseconds per frame
    if (index >= 0 && index <= 4)
        main_.record().reelspeed = speeds[index];
    // The option's own caption, not the pause.
    speedlab->setText(QStringLiteral("Current Speed =   ") + QString::number(index + 1));
}

void OptionsWindow::sounds_Click(int index, int /*value*/) {
    if (index == 1)
        main_.record().soundonoff = table::kTrue;
    else if (index == 2)
        main_.record().soundonoff = table::kFalse;
}

void OptionsWindow::wincounter_Click(int index, int /*value*/) {
    // Only the chosen option carries a caption, naming the state.
    if (index == 1) {
        main_.record().winroll = 1;
        wincounter[1]->setCaption(QStringLiteral(" ON"));
        wincounter[2]->setCaption({});
    } else if (index == 2) {
        main_.record().winroll = 0;
        wincounter[2]->setCaption(QStringLiteral(" OFF"));
        wincounter[1]->setCaption({});
    }
}

} // namespace tindaro::options
