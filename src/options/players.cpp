// The player places: choosing one, naming it and clearing its credit and statistics.

#include "options/optionswindow.h"
#include "options/statistics.h"
#include "table/kelbo.h"

namespace tindaro::options {

// A spin still running books its stake and win into the record in force, and so does a
// free-spin series until its total is collected: until then the current place is neither left
// nor cleared. (What they book while the window is open is stored as it is booked:
// Kelbo::storeIfOptionsOpen.)
bool OptionsWindow::placeBooking() const {
    const table::KelboState& s = main_.state();
    return s.spinning || s.freespinmode == table::kTrue || s.freespinsawarded > 0;
}

bool OptionsWindow::storePlace() {
    const bool stored = main_.storeRecord();
    const int place = currentPlace();
    if (!stored && place != 0)
        unsaved_.emplace(place, main_.record());
    else if (unsaved_ && unsaved_->first == place)
        unsaved_.reset();
    return stored;
}

void OptionsWindow::machine_Click(int index, int /*value: not looked at*/) {
    if (index < 1 || index > core::playerPlaces)
        return;
    core::PlayerRecord& rec = main_.record();

    // The place stays while it books: the option goes back to the current place.
    if (placeBooking() && index != currentPlace()) {
        if (const int n = currentPlace())
            machine[n]->setSelected(true);
        else
            machine[index]->setSelected(false);
        return;
    }

    // 1, 2. The place, and the values it is read over.
    main_.program().playerno = QString::number(index);
    core::clearBeforePlaceRead(rec);

    // 3. Its eleven keys; every key that does not read sets the reel speed to 1.
    // A place whose store was refused meanwhile comes back as the table left it.
    if (unsaved_ && unsaved_->first == index) {
        rec = unsaved_->second;
    } else {
        const QString section = QString::fromStdString(core::placeSection(std::to_string(index)));
        platform::SettingsStore& settings = main_.platform().settings;
        core::applyStoredTexts(
            rec,
            [&](std::string_view key) {
                return settings
                    .read(section,
                          QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())))
                    .toStdString();
            },
            [](core::PlayerRecord& r, std::string_view) { r.reelspeed = 1; });
    }
    // A store changed by hand gets the start-up's mends: no win could stand with a payout
    // level below 1, and a reel speed above 10 would pause the reels for seconds per frame.
    rec.machinepay = core::correctedMachinePay(rec.machinepay);
    if (rec.reelspeed > 10)
        rec.reelspeed = 10;

    // 4.
    main_.platform().runtime.yield();
    // Another place chosen meanwhile has done the steps below for itself.
    if (main_.program().playerno != QString::number(index))
        return;

    // 5. The main window.
    main_.showCredit();
    main_.setCaption(kMainCaption + shownName(rec.currentplayer));

    // 6, 7. The place's caption and its statistics.
    machine[index]->setCaption(rec.currentplayer.empty() ? QStringLiteral("Vacant")
                                                         : shownName(rec.currentplayer));
    writePlaceStatistics();

    // 8, 9. The place's win counter and reel speed; sound and payout options stay as they are.
    selectWinCounter();
    selectReelSpeed();
}

void OptionsWindow::player1_KeyPress(int& ascii) {
    if (ascii != 13)
        return;
    ascii = 0; // the box does not take the Enter
    core::PlayerRecord& rec = main_.record();
    const QString typed = player1->text();
    const qsizetype length = typed.toUcs4().size();
    if (length == 0 || length > 12) {
        main_.platform().messages.show(QStringLiteral("Tindaro"),
                                       length == 0 ? QStringLiteral("Nothing Entered")
                                                   : QStringLiteral("Name Too Long"),
                                       platform::BoxIcon::Information, platform::BoxButtons::Ok);
        player1->setText({});
        lblcurrentplayer->setText(kCurrentPlayerNamed + shownName(rec.currentplayer));
        return;
    }
    rec.currentplayer = typed.toStdString();
    player1->setText({});
    const QString shown = shownName(rec.currentplayer);
    lblcurrentplayer->setText(kCurrentPlayerNamed + shown);
    main_.showCredit();
    main_.setCaption(kMainCaption + shown);
    if (const int n = currentPlace())
        machine[n]->setCaption(shown);
    if (!storePlace())
        main_.reportStoreFailure();
}

void OptionsWindow::Btndeletedetails_Click() {
    const platform::BoxAnswer answer = main_.platform().messages.show(
        QStringLiteral("Tindaro"),
        QStringLiteral("Are you sure you want to Delete Current Player's Details ?"),
        platform::BoxIcon::Critical, platform::BoxButtons::YesNo);
    // While the place books a spin or a series, clearing it would leave the rest of that
    // booking on a cleared record (a win with no total, a stake from no credit): Yes then
    // closes the window as No does.
    if (answer != platform::BoxAnswer::Yes || placeBooking()) {
        requestClose();
        return;
    }
    // The credit and statistics go; name and preferences stay.
    core::PlayerRecord& rec = main_.record();
    rec.amountinvested = 0;
    rec.wager = 0;
    rec.total = 0;
    rec.bank = 0;
    rec.games = 0;
    rec.howmanyspins = 0;
    // The closing below stores the record once more and reports a store that fails.
    (void)storePlace();

    lblcurrentplayer->setText(kCurrentPlayerPlayed + shownName(rec.currentplayer));
    const std::pair<BoxLabel*, Stat> labels[] = {
        {lblgames, Stat::games},        {lblwager, Stat::wager},
        {lbltotalwon, Stat::totalwon},  {lblwinlose, Stat::winlose},
        {lblreturned, Stat::returned},  {lblinvested, Stat::invested},
        {lblfreespins, Stat::freespins}};
    for (const auto& [label, stat] : labels) {
        QString text = numberedText(StatWriter::Place, stat);
        if (stat != Stat::returned)
            text += statNumber(rec, stat).value_or(QString());
        label->setText(text);
    }
    // The credit meters are emptied, not set to 0.
    main_.PANELBANK->setText({});
    main_.Lblcredit->setText({});
    requestClose();
}

} // namespace tindaro::options
