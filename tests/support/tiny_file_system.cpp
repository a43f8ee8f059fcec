/*
 * Mounts a size-capped tmpfs on a temporary folder so a test can fill a file system to the block,
 * and reruns a test in a child under `unshare -rm` where mounting is refused. The constructor
 * leaves the reason for a failed mount in why_ and refused_, and the destructor detaches only a
 * mount that succeeded. fillUntilFree reads freeBlocks and blockSize through statvfs to grow or
 * shrink one filler file until the free count is exact. runInPrivateMounts marks its child through
 * an environment variable, so the child runs the test itself rather than starting yet another
 * child.
 */
#include "support/tiny_file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tindaro::testing {

namespace {

// Set in the child's environment. Its presence tells runInPrivateMounts that this process is
// already the rerun, which stops a chain of children.
constexpr char kChildMark[] = "TINDARO_PRIVATE_MOUNTS";

} // namespace

TinyFileSystem::TinyFileSystem(int kib) {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    path_ = dir_.path();
    // With the default of 64 this reads "size=64k,mode=0755". The size cap keeps the file system
    // small, so filling it takes few writes.
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        // Only EPERM counts as refused, and only a refusal lets the caller try a private mount
        // namespace. Any other error leads straight to a skip.
        refused_ = errno == EPERM;
        why_ = QStringLiteral("cannot mount a tmpfs: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // Set only after success, so the destructor never unmounts a folder this object did not mount.
    mounted_ = true;
}

TinyFileSystem::~TinyFileSystem() {
    // MNT_DETACH unmounts lazily, so the mount goes even while a file on it is still open. dir_ is
    // destroyed after this body, so the temporary folder is removed once it is no longer a mount
    // point.
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

void TinyFileSystem::clear() {
    const QDir root(path_);
    for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot)) {
        // A symlink to a directory is removed as a link and not followed, so nothing outside the
        // mount is deleted.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

long long TinyFileSystem::freeBlocks() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path_).constData(), &s) != 0)
        return -1;
    // f_bavail counts the blocks open to unprivileged writers. Both this method and blockSize
    // return -1 when statvfs fails.
    return static_cast<long long>(s.f_bavail);
}

long long TinyFileSystem::blockSize() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(path_).constData(), &s) != 0)
        return -1;
    // f_frsize is the unit in which f_bavail is counted, so the product of the two gives the free
    // bytes.
    return static_cast<long long>(s.f_frsize);
}

bool TinyFileSystem::fillUntilFree(long long n) {
    const QByteArray filler = QFile::encodeName(path_ + QStringLiteral("/filler"));
    // There is no O_TRUNC, so a filler left by an earlier call keeps its size and is grown or
    // shrunk from there.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const long long block = blockSize();
    const QByteArray zeros(static_cast<qsizetype>(block), '\0');
    bool done = false;
    // Each round moves the filler by whole blocks; the file system may count a block of its
    // own differently at first, so it checks again.
    for (int round = 0; round < 64 && !done; ++round) {
        const long long free = freeBlocks();
        struct stat st {};
        if (free < 0 || ::fstat(fd, &st) != 0)
            break;
        if (free == n) {
            done = true;
        } else if (free > n) {
            // Appends free - n whole blocks at the current end. For example, with 10 free and n =
            // 3 it writes 7 zeroed blocks at st_size, st_size + block, and so on. A short write
            // ends the burst, and the next round measures again.
            for (long long i = 0; i < free - n; ++i) {
                if (::pwrite(fd, zeros.constData(), zeros.size(), st.st_size + i * block) !=
                    zeros.size())
                    break;
            }
        } else {
            // Shrinks the filler by the missing blocks. With 1 free, n = 3 and a 40960-byte filler
            // in 4096-byte blocks, the new size is 40960 - 2 * 4096 = 32768. A negative size means
            // even an empty filler cannot free enough.
            const long long smaller = st.st_size - (n - free) * block;
            if (smaller < 0 || ::ftruncate(fd, smaller) != 0)
                break;
        }
    }
    ::close(fd);
    // False after 64 rounds without an exact match, or after any failure that broke the loop.
    return done;
}

std::optional<bool> runInPrivateMounts(QString& why) {
    // In the child there is no further rerun. The test there goes on, or skips on its own.
    if (qEnvironmentVariableIsSet(kChildMark))
        return std::nullopt;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) {
        why += QStringLiteral("; unshare is not installed");
        return std::nullopt;
    }
    // The child runs only Suite.Name of the current test, through --gtest_filter, not the whole
    // binary.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // -r maps the user to root in a new user namespace, and -m gives the child a mount namespace
    // of its own, where a tmpfs may be mounted.
    child.start(unshare,
                {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    if (!child.waitForStarted(30000) || !child.waitForFinished(-1)) {
        why += QStringLiteral("; unshare did not run");
        return std::nullopt;
    }
    const QByteArray output = child.readAll();
    std::printf("-- the test in a private mount namespace (unshare -rm):\n%s-- end\n",
                output.constData());
    // stdout and stderr are merged. Either unshare's failure message or gtest's skip marker means
    // the child had no better chance, so the caller skips instead of counting a pass.
    if (output.contains("unshare failed")) {
        why += QStringLiteral("; unshare -rm is not allowed here either");
        return std::nullopt;
    }
    if (output.contains("[  SKIPPED ]")) {
        why += QStringLiteral("; skipped in the private mount namespace too");
        return std::nullopt;
    }
    // Passed only when the child exited normally with status 0.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace tindaro::testing
