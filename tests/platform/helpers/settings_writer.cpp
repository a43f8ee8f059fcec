// A child process for the settings store's kill tests. It stores records of the six player
// places through the real store, one place after the other, until it is killed:
//
//   settings_writer <ini file> <first number> [--key-by-key | --cut-at-call <k> [--named]]
//
// Store n goes to place (n - 1) % 6 + 1 and writes every one of the eleven keys as a text that
// names n, so a record read back shows which store each of its keys came from. Around each
// store it writes "begin n" and "end n" lines to its standard output, unbuffered, so the
// parent knows how far it got when it was killed. --key-by-key stores key after key, one
// write each, as the game once did (for measuring only). --cut-at-call k makes one store only
// and kills the process itself (SIGKILL) as the store makes its k-th call that puts bytes on
// the disk (write, flush, close or rename, counted from 1); a store that makes fewer calls
// ends with "end n". --named makes the store write a named new file, as on a file system that
// makes no unnamed ones.

#include "platform/file_replace.h"
#include "platform/qsettings_store.h"

#include <QString>

#include <cerrno>
#include <csignal>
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

// The system's calls, but the k-th of them kills the process before it is made.
class CutCalls final : public tindaro::platform::FileCalls {
public:
    CutCalls(long long cutAt, bool named) : cutAt_(cutAt), named_(named) {}
    ssize_t write(int fd, const char* data, std::size_t size) override {
        count("write");
        return FileCalls::write(fd, data, size);
    }
    int fsync(int fd) override {
        count("fsync");
        return FileCalls::fsync(fd);
    }
    int close(int fd) override {
        count("close");
        return FileCalls::close(fd);
    }
    int rename(int folder, const char* from, const char* to) override {
        count("rename");
        return FileCalls::rename(folder, from, to);
    }
    int openUnnamed(int folder) override {
        if (named_) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return FileCalls::openUnnamed(folder);
    }

private:
    void count(const char* what) {
        if (++calls_ != cutAt_)
            return;
        say(what, calls_);
        ::raise(SIGKILL);
    }
    long long cutAt_;
    bool named_;
    long long calls_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const bool keyByKey = argc > 3 && std::strcmp(argv[3], "--key-by-key") == 0;
    const bool cut = argc > 4 && std::strcmp(argv[3], "--cut-at-call") == 0;
    const bool named = cut && argc > 5 && std::strcmp(argv[5], "--named") == 0;
    CutCalls calls(cut ? std::atoll(argv[4]) : 0, named);
    tindaro::platform::QSettingsStore store(QString::fromLocal8Bit(argv[1]), calls);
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
        if (cut)
            return 0;
    }
}
