#include "imagereading.h"

#include <QImageReader>

#include <atomic>

namespace {
std::atomic<double> maxPictureMegapixels{DefaultMaxMegapixels};
} // namespace

void setMaxMegapixels(double megapixels)
{
    maxPictureMegapixels = megapixels;
}

double maxMegapixels()
{
    return maxPictureMegapixels;
}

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
