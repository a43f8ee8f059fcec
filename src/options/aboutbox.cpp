#include "options/aboutbox.h"

#include "assets.h"
#include "table/kelbo.h"

namespace tindaro::options {

AboutBox::AboutBox(table::Kelbo& main) : main_(main) {
    const QPixmap icon = assets::picture(QStringLiteral("icon"));
    setWindowIcon(QIcon(icon));
    setClientSize(5730, 3810);
    client()->setBackColor(0x8000000F);

    picIcon = new ui::PictureBox(client());
    picIcon->setTwipsGeometry(120, 240, 480, 480);
    picIcon->setBackColor(0x8000000F);
    picIcon->setAutoSize(true);
    picIcon->setPicture(icon);

    lblTitle = new ui::Label(client());
    lblTitle->setGeometry(840, 120, 2982, 825);
    lblTitle->setFont(ui::fontOf(QStringLiteral("Times New Roman"), 12, true));
    lblTitle->setColor(0x00000000);
    lblTitle->setText(QStringLiteral("%1\nVersion 1.0").arg(QLatin1String(kApplicationTitle)));

    cmdOK = new ui::ThreeDButton(client());
    cmdOK->setTwipsGeometry(4080, 360, 1260, 345);
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setFont(ui::fontOf(QStringLiteral("Times New Roman"), 9.75, false));
    cmdOK->onClick = [this] { cmdOK_Click(); };

    // OK is the box's default and cancel button: Enter and Escape press it.
    onKeyPress = [this](int& ascii) {
        if (ascii == 13 || ascii == 27)
            cmdOK->press();
    };
    onQueryUnload = [this] { Form_QueryUnload(); };
}

void AboutBox::Form_Load() {
    setCaption(QStringLiteral("About ") + QLatin1String(kApplicationTitle));
}

void AboutBox::cmdOK_Click() {
    requestClose();
    main_.setEnabled(true);
}

void AboutBox::Form_QueryUnload() {
    main_.setEnabled(true);
}

void AboutBox::centreform(ui::FormWindow& window) {
    const Qt::WindowStates notNormal =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (main_.windowState() & notNormal)
        return;
    window.moveTo(0, 0);
}

} // namespace tindaro::options
