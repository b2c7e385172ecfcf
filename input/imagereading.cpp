#include "imagereading.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::atomic<double> maxPictureMegapixels{DefaultMaxMegapixels};

void setError(QString *errorString, const QString &message)
{
    if (errorString)
        *errorString = message;
}

QString megapixelText(double megapixels)
{
    // Whole numbers once they are large; two significant digits below ten, so 0.3 is not 0.
    return megapixels >= 10.0 ? QString::number(megapixels, 'f', 0) : QString::number(megapixels, 'g', 2);
}

// Buffered bytes of a device, for walking a JPEG's markers without reading it whole.
class ByteReader
{
public:
    explicit ByteReader(QIODevice *device) : m_device(device) {}

    // The next byte, or -1 at the end of the data.
    int get()
    {
        if (m_pos == m_length && !fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }

    // False when the data ends first.
    bool skip(qint64 count)
    {
        const qint64 buffered = m_length - m_pos;
        if (count <= buffered) {
            m_pos += int(count);
            return true;
        }
        count -= buffered;
        m_pos = m_length = 0;
        if (!m_device->isSequential()) {
            const qint64 target = m_device->pos() + count;
            return target <= m_device->size() && m_device->seek(target);
        }
        while (count > 0) {
            if (!fill())
                return false;
            const qint64 step = qMin<qint64>(count, m_length);
            m_pos = int(step);
            count -= step;
        }
        return true;
    }

private:
    bool fill()
    {
        const qint64 got = m_device->read(m_buffer, sizeof m_buffer);
        m_pos = 0;
        m_length = got > 0 ? int(got) : 0;
        return m_length > 0;
    }

    QIODevice *m_device;
    char m_buffer[65536];
    int m_pos = 0;
    int m_length = 0;
};

bool isStandalone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Walks segments and scans up to the end-of-image marker; true when the data ends first.
bool walkJpeg(ByteReader &in)
{
    if (in.get() != 0xFF || in.get() != 0xD8)
        return false; // not a JPEG: nothing to say about it
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            // libjpeg skips stray bytes before a marker; so do we.
            int c = in.get();
            while (c != 0xFF) {
                if (c < 0)
                    return true;
                c = in.get();
            }
            do
                marker = in.get();
            while (marker == 0xFF);
            if (marker < 0)
                return true;
        }
        const int current = marker;
        marker = -1;
        if (current == 0xD9)
            return false;
        if (current == 0x00 || isStandalone(current))
            continue;
        const int high = in.get();
        const int low = in.get();
        if (low < 0)
            return true;
        const int length = (high << 8) | low;
        if (length < 2 || !in.skip(length - 2))
            return true;
        if (current != 0xDA)
            continue;
        // Entropy-coded data: FF is stuffed as FF 00, restart markers belong to the scan; any
        // other marker ends it (the next scan's tables, the next scan, or the end of image).
        for (;;) {
            int c = in.get();
            if (c < 0)
                return true;
            if (c != 0xFF)
                continue;
            do
                c = in.get();
            while (c == 0xFF);
            if (c < 0)
                return true;
            if (c == 0x00 || (c >= 0xD0 && c <= 0xD7))
                continue;
            marker = c;
            break;
        }
    }
}

} // namespace

void setMaxMegapixels(double megapixels)
{
    maxPictureMegapixels = megapixels;
}

double maxMegapixels()
{
    return maxPictureMegapixels;
}

bool exceedsMaxMegapixels(const QSize &size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    return double(size.width()) * double(size.height()) > maxMegapixels() * 1e6;
}

QString tooLargeMessage(const QString &path, const QSize &size)
{
    const double megapixels = double(size.width()) * double(size.height()) / 1e6;
    return QStringLiteral("%1: %2 \u00d7 %3 pixels (%4 megapixels) is larger than the limit of %5 megapixels")
        .arg(path)
        .arg(size.width())
        .arg(size.height())
        .arg(megapixelText(megapixels), megapixelText(maxMegapixels()));
}

bool openRegularFile(QFile &file, QString *errorString)
{
    const QString path = file.fileName();
    const QString notRegular = QStringLiteral("%1 is not a regular file").arg(path);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        setError(errorString,
                 QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(errorString, notRegular);
        return false;
    }
    // Non-blocking, and checked again on the open descriptor: the name may have been replaced
    // by a FIFO since, and opening one for reading would wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(errorString,
                 QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(errorString, notRegular);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(errorString, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        setError(errorString, notRegular);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setError(errorString, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.isSequential()) {
        file.close();
        setError(errorString, notRegular);
        return false;
    }
    return true;
#endif
}

QByteArray formatHint(const QString &path)
{
    return QFileInfo(path).suffix().toLower().toLatin1();
}

QSize statedImageSize(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file))
        return QSize();
    return QImageReader(&file, formatHint(path)).size();
}

bool jpegEndsEarly(QIODevice *device)
{
    if (!device || device->isSequential())
        return false;
    const qint64 position = device->pos();
    if (!device->seek(0))
        return false;
    ByteReader in(device);
    const bool early = walkJpeg(in);
    device->seek(position);
    return early;
}

QImage readImage(const QString &path, QString *errorString)
{
    QFile file(path);
    if (!openRegularFile(file, errorString))
        return QImage();

    // The suffix picks the handler first, as for a reader on the path: a NEF is also a TIFF.
    QImageReader reader(&file, formatHint(path));
    reader.setAutoTransform(true);
    // A JPEG cut short still decodes, its missing part grey; only a warning would tell. Known
    // by content, whatever the name says, and checked before the handler reads anything.
    if (jpegEndsEarly(&file)) {
        setError(errorString, QStringLiteral("%1 is damaged: the picture data ends early").arg(path));
        return QImage();
    }
    // The stated size, from the header alone: a small file may claim gigabytes.
    const QSize stated = reader.size();
    if (exceedsMaxMegapixels(stated)) {
        setError(errorString, tooLargeMessage(path, stated));
        return QImage();
    }

    // Some of Qt's handlers leave a sized but unfilled picture behind when decoding fails.
    QImage image;
    if (!reader.read(&image)) {
        setError(errorString, QStringLiteral("%1: %2").arg(path, reader.errorString()));
        return QImage();
    }
    return image;
}
