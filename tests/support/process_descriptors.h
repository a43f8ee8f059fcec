#pragma once

// What another process holds open, read from outside it (/proc), so that the reading opens
// nothing in the process read.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tindaro::testing {

// Where a link of /proc points, as the kernel gives it ("socket:[1234]" is no path).
inline QString linkOf(const QString& link) {
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    return n < 0 ? QString() : QString::fromLocal8Bit(target, static_cast<qsizetype>(n));
}

// Its open descriptors, each with what it points at ("/dev/null", "socket:[1234]"...).
inline std::map<int, QString> descriptorsOf(qint64 pid) {
    std::map<int, QString> out;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System |
                                                      QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (ok)
            out[fd] = linkOf(folder + u'/' + name);
    }
    return out;
}

// The numbers of the descriptors, in order.
inline std::vector<int> numbersOf(const std::map<int, QString>& descriptors) {
    std::vector<int> out;
    for (const auto& [fd, target] : descriptors)
        out.push_back(fd);
    return out;
}

// The descriptors for a message: "0 -> /dev/null, 1 -> pipe:[1234], ...".
inline std::string describe(const std::map<int, QString>& descriptors) {
    QStringList parts;
    for (const auto& [fd, target] : descriptors)
        parts << QStringLiteral("%1 -> %2").arg(fd).arg(target);
    return parts.isEmpty() ? std::string("none") : parts.join(QStringLiteral(", ")).toStdString();
}

// Whether a descriptor of the process is closed when it starts another program (close-on-exec);
// nothing when it is not open.
inline std::optional<bool> closedOnExec(qint64 pid, int fd) {
    QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (QByteArray line = info.readLine(); !line.isEmpty(); line = info.readLine()) {
        if (line.startsWith("flags:")) {
            bool ok = false;
            const unsigned flags = line.mid(6).trimmed().toUInt(&ok, 8);
            if (!ok)
                return std::nullopt;
            return (flags & static_cast<unsigned>(O_CLOEXEC)) != 0;
        }
    }
    return std::nullopt;
}

// The program the process runs now (it changes when the process starts another in its place).
inline QString programOf(qint64 pid) {
    return QFileInfo(linkOf(QStringLiteral("/proc/%1/exe").arg(pid))).canonicalFilePath();
}

} // namespace tindaro::testing
