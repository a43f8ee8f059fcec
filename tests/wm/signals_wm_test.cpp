// SIGTERM, as a logout or `kill` sends it, ends the real program at every moment: while the
// table plays, and while a message box waits for an answer, the boxes that tell of a record
// that could not be stored included. SIGHUP (the terminal it was started from closed), the end
// of the X server and a hung-up terminal end it too, and each stores the record. And what the
// program starts (the web link's launcher) holds no descriptor of the program.
//
// The program runs on a desktop of its own (desktop.h) with a record stored beforehand. To make
// its settings folder unwritable the way a player meets it, the program runs as "nobody" when
// the suite runs as root: permission bits do not stop root. It starts holding only the standard
// input, output and error, so every other descriptor it holds is one it opened itself.
//
// The bound of 5 s is measured from the signal; the start itself has a generous time-out.

#include "desktop.h"

#include "platform/qsettings_store.h"
#include "support/process_descriptors.h"
#include "support/read_only_folder.h"

#include <QSettings>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace wm;
using tindaro::testing::ReadOnly;

constexpr uid_t kNobody = 65534;
// From the signal to the end of the program.
constexpr qint64 kSignalEndMs = 5000;
// From the end of the window manager and the X server to the end of the program, which the
// library ends with exit(): in the sanitizer build the leak check runs then.
constexpr qint64 kDisplayEndMs = 15000;

const QByteArray kStoreFailureLine =
    "tindaro: The player's details could not be saved: the settings file cannot be written.\n";

// The record stored before the program starts: place 1, a name and credit of its own.
const tindaro::platform::SettingsStore::Entries kStoredRecord = {
    {QStringLiteral("howmanyspins"), QStringLiteral("1")},
    {QStringLiteral("soundonoff"), QStringLiteral("0")},
    {QStringLiteral("machinepay"), QStringLiteral("3")},
    {QStringLiteral("winroll"), QStringLiteral("1")},
    {QStringLiteral("reelspeed"), QStringLiteral("1")},
    {QStringLiteral("amountinvested"), QStringLiteral("5000")},
    {QStringLiteral("wager"), QStringLiteral("250")},
    {QStringLiteral("total"), QStringLiteral("175")},
    {QStringLiteral("bank"), QStringLiteral("4925")},
    {QStringLiteral("games"), QStringLiteral("10")},
    {QStringLiteral("currentplayer"), QStringLiteral("Ann")},
};

// Runs in the started program's process between fork and exec: async-signal-safe calls only.
// The closing signals are at their defaults, as a desktop starts a program, whatever the suite
// was started with (nohup ignores SIGHUP; a shell ignores SIGINT in a job it starts in the
// background). Every inherited descriptor but 0, 1 and 2 closes at the exec; the standard error
// goes to the file `errors` (when given); with `nobody`, the program runs as that user.
void startClean(bool nobody, const char* errors) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::signal(sig, SIG_DFL);
    if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
        for (int fd = 3; fd < 4096; ++fd)
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    if (errors) {
        const int fd = ::open(errors, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::dup2(fd, 2) != 2)
            ::_exit(126);
        ::close(fd);
    }
    if (nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(126);
}

