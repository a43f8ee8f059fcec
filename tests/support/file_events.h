#pragma once

// What happens to a file, or to the entries of a folder, as the system tells it (inotify).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tindaro::testing {

class FileEvents {
public:
    // Watches `path` for the events of `mask` (IN_OPEN, IN_CLOSE_NOWRITE...). Two like events
    // in a row with nothing between may come as one: watch closes with opens to count opens.
    FileEvents(const QString& path, std::uint32_t mask) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileEvents() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool watching() const { return fd_ >= 0; }

    // The events that came since the last look, in order: each its mask and, of a folder's
    // entry, the entry's name.
    std::vector<std::pair<std::uint32_t, QByteArray>> take() {
        std::vector<std::pair<std::uint32_t, QByteArray>> events;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                events.emplace_back(event->mask,
                                    event->len > 0 ? QByteArray(event->name) : QByteArray());
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    }

private:
    int fd_ = -1;
};

} // namespace tindaro::testing
