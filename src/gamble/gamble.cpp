// The double-up on a win: the panel `pandouble`, its entry by the GAMBLE button, the colour
// and suit bets with the card and the history row, the collect (TAKE WIN) and the loss.
//
// The order of a gamble (all on the UI thread):
//   doublebutton_MouseDown: stop the win presentation, lock the table, open the panel, take
//     the amount out of the credit into `atrisk`, keyboard off, yield.
//   betblack_Click / betred_Click / suitbet_Click(i) -> bet(): clicks, history counter, card
//     drawn and recorded in the row, yield; then either the win (amount x2 or x4, panel stays
//     open) or the loss (LOSE banner, yield, 3 s sleep, panel closed, table unlocked).
//   cancelbet_Click: the amount at risk back into the credit, panel closed, table unlocked.
//   collectAtRisk (shut-down): the same collect, without its sound; the table stays locked.
//
// Money: the entry takes the amount out of `bank` and out of `total` (it is not won until it
// is collected); the collect puts what is at risk into both; a loss changes neither. So
// bank = amountinvested - wager + total holds throughout, and a lost gamble leaves `total`
// without the win it staked. Closing the game is not a lost bet: shut-down collects an amount
// still at risk (`atriskLive`) before it stores the record. A bet's card settles the amount
// the moment it is drawn (a win multiplies it, a loss ends it), before the bet yields, so a
// close at that yield or during the loss's pause collects what the card left.
//
// While a bet runs (from its press to its outcome) every button of the panel is disabled, so
// a press waiting at its yield cannot start a second bet or a collect inside it. A bet whose
// win could not be paid (the amount would pass the 32-bit range of the amount, the credit or
// the total) is not offered: its buttons are disabled and its win label hidden.

#include "core/gamble.h"
#include "core/checked.h"
#include "core/money.h"
#include "table/kelbo.h"

