#pragma once

// The record of place 1 that a test puts in the settings file before the game starts, the one
// the game stores from it when it closes, and which of the two a file holds.
//
// The stored record has a payout level and a reel speed of 0; the game corrects them when it
// starts (4 and 1) and stores the corrected values, so the record it stores differs from the
// one it found while everything else stays.

#include "platform/qsettings_store.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace tindaro::testing {

inline platform::SettingsStore::Entries recordBeforeTheGame() {
    return {{QStringLiteral("howmanyspins"), QStringLiteral("7")},
            {QStringLiteral("soundonoff"), QStringLiteral("0")},
            {QStringLiteral("machinepay"), QStringLiteral("0")},
            {QStringLiteral("winroll"), QStringLiteral("1")},
            {QStringLiteral("reelspeed"), QStringLiteral("0")},
            {QStringLiteral("amountinvested"), QStringLiteral("5000")},
            {QStringLiteral("wager"), QStringLiteral("300")},
            {QStringLiteral("total"), QStringLiteral("250")},
            {QStringLiteral("bank"), QStringLiteral("4950")},
            {QStringLiteral("games"), QStringLiteral("20")},
            {QStringLiteral("currentplayer"), QStringLiteral("Ann")}};
}

inline platform::SettingsStore::Entries recordTheGameStores() {
    platform::SettingsStore::Entries record = recordBeforeTheGame();
    record[2].second = QStringLiteral("4"); // machinepay
    record[4].second = QStringLiteral("1"); // reelspeed
    return record;
}

// Writes the record before the game, and the autoplay notice, to `file`.
inline bool seedRecord(const QString& file) {
    platform::QSettingsStore seed(file);
    return seed.write(QStringLiteral("notice"), QStringLiteral("autoplay"), QStringLiteral("-1")) &&
           seed.writeKeys(QStringLiteral("player1"), recordBeforeTheGame());
}

enum class HeldRecord { Old, New, Broken };

inline const char* nameOf(HeldRecord r) {
    return r == HeldRecord::Old ? "old" : r == HeldRecord::New ? "new" : "broken";
}

// Which record the bytes of a settings file hold, whole, beside the notice: read by QSettings
// from a copy of a name of its own (QSettings shares what it read of a file within a process).
inline HeldRecord heldRecord(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return HeldRecord::Broken;
    f.close();
    QSettings settings(copy, QSettings::IniFormat);
    if (settings.allKeys().size() != 12 ||
        settings.value(QStringLiteral("notice/autoplay")).toString() != QStringLiteral("-1"))
        return HeldRecord::Broken;
    const auto holds = [&](const platform::SettingsStore::Entries& record) {
        for (const auto& [key, text] : record) {
            if (settings.value(QStringLiteral("player1/") + key).toString() != text)
                return false;
        }
        return true;
    };
    if (holds(recordBeforeTheGame()))
        return HeldRecord::Old;
    return holds(recordTheGameStores()) ? HeldRecord::New : HeldRecord::Broken;
}

inline QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The verdict on one close of the game on a disk left with `freeBlocks` free: the file holds the
// old record or the new one, whole; the old one, byte for byte, exactly when the close `told`
// so; and the new one wherever a block was free. `how` and `toldBy` name the close and the way
// it tells, for the log; `context` is shown with a wrong telling.
inline void expectOldOrNewAsTold(const char* how, long long freeBlocks, const char* toldBy,
                                 bool told, const QByteArray& old, const QByteArray& now,
                                 const QByteArray& context = {}) {
    const HeldRecord held = heldRecord(now);
    std::printf("%s, %lld blocks free: %s; the file holds the %s record, %lld bytes\n", how,
                freeBlocks, told ? toldBy : "nothing told", nameOf(held),
                static_cast<long long>(now.size()));
    EXPECT_NE(held, HeldRecord::Broken) << now.toStdString();
    EXPECT_EQ(told, held == HeldRecord::Old) << context.toStdString();
    if (held == HeldRecord::Old) {
        EXPECT_EQ(now, old) << "the old file, byte for byte";
    }
    if (freeBlocks > 0) {
        EXPECT_EQ(held, HeldRecord::New) << "the record fits in the free block";
    }
}

} // namespace tindaro::testing
