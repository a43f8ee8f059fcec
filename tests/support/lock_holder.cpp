#include "support/lock_holder.h"

#include <QFile>

#include <sys/stat.h>

namespace tindaro::testing {

long long lockHolder(const QString& file) {
    struct stat st = {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a process waiting for the lock is
    // listed with "->" after the number and holds nothing. The device is left out: a layered
    // file system may name another one than stat() gives.
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK")
            continue;
        const QList<QByteArray> where = fields[5].split(':');
        if (where.size() == 3 && where[2].toULongLong() == st.st_ino)
            return fields[4].toLongLong();
    }
    return 0;
}

} // namespace tindaro::testing
