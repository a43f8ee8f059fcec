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
    platform::MessageBoxes& messages = platform.messages;
    const auto report = [&messages, link](int errorCode) {
        messages.show(QStringLiteral("ExecuteLink"),
                      QStringLiteral("error Opening Link to ") + link + QStringLiteral("\r\n\r\n") +
                          QString::number(errorCode),
                      platform::BoxIcon::None, platform::BoxButtons::Ok);
    };
    int errorCode = 0;
    // Every failure is reported, whatever code the desktop gives: at once when the request is
    // not taken, and when the launcher ends with a failure, whenever that is known.
    if (!platform.links.open(link, errorCode, report)) {
        defaultPointer();
        report(errorCode);
    }
    defaultPointer();
}

} // namespace tindaro::options
