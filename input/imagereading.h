#ifndef IMAGEREADING_H
#define IMAGEREADING_H

#include <QImage>
#include <QString>

// Decodes the picture at path with the format detected by Qt's readers (camera RAW files
// through the RAW plug-in) and its stored orientation applied. Null on failure; the
// reader's message goes to errorString when given.
QImage readImage(const QString &path, QString *errorString = nullptr);

// The largest picture readImage decodes, in megapixels, for the whole process (250 by default:
// several times the largest camera sensor). A file whose stated size exceeds it is refused
// before decoding, so that a small file cannot claim gigabytes.
constexpr double DefaultMaxMegapixels = 250.0;
void setMaxMegapixels(double megapixels);
double maxMegapixels();

#endif // IMAGEREADING_H
