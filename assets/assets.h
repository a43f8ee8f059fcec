#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace tindaro::assets {

// Registers the embedded fonts and maps the family names the layout uses ("Times New Roman",
// "Comic Sans MS", "Alba") onto them. Call once after the application object exists.
void registerFonts();

// The embedded picture of that name (":/pictures/<name>.png"); a null pixmap when missing.
QPixmap picture(const QString& name);

// The embedded waveform clip of that resource name (":/sounds/<name>.wav"), byte for byte;
// empty when missing.
QByteArray clip(const QString& resourceName);

} // namespace tindaro::assets
