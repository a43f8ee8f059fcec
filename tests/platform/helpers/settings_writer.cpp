// A child process for the settings store's kill test. It stores records of the six player
// places through the real store, one place after the other, until it is killed:
//
//   settings_writer <ini file> <first number> [--key-by-key]
//
// Store n goes to place (n - 1) % 6 + 1 and writes every one of the eleven keys as a text that
// names n, so a record read back shows which store each of its keys came from. Around each
// store it writes "begin n" and "end n" lines to its standard output, unbuffered, so the
// parent knows how far it got when it was killed. --key-by-key stores key after key, one
// write each, as the game once did (for measuring only).

#include "platform/qsettings_store.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void say(const char* what, long long n) {
    const std::string line = std::string(what) + ' ' + std::to_string(n) + '\n';
    [[maybe_unused]] const ssize_t written = ::write(1, line.data(), line.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const bool keyByKey = argc > 3 && std::strcmp(argv[3], "--key-by-key") == 0;
    tindaro::platform::QSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const char* const keys[] = {"howmanyspins", "soundonoff",     "machinepay",   "winroll",
                                "reelspeed",    "amountinvested", "wager",        "total",
                                "bank",         "games",          "currentplayer"};
    for (long long n = std::atoll(argv[2]);; ++n) {
        const QString section = QStringLiteral("player%1").arg((n - 1) % 6 + 1);
        tindaro::platform::SettingsStore::Entries entries;
        for (const char* key : keys)
            entries.emplace_back(QString::fromLatin1(key), QString::number(n));
        say("begin", n);
        bool stored = true;
        if (keyByKey) {
            for (const auto& [key, text] : entries)
                stored = store.write(section, key, text) && stored;
        } else {
            stored = store.writeKeys(section, entries);
        }
        say(stored ? "end" : "failed", n);
    }
}
