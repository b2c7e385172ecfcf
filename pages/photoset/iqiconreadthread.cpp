#include "iqiconreadthread.h"

#include "iqexifrecord.h"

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
    // As the engine reads it: the whole file through the project's EXIF reader.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray data = file.readAll();
    IQExifRecord record;
    if (record.parseJpeg(reinterpret_cast<const unsigned char *>(data.constData()), unsigned(data.size())) !=
        IQExifRecord::Success)
        return 0.0;
    return record.exposureTime() > 0.0 ? record.exposureTime() : 0.0;
}

void IQIconReadThread::read()
{
    if (m_aborted)
        return;

    const double exposure = exposureTimeOf(m_filePath);
    if (m_aborted)
        return;
    emit exposureRead(exposure);

    QImageReader reader(m_filePath);
    reader.setAutoTransform(true);
    const QSize originalSize = reader.size();
    // Decoding at the thumbnail's size lets JPEG and RAW readers skip most of the work.
    if (originalSize.isValid())
        reader.setScaledSize(thumbnailSize(originalSize));
    const QImage image = reader.read();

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
