#include "imagereading.h"

#include <QImageReader>

QImage readImage(const QString &path, QString *errorString)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Some of Qt's handlers leave a sized but unfilled picture behind when decoding fails.
    QImage image;
    if (!reader.read(&image)) {
        if (errorString)
            *errorString = reader.errorString();
        return QImage();
    }
    return image;
}
