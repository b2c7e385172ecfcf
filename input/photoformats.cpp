#include "photoformats.h"

#include <QFileInfo>

namespace {

constexpr int D8 = PhotoFormat::Depth8;
constexpr int D16 = PhotoFormat::Depth16;

// suffix, readable, raw, written depths, batch --format, metadata, JPEG quality
const std::vector<PhotoFormat> Formats = {
    {"jpg", true, false, D8, true, true, true},           {"jpeg", true, false, D8, false, true, true},
    {"png", true, false, D8 | D16, true, true, false},    {"tif", true, false, D8 | D16, false, false, false},
    {"tiff", true, false, D8 | D16, false, false, false}, {"bmp", false, false, D8, true, false, false},
    {"cr2", true, true, 0, false, false, false},          {"crw", true, true, 0, false, false, false},
    {"nef", true, true, 0, false, false, false},          {"dng", true, true, 0, false, false, false},
    {"arw", true, true, 0, false, false, false},          {"sr2", true, true, 0, false, false, false},
    {"srf", true, true, 0, false, false, false},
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
