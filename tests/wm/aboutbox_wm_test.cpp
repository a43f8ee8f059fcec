// The about box under window managers whose title bars differ in height: its inside stays the
// 382 x 100 pixels its controls are laid out in (the web-site button whole, the separator
// below it out of sight), whatever frame the manager draws around it.
//
// Nothing here waits a fixed time for something to happen: every check polls for its
// condition with a generous time-out, so a busy machine only makes the suite slower.

#include "desktop.h"

#include <cstdio>

namespace {

using namespace wm;

class AboutBoxUnder : public UnderAWindowManager,
                      public ::testing::WithParamInterface<const char*> {
protected:
    QString manager() const override { return QString::fromLatin1(GetParam()); }
};

TEST_P(AboutBoxUnder, AnyTitleBarKeepsTheInsideItsControlsAreLaidOutIn) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    desktop.xdotool({QStringLiteral("windowactivate"), QString::number(main)});
    ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));
    desktop.key(QStringLiteral("alt+a"));
    const Window about = waitForWindow(QStringLiteral("About Tindaro"));
    ASSERT_NE(about, static_cast<Window>(None));
    ASSERT_TRUE(waitFor([&] { return desktop.extents(about).size() == 4; }));
    QRect inside;
    const bool laidOut = waitFor([&] {
        inside = desktop.client(about);
        return inside.size() == QSize(382, 100);
    });
    const std::vector<long> frame = desktop.extents(about);
    std::printf("%s: title bar %ld px, inside %d x %d\n", GetParam(), frame[2], inside.width(),
                inside.height());
    EXPECT_TRUE(laidOut) << inside.width() << " x " << inside.height();
}

// Title bars of 20 (openbox, fluxbox), 24 (IceWM) and 37 pixels (Metacity).
INSTANTIATE_TEST_SUITE_P(Managers, AboutBoxUnder,
                         ::testing::Values("openbox", "fluxbox", "icewm", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
