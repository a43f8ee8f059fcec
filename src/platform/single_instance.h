#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace tindaro::platform {

// One running copy of the program per settings folder. The first copy holds the system's lock
// on the folder's lock file for as long as it runs and listens for later copies; a later copy
// finds the lock held and may ask the first one to come to the front.
//
// The lock belongs to the running process, not to what the file says: the system gives it up
// when the process ends, however it ends, so what a killed copy leaves behind (the file, its
// contents, a number that now names another program) never stops a start. The file is left in
// place when a copy ends: removing it would let a copy that opened the old file just before
// lock it while the next one locks a new file.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Takes the lock of `folder` (made if missing). Where the folder cannot hold a lock (it
    // cannot be written and has no lock file yet, something other than a file stands in the
    // lock's place, a link points elsewhere, a link of another user's on the way leads to what
    // that user does not own, a folder of another user's on the way holds what is not theirs)
    // this copy counts as the first: it cannot know otherwise. A link in the lock's place is
    // never followed, and a file that has other names too is locked but never written. A lock
    // file made in a folder of another user's (root's run on a user's folder) is that user's.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // False when another running copy holds the folder's lock.
    bool isFirst() const { return first_; }

    // Of a later copy: asks the first copy to come to the front. Returns whether the request
    // reached it (it may have ended meanwhile), waiting at most `timeoutMs`.
    bool askFirstToFront(int timeoutMs = 3000);

    // Of the first copy: gives the lock up before the program ends without unwinding.
    void release();

    // The lock file of a settings folder.
    static QString lockFileOf(const QString& folder);

signals:
    // In the first copy: a later copy asked for the front.
    void frontRequested();

private:
    QString serverName_;
    int lockFd_ = -1; // open while this copy holds the lock
    bool lockWritable_ = false;
    bool first_ = true;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace tindaro::platform
