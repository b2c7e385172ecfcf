#include "photoformats.h"

#include <QFileInfo>

namespace {

constexpr int D8 = PhotoFormat::Depth8;
constexpr int D16 = PhotoFormat::Depth16;

// suffix, description, readable, raw, written depths, Save As, batch --format, metadata, quality
const std::vector<PhotoFormat> Formats = {
    {"jpg", "JPEG", true, false, D8, true, true, true, true},
    {"jpeg", "JPEG", true, false, D8, true, false, true, true},
    {"png", "PNG", true, false, D8 | D16, true, true, true, false},
    {"tif", "TIFF", true, false, D8 | D16, false, false, false, false},
    {"tiff", "TIFF", true, false, D8 | D16, false, false, false, false},
    {"bmp", "BMP", false, false, D8, true, true, false, false},
    {"cr2", "camera RAW", true, true, 0, false, false, false, false},
    {"crw", "camera RAW", true, true, 0, false, false, false, false},
    {"nef", "camera RAW", true, true, 0, false, false, false, false},
    {"dng", "camera RAW", true, true, 0, false, false, false, false},
    {"arw", "camera RAW", true, true, 0, false, false, false, false},
    {"sr2", "camera RAW", true, true, 0, false, false, false, false},
    {"srf", "camera RAW", true, true, 0, false, false, false, false},
};

template <class Keep> QStringList suffixes(Keep keep)
{
    QStringList list;
    for (const PhotoFormat &format : Formats) {
        if (keep(format))
            list << QLatin1String(format.suffix);
    }
    return list;
}

} // namespace

const std::vector<PhotoFormat> &photoFormats()
{
    return Formats;
}

const PhotoFormat *photoFormat(const QString &suffix)
{
    const QString lower = suffix.toLower();
    for (const PhotoFormat &format : Formats) {
        if (lower == QLatin1String(format.suffix))
            return &format;
    }
    return nullptr;
}

const PhotoFormat *photoFormatOfFile(const QString &path)
{
    return photoFormat(QFileInfo(path).suffix());
}

QStringList readableSuffixes()
{
    return suffixes([](const PhotoFormat &f) { return f.readable; });
}

QStringList rawSuffixes()
{
    return suffixes([](const PhotoFormat &f) { return f.raw; });
}

QStringList batchFormats()
{
    return suffixes([](const PhotoFormat &f) { return f.batchFormat; });
}

bool writesDepth(const QString &path, int bits)
{
    const PhotoFormat *format = photoFormatOfFile(path);
    const int depth = bits == 16 ? PhotoFormat::Depth16 : bits == 8 ? PhotoFormat::Depth8 : 0;
    return format && depth != 0 && (format->writtenDepths & depth) != 0;
}
