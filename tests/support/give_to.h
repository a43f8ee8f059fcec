#pragma once

// A suite that runs as root plays the part of a player: it gives the player's folders to them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tindaro::testing {

// Gives `path` and everything under it (links themselves, not what they name) to `user` and
// `group`.
inline void giveTo(const QString& path, uid_t user, gid_t group) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user, group), 0);
    QDirIterator it(path, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user, group), 0);
}

} // namespace tindaro::testing