namespace tindaro::table {

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

const QByteArray& winSoundOf(const SoundBuffers& b, core::GambleBet bet) {
    switch (bet) {
    case core::GambleBet::black:
        return b.winsound2;
    case core::GambleBet::red:
        return b.winsound4;
    case core::GambleBet::hearts:
        return b.winsound3;
    case core::GambleBet::clubs:
        return b.winsound6;
    case core::GambleBet::diamonds:
        return b.winsound9;
    case core::GambleBet::spades:
        return b.winsound5;
    }
    return b.winsound2;
}

// The banner slide: made visible and moved down to its resting place, one twip at a time,
// without a pause or a yield.
void slideDown(ui::Image* banner) {
    for (int top = 10; top <= 4800; ++top) {
        banner->show();
        banner->move(700, top);
    }
}

bool colourPayable(Kelbo& w) {
    return core::betPayable(w.state().atrisk, 2, w.record().bank, w.record().total);
}

bool suitPayable(Kelbo& w) {
    return core::betPayable(w.state().atrisk, 4, w.record().bank, w.record().total);
}

// The bets on offer for the amount at risk: the buttons and the win label of a bet that could
// not be paid are disabled and hidden; the others are left as they are.
void withdrawUnpayableBets(Kelbo& w) {
    if (!colourPayable(w)) {
        w.betred->setEnabledFlag(false);
        w.betblack->setEnabledFlag(false);
        w.lblblackred->hide();
    }
    if (!suitPayable(w)) {
        for (int i = 1; i <= 4; ++i) {
            w.suitbet[i]->setEnabledFlag(false);
        }
        w.lblsuit->hide();
    }
}

// All seven buttons of the panel on or off.
void setPanelButtons(Kelbo& w, bool on) {
    w.betred->setEnabledFlag(on);
    w.betblack->setEnabledFlag(on);
    w.cancelbet->setEnabledFlag(on);
    for (int i = 1; i <= 4; ++i) {
        w.suitbet[i]->setEnabledFlag(on);
    }
}

// The win labels for the amount at risk; a label whose amount does not fit keeps its text.
void showWinLabels(Kelbo& w) {
    if (const auto t = core::colourWinText(w.state().atrisk)) {
        w.lblblackred->setText(text(*t));
    }
    if (const auto t = core::suitWinText(w.state().atrisk)) {
        w.lblsuit->setText(text(*t));
    }
}

// Draws one card (the bet has advanced the history counter already), records its suit in the
// history row and shows its face; returns the card.
int drawAndRecordCard(Kelbo& w) {
    KelboState& s = w.state();
    const int card = core::cardFromUniform(w.platform().random.next());
    const int cardicon = core::suitIconPicture(card);
    s.historypos = core::wrappedHistoryPos(s.historypos);
    const core::HistoryStep step = core::historyStep(s.historypos);
    for (int i = 0; i < step.moveCount; ++i) {
        const core::HistoryMove& m = step.moves[static_cast<std::size_t>(i)];
        w.historypic[m.button]->moveTwips(m.left, core::kHistoryTop);
    }
    if (step.iconButton != 0) {
        ui::ThreeDButton* b = w.historypic[step.iconButton];
        b->setPicture(w.imagelistcards.picture(cardicon));
        if (step.makeVisible) {
            b->showControl();
        }
    }
    w.piccardholder->setPicture(w.imagelistcards.picture(core::cardFacePicture(card)));
    return card;
}

void unlockTable(Kelbo& w) {
    for (int k = 1; k <= 5; ++k) {
        w.payline[k]->setEnabledFlag(true);
    }
    for (int k = 1; k <= 6; ++k) {
        w.play[k]->setEnabledFlag(true);
        w.pplay[k]->setEnabledFlag(true);
    }
    w.autoplayoff->setEnabledFlag(true);
    w.autoplayon->setEnabledFlag(true);
    w.coinsin->setEnabledFlag(true);
}

// The amount as the card leaves it: multiplied by a won bet, no longer at risk after a lost
// one.
void settle(Kelbo& w, core::GambleBet bet, bool won) {
    KelboState& s = w.state();
    if (!won) {
        s.atriskLive = false;
        return;
    }
    // The bet was only taken while its win fits; should it not fit now, the amount stays.
    if (const auto amount = core::wonAmount(s.atrisk, core::betMultiplier(bet))) {
        s.atrisk = *amount;
    }
}

void win(Kelbo& w, core::GambleBet bet) {
    KelboState& s = w.state();
    w.playSound(winSoundOf(w.sounds(), bet));
    setPanelButtons(w, true);
    w.risklab->setText(text(core::riskText(s.atrisk)));
    w.lblblackred->show();
    w.lblsuit->show();
    showWinLabels(w);
    withdrawUnpayableBets(w);
    slideDown(w.gamblewin);
}

void lose(Kelbo& w) {
    w.doublebutton->setEnabledFlag(false);
    w.playSound(w.sounds().losesound);
    slideDown(w.gamblelose);
    w.lblblackred->hide();
    w.lblsuit->hide();
    w.risklab->setText(text(std::string(core::kLostRiskText)));
    // Every panel button stays off (they are since the bet began): nothing can be pressed in
    // the panel while the loss shows.
    setPanelButtons(w, false);
    w.platform().runtime.yield();
    w.platform().runtime.sleep(3000);
    w.pandouble->hideControl();
    // The amount at risk left the credit and the total at the entry: nothing to book.
    w.showCredit();
    w.LABWIN->setText(QStringLiteral("No Win"));
    w.lblwin->setText(QStringLiteral(" "));
    unlockTable(w);
    w.refreshWindow();
    w.setKeyPreview(true);
}

// One bet of the whole amount at risk.
void bet(Kelbo& w, core::GambleBet kind, bool suit) {
    KelboState& s = w.state();
    // A bet whose win could no longer be paid (the credit rose meanwhile) is withdrawn.
    if (!core::betPayable(s.atrisk, core::betMultiplier(kind), w.record().bank, w.record().total)) {
        withdrawUnpayableBets(w);
        return;
    }
    w.playSound(w.sounds().clicksound);
    if (suit) {
        w.playSound(w.sounds().clicksound);
    }
    setPanelButtons(w, false);
    w.gamblewin->hide();
    core::checkedIncrement(s.historypos);
    w.risklab->setText(text(core::riskText(s.atrisk)));
    const int card = drawAndRecordCard(w);
    const bool won = core::betWins(kind, card);
    settle(w, kind, won);
    w.platform().runtime.yield();
    if (won) {
        win(w, kind);
    } else {
        lose(w);
    }
}

// The collect's booking and meters: the amount at risk into the credit and the total, the
// panel closed. False, with nothing changed, when the amount cannot be paid in full.
bool collect(Kelbo& w, bool withSound) {
    KelboState& s = w.state();
    core::PlayerRecord& rec = w.record();
    // What cannot be paid in full stays at risk, the panel open (only a note taken during the
    // gamble can bring the credit so near the 32-bit limit).
    i32 bank = rec.bank;
    i32 total = rec.total;
    if (!core::payGamble(bank, total, s.atrisk)) {
        return false;
    }
    s.atriskLive = false;
    w.pandouble->hideControl();
    w.doublebutton->setEnabledFlag(false);
    rec.bank = bank;
    rec.total = total;
    if (withSound) {
        w.playSound(w.sounds().winsound5);
    }
    w.showCredit();
    w.LABWIN->setText(text(core::decimalText(s.atrisk)));
    w.lblwin->setText(text(core::dollarMeterText(s.atrisk)));
    return true;
}

} // namespace