// The program on a pseudo-terminal that is its controlling terminal, as a terminal window
// starts it: the program leads the terminal's session, and when the terminal's other side
// closes (the window is closed) the system hangs the terminal up and sends it SIGHUP.
class OnATerminal {
public:
    OnATerminal() = default;
    ~OnATerminal() {
        hangUp();
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    OnATerminal(const OnATerminal&) = delete;
    OnATerminal& operator=(const OnATerminal&) = delete;

    bool start(const QString& program, const QProcessEnvironment& env, bool nobody) {
        // Everything the child uses is made before the fork: it only execs.
        const QByteArray path = QFile::encodeName(program);
        std::vector<QByteArray> vars;
        for (const QString& v : env.toStringList())
            vars.push_back(v.toLocal8Bit());
        std::vector<char*> envp;
        for (QByteArray& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(path.constData()), nullptr};
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            startClean(nobody, nullptr);
            ::execve(path.constData(), argv, envp.data());
            ::_exit(127);
        }
        if (pid_ < 0)
            return false;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        return true;
    }
    // Reads what the program wrote on the terminal, so that it never waits on a full one.
    void drain() {
        char buffer[4096];
        while (master_ >= 0 && ::read(master_, buffer, sizeof buffer) > 0) {
        }
    }
    // The terminal's other side closes.
    void hangUp() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    // The program's wait status once it has ended, or nothing when it runs on after the
    // time-out.
    std::optional<int> waitEnded(int timeoutMs) {
        waitFor(
            [&] {
                drain();
                int status = 0;
                if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
                    status_ = status;
                return status_.has_value();
            },
            timeoutMs);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::optional<int> status_;
};

class Signals : public UnderAWindowManager {
protected:
    void SetUp() override {
        UnderAWindowManager::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        folder = home.filePath(QStringLiteral("config/tindaro"));
        settings = folder + QStringLiteral("/tindaro.ini");
        errors = home.filePath(QStringLiteral("errors.txt"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(tindaro::platform::QSettingsStore(settings).writeKeys(QStringLiteral("player1"),
                                                                          kStoredRecord));
        asNobody = ::geteuid() == 0;
        if (asNobody)
            tindaro::testing::giveTo(home.path(), kNobody, kNobody);
        game.setChildProcessModifier([nobody = asNobody, path = QFile::encodeName(errors)] {
            startClean(nobody, path.constData());
        });
    }

    QByteArray fileBytes() const {
        QFile f(settings);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Place 1 as the file holds it.
    QVariantMap storedRecord() const {
        QSettings s(settings, QSettings::IniFormat);
        QVariantMap out;
        s.beginGroup(QStringLiteral("player1"));
        for (const QString& key : s.childKeys())
            out[key] = s.value(key);
        return out;
    }
    QByteArray errorOutput() const {
        QFile f(errors);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A message box of the program ("Tindaro" is the title of every box but the web link's),
    // other than `other`, once the window manager frames it.
    Window waitForBox(Window other = None) {
        Window box = None;
        EXPECT_TRUE(waitFor([&] {
            for (Window w : desktop.windows()) {
                if (w != other && desktop.name(w) == QStringLiteral("Tindaro") &&
                    desktop.extents(w).size() == 4) {
                    box = w;
                    return true;
                }
            }
            return false;
        })) << "no message box showed";
        return box;
    }

    // A signal (SIGTERM unless told) to the process; the milliseconds until it has ended, or -1
    // when it did not end within a generous time-out.
    static qint64 endBySignal(QProcess& process, int sig = SIGTERM) {
        QElapsedTimer t;
        t.start();
        ::kill(static_cast<pid_t>(process.processId()), sig);
        if (!process.waitForFinished(kWaitMs))
            return -1;
        return t.elapsed();
    }

    // A button of the options window, by its place in the window's client area in twips.
    QPoint inOptions(int leftTwips, int topTwips) const {
        const QRect c = desktop.client(options);
        return QPoint(c.left() + leftTwips / 15, c.top() + topTwips / 15);
    }

    // A case of a box the program shows: how the box is brought up, whether the settings
    // folder cannot be written meanwhile (the box tells of a store that failed), and the
    // record's end.
    struct BoxCase {
        const char* name;
        bool readOnly;
        std::function<void()> before; // with the folder still writable
        std::function<Window()> bringUp;
        int signal = SIGTERM;
    };
    void endDuringTheBox(const BoxCase& c) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(startGame());
        ASSERT_TRUE(waitFor([&] {
            return desktop.active() == main && desktop.frame(main).topLeft() == QPoint(0, 0);
        }));
        if (c.before) {
            ASSERT_NO_FATAL_FAILURE(c.before());
        }
        const QByteArray before = fileBytes();
        std::optional<ReadOnly> guard;
        if (c.readOnly) {
            guard.emplace(folder);
            ASSERT_TRUE(guard->holds());
        }
        const Window box = c.bringUp();
        ASSERT_NE(box, static_cast<Window>(None));
        const qint64 ms = endBySignal(game, c.signal);
        guard.reset();
        std::printf("%s: the program ended %lld ms after SIG%s\n", c.name,
                    static_cast<long long>(ms), sigabbrev_np(c.signal));
        EXPECT_GE(ms, 0) << "the program did not end";
        EXPECT_LT(ms, kSignalEndMs);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);
        // A close by a signal tells a failed store on the error stream.
        EXPECT_EQ(errorOutput().contains(kStoreFailureLine), c.readOnly)
            << errorOutput().toStdString();
        if (c.readOnly) {
            EXPECT_EQ(fileBytes(), before) << "the file keeps what it held";
        }
        EXPECT_EQ(storedRecord(), expectedRecord());
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
        }
    }

    static QVariantMap expectedRecord() {
        QVariantMap out;
        for (const auto& [key, text] : kStoredRecord)
            out[key] = text;
        return out;
    }

    // Puts a banknote in and waits until the program has taken it: a key pressed after the
    // click opens the about box, and the program takes its input in order.
    void putANoteIn() {
        ASSERT_TRUE(waitFor([&] {
            return desktop.active() == main && desktop.frame(main).topLeft() == QPoint(0, 0);
        }));
        desktop.click(onTable(590, 531)); // the banknote
        desktop.key(QStringLiteral("alt+a"));
        const Window about = waitForWindow(QStringLiteral("About Tindaro"));
        ASSERT_NE(about, static_cast<Window>(None));
        ASSERT_TRUE(waitFor([&] { return desktop.active() == about; }));
        desktop.key(QStringLiteral("alt+F4"));
        ASSERT_TRUE(waitFor([&] {
            return !desktop.find(QStringLiteral("About Tindaro")) && desktop.active() == main;
        }));
    }

    static QVariantMap withTheNote() {
        QVariantMap out = expectedRecord();
        out[QStringLiteral("amountinvested")] = QStringLiteral("10000");
        out[QStringLiteral("bank")] = QStringLiteral("9925");
        return out;
    }

    // A way the program ends that is not a close of its own, with a note put in since it
    // started; whether the settings folder cannot be written meanwhile; the exit status.
    enum class End { Signal, DisplayEnds, TerminalHangsUp };
    struct EndCase {
        const char* name;
        End end;
        int signal; // End::Signal
        bool readOnly;
        int exitCode;
    };
    void endWithANoteIn(const EndCase& c) {
        SCOPED_TRACE(c.name);
        if (!desktopRuns) {
            const QString why = desktop.start();
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            desktopRuns = true;
        }
        ASSERT_TRUE(tindaro::platform::QSettingsStore(settings).writeKeys(QStringLiteral("player1"),
                                                                          kStoredRecord));
        if (asNobody)
            tindaro::testing::giveTo(home.path(), kNobody, kNobody);
        OnATerminal terminal;
        if (c.end == End::TerminalHangsUp) {
            ASSERT_TRUE(
                terminal.start(QStringLiteral(TINDARO_PROGRAM), gameEnvironment(), asNobody));
            ASSERT_TRUE(mainWindowShows([&] { terminal.drain(); }))
                << "the main window did not show";
        } else {
            ASSERT_NO_FATAL_FAILURE(startGame());
        }
        ASSERT_NO_FATAL_FAILURE(putANoteIn());
        const QByteArray before = fileBytes();
        std::optional<ReadOnly> guard;
        if (c.readOnly) {
            guard.emplace(folder);
            ASSERT_TRUE(guard->holds());
        }

        QElapsedTimer t;
        t.start();
        std::optional<int> status; // as waitpid gives it
        switch (c.end) {
        case End::Signal:
            ::kill(static_cast<pid_t>(game.processId()), c.signal);
            break;
        case End::DisplayEnds:
            desktop.stop(); // the window manager, then the X server
            desktopRuns = false;
            break;
        case End::TerminalHangsUp:
            terminal.hangUp();
            break;
        }
        if (c.end == End::TerminalHangsUp) {
            status = terminal.waitEnded(kWaitMs);
        } else if (game.waitForFinished(kWaitMs)) {
            status = game.exitStatus() == QProcess::NormalExit ? W_EXITCODE(game.exitCode(), 0)
                                                               : W_EXITCODE(0, game.exitCode());
        }
        const qint64 ms = t.elapsed();
        guard.reset();
        const QString how =
            !status                ? QStringLiteral("runs on")
            : WIFEXITED(*status)   ? QStringLiteral("exit %1").arg(WEXITSTATUS(*status))
            : WIFSIGNALED(*status) ? QStringLiteral("killed by SIG%1")
                                         .arg(QLatin1String(sigabbrev_np(WTERMSIG(*status))))
                                   : QStringLiteral("status %1").arg(*status);
        const QVariantMap stored = storedRecord();
        std::printf("%s: %s after %lld ms; stored bank %s\n", c.name, qPrintable(how),
                    static_cast<long long>(ms),
                    qPrintable(stored.value(QStringLiteral("bank")).toString()));
        EXPECT_EQ(how, QStringLiteral("exit %1").arg(c.exitCode)) << errorOutput().toStdString();
        EXPECT_LT(ms, c.end == End::DisplayEnds ? kDisplayEndMs : kSignalEndMs);
        if (c.end != End::TerminalHangsUp) {
            // A record not stored is told on the error stream.
            EXPECT_EQ(errorOutput().contains(kStoreFailureLine), c.readOnly)
                << errorOutput().toStdString();
        }
        if (c.readOnly) {
            EXPECT_EQ(fileBytes(), before) << "the file keeps what it held";
        }
        EXPECT_EQ(stored, c.readOnly ? expectedRecord() : withTheNote());
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
        }
    }

    QString folder, settings, errors;
    bool asNobody = false;
    bool desktopRuns = true;
};

// The ends a desktop delivers other than a close: SIGTERM (a logout), SIGHUP (`kill -HUP`, the
// terminal the game was started from closed), the display's end (the X server ends under the
// program: a logout without a session manager, a remote display dropped) and a terminal hung up
// under the program that leads its session. Each stores the record with the note put in, or
// tells on the error stream that it could not.
TEST_F(Signals, EveryEndStoresTheRecord) {
    const EndCase cases[] = {
        {"SIGTERM", End::Signal, SIGTERM, false, 0},
        {"SIGHUP", End::Signal, SIGHUP, false, 0},
        {"SIGHUP, the folder read-only", End::Signal, SIGHUP, true, 0},
        {"the terminal hung up", End::TerminalHangsUp, 0, false, 0},
        {"the X server ended", End::DisplayEnds, 0, false, 1},
        {"the X server ended, the folder read-only", End::DisplayEnds, 0, true, 1},
    };
    for (const EndCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(endWithANoteIn(c));
}

// A closing signal that was ignored when the program started stays ignored (SIGHUP under
// nohup, SIGINT in a job a script starts in the background); one that was not is caught.
TEST_F(Signals, ASignalIgnoredAtTheStartStaysIgnored) {
    struct Case {
        const char* name;
        std::vector<int> ignored;
    };
    const Case cases[] = {
        {"started from a desktop", {}},
        {"under nohup, in the background", {SIGHUP, SIGINT}},
    };
    // The signals the process catches and ignores, as the system reports them.
    const auto masks = [](qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid));
        std::pair<qulonglong, qulonglong> out;
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith("SigCgt:"))
                    out.first = line.mid(7).trimmed().toULongLong(nullptr, 16);
                if (line.startsWith("SigIgn:"))
                    out.second = line.mid(7).trimmed().toULongLong(nullptr, 16);
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.setChildProcessModifier(
            [nobody = asNobody, path = QFile::encodeName(errors), ignored = c.ignored] {
                startClean(nobody, path.constData());
                for (const int sig : ignored)
                    ::signal(sig, SIG_IGN);
            });
        ASSERT_NO_FATAL_FAILURE(startGame());
        const auto [caught, ignoring] = masks(game.processId());
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(sigabbrev_np(sig));
            const bool wasIgnored =
                std::find(c.ignored.begin(), c.ignored.end(), sig) != c.ignored.end();
            const qulonglong bit = 1ull << (sig - 1);
            EXPECT_EQ((caught & bit) != 0, !wasIgnored);
            EXPECT_EQ((ignoring & bit) != 0, wasIgnored);
        }
        const qint64 ms = endBySignal(game);
        EXPECT_GE(ms, 0) << "the program did not end";
        EXPECT_EQ(storedRecord(), expectedRecord());
        if (game.state() != QProcess::NotRunning) {
            game.kill();
            game.waitForFinished(kWaitMs);
        }
    }
}

