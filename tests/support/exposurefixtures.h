#ifndef EXPOSUREFIXTURES_H
#define EXPOSUREFIXTURES_H

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>

// Photos with chosen exposure tags, built byte by byte: JPEGs with an Exif segment and
// uncompressed TIFFs whose IFD0 (with the Exif IFD) lies after the picture data, as raw
// converters write them. Little-endian throughout.

struct ExposureTags
{
    quint32 timeNumerator = 1;
    quint32 timeDenominator = 60;
    quint16 iso = 0;           // 0: no ISO tag
    quint32 fNumberTenths = 0; // 0: no f-number tag
};

struct TiffEntry
{
    quint16 tag;
    quint16 type; // 3 SHORT, 4 LONG, 5 RATIONAL
    quint32 count;
    QByteArray values;
};

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline TiffEntry shortEntry(quint16 tag, const QVector<quint16> &values)
{
    QByteArray bytes;
    for (quint16 v : values)
        bytes += le16(v);
    return {tag, 3, quint32(values.size()), bytes};
}

inline TiffEntry longEntry(quint16 tag, quint32 value)
{
    return {tag, 4, 1, le32(value)};
}

inline TiffEntry rationalEntry(quint16 tag, quint32 numerator, quint32 denominator)
{
    return {tag, 5, 1, le32(numerator) + le32(denominator)};
}

// Appends an IFD to tiff (which starts at the TIFF header) with its longer values after it;
// returns the IFD's offset. Entries must come in tag order.
inline quint32 appendIfd(QByteArray &tiff, const QVector<TiffEntry> &entries)
{
    if (tiff.size() % 2)
        tiff.append('\0');
    const quint32 start = quint32(tiff.size());
    quint32 data = start + 2 + 12 * quint32(entries.size()) + 4;
    QByteArray table = le16(quint16(entries.size()));
    QByteArray values;
    for (const TiffEntry &e : entries) {
        table += le16(e.tag) + le16(e.type) + le32(e.count);
        if (e.values.size() <= 4) {
            table += e.values + QByteArray(4 - e.values.size(), '\0');
        } else {
            table += le32(data + quint32(values.size()));
            values += e.values;
        }
    }
    table += le32(0);
    tiff += table + values;
    return start;
}

inline QVector<TiffEntry> exposureEntries(const ExposureTags &tags)
{
    QVector<TiffEntry> entries{rationalEntry(0x829A, tags.timeNumerator, tags.timeDenominator)};
    if (tags.fNumberTenths)
        entries.append(rationalEntry(0x829D, tags.fNumberTenths, 10));
    if (tags.iso)
        entries.append(shortEntry(0x8827, {tags.iso}));
    return entries;
}

// The picture as a JPEG (quality 95) with an Exif segment holding tags.
inline QByteArray jpegWithExposure(const QImage &picture, const ExposureTags &tags)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(95);
    if (!writer.write(picture))
        return QByteArray();

    QByteArray tiff("II*\0\0\0\0\0", 8);
    const quint32 exif = appendIfd(tiff, exposureEntries(tags));
    const quint32 ifd0 = appendIfd(tiff, {longEntry(0x8769, exif)});
    qToLittleEndian(ifd0, tiff.data() + 4);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1 += char((body.size() + 2) >> 8);
    app1 += char((body.size() + 2) & 0xFF);
    // Right after the start-of-image marker.
    return jpeg.left(2) + app1 + body + jpeg.mid(2);
}

// The picture as an uncompressed 8-bit RGB TIFF, its IFD0 after the pixels, holding tags.
inline QByteArray tiffWithExposure(const QImage &picture, const ExposureTags &tags)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray tiff("II*\0\0\0\0\0", 8);
    const quint32 pixels = quint32(tiff.size());
    for (int y = 0; y < rgb.height(); ++y)
        tiff.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    const quint32 exif = appendIfd(tiff, exposureEntries(tags));
    const quint32 ifd0 =
        appendIfd(tiff, {longEntry(256, quint32(rgb.width())), longEntry(257, quint32(rgb.height())),
                         shortEntry(258, {8, 8, 8}), shortEntry(259, {1}), shortEntry(262, {2}),
                         longEntry(273, pixels), shortEntry(277, {3}), longEntry(278, quint32(rgb.height())),
                         longEntry(279, quint32(rgb.width() * rgb.height() * 3)), shortEntry(284, {1}),
                         longEntry(0x8769, exif)});
    qToLittleEndian(ifd0, tiff.data() + 4);
    return tiff;
}

// picture as a camera would have taken it with factor times the light: linear in a 2.2 gamma,
// clipped at white.
inline QImage exposedBy(const QImage &picture, double factor)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB888);
    uchar table[256];
    for (int v = 0; v < 256; ++v) {
        const double linear = std::pow(v / 255.0, 2.2) * factor;
        table[v] = uchar(std::lround(255.0 * std::pow(std::min(1.0, linear), 1.0 / 2.2)));
    }
    for (int y = 0; y < out.height(); ++y) {
        uchar *row = out.scanLine(y);
        for (int x = 0; x < out.width() * 3; ++x)
            row[x] = table[row[x]];
    }
    return out;
}

#endif // EXPOSUREFIXTURES_H
