#include "qt_messageboxes.h"

#include "window_kind.h"

#include <QApplication>
#include <QMessageBox>

namespace tindaro::platform {

namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Critical:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

BoxAnswer QtMessageBoxes::show(const QString& title, const QString& text, BoxIcon icon,
                               BoxButtons buttons) {
    const bool yesNo = buttons == BoxButtons::YesNo;
    QMessageBox box(qtIcon(icon), title, text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (stacking_ == Stacking::AboveAll)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
    if (yesNo)
        box.setEscapeButton(QMessageBox::No); // closing the box answers No
    // A box has its close box only: minimised, a modal box would take the game off the screen
    // with it, waiting for an answer no one can give.
    ui::keepWithoutMinimiseOrMaximise(box);
    const int answer = box.exec();
    if (!yesNo)
        return BoxAnswer::Ok;
    return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

} // namespace tindaro::platform
