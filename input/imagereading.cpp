#include "imagereading.h"

#include "imageconversion.h"
#include "photoformats.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <tiffio.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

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

// libtiff on an open device, read only; positions are the device's own.
tmsize_t tiffRead(thandle_t handle, void *buffer, tmsize_t size)
{
    return static_cast<QIODevice *>(handle)->read(static_cast<char *>(buffer), size);
}

tmsize_t tiffWrite(thandle_t, void *, tmsize_t)
{
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    QIODevice *device = static_cast<QIODevice *>(handle);
    qint64 position = qint64(offset);
    if (whence == SEEK_CUR)
        position += device->pos();
    else if (whence == SEEK_END)
        position += device->size();
    return position >= 0 && device->seek(position) ? toff_t(position) : toff_t(-1);
}

int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return toff_t(static_cast<QIODevice *>(handle)->size());
}

int tiffMap(thandle_t, void **, toff_t *)
{
    return 0;
}

void tiffUnmap(thandle_t, void *, toff_t) {}

int tiffQuiet(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// How many bytes of decoded data one byte of each codec can give at most: PackBits 128 from 2,
// LZW a string of under 3840 bytes per 9-bit code, deflate 258 bytes per 2 bits. Other codecs
// are not bounded here.
double largestExpansion(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
        return 1.0;
    case COMPRESSION_PACKBITS:
        return 64.0;
    case COMPRESSION_LZW:
        return 3414.0;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032.0;
    default:
        return 0.0;
    }
}

QString sampleFormatName(uint16_t bits)
{
    if (bits == 16)
        return QStringLiteral("16-bit half float");
    if (bits == 32)
        return QStringLiteral("32-bit float");
    return QStringLiteral("%1-bit floating-point").arg(bits);
}

// What in the first picture of a TIFF on device (read from its start) makes it one that readImage
// refuses; empty when nothing does or the file is no TIFF libtiff opens (the decoder says why). The
// device position is left where it was.
QString tiffRefusal(QIODevice *device, const QString &path)
{
    const qint64 position = device->pos();
    char magic[4];
    if (!device->seek(0) || device->read(magic, 4) != 4 ||
        !(std::memcmp(magic, "II", 2) == 0 || std::memcmp(magic, "MM", 2) == 0)) {
        device->seek(position);
        return QString();
    }
    device->seek(0);
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options) {
        device->seek(position);
        return QString();
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    // The strip tables of a forged header may claim gigabytes: not for a check.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 64 << 20);
    const std::unique_ptr<TIFF, void (*)(TIFF *)> tiff(
        TIFFClientOpenExt("tiff", "rm", device, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                          tiffUnmap, options),
        [](TIFF *t) {
            if (t)
                TIFFClose(t);
        });
    TIFFOpenOptionsFree(options);
    QString refusal;
    if (tiff) {
        TIFF *t = tiff.get();
        uint16_t sampleFormat = SAMPLEFORMAT_UINT, bits = 1, compression = COMPRESSION_NONE;
        uint32_t width = 0, height = 0;
        TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
        TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
        if (sampleFormat == SAMPLEFORMAT_IEEEFP) {
            refusal =
                QStringLiteral("%1 is a floating-point TIFF (%2 samples, linear light): floating-point "
                               "TIFFs are not supported as photos to merge or adjust; give 8- or 16-bit "
                               "integer TIFFs")
                    .arg(path, sampleFormatName(bits));
        } else {
            // Every strip or tile must lie within the file, and all of them together must be able
            // to hold the pixels: else decoding fills gigabytes for nothing before it fails.
            const qint64 fileSize = device->size();
            const bool tiled = TIFFIsTiled(t) != 0;
            const uint32_t pieces = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
            uint64_t stored = 0;
            bool beyond = pieces == 0;
            for (uint32_t i = 0; i < pieces && !beyond; ++i) {
                int failed = 0;
                const uint64_t offset = TIFFGetStrileOffsetWithErr(t, i, &failed);
                const uint64_t count = failed ? 0 : TIFFGetStrileByteCountWithErr(t, i, &failed);
                beyond = failed || offset == 0 || count == 0 || offset > uint64_t(fileSize) ||
                         count > uint64_t(fileSize) - offset;
                stored += count;
            }
            // Tiles are stored whole; strips down to the picture's last row.
            uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
            TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
            TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
            const uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
            const uint64_t decoded = tiled ? uint64_t(pieces) * uint64_t(TIFFTileSize64(t))
                                           : planes * uint64_t(TIFFVStripSize64(t, height));
            const double expansion = largestExpansion(compression);
            const bool tooSmall = expansion > 0.0 && double(stored) * expansion < double(decoded);
            if (beyond)
                refusal = QStringLiteral("%1 is damaged: its picture data is missing or lies beyond the end "
                                         "of the file")
                              .arg(path);
            else if (tooSmall)
                refusal =
                    QStringLiteral("%1 is damaged: its %2 bytes of picture data cannot hold the %3 \u00d7 "
                                   "%4 pixels it states")
                        .arg(path)
                        .arg(stored)
                        .arg(width)
                        .arg(height);
        }
    }
    device->seek(position);
    return refusal;
}

// The refusals before decoding, on a file open for reading and a reader on it.
QString refusalOf(QFile &file, QImageReader &reader, const QString &path, QSize *stated)
{
    // A JPEG cut short still decodes, its missing part grey; only a warning would tell. Known
    // by content, whatever the name says, and checked before the handler reads anything.
    if (jpegEndsEarly(&file))
        return QStringLiteral("%1 is damaged: the picture data ends early").arg(path);
    // The stated size, from the header alone: a small file may claim gigabytes.
    const QSize size = reader.size();
    if (stated)
        *stated = size;
    if (exceedsMaxMegapixels(size))
        return tooLargeMessage(path, size);
    // RAW types built on TIFF go to the RAW plug-in, whatever their samples.
    const PhotoFormat *format = photoFormatOfFile(path);
    if (format && format->raw)
        return QString();
    return tiffRefusal(&file, path);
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

QString refusalBeforeDecoding(const QString &path, QSize *stated)
{
    if (stated)
        *stated = QSize();
    QFile file(path);
    QString reason;
    if (!openRegularFile(file, &reason))
        return reason;
    QImageReader reader(&file, formatHint(path));
    return refusalOf(file, reader, path, stated);
}

QImage readImage(const QString &path, QString *errorString)
{
    QFile file(path);
    if (!openRegularFile(file, errorString))
        return QImage();

    // The suffix picks the handler first, as for a reader on the path: a NEF is also a TIFF.
    QImageReader reader(&file, formatHint(path));
    reader.setAutoTransform(true);
    const QString refusal = refusalOf(file, reader, path, nullptr);
    if (!refusal.isEmpty()) {
        setError(errorString, refusal);
        return QImage();
    }

    // Some of Qt's handlers leave a sized but unfilled picture behind when decoding fails. The JPEG
    // decoder writes into a picture of the size and format it decodes to.
    QImage image;
    if (reader.format() == "jpg" || reader.format() == "jpeg")
        image = largePageImage(reader.size(), reader.imageFormat());
    if (!reader.read(&image)) {
        setError(errorString, QStringLiteral("%1: %2").arg(path, reader.errorString()));
        return QImage();
    }
    return image;
}
