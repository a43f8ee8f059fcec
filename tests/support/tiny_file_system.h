#pragma once

// A small file system of the test's own that can be filled to the block: a tmpfs mounted on a
// temporary folder (its blocks are memory pages of 4 KiB). Mounting needs root, or a mount
// namespace of the test's own: where the test runs without root, it runs again in a child
// process under `unshare -rm` (see inPrivateMounts), and where neither can be had the test
// skips and says why.

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace tindaro::testing {

class TinyFileSystem {
public:
    explicit TinyFileSystem(int kib = 64);
    ~TinyFileSystem();
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    // Empty when the file system is mounted; otherwise why it is not.
    const QString& why() const { return why_; }
    // Whether the mount was refused for want of the right to mount.
    bool refused() const { return refused_; }
    const QString& path() const { return path_; }

    // Removes everything on it.
    void clear();
    // Blocks free for files, and the size of one.
    long long freeBlocks() const;
    long long blockSize() const;
    // Grows or shrinks a filler file until exactly `n` blocks are free. False when that
    // cannot be done (fewer free with an empty filler).
    bool fillUntilFree(long long n);

private:
    QTemporaryDir dir_;
    QString path_;
    QString why_;
    bool refused_ = false;
    bool mounted_ = false;
};

// Where the test may not mount: runs the current test once more in a child process under
// `unshare -rm`, where it may, and gives its result (true: it passed). Nothing when this is
// the child already, or when no such child can be started (`why` then says why). Call it at
// the start of a test, before anything else is started.
std::optional<bool> runInPrivateMounts(QString& why);

} // namespace tindaro::testing

// At the start of a test, with a TinyFileSystem just made: goes on when it is mounted; where
// the test may not mount, runs the test in a private mount namespace and ends with that run's
// result; skips where neither can be had.
#define TINDARO_MOUNTED_OR_SKIP(fs)                                                                \
    do {                                                                                           \
        if (!(fs).why().isEmpty()) {                                                               \
            QString why_ = (fs).why();                                                             \
            if ((fs).refused()) {                                                                  \
                if (const std::optional<bool> passed_ =                                            \
                        ::tindaro::testing::runInPrivateMounts(why_)) {                            \
                    EXPECT_TRUE(*passed_) << "the test failed in a private mount namespace";       \
                    return;                                                                        \
                }                                                                                  \
            }                                                                                      \
            GTEST_SKIP() << why_.toStdString();                                                    \
        }                                                                                          \
    } while (false)
