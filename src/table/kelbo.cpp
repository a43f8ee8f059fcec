// The main window's construction, its timers, and the small services its handlers share:
// sounds, the credit meters, the repaint and the storing of the player record.

#include "table/kelbo.h"

#include "core/money.h"
#include "options/aboutbox.h"
#include "options/optionswindow.h"
#include "options/paytablewindow.h"

namespace tindaro::table {

Kelbo::Kelbo(platform::Platform platform) : p_(platform) {
    buildLayout();
    createTimers();
}

Kelbo::~Kelbo() {
    // The side windows go first: their handlers refer to this window.
    options_.reset();
    payTable_.reset();
    about_.reset();
}

void Kelbo::createTimers() {
    struct Spec {
        std::unique_ptr<platform::Timer>* timer;
        int interval;
        bool running;
        void (Kelbo::*tick)();
    };
    const Spec specs[] = {
        {&tmrshowbuttons, 500, true, &Kelbo::tmrshowbuttons_Timer},
        {&timerwild, 50, true, &Kelbo::timerwild_Timer},
        {&tmrtick, 100, false, &Kelbo::tmrtick_Timer},
        {&tmrcoins, 100, false, &Kelbo::tmrcoins_Timer},
        {&tmrautospin, 400, false, &Kelbo::tmrautospin_Timer},
        {&tmrfrees, 100, false, &Kelbo::tmrfrees_Timer},
        {&Timerwincounter, 50, false, &Kelbo::Timerwincounter_Timer},
        {&Timerrespin, 200, false, &Kelbo::Timerrespin_Timer},
        {&Timerscatters, 50, false, &Kelbo::Timerscatters_Timer},
        {&tmrlineflash, 50, false, &Kelbo::tmrlineflash_Timer},
    };
    for (const Spec& s : specs) {
        *s.timer = p_.runtime.createTimer(s.interval, s.running);
        (*s.timer)->setHandler([this, tick = s.tick] { (this->*tick)(); });
    }
}

void Kelbo::playSound(const QByteArray& buffer) {
    // An empty buffer (a clip that did not load) plays nothing.
    if (g_.record.soundonoff != kTrue || buffer.isEmpty())
        return;
    p_.sound.play(buffer, false);
}

void Kelbo::playMusic(const QByteArray& buffer) {
    if (g_.record.soundonoff != kTrue || buffer.isEmpty())
        return;
    p_.sound.play(buffer, true);
}

void Kelbo::showCredit() {
    PANELBANK->setText(QString::fromStdString(core::decimalText(g_.record.bank)));
    Lblcredit->setText(QString::fromStdString(core::dollarMeterText(g_.record.bank)));
}

void Kelbo::refreshWindow() {
    client()->refresh();
}

bool Kelbo::storeRecord() {
    const QString section = QString::fromStdString(core::placeSection(g_.playerno.toStdString()));
    platform::SettingsStore::Entries entries;
    for (const auto& [key, text] : core::storedTexts(g_.record))
        entries.emplace_back(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                             QString::fromStdString(text));
    // All eleven keys land together or none does: a record is never stored half.
    return p_.settings.writeKeys(section, entries);
}

void Kelbo::reportStoreFailure() {
    p_.messages.show(QStringLiteral("Tindaro"), storeFailureText(), platform::BoxIcon::Warning,
                     platform::BoxButtons::Ok);
}

QString Kelbo::storeFailureText() {
    return QStringLiteral("The player's details could not be saved: the settings file cannot "
                          "be written.");
}

} // namespace tindaro::table
