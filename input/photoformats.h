#ifndef PHOTOFORMATS_H
#define PHOTOFORMATS_H

#include <QString>
#include <QStringList>

#include <vector>

// The picture types the program and the tool read and write, in the order the dialogs and the
// help list them. The Add Photos dialog, the photo-set page, batch's folder scan, merge's and
// adjust's checks and their help all read this one table.
struct PhotoFormat
{
    enum Depth
    {
        Depth8 = 1,
        Depth16 = 2
    };

    const char *suffix;   // lower case, no dot
    bool readable;        // photos of a bracket
    bool raw;             // decoded by the camera RAW plug-in
    int writtenDepths;    // Depth8 | Depth16; 0 when never written
    bool batchFormat;     // a choice of batch --format (the suffix of its kind, not every alias)
    bool carriesMetadata; // EXIF, XMP and colour profile of the photos go into a written picture
    bool takesQuality;    // lossy: written at the JPEG quality asked for
    bool forHdrScreens;   // holds the light above the picture's white: written from the radiance map
};

const std::vector<PhotoFormat> &photoFormats();
// The row of a suffix (any case, no dot); null when the table has none.
const PhotoFormat *photoFormat(const QString &suffix);
// The row of a file name's suffix; null when the table has none.
const PhotoFormat *photoFormatOfFile(const QString &path);

// Suffixes of the photos that can be merged, every RAW type the plug-in decodes included.
QStringList readableSuffixes();
// Suffixes that the camera RAW plug-in decodes; its metadata lists the same.
QStringList rawSuffixes();
// A bracket of camera RAW files only is merged as light (linear sensor data); one of other
// pictures through the camera response; a bracket that mixes the two cannot be merged.
enum class BracketKind
{
    Pictures,
    Raw,
    Mixed
};
BracketKind bracketKind(const QStringList &paths);
// batch --format's choices.
QStringList batchFormats();
// True when the file's suffix names a picture for HDR screens, which needs the radiance map.
bool isHdrScreenFormat(const QString &path);
// True when a picture of this many bits per channel can be written with the file's suffix.
bool writesDepth(const QString &path, int bits);

#endif // PHOTOFORMATS_H
