#include "options/weblink.h"

#include <QCursor>
#include <QGuiApplication>

namespace tindaro::options {

namespace {

void defaultPointer() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void ExecuteLink(platform::Platform& platform, const QString& link) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    int errorCode = 0;
    // Every failure is reported, whatever code the desktop gives.
    if (!platform.links.open(link, errorCode)) {
        defaultPointer();
        platform.messages.show(QStringLiteral("ExecuteLink"),
                               QStringLiteral("error Opening Link to ") + link +
                                   QStringLiteral("\r\n\r\n") + QString::number(errorCode),
                               platform::BoxIcon::None, platform::BoxButtons::Ok);
    }
    defaultPointer();
}

} // namespace tindaro::options
