#include "imagewriting.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

QString writeFileAtomically(const QString &path, const std::function<QString(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString message = write(file);
    if (message.isEmpty())
        return file.commit() ? QString() : file.errorString();
    if (file.error() != QFileDevice::NoError) {
        // A failed buffered write carries no reason; trying the rest again gives the system's.
        file.flush();
        message = file.errorString();
    }
    file.cancelWriting();
    return message;
}

QByteArray imageFormatForFile(const QString &path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QString writeImageFile(const QString &path, const QImage &image)
{
    // Without a file name the writer cannot tell the format: it comes from the suffix here.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    return writeFileAtomically(path, [&](QIODevice &device) {
        QImageWriter writer(&device, format);
        return writer.write(image) ? QString() : writer.errorString();
    });
}
