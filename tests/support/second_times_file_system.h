#pragma once

// A file system of the test's own that keeps file times to the whole second, as older and small
// file systems do: ext4 on a loop image made with 128-byte inodes (no room for the nanoseconds).
// Making and mounting it needs root and the tools mkfs.ext4 (e2fsprogs) and mount; where one is
// missing, why() says so and the test skips with that reason.

#include <QString>
#include <QTemporaryDir>

namespace tindaro::testing {

class SecondTimesFileSystem {
public:
    SecondTimesFileSystem();
    ~SecondTimesFileSystem();
    SecondTimesFileSystem(const SecondTimesFileSystem&) = delete;
    SecondTimesFileSystem& operator=(const SecondTimesFileSystem&) = delete;

    // Empty when the file system is mounted and keeps whole seconds; otherwise why it is not.
    const QString& why() const { return why_; }
    // The folder it is mounted on.
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    QString why_;
    bool mounted_ = false;
};

} // namespace tindaro::testing
