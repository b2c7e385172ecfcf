#ifndef IQEXIFRECORD_H
#define IQEXIFRECORD_H

#include "iqexifentry.h"

#include <cstdint>

class QIODevice;

// Reads the exposure time (tag 0x829A) out of the Exif segment of a JPEG held in memory.
// Every position is computed in 64 bits, so offsets and counts taken from the file cannot
// wrap around and point back into (or outside) the buffer.
class IQExifRecord
{
public:
    enum Result
    {
        Success = 0,
        NotJpeg = 1982,
        NoExif = 1983,
        BadByteOrder = 1984,
        Damaged = 1985
    };

    enum Tag : uint16_t
    {
        ExposureTimeTag = 0x829A,
        ExifIfdTag = 0x8769,
        GpsIfdTag = 0x8825
    };

    // data: the whole file. Returns one of Result.
    int parseJpeg(const unsigned char *data, unsigned int size);
    // The same result as parseJpeg on the whole of a file open for reading, from its first
    // 128 KB and last 64 KB wherever those settle it (Exif sits at the start of a JPEG, the
    // end-of-image marker at its end); anything else falls back to reading the whole file.
    int parseJpegFile(QIODevice &file);
    // segment: the APP1 body, starting at "Exif\0\0".
    int parseExifSegment(const unsigned char *segment, unsigned int size);

    void clear();
    // Seconds; 0 when the file holds no usable exposure time.
    double exposureTime() const { return m_exposureTime; }
    bool isLittleEndian() const { return m_littleEndian; }

private:
    uint16_t read16(const unsigned char *p) const;
    uint32_t read32(const unsigned char *p) const;
    IQExifEntry readEntry(const unsigned char *segment, uint64_t size, uint64_t pos) const;

    double m_exposureTime = 0.0;
    bool m_littleEndian = true;
};

#endif // IQEXIFRECORD_H
