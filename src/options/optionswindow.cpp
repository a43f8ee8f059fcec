#include "options/optionswindow.h"

#include "assets.h"
#include "core/money.h"
#include "table/kelbo.h"

namespace tindaro::options {

namespace {

constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kDarkBlue = 0x00C00000;
constexpr std::uint32_t kButtonFace = 0x8000000F;

} // namespace

OptionsWindow::OptionsWindow(table::Kelbo& main) : main_(main) {
    setCaption(QStringLiteral("Kelbo Options"));
    setWindowIcon(QIcon(assets::picture(QStringLiteral("icon"))));
    setClientSize(4695, 1710);
    client()->setBackColor(kButtonFace);

    const QFont heading = ui::fontOf(QStringLiteral("Times New Roman"), 11.25, true);
    const QFont value = ui::fontOf(QStringLiteral("Comic Sans MS"), 11.25, true);
    auto addLabel = [this](int left, int top, int width, const QFont& font, std::uint32_t colour,
                           const QString& text) {
        auto* l = new ui::Label(client());
        l->setGeometry(left, top, width, 330);
        l->setFont(font);
        l->setColor(colour);
        l->setText(text);
        return l;
    };
    addLabel(180, 180, 1200, heading, kBlue, QStringLiteral("Player"));
    lblplayer = addLabel(1440, 180, 3075, value, kDarkBlue, {});
    addLabel(180, 600, 1200, heading, kBlue, QStringLiteral("Credit"));
    lblcurrentcredit = addLabel(1440, 600, 3075, value, kDarkBlue, {});

    btnokplayer = new ui::ThreeDButton(client());
    btnokplayer->setTwipsGeometry(180, 1080, 4335, 430);
    btnokplayer->setCaption(QStringLiteral("O.K. Close and save changes"));
    btnokplayer->setFont(ui::fontOf(QStringLiteral("Comic Sans MS"), 14.25, true));
    btnokplayer->setTextColor(kBlue);
    btnokplayer->onClick = [this] { btnokplayer_Click(); };

    onQueryUnload = [this] { Form_QueryUnload(); };
}

void OptionsWindow::Form_Load() {
    moveTo(930, 1245);
    show();
    main_.storeRecord();
    const core::PlayerRecord& record = main_.record();
    lblplayer->setText(QString::fromStdString(record.currentplayer));
    lblcurrentcredit->setText(QString::fromStdString(core::dollarMeterText(record.bank)));
}

void OptionsWindow::hideCellHighlights() {
    for (int k = 1; k <= 15; ++k)
        main_.flasher[k]->hideControl();
}

void OptionsWindow::mendReelSpeed() {
    if (main_.record().reelspeed == 0)
        main_.record().reelspeed = 1;
}

void OptionsWindow::btnokplayer_Click() {
    main_.storeRecord();
    main_.setEnabled(true);
    main_.show();
    hideCellHighlights();
    mendReelSpeed();
    // Unloading runs the closing sequence.
    requestClose();
}

void OptionsWindow::Form_QueryUnload() {
    main_.setEnabled(true);
    hideCellHighlights();
    main_.doublebutton->setEnabledFlag(false);
    mendReelSpeed();
    main_.storeRecord();
    main_.setEnabled(true);
    main_.show();
    hideCellHighlights();
    mendReelSpeed();
    hide();
}

} // namespace tindaro::options
