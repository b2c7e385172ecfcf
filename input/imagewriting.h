#ifndef IMAGEWRITING_H
#define IMAGEWRITING_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QImage;

// Writes a file through a temporary one beside it that takes its place only once complete, so
// that a failed write never leaves a damaged file where a good one stood. write(device) returns
// an empty string or its own message; the result is empty or the reason of the failure.
QString writeFileAtomically(const QString &path, const std::function<QString(QIODevice &)> &write);

// The picture in the format that the file's suffix names (png, jpg or jpeg, bmp, ...), written
// as above. Empty on success, else the writer's or the system's message.
QString writeImageFile(const QString &path, const QImage &image);

// The image format that a file's suffix names, as QImageWriter knows it; empty when none.
QByteArray imageFormatForFile(const QString &path);

#endif // IMAGEWRITING_H
