#ifndef PHOTOMETADATA_H
#define PHOTOMETADATA_H

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

#include <atomic>
#include <functional>

class QImage;

// "Tellvox HDR <version>": what a written picture names as its software.
QString pictureSoftwareName();

// The photo of a set whose metadata the merged picture carries: the middle one in exposure
// order (EXIF exposure times); in list order when any photo lacks a time. Empty for no photos.
QString metadataReferencePhoto(const QStringList &photos);

// The photo's embedded ICC profile; empty when it has none, cannot be read or is damaged (its chunks
// do not make one profile, its header and tag table do not hold together).
QByteArray photoIccProfile(const QString &photo);

// Puts the reference photo's metadata into a JPEG or PNG file held in memory: camera, lens,
// capture date and time (with sub-seconds and offset), GPS, artist, copyright, ISO, aperture
// and focal length, in EXIF and XMP; orientation 1 (the pixels are upright), the pixel size of
// the picture, no thumbnail, and this program as the software. iccProfile, when not empty, is
// embedded in a JPEG (a PNG keeps the profile it was encoded with). Other types are left as
// they are. stampTime: the file's change time (Exif DateTime) is now; without it the bytes depend
// on the inputs alone. The photo's metadata that is damaged (its colour profile or Exif block, each
// read apart in a JPEG; all of it in other types) is left out, and so are its EXIF and XMP data when
// they cannot be written again; leftOut, when given, receives a line for each, naming the photo,
// what was left out and why. An XMP packet that cannot be parsed is left out without one.
// Empty on success, else the reason (encoded is then as it was).
QString embedPhotoMetadata(QByteArray &encoded, const QString &sourcePhoto, QSize pixels,
                           const QByteArray &iccProfile = QByteArray(), bool stampTime = true,
                           QStringList *leftOut = nullptr);

// The same for a picture already written to a file, which is replaced as a whole (through a
// temporary file beside it), so that a failure leaves it as it was.
QString copyPhotoMetadata(const QString &sourcePhoto, const QString &writtenFile, QSize pixels);

struct PictureSaveOptions
{
    // 1..100; used for JPEG only.
    int jpegQuality = 95;
    // The photos the picture was made of; none: a picture without metadata.
    QStringList photos;
    // Record the time of saving as the picture's change time. The command-line tool leaves it
    // out, so that the same photos always give the same file.
    bool stampTime = true;
    // Told, a line each, of the parts of the photos' metadata that the picture goes without because
    // they are damaged (see embedPhotoMetadata); unset, the lines go to qWarning(), standard error
    // in the command-line tool.
    std::function<void(const QString &line)> leftOut;
    // Set from another thread to stop the save: the encoding stops at its next write, nothing is
    // written to the target, and savePicture returns SaveCancelled.
    const std::atomic<bool> *cancel = nullptr;

    // Pictures for HDR screens (AVIF, JPEG XL, and a JPEG when gainMap is set) are the picture with
    // the highlights above its white restored from the radiance map it was tone-mapped from
    // (CV_32FC3 BGR, linear; shared, not copied), up to headroomStops above that white.
    cv::Mat radiance;
    double headroomStops = 3.0;
    bool gainMap = false;
    // The HLG transfer in place of PQ, for AVIF and JPEG XL.
    bool hlg = false;
};

// What savePicture returns when options.cancel stopped it.
extern const QString SaveCancelled;

// Writes a finished picture in the type its suffix names (PNG, JPEG, BMP, AVIF, JPEG XL): 24-bit colour
// without alpha (48-bit for a picture of 16 bits per channel in PNG or TIFF); JPEG at the given quality; with
// the metadata and colour profile of the photos (one profile shared by all is carried; photos with different
// profiles give a picture converted to sRGB and tagged so). Metadata that is damaged or cannot be written
// never stops the picture: it is left out and told to options.leftOut. Atomic: the target is replaced only
// by a complete file. A picture for HDR screens (see PictureSaveOptions::radiance) without its
// radiance map is refused. Empty on success, else the reason. Runs on any thread.
QString savePicture(const QString &path, const QImage &image, const PictureSaveOptions &options);

#endif // PHOTOMETADATA_H
