#include "photoformats.h"

#include <QFileInfo>

namespace {

constexpr int D8 = PhotoFormat::Depth8;
constexpr int D16 = PhotoFormat::Depth16;

// suffix, readable, raw, written depths, batch --format, metadata, JPEG quality, HDR screens
const std::vector<PhotoFormat> Formats = {
    {"jpg", true, false, D8, true, true, true, false},
    {"jpeg", true, false, D8, false, true, true, false},
    {"png", true, false, D8 | D16, true, true, false, false},
    {"tif", true, false, D8 | D16, false, false, false, false},
    {"tiff", true, false, D8 | D16, false, false, false, false},
    {"bmp", false, false, D8, true, false, false, false},
    {"avif", false, false, D8 | D16, true, true, true, true},
    {"jxl", false, false, D8 | D16, true, true, true, true},
    {"cr2", true, true, 0, false, false, false, false},
    {"cr3", true, true, 0, false, false, false, false},
    {"crw", true, true, 0, false, false, false, false},
    {"nef", true, true, 0, false, false, false, false},
    {"nrw", true, true, 0, false, false, false, false},
    {"dng", true, true, 0, false, false, false, false},
    {"arw", true, true, 0, false, false, false, false},
    {"sr2", true, true, 0, false, false, false, false},
    {"srf", true, true, 0, false, false, false, false},
    {"raf", true, true, 0, false, false, false, false},
    {"orf", true, true, 0, false, false, false, false},
    {"rw2", true, true, 0, false, false, false, false},
    {"pef", true, true, 0, false, false, false, false},
    {"srw", true, true, 0, false, false, false, false},
    {"3fr", true, true, 0, false, false, false, false},
    {"iiq", true, true, 0, false, false, false, false},
    {"x3f", true, true, 0, false, false, false, false},
    {"erf", true, true, 0, false, false, false, false},
    {"kdc", true, true, 0, false, false, false, false},
    {"dcr", true, true, 0, false, false, false, false},
    {"mef", true, true, 0, false, false, false, false},
    {"mos", true, true, 0, false, false, false, false},
    {"mrw", true, true, 0, false, false, false, false},
    {"rwl", true, true, 0, false, false, false, false},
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

BracketKind bracketKind(const QStringList &paths)
{
    int raw = 0;
    for (const QString &path : paths) {
        const PhotoFormat *format = photoFormatOfFile(path);
        if (format && format->raw)
            ++raw;
    }
    if (raw == 0)
        return BracketKind::Pictures;
    return raw == paths.size() ? BracketKind::Raw : BracketKind::Mixed;
}

QStringList batchFormats()
{
    return suffixes([](const PhotoFormat &f) { return f.batchFormat; });
}

bool isHdrScreenFormat(const QString &path)
{
    const PhotoFormat *format = photoFormatOfFile(path);
    return format && format->forHdrScreens;
}

bool writesDepth(const QString &path, int bits)
{
    const PhotoFormat *format = photoFormatOfFile(path);
    const int depth = bits == 16 ? PhotoFormat::Depth16 : bits == 8 ? PhotoFormat::Depth8 : 0;
    return format && depth != 0 && (format->writtenDepths & depth) != 0;
}
