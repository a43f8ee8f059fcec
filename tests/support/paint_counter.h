/*
 * An application-wide event filter tallies every QEvent::Paint by the object it is sent to, keyed
 * by pointer, so a test can read one widget's count or the sum of all, and clear the tallies
 * between steps.
 */
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <map>

namespace tindaro::testing {

// Counts the paint events every widget receives while it exists.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int of(const QObject* widget) const {
        const auto it = paints_.find(widget);
        return it == paints_.end() ? 0 : it->second;
    }
    int total() const {
        int n = 0;
        for (const auto& [widget, count] : paints_)
            n += count;
        return n;
    }
    void clear() { paints_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints_[watched];
        // Returning false passes every event on to its widget, so counting never stops a paint.
        return false;
    }

private:
    std::map<const QObject*, int> paints_;
};

} // namespace tindaro::testing
