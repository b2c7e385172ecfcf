#include "iqexifrecord.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

void IQExifRecord::clear()
{
    *this = IQExifRecord();
}

uint16_t IQExifRecord::read16(const unsigned char *p) const
{
    if (m_littleEndian)
        return uint16_t(p[0] | (p[1] << 8));
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t IQExifRecord::read32(const unsigned char *p) const
{
    if (m_littleEndian)
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

int IQExifRecord::parseJpeg(const unsigned char *data, unsigned int size)
{
    clear();

    uint64_t n = size;
    if (!data || n < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return NotJpeg;

    // Whatever follows the last end-of-image marker is not part of the picture.
    const uint64_t size64 = size;
    while (n > 2 && !(data[n - 2] == 0xFF && data[n - 1] == 0xD9))
        --n;

    // The first FF E1 pair anywhere counts; markers are not walked one by one.
    const auto firstApp1 = [data](uint64_t end) {
        uint64_t i = 0;
        while (i + 1 < end && !(data[i] == 0xFF && data[i + 1] == 0xE1))
            ++i;
        return i;
    };
    const auto segmentFits = [data](uint64_t i, uint64_t end) {
        return i + 4 <= end && i + 2 + ((uint64_t(data[i + 2]) << 8) | data[i + 3]) <= end;
    };
    uint64_t i = n > 2 ? firstApp1(n) : 0;
    if (n <= 2 || !segmentFits(i, n)) {
        // A picture cut short has no end marker after its Exif segment, which comes before the
        // picture data (the last FF D9 may end the segment's own thumbnail): the segment counts
        // when it is whole.
        const uint64_t whole = firstApp1(size64);
        if (segmentFits(whole, size64) && (n <= 2 || whole + 2 < n)) {
            i = whole;
            n = size64;
        } else if (n <= 2) {
            return NotJpeg;
        }
    }
    if (i + 1 >= n || i + 4 > n)
        return NoExif;

    const uint64_t length = (uint64_t(data[i + 2]) << 8) | data[i + 3];
    if (i + 2 + length > n || length < 16)
        return Damaged;

    return parseExifSegment(data + i + 4, unsigned(n - i - 4));
}

int IQExifRecord::parseExifSegment(const unsigned char *segment, unsigned int size)
{
    static const unsigned char exifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    const uint64_t n = size;

    clear();
    if (!segment || n < 6 || std::memcmp(segment, exifHeader, 6) != 0)
        return NoExif;
    if (n < 14)
        return Damaged;
    m_base = 6;
    return parseStructure(segment, n);
}

int IQExifRecord::parseTiff(const unsigned char *data, unsigned int size)
{
    const uint64_t n = size;
    clear();
    if (!data || n < 8 ||
        !((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
          (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return NotJpeg;
    m_base = 0;
    return parseStructure(data, n);
}

int IQExifRecord::parseStructure(const unsigned char *segment, uint64_t n)
{
    const uint64_t tiffStart = m_base;
    if (segment[tiffStart] == 'I' && segment[tiffStart + 1] == 'I')
        m_littleEndian = true;
    else if (segment[tiffStart] == 'M' && segment[tiffStart + 1] == 'M')
        m_littleEndian = false;
    else
        return BadByteOrder;
    if (read16(segment + tiffStart + 2) != 42)
        return Damaged;

    const uint64_t ifd0 = read32(segment + tiffStart + 4);
    if (!(ifd0 + tiffStart < n && ifd0 + tiffStart + 2 <= n))
        return Damaged;
    const uint64_t ifd0Count = read16(segment + ifd0 + tiffStart);
    if (ifd0 + tiffStart + 6 + 12 * ifd0Count > n)
        return Damaged;

    // A missing sub-IFD stays at n, which the checks below skip.
    uint64_t exifIfd = n;
    uint64_t gpsIfd = n;
    // A TIFF file may keep exposure tags in IFD0 itself; the Exif IFD's, read later, win.
    uint32_t sensitivity = 0;
    for (uint64_t k = 0; k < ifd0Count; ++k) {
        const IQExifEntry entry = readEntry(segment, n, ifd0 + tiffStart + 2 + 12 * k);
        if (!entry.usable)
            continue;
        if (entry.tag == ExifIfdTag)
            exifIfd = uint64_t(entry.valueField) + tiffStart;
        else if (entry.tag == GpsIfdTag)
            gpsIfd = uint64_t(entry.valueField) + tiffStart;
        else if (m_base == 0)
            readExifEntry(segment, n, entry, sensitivity);
    }

    if (exifIfd + 4 <= n) {
        const uint64_t count = read16(segment + exifIfd);
        if (exifIfd + 6 + 12 * count > n)
            return Damaged;
        for (uint64_t k = 0; k < count; ++k) {
            const IQExifEntry entry = readEntry(segment, n, exifIfd + 2 + 12 * k);
            if (entry.usable)
                readExifEntry(segment, n, entry, sensitivity);
        }
    }
    // 65535 in the ISO tag means "see the newer sensitivity tags".
    if (m_iso == 65535 && sensitivity != 0)
        m_iso = sensitivity;
    else if (m_iso == 0)
        m_iso = sensitivity;

    // The GPS entries are not needed, but a damaged GPS IFD still marks the file as damaged.
    if (gpsIfd + 4 <= n) {
        const uint64_t count = read16(segment + gpsIfd);
        if (gpsIfd + 6 + 12 * count > n)
            return Damaged;
    }

    return Success;
}

void IQExifRecord::readExifEntry(const unsigned char *data, uint64_t size, const IQExifEntry &entry,
                                 uint32_t &sensitivity)
{
    switch (entry.tag) {
    case ExposureTimeTag:
        if (entry.type == IQExifEntry::Rational && entry.count >= 1)
            m_exposureTime =
                entry.denominator == 0 ? 0.0 : double(entry.numerator) / double(entry.denominator);
        break;
    case FNumberTag:
        if (entry.type == IQExifEntry::Rational && entry.count >= 1)
            m_fNumber = entry.denominator == 0 ? 0.0 : double(entry.numerator) / double(entry.denominator);
        break;
    case IsoTag:
        m_iso = firstUnsigned(data, size, entry);
        break;
    case RecommendedExposureIndexTag:
    case StandardOutputSensitivityTag:
    case IsoSpeedTag: {
        // The first of them present, in this order, stands in for an ISO tag that says 65535.
        const uint32_t value = firstUnsigned(data, size, entry);
        if (value != 0 && (sensitivity == 0 || entry.tag == RecommendedExposureIndexTag))
            sensitivity = value;
        break;
    }
    case ExposureBiasTag:
        if (entry.type == IQExifEntry::SRational && entry.count >= 1) {
            const uint64_t pos = valuesPosition(entry, entry.position, size);
            if (pos < size) {
                const int32_t numerator = int32_t(read32(data + pos));
                const int32_t denominator = int32_t(read32(data + pos + 4));
                if (denominator != 0) {
                    m_exposureBias = double(numerator) / double(denominator);
                    m_hasExposureBias = true;
                }
            }
        }
        break;
    case DateTimeOriginalTag:
        m_dateTimeOriginal = asciiValue(data, size, entry);
        break;
    case SubSecTimeOriginalTag:
        m_subSecTimeOriginal = asciiValue(data, size, entry);
        break;
    case OffsetTimeOriginalTag:
        m_offsetTimeOriginal = asciiValue(data, size, entry);
        break;
    default:
        break;
    }
}

uint64_t IQExifRecord::valuesPosition(const IQExifEntry &entry, uint64_t entryPos, uint64_t size) const
{
    uint64_t unit = 0;
    switch (entry.type) {
    case IQExifEntry::Byte:
    case IQExifEntry::Ascii:
    case IQExifEntry::Undefined:
        unit = 1;
        break;
    case IQExifEntry::Short:
        unit = 2;
        break;
    case IQExifEntry::Long:
    case IQExifEntry::SLong:
        unit = 4;
        break;
    case IQExifEntry::Rational:
    case IQExifEntry::SRational:
        unit = 8;
        break;
    default:
        return size;
    }
    const uint64_t bytes = unit * uint64_t(entry.count);
    if (bytes == 0)
        return size;
    const uint64_t pos = bytes <= 4 ? entryPos + 8 : uint64_t(entry.valueField) + m_base;
    return pos + bytes <= size ? pos : size;
}

uint32_t IQExifRecord::firstUnsigned(const unsigned char *data, uint64_t size, const IQExifEntry &entry) const
{
    const uint64_t pos = valuesPosition(entry, entry.position, size);
    if (pos >= size)
        return 0;
    if (entry.type == IQExifEntry::Short)
        return read16(data + pos);
    if (entry.type == IQExifEntry::Long)
        return read32(data + pos);
    return 0;
}

std::string IQExifRecord::asciiValue(const unsigned char *data, uint64_t size, const IQExifEntry &entry) const
{
    if (entry.type != IQExifEntry::Ascii)
        return std::string();
    const uint64_t pos = valuesPosition(entry, entry.position, size);
    if (pos >= size)
        return std::string();
    std::string text(reinterpret_cast<const char *>(data + pos), size_t(entry.count));
    // Up to the first NUL, without the trailing spaces some cameras pad with.
    text.resize(std::min(text.find('\0'), text.size()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

IQExifEntry IQExifRecord::readEntry(const unsigned char *segment, uint64_t size, uint64_t pos) const
{
    IQExifEntry entry;
    if (pos + 12 > size)
        return entry;

    const unsigned char *p = segment + pos;
    entry.position = pos;
    entry.tag = read16(p);
    entry.type = read16(p + 2);
    entry.count = read32(p + 4);
    entry.valueField = read32(p + 8);

    switch (entry.type) {
    case IQExifEntry::Byte:
    case IQExifEntry::Ascii:
    case IQExifEntry::Short:
    case IQExifEntry::Long:
    case IQExifEntry::Undefined:
    case IQExifEntry::SLong:
    case IQExifEntry::SRational:
    case IQExifEntry::Ifd:
        entry.usable = true;
        break;
    case IQExifEntry::Rational: {
        // RATIONAL values never fit in the value field, so it always holds their offset.
        const uint64_t values = uint64_t(entry.valueField) + m_base;
        if (values + 8 * uint64_t(entry.count) > size)
            return entry;
        if (entry.count >= 1) {
            entry.numerator = read32(segment + values);
            entry.denominator = read32(segment + values + 4);
        }
        entry.usable = true;
        break;
    }
    default:
        break;
    }
    return entry;
}

int IQExifRecord::parseJpegFile(QIODevice &file)
{
    constexpr qint64 HeadBytes = 128 * 1024;
    constexpr qint64 TailBytes = 64 * 1024;
    const auto parseAll = [&]() {
        file.seek(0);
        const QByteArray data = file.readAll();
        return parseJpeg(reinterpret_cast<const unsigned char *>(data.constData()), unsigned(data.size()));
    };

    const qint64 size = file.size();
    if (file.isSequential() || size <= HeadBytes + TailBytes)
        return parseAll();

    // parseJpeg cuts the data after the last FF D9; it lies in the tail unless the file is
    // damaged or carries a long trailer.
    if (!file.seek(size - TailBytes))
        return parseAll();
    const QByteArray tail = file.read(TailBytes);
    int end = -1;
    for (int k = tail.size() - 2; k >= 0; --k) {
        if (uchar(tail[k]) == 0xFF && uchar(tail[k + 1]) == 0xD9) {
            end = k;
            break;
        }
    }
    if (end < 0 || !file.seek(0))
        return parseAll();
    QByteArray head = file.read(HeadBytes);
    if (head.size() != HeadBytes)
        return parseAll();

    // The segment, and all it points at in a sound file, lies in the head when the first FF E1
    // is near enough to the start. The cut in the head parse only ever loses reads, so any
    // result short of an exposure time is settled on the whole file.
    const auto *data = reinterpret_cast<const unsigned char *>(head.constData());
    qint64 i = 0;
    while (i + 1 < HeadBytes && !(data[i] == 0xFF && data[i + 1] == 0xE1))
        ++i;
    if (i + 4 > HeadBytes || i + 2 + ((qint64(data[i + 2]) << 8) | data[i + 3]) > HeadBytes)
        return parseAll();
    head.append(char(0xFF)).append(char(0xD9));
    const int result =
        parseJpeg(reinterpret_cast<const unsigned char *>(head.constData()), unsigned(head.size()));
    if (result == Success && exposureTime() != 0.0)
        return result;
    return parseAll();
}
