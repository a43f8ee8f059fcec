#pragma once

// The main window on the fake platform with its options window at hand.

#include "support/kelbo_fixture.h"

#include "options/optionswindow.h"
#include "options/statistics.h"

#include <QLineEdit>
#include <QString>

#include <initializer_list>
#include <utility>

namespace tindaro::testing {

class OptionsTest : public KelboTest {
protected:
    // The section of place k.
    static QString section(int k) { return QStringLiteral("player%1").arg(k); }

    // Stores place k's eleven keys from the record's texts.
    void storeRecordAs(int k, const core::PlayerRecord& r) {
        for (const auto& [key, text] : core::storedTexts(r))
            fake.settings.set(section(k),
                              QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())),
                              QString::fromStdString(text));
    }
    QString stored(int k, const char* key) {
        return fake.settings.read(section(k), QString::fromLatin1(key));
    }

    // The options button pressed: the window opens and its load runs.
    options::OptionsWindow& open() {
        window->btnoptions_MouseDown();
        window->btnoptions_MouseUp();
        options::OptionsWindow* w = window->optionsWindow();
        if (!w)
            throw std::runtime_error("the options window did not open");
        return *w;
    }
    options::OptionsWindow& o() { return *window->optionsWindow(); }
    core::PlayerRecord& rec() { return window->record(); }

    // The texts of the seven statistics labels, top to bottom.
    QStringList statistics() {
        options::OptionsWindow& w = o();
        return {w.lblgames->text(),    w.lblwager->text(),    w.lbltotalwon->text(),
                w.lblwinlose->text(),  w.lblreturned->text(), w.lblinvested->text(),
                w.lblfreespins->text()};
    }
    // The selected option of an array, or -1.
    template <std::size_t N> static int selected(const std::array<ui::ThreeDOption*, N>& options) {
        for (std::size_t i = 0; i < N; ++i) {
            if (options[i] && options[i]->value() == 1)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The writes to the store from now on, as "section/key=value".
    QStringList writesSince(std::size_t first) {
        QStringList out;
        const auto& w = fake.settings.writes();
        for (std::size_t i = first; i < w.size(); ++i)
            out << w[i].section + QLatin1Char('/') + w[i].key + QLatin1Char('=') + w[i].value;
        return out;
    }
};

} // namespace tindaro::testing
