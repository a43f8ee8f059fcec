#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace tindaro::assets {

// Registers the embedded fonts and maps the family names the layout uses ("Times New Roman",
// "Comic Sans MS", "Alba") onto them. Call once after the application object exists.
void registerFonts();

// The embedded picture of that name (":/pictures/<name>.png"); a null pixmap when missing.
// Decoded at the first call for the name and kept: later calls hand out the same pixmap.
QPixmap picture(const QString& name);

// The size of the embedded picture of that name, read from its header without decoding it; an
// empty size when missing.
QSize pictureSize(const QString& name);

// The embedded picture of that name decoded afresh into an image; a null image when missing.
// Safe to call on any thread.
QImage decodePicture(const QString& name);

// Hands the memory of the embedded pictures and clips read so far back to the system; what is
// read again later comes back from the program's file. Call when a burst of decoding is over:
// the pictures are kept decoded, and a clip is read only while it plays.
void handBackReadFiles();

// How many pictures have been decoded so far, by picture() and decodePicture() together.
int decodeCount();

// The embedded waveform clip of that resource name (":/sounds/<name>.wav"), byte for byte;
// empty when missing. The bytes are those embedded in the program, not a copy.
QByteArray clip(const QString& resourceName);

} // namespace tindaro::assets
