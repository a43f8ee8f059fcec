// The real display mode and web link where a test can reach them: the display mode exists only
// on X11; the web link opens only http and https addresses, through the launcher found on PATH
// (here small scripts standing in for xdg-open), without waiting for it.

#include "platform/desktop_link.h"
#include "platform/xrandr_display.h"
#include "support/process_descriptors.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using tindaro::platform::DesktopLinkOpener;
using tindaro::testing::waitUntil;

// Generous: a launcher is a shell started on a machine that may be busy.
constexpr int kWaitMs = 30000;

// A folder put in front of PATH (or, for `alone`, as the whole PATH) holding the launcher.
class LauncherOnPath {
public:
    explicit LauncherOnPath(bool alone = false) : oldPath_(qgetenv("PATH")) {
        qputenv("PATH",
                alone ? dir_.path().toLocal8Bit() : dir_.path().toLocal8Bit() + ':' + oldPath_);
    }
    ~LauncherOnPath() { qputenv("PATH", oldPath_); }
    // An xdg-open that records its arguments and its pid, then runs `body`.
    void install(const QByteArray& body) {
        QFile f(dir_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$#:$1\" > '" + path("args") + "'\necho $$ > '" +
                path("pid.tmp") + "'\nmv '" + path("pid.tmp") + "' '" + path("pid") + "'\n" + body +
                "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Waits for the test's release (the file "release"); ends too once the folder has gone
    // with the test, so that a test that stops early leaves no launcher running.
    QByteArray untilReleased() const {
        return "while [ ! -e '" + path("release") + "' ] && [ -d '" +
               QFile::encodeName(dir_.path()) + "' ]; do sleep 0.05; done";
    }
    QByteArray path(const char* name) const {
        return QFile::encodeName(dir_.filePath(QString::fromLatin1(name)));
    }
    QString read(const char* name) const {
        QFile f(QString::fromLocal8Bit(path(name)));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed()
                                           : QString();
    }
    void touch(const char* name) const {
        QFile f(QString::fromLocal8Bit(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

struct Outcome {
    bool taken = false;
    int code = -1;
    std::optional<int> lateCode; // the late failure, once reported
    int lateReports = 0;
};

// `o` must outlive the request's watching.
void openWith(DesktopLinkOpener& links, const QString& address, Outcome& o) {
    o.taken = links.open(address, o.code, [&o](int code) {
        o.lateCode = code;
        ++o.lateReports;
    });
}

TEST(WebLink, ReportsWhatTheLauncherMakesOfTheRequest) {
    struct Case {
        const char* name;
        std::optional<QByteArray> launcher; // none: no xdg-open on PATH at all
        bool taken;
        int code;
        std::optional<int> lateCode;
    };
    const Case cases[] = {
        {"opens", QByteArray("exit 0"), true, 0, std::nullopt},
        {"no browser found (status 3)", QByteArray("exit 3"), true, 0, 1003},
        {"killed", QByteArray("kill -9 $$"), true, 0, 2000 + SIGKILL},
        {"no launcher", std::nullopt, false, DesktopLinkOpener::kNotOpened, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherOnPath path(/*alone=*/!c.launcher);
        if (c.launcher)
            path.install(*c.launcher);
        DesktopLinkOpener links;
        Outcome o;
        openWith(links, QStringLiteral("https://www.tindaro.example/x?a=1&b=2"), o);
        EXPECT_EQ(o.taken, c.taken);
        EXPECT_EQ(o.code, c.code);
        ASSERT_TRUE(waitUntil([&] { return links.running() == 0; }, kWaitMs))
            << "the launcher was not seen to end";
        QTest::qWait(1); // deferred deletes
        EXPECT_EQ(o.lateCode, c.lateCode);
        EXPECT_LE(o.lateReports, 1);
        if (c.launcher) {
            EXPECT_EQ(path.read("args"), QStringLiteral("1:https://www.tindaro.example/x?a=1&b=2"))
                << "the address is the launcher's one argument";
        }
    }
}

TEST(WebLink, DoesNotWaitForTheLauncherAndReportsItsFailureWhenItEnds) {
    LauncherOnPath path;
    path.install(path.untilReleased() + "\nexit 4");
    DesktopLinkOpener links;
    Outcome o;
    openWith(links, QStringLiteral("https://www.tindaro.example/"), o);
    ASSERT_TRUE(o.taken);
    EXPECT_EQ(links.running(), 1);
    ASSERT_TRUE(waitUntil([&] { return !path.read("pid").isEmpty(); }, kWaitMs))
        << "the launcher did not start";
    EXPECT_FALSE(o.lateCode.has_value()) << "nothing while the launcher runs";
    path.touch("release");
    ASSERT_TRUE(waitUntil([&] { return o.lateCode.has_value(); }, kWaitMs))
        << "the launcher's failure was not reported";
    EXPECT_EQ(o.lateCode, std::optional<int>(1004));
    EXPECT_EQ(links.running(), 0);
    EXPECT_EQ(o.lateReports, 1);
}

TEST(WebLink, LeavesALauncherStillRunningWhenTheOpenerGoes) {
    // The game ending must not end the browser or the launcher that waits for it.
    LauncherOnPath path;
    path.install(path.untilReleased() + "\nexit 0");
    std::optional<int> late;
    pid_t pid = 0;
    {
        DesktopLinkOpener links;
        int code = -1;
        ASSERT_TRUE(links.open(QStringLiteral("https://www.tindaro.example/"), code,
                               [&late](int c) { late = c; }));
        ASSERT_TRUE(waitUntil([&] { return !path.read("pid").isEmpty(); }, kWaitMs))
            << "the launcher did not start";
        pid = path.read("pid").toInt();
        ASSERT_GT(pid, 0);
    }
    QTest::qWait(1);
    EXPECT_EQ(::kill(pid, 0), 0) << "the launcher runs on";
    // In a session of its own: a Ctrl+C in the game's terminal does not reach it.
    EXPECT_EQ(::getsid(pid), pid);
    path.touch("release");
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(late.has_value()) << "nothing is reported once the opener is gone";
}

TEST(WebLink, TheLauncherHoldsOnlyTheStandardInputOutputAndError) {
    // Descriptors the opener's process holds and would let a child inherit: a file and both
    // ends of a socket pair, none of them close-on-exec.
    const int file = ::open("/dev/null", O_RDONLY);
    int pair[2] = {-1, -1};
    const auto closeThem = qScopeGuard([&] {
        for (const int fd : {file, pair[0], pair[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    });
    ASSERT_GE(file, 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);

    // The launcher becomes a program that holds what it inherited and opens nothing more; its
    // descriptors are read from outside it.
    LauncherOnPath path;
    path.install("exec sleep 600");
    const QString sleep =
        QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
    ASSERT_FALSE(sleep.isEmpty());
    DesktopLinkOpener links;
    Outcome o;
    openWith(links, QStringLiteral("https://www.tindaro.example/"), o);
    ASSERT_TRUE(o.taken);
    // A test that stops early does not leave the launcher running.
    bool killed = false;
    const auto endLauncher = qScopeGuard([&] {
        if (const pid_t started = path.read("pid").toInt(); !killed && started > 0)
            ::kill(started, SIGKILL);
    });
    ASSERT_TRUE(waitUntil([&] { return !path.read("pid").isEmpty(); }, kWaitMs))
        << "the launcher did not start";
    const pid_t pid = path.read("pid").toInt();
    ASSERT_GT(pid, 0);
    QString program;
    ASSERT_TRUE(waitUntil(
        [&] {
            program = tindaro::testing::programOf(pid);
            return program == sleep;
        },
        kWaitMs))
        << "the launcher runs " << program.toStdString() << ", not " << sleep.toStdString();
    // Right after the exec the program's own start-up (the loader, the C library, the locale)
    // holds a descriptor for a moment; one it inherited it holds for as long as it runs.
    std::map<int, QString> held;
    const bool onlyTheThree = waitUntil(
        [&] {
            held = tindaro::testing::descriptorsOf(pid);
            return tindaro::testing::numbersOf(held) == std::vector<int>{0, 1, 2};
        },
        kWaitMs);
    for (const auto& [fd, target] : held)
        std::printf("launcher descriptor %d -> %s\n", fd, qPrintable(target));
    EXPECT_TRUE(onlyTheThree) << "after " << kWaitMs / 1000 << " s the launcher still holds "
                              << tindaro::testing::describe(held);

    ::kill(pid, SIGKILL);
    killed = true;
    ASSERT_TRUE(waitUntil([&] { return links.running() == 0; }, kWaitMs))
        << "the killed launcher was not seen to end";
    QTest::qWait(1);
    EXPECT_EQ(o.lateCode, DesktopLinkOpener::kLauncherKilled + SIGKILL);
}

TEST(WebLink, RefusesWhatIsNoWebAddressWithoutStartingTheLauncher) {
    LauncherOnPath path;
    path.install("exit 0");
    DesktopLinkOpener links;
    for (const char* address :
         {"", "file:///etc/passwd", "ftp://www.tindaro.example/", "mailto:x@tindaro.example",
          "javascript:alert(1)", "https://", "www.tindaro.example", "/usr/bin/xterm",
          "https://a b/", "-https://www.tindaro.example/"}) {
        SCOPED_TRACE(address);
        Outcome o;
        openWith(links, QString::fromLatin1(address), o);
        EXPECT_FALSE(o.taken);
        EXPECT_EQ(o.code, DesktopLinkOpener::kNotAWebAddress);
    }
    EXPECT_EQ(links.running(), 0);
    QTest::qWait(50);
    EXPECT_TRUE(path.read("args").isEmpty());
}

TEST(XRandrDisplay, ExistsOnlyOnX11) {
    // The tests run on the offscreen platform.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(tindaro::platform::XRandrDisplayMode::create(), nullptr);
}

} // namespace
