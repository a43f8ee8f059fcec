#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace tindaro::platform {

// One running copy of the program per settings folder. The first copy holds a lock file in the
// folder for as long as it runs and listens for later copies; a later copy finds the lock held
// and may ask the first one to come to the front. A lock left behind by a copy that was killed
// is recognised as stale (its process is gone) and taken over.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Takes the lock of `folder` (made if missing). When the lock cannot be written at all (a
    // folder that cannot be written), this copy counts as the first: it cannot know otherwise.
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
    QLockFile lock_;
    bool first_ = true;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace tindaro::platform
