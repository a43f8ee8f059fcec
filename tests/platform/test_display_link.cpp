// The real display mode and web link where a test can reach them: the display mode exists only
// on X11, and the web link opens only http and https addresses, through the desktop.

#include "platform/desktop_link.h"
#include "platform/xrandr_display.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using tindaro::platform::DesktopLinkOpener;

// Stands in for the browser: the desktop hands it the addresses of its schemes.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl& url) { opened.push_back(url); }
};

class WebLink : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "openUrl");
    }
    void TearDown() override {
        for (const char* scheme : {"http", "https", "file", "ftp", "mailto", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    Browser browser;
    DesktopLinkOpener links;
};

TEST_F(WebLink, OpensAWebAddressInTheBrowser) {
    for (const char* address : {"https://www.tindaro.example/", "http://www.tindaro.example/x"}) {
        int code = -1;
        EXPECT_TRUE(links.open(QString::fromLatin1(address), code)) << address;
        EXPECT_EQ(code, 0);
    }
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://www.tindaro.example/")));
}

TEST_F(WebLink, RefusesWhatIsNoWebAddressWithoutAskingTheDesktop) {
    for (const char* address : {"", "file:///etc/passwd", "ftp://www.tindaro.example/",
                                "mailto:x@tindaro.example", "javascript:alert(1)", "https://",
                                "www.tindaro.example", "/usr/bin/xterm", "https://a b/"}) {
        int code = 0;
        EXPECT_FALSE(links.open(QString::fromLatin1(address), code)) << address;
        EXPECT_EQ(code, DesktopLinkOpener::kNotAWebAddress) << address;
    }
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(XRandrDisplay, ExistsOnlyOnX11) {
    // The tests run on the offscreen platform.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(tindaro::platform::XRandrDisplayMode::create(), nullptr);
}

} // namespace

#include "test_display_link.moc"
