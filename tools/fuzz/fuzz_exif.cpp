#include "iqexifrecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IQExifRecord record;
    const int code = record.parseJpeg(data, unsigned(size));
    if (code != 0 && code != 1982 && code != 1983 && code != 1984 && code != 1985)
        __builtin_trap();

    // The segment entry point on its own, from the first byte on, as a caller holding only the
    // APP1 body would use it.
    IQExifRecord segmentRecord;
    segmentRecord.parseExifSegment(data, unsigned(size));

    // TIFF files (and TIFF-based RAW files) carry the same structure without the JPEG around it.
    IQExifRecord tiffRecord;
    const int tiffCode = tiffRecord.parseTiff(data, unsigned(size));
    if (tiffCode != 0 && tiffCode != 1982 && tiffCode != 1984 && tiffCode != 1985)
        __builtin_trap();
    // The strings must be real copies of bytes inside the data.
    volatile size_t touched = tiffRecord.dateTimeOriginal().size() + tiffRecord.subSecTimeOriginal().size() +
                              record.offsetTimeOriginal().size();
    (void)touched;
    return 0;
}
