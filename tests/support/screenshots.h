#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace tindaro::testing {

// Where a test's pictures for a person to look at go: the folder TINDARO_SCREENSHOTS names,
// else a temporary folder of the test.
class ScreenshotFolder {
public:
    ScreenshotFolder() : path_(qEnvironmentVariable("TINDARO_SCREENSHOTS", scratch_.path())) {
        QDir().mkpath(path_);
    }

    // Saves what `w` draws now as "<name>.png"; returns the picture.
    QImage save(QWidget& w, const QString& name) const {
        const QImage shot = w.grab().toImage();
        EXPECT_TRUE(shot.save(QDir(path_).filePath(name + QStringLiteral(".png"))))
            << name.toStdString();
        return shot;
    }

private:
    QTemporaryDir scratch_;
    QString path_;
};

} // namespace tindaro::testing
