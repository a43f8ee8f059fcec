/*
 * Builds an 8 MiB ext4 image in a temporary folder, formats it with 128-byte inodes and
 * loop-mounts it, then checks on a fresh file that the modification time has no nanoseconds. Each
 * step runs only if the one before succeeded, and a failure leaves its reason in why_. The
 * destructor detaches the mount only when one was made.
 */
#include "support/second_times_file_system.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tindaro::testing {

namespace {

// Runs a tool; empty when it ran and ended well, otherwise what went wrong.
QString run(const QString& tool, const QStringList& args) {
    // Searches PATH first, then /usr/sbin and /sbin, so a tool installed for root is found even
    // when PATH lacks those folders.
    const QString program = QStandardPaths::findExecutable(tool);
    const QString found = program.isEmpty()
                              ? QStandardPaths::findExecutable(
                                    tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                              : program;
    if (found.isEmpty())
        return tool + QStringLiteral(" is not installed");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(found, args);
    // Waits up to 30 s for the tool to start and 120 s for it to finish; the merged output lets a
    // failure report the tool's own messages.
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000))
        return tool + QStringLiteral(" did not run");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()).trimmed();
    return {};
}

} // namespace

SecondTimesFileSystem::SecondTimesFileSystem() {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    if (::geteuid() != 0) {
        why_ = QStringLiteral("mounting a loop image needs root (a user namespace may not "
                              "mount ext4)");
        return;
    }
    const QString image = dir_.filePath(QStringLiteral("image.ext4"));
    path_ = dir_.filePath(QStringLiteral("mnt"));
    QFile file(image);
    // 8 << 20 is 8,388,608 bytes (8 MiB); resize extends the new empty file to that size for mkfs
    // to format.
    if (!QDir().mkpath(path_) || !file.open(QIODevice::WriteOnly) || !file.resize(8 << 20)) {
        why_ = QStringLiteral("cannot make the image file");
        return;
    }
    file.close();
    why_ = run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"),
                                             QStringLiteral("-I"), QStringLiteral("128"), image});
    if (why_.isEmpty())
        why_ = run(QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("loop"), image, path_});
    if (!why_.isEmpty())
        return;
    mounted_ = true;
    // A file made now shows whether its times keep only whole seconds.
    const QByteArray probe = QFile::encodeName(path_ + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    // A nonzero tv_nsec, such as 123456789, shows that finer times are kept, and the object then
    // reports itself unusable; a failed open or fstat counts the same way.
    const bool whole = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_mtim.tv_nsec == 0;
    if (fd >= 0)
        ::close(fd);
    ::unlink(probe.constData());
    if (!whole)
        why_ = QStringLiteral("the mounted image keeps file times finer than a second");
}

SecondTimesFileSystem::~SecondTimesFileSystem() {
    // The loop device is given up with the last unmount (mount -o loop sets it so).
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

} // namespace tindaro::testing
