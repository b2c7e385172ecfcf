#ifndef IQEXIFRECORD_H
#define IQEXIFRECORD_H

#include "iqexifentry.h"

#include <cstdint>
#include <string>

class QIODevice;

// Reads the exposure data out of the Exif segment of a JPEG, or out of a TIFF file's own IFDs,
// held in memory: exposure time (tag 0x829A), ISO, f-number, exposure bias and the capture time.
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
        FNumberTag = 0x829D,
        ExifIfdTag = 0x8769,
        IsoTag = 0x8827,
        GpsIfdTag = 0x8825,
        StandardOutputSensitivityTag = 0x8831,
        RecommendedExposureIndexTag = 0x8832,
        IsoSpeedTag = 0x8833,
        DateTimeOriginalTag = 0x9003,
        OffsetTimeOriginalTag = 0x9011,
        ExposureBiasTag = 0x9204,
        SubSecTimeOriginalTag = 0x9291
    };

    // data: the whole file. Returns one of Result.
    int parseJpeg(const unsigned char *data, unsigned int size);
    // The same result as parseJpeg on the whole of a file open for reading, from its first
    // 128 KB and last 64 KB wherever those settle it (Exif sits at the start of a JPEG, the
    // end-of-image marker at its end); anything else falls back to reading the whole file.
    int parseJpegFile(QIODevice &file);
    // segment: the APP1 body, starting at "Exif\0\0".
    int parseExifSegment(const unsigned char *segment, unsigned int size);
    // data: a whole TIFF file ("II*\0" or "MM\0*"), whose first IFD is IFD0. NotJpeg when the
    // data is no TIFF.
    int parseTiff(const unsigned char *data, unsigned int size);

    void clear();
    // Seconds; 0 when the file holds no usable exposure time.
    double exposureTime() const { return m_exposureTime; }
    bool isLittleEndian() const { return m_littleEndian; }
    // ISO speed (0x8827, or where that says 65535 the recommended exposure index, the standard
    // output sensitivity or the ISO speed tag); 0 when absent.
    uint32_t iso() const { return m_iso; }
    // The f-number (0x829D); 0 when absent or unusable.
    double fNumber() const { return m_fNumber; }
    // Exposure bias in EV (0x9204); hasExposureBias() false when absent.
    bool hasExposureBias() const { return m_hasExposureBias; }
    double exposureBias() const { return m_exposureBias; }
    // "YYYY:MM:DD HH:MM:SS" (0x9003), its sub-seconds digits (0x9291) and offset "+HH:MM"
    // (0x9011), as stored; empty when absent.
    const std::string &dateTimeOriginal() const { return m_dateTimeOriginal; }
    const std::string &subSecTimeOriginal() const { return m_subSecTimeOriginal; }
    const std::string &offsetTimeOriginal() const { return m_offsetTimeOriginal; }

private:
    uint16_t read16(const unsigned char *p) const;
    uint32_t read32(const unsigned char *p) const;
    IQExifEntry readEntry(const unsigned char *segment, uint64_t size, uint64_t pos) const;
    // The structure after the byte-order mark: base is where the TIFF header starts in data.
    int parseStructure(const unsigned char *data, uint64_t size);
    void readExifEntry(const unsigned char *data, uint64_t size, const IQExifEntry &entry,
                       uint32_t &sensitivity);
    // Position of an entry's first value (inline or at its offset), or size when the values do
    // not lie wholly inside the data.
    uint64_t valuesPosition(const IQExifEntry &entry, uint64_t entryPos, uint64_t size) const;
    uint32_t firstUnsigned(const unsigned char *data, uint64_t size, const IQExifEntry &entry) const;
    std::string asciiValue(const unsigned char *data, uint64_t size, const IQExifEntry &entry) const;

    double m_exposureTime = 0.0;
    bool m_littleEndian = true;
    uint64_t m_base = 6; // TIFF offsets count from here: after "Exif\0\0", or 0 in a TIFF file
    uint32_t m_iso = 0;
    double m_fNumber = 0.0;
    bool m_hasExposureBias = false;
    double m_exposureBias = 0.0;
    std::string m_dateTimeOriginal;
    std::string m_subSecTimeOriginal;
    std::string m_offsetTimeOriginal;
};

#endif // IQEXIFRECORD_H
