/*
 * Builds the about box in twips: the program's icon, its title and version, an invitation with a
 * button to the maker's web site, an etched separator, and OK. OK asks the box to close and
 * enables the main window again; any unload enables it too through Form_QueryUnload. The web-site
 * button opens the maker's address through the main window's platform. centreform places another
 * window over the main window, but only while that window is in its normal state.
 */
#include "options/aboutbox.h"

#include "assets.h"
#include "options/weblink.h"
#include "table/kelbo.h"
#include "table/look.h"

namespace tindaro::options {

namespace {

// The first family asked for is the window's plain face; Liberation Sans, then DejaVu Sans, stand
// in where it is missing, and the hint falls back to any sans-serif face.
QFont defaultFont() {
    QFont f = ui::fontOf(QStringLiteral("MS Sans Serif"), 8.25, false);
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace

AboutBox::AboutBox(table::Kelbo& main) : main_(main) {
    // A fixed dialog border without minimize and maximize boxes.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const QPixmap icon = assets::picture(QStringLiteral("icon"));
    setWindowIcon(QIcon(icon));
    // The client area is 5730 by 3810 twips; every control below is placed in that space.
    setClientSize(5730, 3810);
    client()->setBackColor(0x8000000F);

    cmdOK = new ui::ThreeDButton(client());
    cmdOK->setTwipsGeometry(4080, 360, 1260, 345);
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->setFont(defaultFont());
    cmdOK->onClick = [this] { cmdOK_Click(); };

    picIcon = new ui::PictureBox(client());
    picIcon->setTwipsGeometry(120, 240, 480, 480);
    picIcon->setBackColor(0x8000000F);
    picIcon->setAutoSize(true);
    picIcon->setPicture(icon);

    lblTitle = new ui::Label(client());
    lblTitle->setGeometry(840, 120, 2982, 825);
    lblTitle->setFont(defaultFont());
    lblTitle->setColor(0x00000000);
    lblTitle->setText(QStringLiteral("%1\nVersion 1.0").arg(QLatin1String(kApplicationTitle)));

    Label2 = new ui::Label(client());
    Label2->setGeometry(180, 960, 2175, 375);
    Label2->setFont(ui::fontOf(look::kTimes, 12, true));
    Label2->setColor(look::kBlue);
    Label2->setText(QStringLiteral("More games at  >>"));

    cmdquendra = new ui::ThreeDButton(client());
    cmdquendra->setTwipsGeometry(2400, 960, 2715, 333);
    cmdquendra->setCaption(QStringLiteral("Quendra"));
    cmdquendra->setTextColor(0x000000FF);
    cmdquendra->setFont(ui::fontOf(look::kTimes, 12, true));
    cmdquendra->onClick = [this] { cmdquendra_Click(); };

    // The etched separator, below what the opened box shows.
    Line1[1] = new ui::LineSegment(client());
    Line1[1]->setPoints(90, 2445, 5654, 2445);
    Line1[1]->setColor(0x00808080);
    Line1[1]->setPenWidth(1);
    Line1[0] = new ui::LineSegment(client());
    Line1[0]->setPoints(105, 2460, 5654, 2460);
    Line1[0]->setColor(0x00FFFFFF);
    Line1[0]->setPenWidth(2);

    // OK is the box's default and cancel button: Enter and Escape press it.
    onKeyPress = [this](int& ascii) {
        if (ascii == 13 || ascii == 27)
            cmdOK->press();
    };
    onQueryUnload = [this] { Form_QueryUnload(); };
    // It stands in front of the main window, which takes no input while it shows.
    setOwner(main);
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

void AboutBox::cmdquendra_Click() {
    // The link goes through the main window's platform, so the box does nothing else and stays
    // open.
    ExecuteLink(main_.platform(), kMakerAddress);
}

void AboutBox::centreform(ui::FormWindow& window) {
    // A minimized, maximized or full-screen main window gives no normal frame to centre over, so
    // the window keeps its place.
    const Qt::WindowStates notNormal =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (main_.windowState() & notNormal)
        return;
    window.centreOver(main_);
}

} // namespace tindaro::options
