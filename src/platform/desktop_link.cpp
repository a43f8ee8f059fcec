#include "desktop_link.h"

#include <QDesktopServices>
#include <QUrl>

namespace tindaro::platform {

bool DesktopLinkOpener::open(const QString& address, int& errorCode) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        errorCode = kNotAWebAddress;
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        errorCode = kNotOpened;
        return false;
    }
    errorCode = 0;
    return true;
}

} // namespace tindaro::platform
