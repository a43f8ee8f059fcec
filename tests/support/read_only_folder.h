#pragma once

// Makes a folder, or a file, that the test cannot write. Running as root the permission bits
// stop nothing, so for the guard's life the calling thread's file-system identity becomes the
// unprivileged "nobody" (setfsuid: only the file access checks of this thread change).

#include <QString>

namespace tindaro::testing {

class ReadOnly {
public:
    // Takes the write permission from `path` (a folder or a file). Its folder and the folders
    // above stay open to others for reading, so "nobody" reaches the path.
    explicit ReadOnly(const QString& path);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    // Whether the path really cannot be written now (a probe: a folder is asked to take a new
    // file, a file to be opened for writing).
    bool holds() const;

private:
    QString path_;
    bool folder_ = false;
    unsigned int mode_ = 0;
    bool droppedIdentity_ = false;
};

} // namespace tindaro::testing
