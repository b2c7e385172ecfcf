#ifndef IMAGEREADING_H
#define IMAGEREADING_H

#include <QImage>
#include <QString>

// Decodes the picture at path with the format detected by Qt's readers (camera RAW files
// through the RAW plug-in) and its stored orientation applied. Null on failure; the
// reader's message goes to errorString when given.
QImage readImage(const QString &path, QString *errorString = nullptr);

#endif // IMAGEREADING_H
