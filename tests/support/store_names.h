#pragma once

// What the settings store leaves beside a record, as the tests tell it apart.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace tindaro::testing {

// The names the store gives its new files beside a record named `record`: hidden, the record's
// name, the store's mark and twelve of [0-9a-z].
inline QRegularExpression storesOwnName(const QString& record) {
    return QRegularExpression(QStringLiteral("^\\.") + QRegularExpression::escape(record) +
                              QStringLiteral("\\.tindaro-store-[0-9a-z]{12}$"));
}

// Every name in `folder`, hidden ones, links and folders too, in order.
inline QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether the file system of `folder` makes files without a name (open with O_TMPFILE).
inline bool makesUnnamedFiles(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace tindaro::testing
