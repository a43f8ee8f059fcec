#include "options/paytablewindow.h"

#include "assets.h"
#include "table/kelbo.h"
#include "table/look.h"

#include <algorithm>

namespace tindaro::options {

namespace {

constexpr int kClientWidth = 7500;
constexpr int kClientHeight = 5670;

} // namespace

PayTableWindow::PayTableWindow(table::Kelbo& main) : main_(main) {
    // A resizable border without minimize and maximize boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("KELBO  PAYTABLE"));
    setWindowIcon(QIcon(assets::picture(QStringLiteral("icon"))));
    setClientSize(kClientWidth, kClientHeight);
    // The border makes it larger, never smaller than its design: nothing of it is cut off.
    setMinimumSize(size());
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    client()->setBackColor(0x80000005);
    client()->setPicture(table::pictureOf(QStringLiteral("paytable")));

    btnunloadpays = new ui::ThreeDButton(client());
    btnunloadpays->setTwipsGeometry(5760, 4320, 1515, 1095);
    btnunloadpays->setCaption(QStringLiteral("Close Paytable"));
    btnunloadpays->setTextColor(look::kBlue);
    btnunloadpays->setFont(ui::fontOf(QStringLiteral("Comic Sans MS"), 9.75, true));
    btnunloadpays->onClick = [this] { btnunloadpays_Click(); };

    onQueryUnload = [this] { Form_QueryUnload(); };
    // It stands in front of the main window, which takes no input while it shows.
    setOwner(main);
}

void PayTableWindow::resizeEvent(QResizeEvent* e) {
    ui::FormWindow::resizeEvent(e);
    // The window's colour fills whatever the border takes in; nothing moves.
    client()->setTwipsGeometry(0, 0, ui::twips(std::max(width(), ui::px(kClientWidth))),
                               ui::twips(std::max(height(), ui::px(kClientHeight))));
}

void PayTableWindow::btnunloadpays_Click() {
    main_.setEnabled(true);
    requestClose();
}

void PayTableWindow::Form_QueryUnload() {
    main_.setEnabled(true);
}

void PayTableWindow::CenterForm(ui::FormWindow& window) {
    const Qt::WindowStates notNormal =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (window.windowState() & notNormal)
        return;
    window.centreOver(main_);
}

} // namespace tindaro::options
