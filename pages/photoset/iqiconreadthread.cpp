#include "iqiconreadthread.h"

#include "imagereading.h"
#include "photoexposure.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QtDebug>

namespace {
constexpr int IconSide = 120;
} // namespace

IQIconReadThread::IQIconReadThread(const QString &path, int index) : m_filePath(path), m_index(index) {}

void IQIconReadThread::abort()
{
    m_aborted = true;
}

QSize IQIconReadThread::thumbnailSize(const QSize &originalSize)
{
    if (originalSize.width() <= IconSide && originalSize.height() <= IconSide)
        return originalSize;
    const double s = qMin(double(IconSide) / originalSize.width(), double(IconSide) / originalSize.height());
    return QSize(int(originalSize.width() * s), int(originalSize.height() * s));
}

void IQIconReadThread::run()
{
    read();
    emit readDone(this);
}

double IQIconReadThread::exposureTimeOf(const QString &path)
{
    // As the engine reads it (JPEG, TIFF, camera RAW), only from a regular file.
    const PhotoExposure exposure = readPhotoExposure(path);
    return exposure.hasTime() && exposure.time > 0.0 ? exposure.time : 0.0;
}

bool IQIconReadThread::isReadablePhoto(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    QImageReader reader(&file, formatHint(path));
    return reader.canRead() && reader.size().isValid();
}

void IQIconReadThread::read()
{
    if (m_aborted)
        return;

    const double exposure = exposureTimeOf(m_filePath);
    if (m_aborted)
        return;
    emit exposureRead(exposure);

    // Only regular files: a FIFO named x.jpg would block this pool thread for good.
    QFile file(m_filePath);
    QSize originalSize(-1, -1);
    QImage image;
    if (openRegularFile(file)) {
        QImageReader reader(&file, formatHint(m_filePath));
        reader.setAutoTransform(true);
        m_damaged = jpegEndsEarly(&file);
        originalSize = reader.size();
        // Some readers (PNG) decode whole before scaling: a huge stated size is not decoded.
        if (!m_damaged && !exceedsMaxMegapixels(originalSize)) {
            // Decoding at the thumbnail's size lets JPEG and RAW readers skip most of the work.
            if (originalSize.isValid())
                reader.setScaledSize(thumbnailSize(originalSize));
            image = reader.read();
            m_unreadable = image.isNull();
        }
    } else {
        m_unreadable = true;
    }

    if (m_aborted) {
        qDebug() << "abort:" << m_filePath;
        return;
    }

    QPixmap pixmap(IconSide, IconSide);
    pixmap.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QIcon(QPixmap::fromImage(image))
            .paint(&painter, QRect(5, 0, 110, 110), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    emit readFinished(QIcon(pixmap), m_index, originalSize);
}