// The box that tells of a record the close could not store.
TEST_F(Signals, EndTheProgramWhileTheClosingWarningShows) {
    const BoxCase cases[] = {
        {"close box",
         true,
         {},
         [this] {
             // The rightmost button of the title bar.
             const QRect f = desktop.frame(main);
             desktop.click(QPoint(f.right() - 10, f.top() + 10));
             return waitForBox();
         }},
        {"Alt+F4",
         true,
         {},
         [this] {
             desktop.key(QStringLiteral("alt+F4"));
             return waitForBox();
         }},
        {"exit menu",
         true,
         {},
         [this] {
             desktop.key(QStringLiteral("alt+e"));
             return waitForBox();
         }},
        {"exit menu, SIGHUP",
         true,
         {},
         [this] {
             desktop.key(QStringLiteral("alt+e"));
             return waitForBox();
         },
         SIGHUP},
    };
    for (const BoxCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(endDuringTheBox(c));
}

// The boxes of the options window that tell of a store that failed.
TEST_F(Signals, EndTheProgramWhileAStoreWarningOfTheOptionsWindowShows) {
    const auto open = [this] { openOptions(); };
    const BoxCase cases[] = {
        {"opening the options window",
         true,
         {},
         [this] {
             desktop.click(onTable(583, 485)); // OPTIONS
             return waitForBox();
         }},
        {"naming a place", true, open,
         [this] {
             desktop.type(QStringLiteral("Bea"));
             desktop.key(QStringLiteral("Return"));
             return waitForBox();
         }},
        {"closing the options window", true, open,
         [this] {
             desktop.click(inOptions(180 + 4335 / 2, 120 + 4280 + 430 / 2)); // O.K. Close
             return waitForBox();
         }},
        {"deleting a place", true, open,
         [this] {
             desktop.click(inOptions(195 + 4335 / 2, 120 + 3750 + 430 / 2)); // Delete
             const Window sure = waitForBox();
             desktop.key(QStringLiteral("alt+y"));
             return waitForBox(sure);
         }},
    };
    for (const BoxCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(endDuringTheBox(c));
}

// Boxes shown in play, with the store working: the signal's close stores the record.
TEST_F(Signals, EndTheProgramWhileABoxOfPlayShows) {
    const BoxCase cases[] = {
        {"\"Nothing Entered\"", false, [this] { openOptions(); },
         [this] {
             desktop.key(QStringLiteral("Return"));
             return waitForBox();
         }},
        {"the autoplay notice",
         false,
         {},
         [this] {
             desktop.click(onTable(435, 485)); // AUTO ON
             return waitForBox();
         }},
    };
    for (const BoxCase& c : cases)
        ASSERT_NO_FATAL_FAILURE(endDuringTheBox(c));
}

// A second copy tells the player that the game runs; it has nothing to store, and a signal
// ends it as it ends any program. The copy that runs goes on.
TEST_F(Signals, EndASecondCopyWhileItsRefusalShows) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    const QByteArray before = fileBytes();
    QProcess second;
    second.setProcessEnvironment(game.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setChildProcessModifier([nobody = asNobody] { startClean(nobody, nullptr); });
    second.start(QStringLiteral(TINDARO_PROGRAM), {});
    ASSERT_TRUE(second.waitForStarted(kWaitMs));
    ASSERT_NE(waitForBox(), static_cast<Window>(None));
    const qint64 ms = endBySignal(second);
    std::printf("a second copy: it ended %lld ms after SIGTERM\n", static_cast<long long>(ms));
    EXPECT_GE(ms, 0) << "the second copy did not end";
    EXPECT_LT(ms, kSignalEndMs);
    EXPECT_EQ(second.exitStatus(), QProcess::CrashExit) << "ended by the signal itself";
    if (second.state() != QProcess::NotRunning) {
        second.kill();
        second.waitForFinished(kWaitMs);
    }
    EXPECT_EQ(game.state(), QProcess::Running);
    EXPECT_EQ(fileBytes(), before);
}

// The launcher the web link starts holds the standard input, output and error only; and the
// program holds no descriptor of its own that a program it starts would inherit. The box that
// reports the launcher's failure ends on a signal too.
TEST_F(Signals, TheWebLinksLauncherHoldsOnlyTheStandardInputOutputAndError) {
    // xdg-open on the program's PATH writes its process number, then becomes a program that
    // holds what it inherited and opens nothing more. Its descriptors are read from outside.
    const QString pidFile = home.filePath(QStringLiteral("launcher.pid"));
    {
        QFile f(home.filePath(QStringLiteral("bin/xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.tmp'\nmv '%1.tmp' '%1'\nexec sleep 600\n")
                    .arg(pidFile)
                    .toLocal8Bit());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                         QFile::ExeOther);
    }
    const QString sleep =
        QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
    ASSERT_FALSE(sleep.isEmpty());
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_TRUE(waitFor([&] { return desktop.active() == main; }));

    // Every descriptor the program opened closes when it starts another program. While it
    // draws, a library may hold one that does not for a moment (a shared-memory segment the X
    // server hands over, closed once it is mapped); one the program keeps stays.
    const qint64 pid = game.processId();
    std::map<int, QString> descriptors;
    std::map<int, QString> inherited; // beyond 0, 1 and 2, and not closed on exec
    std::map<int, bool> closing;
    const bool allClose = waitFor([&] {
        descriptors = tindaro::testing::descriptorsOf(pid);
        inherited.clear();
        closing.clear();
        for (const auto& [fd, target] : descriptors) {
            const std::optional<bool> cloexec = tindaro::testing::closedOnExec(pid, fd);
            closing[fd] = cloexec.value_or(false);
            if (fd > 2 && cloexec == false)
                inherited[fd] = target;
        }
        return inherited.empty();
    });
    std::printf("the program's descriptors:\n");
    for (const auto& [fd, target] : descriptors)
        std::printf("  %d -> %s%s\n", fd, qPrintable(target),
                    closing[fd] ? " (close-on-exec)" : "");
    EXPECT_TRUE(allClose) << "after " << kWaitMs / 1000
                          << " s the program still holds, not closed on exec: "
                          << tindaro::testing::describe(inherited);

    desktop.key(QStringLiteral("alt+a"));
    const Window about = waitForWindow(QStringLiteral("About Tindaro"));
    ASSERT_NE(about, static_cast<Window>(None));
    ASSERT_TRUE(waitFor([&] { return desktop.active() == about; }));
    // The web-site button, "Quendra": 2400, 960, 2715 x 333 twips in the box, once the box
    // has stopped moving.
    const QRect box = settled(about);
    desktop.click(QPoint(box.left() + 160 + 90, box.top() + 64 + 11));

    qint64 launcher = 0;
    ASSERT_TRUE(waitFor([&] {
        QFile f(pidFile);
        launcher = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        return launcher > 0 && tindaro::testing::programOf(launcher) == sleep;
    })) << "the launcher did not run";
    // Right after the exec the program's own start-up (the loader, the C library, the locale)
    // holds a descriptor for a moment; one it inherited it holds for as long as it runs.
    std::map<int, QString> held;
    const bool onlyTheThree = waitFor([&] {
        held = tindaro::testing::descriptorsOf(launcher);
        return tindaro::testing::numbersOf(held) == std::vector<int>{0, 1, 2};
    });
    std::printf("the launcher's descriptors:\n");
    for (const auto& [fd, target] : held)
        std::printf("  %d -> %s\n", fd, qPrintable(target));
    EXPECT_TRUE(onlyTheThree) << "after " << kWaitMs / 1000 << " s the launcher still holds "
                              << tindaro::testing::describe(held);

    // A launcher that is killed is reported; a signal ends the program while that box shows.
    ::kill(static_cast<pid_t>(launcher), SIGKILL);
    ASSERT_NE(waitForWindow(QStringLiteral("ExecuteLink")), static_cast<Window>(None));
    const qint64 ms = endBySignal(game);
    std::printf("\"ExecuteLink\": the program ended %lld ms after SIGTERM\n",
                static_cast<long long>(ms));
    EXPECT_GE(ms, 0) << "the program did not end";
    EXPECT_LT(ms, kSignalEndMs);
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

} // namespace
