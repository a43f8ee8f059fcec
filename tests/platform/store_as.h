#pragma once

// One store of place 1 by the settings writer (helpers/settings_writer.cpp) in a process of its
// own, run as a given user: the store as that user's own game makes it.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <grp.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace tindaro::testing {

// One store of place 1 (bank 7) in `file` by the settings writer, run as `user` with the
// supplementary groups `groups` (no user: as this process); what the writer said ("end 7"
// where it stored, "failed 7" where it was refused). Its cut comes after its last call.
inline QByteArray storeSevenAs(const QString& file, std::optional<uid_t> user,
                               const std::vector<gid_t>& groups = {}) {
    QProcess writer;
    if (user) {
        writer.setChildProcessModifier([user = *user, groups] {
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user) != 0 ||
                ::setuid(user) != 0)
                ::_exit(126);
        });
    }
    writer.start(
        QStringLiteral(TINDARO_SETTINGS_WRITER),
        {file, QStringLiteral("7"), QStringLiteral("--cut-at-call"), QStringLiteral("1000")});
    EXPECT_TRUE(writer.waitForFinished(60000)) << "the writer did not end";
    return writer.readAllStandardOutput();
}

} // namespace tindaro::testing
