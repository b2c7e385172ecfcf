/*
 * Turns the results of alignment, calibration, ghost detection and the memory and format checks
 * into note and message text. Photo indices are shown from 1, so index 0 prints as photo 1. Shares
 * from 0 to 1 print as percentages with one decimal. memoryMessage and mixedBracketMessage look up
 * their figures and names themselves; the other functions only format what they are handed.
 */
#include "enginenotes.h"

#include "memoryestimate.h"
#include "photoexposure.h"
#include "photoformats.h"

#include <QFileInfo>

#include <cmath>

namespace {

QString figures(const ResponseCheck &c)
{
    // Three fixed decimals, so a fall of 0.05 prints as 0.050.
    return QString("largest fall %1, channel spread %2 (%3 from byte 32 to 224)")
        .arg(c.largestFall, 0, 'f', 3)
        .arg(c.channelSpread, 0, 'f', 3)
        .arg(c.wideSpread, 0, 'f', 3);
}

} // namespace

QString shiftNote(int index, float time, const FrameShift &shift)
{
    return QString("Shift of photo %1 (%2 s): (%3, %4) %5; found (%6, %7), bitmaps differ in %8 %")
        .arg(index + 1)
        .arg(double(time))
        .arg(shift.applied.x)
        .arg(shift.applied.y)
        .arg(shiftVerdictName(shift.verdict))
        .arg(shift.found.x)
        .arg(shift.found.y)
        .arg(100.0 * shift.mismatch, 0, 'f', 1);
}

QString featureNote(int index, float time, const FeatureTransform &t, double misfit)
{
    // The first column of toReference holds (s cos θ, s sin θ) for a turn θ and scale s. atan2
    // gives θ in degrees and hypot gives s: (0.9848, 0.1736) gives about 10 deg and scale 1.0000.
    // Column 2 holds the shift.
    const double turn = std::atan2(t.toReference(1, 0), t.toReference(0, 0)) * 180.0 / CV_PI;
    const double scale = std::hypot(t.toReference(0, 0), t.toReference(1, 0));
    // The label reads "reference or none" when found is set with zero matches, and "matches" when
    // found is set otherwise. It names the failed link whenever found is false.
    return QString("Features of photo %1 (%2 s): shift (%3, %4), turn %5 deg, scale %6; %7 %8; "
                   "translation misfit %9 px")
        .arg(index + 1)
        .arg(double(time))
        .arg(t.toReference(0, 2), 0, 'f', 2)
        .arg(t.toReference(1, 2), 0, 'f', 2)
        .arg(turn, 0, 'f', 3)
        .arg(scale, 0, 'f', 4)
        .arg(t.matches)
        .arg(t.matches == 0 && t.found ? "reference or none"
             : t.found                 ? "matches"
                                       : "matches, link failed: takes its neighbour's")
        .arg(misfit, 0, 'f', 2);
}

QString featuresUsedNote(double residual, const cv::Rect &crop)
{
    return QString(
               "Alignment: features used (largest misfit of the translations %1 px); crop (%2, %3) %4 x %5")
        .arg(residual, 0, 'f', 2)
        .arg(crop.x)
        .arg(crop.y)
        .arg(crop.width)
        .arg(crop.height);
}

QString sharedResponseNote(const ResponseCheck &check)
{
    return QString("Calibration: one response for all channels from well-exposed smooth samples is used (%1)")
        .arg(figures(check));
}

QString linearResponseWarning(const ResponseCheck *check)
{
    // A null check means too few usable samples, so there are no figures to show.
    if (!check)
        return QString("Calibration failed its checks (too few usable sample pixels); merging with a linear "
                       "response");
    return QString("Calibration failed its checks (%1: %2); merging with a linear response")
        .arg(QString::fromStdString(check->reason), figures(*check));
}

QString ghostRegionNote(const GhostRegion &region)
{
    return QString("Ghost: region at (%1, %2) %3 x %4 (%5 % of the picture) from photo %6")
        .arg(region.bounds.x)
        .arg(region.bounds.y)
        .arg(region.bounds.width)
        .arg(region.bounds.height)
        .arg(100.0 * region.area, 0, 'f', 1)
        .arg(region.frame + 1);
}

QString memoryMessage(int frames, const QSize &size, bool rawFrames)
{
    // Both the estimate and the available memory are shown in units of 1024 × 1024 bytes.
    return QStringLiteral("%1 photos of %2 \u00d7 %3 pixels need about %4 MB; %5 MB are available")
        .arg(frames)
        .arg(size.width())
        .arg(size.height())
        .arg(estimateMergeBytes(frames, size, rawFrames) / (1024 * 1024))
        .arg(availableMemoryBytes() / (1024 * 1024));
}

QString exposureTimeRangeMessage(const QString &photo, double seconds)
{
    // Six significant digits, so 1/8000 s prints as 0.000125 instead of being cut off in fixed
    // decimals.
    return QStringLiteral("%1: the exposure time given, %2 s, is outside %3 to %4 s")
        .arg(photo, QString::number(seconds, 'g', 6), QString::number(MinExposureTime, 'g', 6),
             QString::number(MaxExposureTime, 'g', 6));
}

QString noUsablePixelsMessage(int photos)
{
    return QStringLiteral("None of the %1 photos has a pixel between black and clipped white (each value is "
                          "0 or 255): there is no light to merge")
        .arg(photos);
}

QString mixedBracketMessage(const QStringList &paths)
{
    QString raw, other;
    for (const QString &path : paths) {
        const PhotoFormat *format = photoFormatOfFile(path);
        // Each slot keeps the first file name it gets. A file with no known format counts as
        // other. When every file is RAW, the other name stays empty.
        QString &slot = format && format->raw ? raw : other;
        if (slot.isEmpty())
            slot = QFileInfo(path).fileName();
    }
    return QStringLiteral("The photos mix camera RAW files (%1) with other pictures (%2): a bracket "
                          "is merged from RAW files alone or from developed pictures alone")
        .arg(raw, other);
}