void Kelbo::doublebutton_MouseDown() {
    core::PlayerRecord& rec = g_.record;
    doublebutton->hideControl();
    playSound(snd_.clicksound);
    piccardholder->setPicture(imagelistcards.picture(core::kCardBackPicture));
    for (int i = 1; i <= 4; ++i) {
        suitbet[i]->setPicture(imagelistcards.picture(core::suitIconPicture(i)));
    }
    for (int k = 1; k <= 15; ++k) {
        flasher[k]->hideControl();
    }
    autoplayoff->setEnabledFlag(false);
    autoplayon->setEnabledFlag(false);

    tmrlineflash->stop();
    timerwild->stop();
    wildimage1->hideControl();
    wildimage2->hideControl();
    Timerscatters->stop();
    Timerwincounter->stop();

    doublebutton->setEnabledFlag(false);
    coinsin->setEnabledFlag(false);
    setPanelButtons(*this, true);
    pandouble->showControl();
    gamblewin->hide();
    gamblelose->hide();
    for (int k = 1; k <= 5; ++k) {
        payline[k]->setEnabledFlag(false);
    }
    for (int k = 1; k <= 6; ++k) {
        play[k]->setEnabledFlag(false);
        pplay[k]->setEnabledFlag(false);
    }

    s_.atrisk = s_.spinwin;
    if (s_.freespinheld > 0) {
        s_.atrisk = s_.freespinheld;
    }
    s_.freespinheld = 0;
    // The amount leaves the credit and the won-in-total statistic together; should that not
    // fit (it cannot with a credit of 0 or more), nothing is put at risk.
    i32 bank = rec.bank;
    i32 total = rec.total;
    if (!core::stakeGamble(bank, total, s_.atrisk)) {
        s_.atrisk = 0;
    }

    LABWIN->setText(text(core::decimalText(s_.atrisk)));
    lblwin->setText(text(core::dollarMeterText(s_.atrisk)));
    risklab->setText(text(core::riskText(s_.atrisk)));
    lblblackred->show();
    lblsuit->show();
    showWinLabels(*this);

    rec.bank = bank;
    rec.total = total;
    s_.atriskLive = true;
    showCredit();
    withdrawUnpayableBets(*this);
    setKeyPreview(false);
    p_.runtime.yield();
}

void Kelbo::betblack_Click() {
    bet(*this, core::GambleBet::black, false);
}

void Kelbo::betred_Click() {
    bet(*this, core::GambleBet::red, false);
}

void Kelbo::suitbet_Click(int index) {
    if (index < 1 || index > 4) {
        return;
    }
    bet(*this, core::suitBetOf(index), true);
}

void Kelbo::cancelbet_Click() {
    if (!collect(*this, /*withSound=*/true)) {
        return;
    }
    unlockTable(*this);
    refreshWindow();
    setKeyPreview(true);
}

void Kelbo::collectAtRisk() {
    // The table stays locked: the program is ending, and no spin may start in its last yield.
    if (s_.atriskLive) {
        collect(*this, /*withSound=*/false);
    }
}

} // namespace tindaro::table
