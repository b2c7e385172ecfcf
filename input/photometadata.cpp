#include "photometadata.h"

#include "imagewriting.h"
#include "photoexposure.h"
#include "photoformats.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// EXIF entries worth keeping from the reference photo. Exposure time, shutter speed and bias
// are left out on purpose: the picture has no single exposure, and a merge of saved pictures
// must not mistake one for a bracket photo. OffsetTime is the offset of the photo's own
// modification time, which the picture does not carry.
const char *const keptExifKeys[] = {
    "Exif.Image.Make",
    "Exif.Image.Model",
    "Exif.Image.Artist",
    "Exif.Image.Copyright",
    "Exif.Photo.LensMake",
    "Exif.Photo.LensModel",
    "Exif.Photo.LensSpecification",
    "Exif.Photo.LensSerialNumber",
    "Exif.Photo.BodySerialNumber",
    "Exif.Photo.DateTimeOriginal",
    "Exif.Photo.DateTimeDigitized",
    "Exif.Photo.SubSecTimeOriginal",
    "Exif.Photo.SubSecTimeDigitized",
    "Exif.Photo.OffsetTimeOriginal",
    "Exif.Photo.OffsetTimeDigitized",
    "Exif.Photo.ISOSpeedRatings",
    "Exif.Photo.SensitivityType",
    "Exif.Photo.FNumber",
    "Exif.Photo.ApertureValue",
    "Exif.Photo.MaxApertureValue",
    "Exif.Photo.FocalLength",
    "Exif.Photo.FocalLengthIn35mmFilm",
    // sRGB (1) or uncalibrated (65535, a wider profile): with the profile, how to read the pixels.
    "Exif.Photo.ColorSpace",
};

// XMP entries that describe the reference photo's pixels or exposure rather than the scene.
const char *const droppedXmpPrefixes[] = {
    "Xmp.xmp.Thumbnails",         "Xmp.crs.",
    "Xmp.exif.ExposureTime",      "Xmp.exif.ShutterSpeedValue",
    "Xmp.exif.ExposureBiasValue", "Xmp.tiff.ImageWidth",
    "Xmp.tiff.ImageLength",       "Xmp.exif.PixelXDimension",
    "Xmp.exif.PixelYDimension",   "Xmp.tiff.Orientation",
    "Xmp.xmp.CreatorTool",        "Xmp.tiff.Software",
};

void initialiseExiv2()
{
    // The XMP toolkit must be set up once before threads use it.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

Exiv2::Image::AutoPtr openPhoto(const QString &path)
{
    initialiseExiv2();
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(localPath(path));
    image->readMetadata();
    return image;
}

double exposureTimeOf(const QString &photo)
{
    const PhotoExposure exposure = readPhotoExposure(photo);
    return exposure.hasTime() && exposure.time > 0.0 ? exposure.time : 0.0;
}

// An entry of type UNDEFINED from its bytes written as decimal numbers ("48 50 51 49").
void setUndefined(Exiv2::ExifData &exif, const char *key, const char *bytes)
{
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(Exiv2::undefined);
    value->read(bytes);
    const Exiv2::ExifKey exifKey(key);
    const auto existing = exif.findKey(exifKey);
    if (existing != exif.end())
        exif.erase(existing);
    exif.add(exifKey, value.get());
}

bool isDroppedXmp(const std::string &key)
{
    return std::any_of(std::begin(droppedXmpPrefixes), std::end(droppedXmpPrefixes),
                       [&key](const char *prefix) { return key.rfind(prefix, 0) == 0; });
}

} // namespace

QString pictureSoftwareName()
{
    return QStringLiteral("Tellvox HDR %1").arg(QStringLiteral(TELLVOX_VERSION));
}

QString metadataReferencePhoto(const QStringList &photos)
{
    if (photos.isEmpty())
        return QString();
    std::vector<std::pair<double, int>> order;
    for (int i = 0; i < photos.size(); ++i) {
        const double time = exposureTimeOf(photos[i]);
        if (time <= 0.0)
            return photos[photos.size() / 2];
        order.emplace_back(time, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return photos[order[order.size() / 2].second];
}

QByteArray photoIccProfile(const QString &photo)
{
    try {
        Exiv2::Image::AutoPtr image = openPhoto(photo);
        if (!image->iccProfileDefined())
            return QByteArray();
        const Exiv2::DataBuf *icc = image->iccProfile();
        return QByteArray(reinterpret_cast<const char *>(icc->pData_), int(icc->size_));
    } catch (const std::exception &) {
        return QByteArray();
    }
}

QString embedPhotoMetadata(QByteArray &encoded, const QString &sourcePhoto, QSize pixels,
                           const QByteArray &iccProfile, bool stampTime)
{
    try {
        initialiseExiv2();
        Exiv2::Image::AutoPtr target = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte *>(encoded.constData()), long(encoded.size()));
        const int type = Exiv2::ImageFactory::getType(
            reinterpret_cast<const Exiv2::byte *>(encoded.constData()), long(encoded.size()));
        if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png)
            return QString(); // BMP and the like hold no metadata
        target->readMetadata();

        Exiv2::ExifData exif;
        Exiv2::XmpData xmp;
        if (!sourcePhoto.isEmpty()) {
            Exiv2::Image::AutoPtr source = openPhoto(sourcePhoto);
            for (const Exiv2::Exifdatum &datum : source->exifData()) {
                const std::string key = datum.key();
                const bool kept = datum.groupName() == "GPSInfo" ||
                                  std::any_of(std::begin(keptExifKeys), std::end(keptExifKeys),
                                              [&key](const char *k) { return key == k; });
                // Cameras leave Artist and Copyright blank until told: a blank says nothing.
                const bool blank = datum.typeId() == Exiv2::asciiString &&
                                   datum.toString().find_first_not_of(" \t") == std::string::npos;
                if (kept && !blank)
                    exif.add(datum);
            }
            // Older cameras name the lens only in their maker notes: the standard tag gets it.
            if (exif.findKey(Exiv2::ExifKey("Exif.Photo.LensModel")) == exif.end()) {
                const Exiv2::ExifData &all = source->exifData();
                const auto lens = Exiv2::lensName(all);
                if (lens != all.end()) {
                    const std::string name = lens->print(&all);
                    if (!name.empty() && name.find_first_not_of("0123456789 ") != std::string::npos)
                        exif["Exif.Photo.LensModel"] = name;
                }
            }
            for (const Exiv2::Xmpdatum &datum : source->xmpData())
                if (!isDroppedXmp(datum.key()))
                    xmp.add(datum);
        }
        const std::string software = pictureSoftwareName().toStdString();
        exif["Exif.Image.Orientation"] = uint16_t(1);
        exif["Exif.Image.Software"] = software;
        if (stampTime) {
            // The time of saving in local time, with its offset, so that readers place it right.
            const QDateTime now = QDateTime::currentDateTime();
            const int offset = now.offsetFromUtc() / 60;
            exif["Exif.Image.DateTime"] = now.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString();
            exif["Exif.Photo.OffsetTime"] = QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+',
                                                              std::abs(offset) / 60, std::abs(offset) % 60)
                                                .toStdString();
        }
        // What an EXIF reader must find in every picture, whatever the photo carried.
        setUndefined(exif, "Exif.Photo.ExifVersion", "48 50 51 49");     // "0231": with OffsetTime
        setUndefined(exif, "Exif.Photo.FlashpixVersion", "48 49 48 48"); // "0100"
        exif["Exif.Image.XResolution"] = Exiv2::URational(72, 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
        exif["Exif.Image.ResolutionUnit"] = uint16_t(2); // inches
        if (type == Exiv2::ImageType::jpeg) {
            exif["Exif.Image.YCbCrPositioning"] = uint16_t(1);                   // centred
            setUndefined(exif, "Exif.Photo.ComponentsConfiguration", "1 2 3 0"); // Y, Cb, Cr
        }
        if (exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace")) == exif.end()) {
            const bool wide = !iccProfile.isEmpty() &&
                              QColorSpace::fromIccProfile(iccProfile) != QColorSpace(QColorSpace::SRgb);
            exif["Exif.Photo.ColorSpace"] = uint16_t(wide ? 0xFFFF : 1);
        }
        // Pixels brought to sRGB (photos of different profiles) are sRGB whatever the photo said.
        if (!iccProfile.isEmpty() &&
            QColorSpace::fromIccProfile(iccProfile) == QColorSpace(QColorSpace::SRgb))
            exif["Exif.Photo.ColorSpace"] = uint16_t(1);
        exif["Exif.Photo.PixelXDimension"] = uint32_t(pixels.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(pixels.height());
        if (!xmp.empty()) {
            xmp["Xmp.tiff.Orientation"] = "1";
            xmp["Xmp.exif.PixelXDimension"] = std::to_string(pixels.width());
            xmp["Xmp.exif.PixelYDimension"] = std::to_string(pixels.height());
            xmp["Xmp.xmp.CreatorTool"] = software;
        }
        target->setExifData(exif);
        target->setXmpData(xmp);
        target->clearIptcData();
        // exiv2 writes a PNG profile without a name, which PNG readers reject.
        if (!iccProfile.isEmpty() && type == Exiv2::ImageType::jpeg) {
            Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte *>(iccProfile.constData()),
                               long(iccProfile.size()));
            target->setIccProfile(icc, true);
        }
        target->writeMetadata();

        Exiv2::BasicIo &io = target->io();
        io.open();
        const long size = long(io.size());
        QByteArray result(int(size), Qt::Uninitialized);
        io.seek(0, Exiv2::BasicIo::beg);
        if (io.read(reinterpret_cast<Exiv2::byte *>(result.data()), size) != size)
            return QStringLiteral("The picture's metadata could not be written.");
        io.close();
        encoded = result;
        return QString();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}

QString copyPhotoMetadata(const QString &sourcePhoto, const QString &writtenFile, QSize pixels)
{
    QFile file(writtenFile);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    QByteArray encoded = file.readAll();
    file.close();
    const QString error = embedPhotoMetadata(encoded, sourcePhoto, pixels, photoIccProfile(sourcePhoto));
    if (!error.isEmpty())
        return error;
    return writeFileAtomically(writtenFile, [&encoded](QIODevice &device) {
        return device.write(encoded) == encoded.size() ? QString() : device.errorString();
    });
}

QString savePicture(const QString &path, const QImage &image, const PictureSaveOptions &options)
{
    const QByteArray format = imageFormatForFile(path);
    if (image.isNull())
        return QStringLiteral("There is no picture to save.");
    if (format.isEmpty())
        return QStringLiteral("Unsupported image format");

    // 24-bit colour: an alpha channel would only make the file larger. A picture of 16 bits per
    // channel keeps them where the format holds them (PNG, TIFF).
    const bool deep = image.depth() > 32 && writesDepth(path, 16);
    QImage picture = image.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    QByteArray icc;
    QString reference;
    if (!options.photos.isEmpty()) {
        reference = metadataReferencePhoto(options.photos);
        icc = photoIccProfile(reference);
        bool shared = true;
        for (const QString &photo : options.photos)
            if (photo != reference && photoIccProfile(photo) != icc)
                shared = false;
        if (!shared) {
            // The merge mixed photos of different colour spaces: read its pixels in the
            // reference photo's space and hand them on in sRGB, which every viewer assumes.
            const QColorSpace space =
                icc.isEmpty() ? QColorSpace(QColorSpace::SRgb) : QColorSpace::fromIccProfile(icc);
            if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
                picture.setColorSpace(space);
                picture.convertToColorSpace(QColorSpace::SRgb);
            }
            icc = QColorSpace(QColorSpace::SRgb).iccProfile();
        }
    }
    // The writers embed a profile that Qt understands (with a proper name, which PNG needs);
    // any other goes in with the metadata, in JPEG only.
    picture.setColorSpace(QColorSpace());
    if (!icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid()) {
            picture.setColorSpace(space);
            icc.clear();
        }
    }

    const PhotoFormat *row = photoFormatOfFile(path);
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (row && row->takesQuality)
            writer.setQuality(std::clamp(options.jpegQuality, 1, 100));
        if (!writer.write(picture))
            return writer.errorString();
    }
    if (!options.photos.isEmpty() && row && row->carriesMetadata) {
        const QString error = embedPhotoMetadata(encoded, reference, picture.size(), icc, options.stampTime);
        if (!error.isEmpty())
            return error;
    }
    return writeFileAtomically(path, [&encoded](QIODevice &device) {
        errno = 0;
        if (device.write(encoded) == encoded.size())
            return QString();
        // The device's own message for a refused write says nothing ("Unknown error").
        const int error = errno;
        return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : device.errorString();
    });
}
