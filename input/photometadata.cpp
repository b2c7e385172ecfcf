#include "photometadata.h"

#include "gainmapjpeg.h"
#include "hdrencoding.h"
#include "hdrrendition.h"
#include "imagereading.h"
#include "imagewriting.h"
#include "photoexposure.h"
#include "photoformats.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDebug>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <exiv2/exiv2.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <mutex>
#include <stdexcept>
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

// The metadata of a photo as far as it is sound; a block that is not (the colour profile, the Exif
// block) is left out whole, with a line that says so.
struct SourceMetadata
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    QByteArray icc;
    QStringList leftOut;
};

QString leftOutLine(const QString &photo, const char *what, const QString &reason)
{
    return QStringLiteral("%1: %2 left out of the picture: %3").arg(photo, QLatin1String(what), reason);
}

// What makes an ICC profile unusable; empty when its header and tag table hold together. A
// profile followed by padding is cut to the size it states.
QString iccProblem(QByteArray &profile)
{
    if (profile.size() < 132)
        return QStringLiteral("it holds %1 bytes, fewer than an ICC profile's header").arg(profile.size());
    const auto *bytes = reinterpret_cast<const uchar *>(profile.constData());
    const quint32 stated = qFromBigEndian<quint32>(bytes);
    if (stated > quint32(profile.size()) || stated < 132)
        return QStringLiteral("it states %1 bytes and holds %2").arg(stated).arg(profile.size());
    if (std::memcmp(bytes + 36, "acsp", 4) != 0)
        return QStringLiteral("it lacks the signature of an ICC profile");
    const quint64 tags = qFromBigEndian<quint32>(bytes + 128);
    if (132 + tags * 12 > stated)
        return QStringLiteral("its table of %1 tags runs past its end").arg(tags);
    for (quint64 i = 0; i < tags; ++i) {
        const uchar *entry = bytes + 132 + i * 12;
        const quint64 end = quint64(qFromBigEndian<quint32>(entry + 4)) + qFromBigEndian<quint32>(entry + 8);
        if (end > stated)
            return QStringLiteral("its tag %1 lies past its end").arg(i + 1);
    }
    profile.truncate(int(stated));
    return QString();
}

// What makes an Exif block (the TIFF structure after "Exif\0\0") unreadable at its root; the
// library decodes the rest.
QString exifProblem(const QByteArray &block)
{
    if (block.size() < 8)
        return QStringLiteral("it is too short to hold a TIFF header");
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    const bool little = block.startsWith("II");
    if (!little && !block.startsWith("MM"))
        return QStringLiteral("its byte order mark \"%1\" is neither II nor MM")
            .arg(QString::fromLatin1(block.left(2).toHex(' ')));
    const quint16 magic = little ? qFromLittleEndian<quint16>(bytes + 2) : qFromBigEndian<quint16>(bytes + 2);
    if (magic != 42)
        return QStringLiteral("its TIFF header lacks the number 42");
    const quint32 first = little ? qFromLittleEndian<quint32>(bytes + 4) : qFromBigEndian<quint32>(bytes + 4);
    if (first < 8 || quint64(first) + 2 > quint64(block.size()))
        return QStringLiteral("its first directory lies at byte %1, outside its %2 bytes")
            .arg(first)
            .arg(block.size());
    return QString();
}

struct IccChunk
{
    int number = 0;
    int count = 0;
    QByteArray data;
};

// The first Exif block and XMP packet and all ICC chunks of the JPEG on file, from its segments up
// to the first scan; a structure that breaks off ends the search.
void readJpegMetadataSegments(QIODevice &file, QByteArray *exif, QByteArray *xmp, std::vector<IccChunk> *icc)
{
    static const QByteArray exifId("Exif\0\0", 6);
    static const QByteArray xmpId("http://ns.adobe.com/xap/1.0/\0", 29);
    static const QByteArray iccId("ICC_PROFILE\0", 12);
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return;
    for (;;) {
        char c = 0;
        // Fill bytes before a marker are allowed.
        do {
            if (!file.getChar(&c))
                return;
        } while (uchar(c) != 0xFF);
        do {
            if (!file.getChar(&c))
                return;
        } while (uchar(c) == 0xFF);
        const int marker = uchar(c);
        if (marker == 0xDA || marker == 0xD9)
            return;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        const QByteArray length = file.read(2);
        if (length.size() < 2)
            return;
        const int bodySize = qFromBigEndian<quint16>(length.constData()) - 2;
        if (bodySize < 0)
            return;
        if (marker != 0xE1 && marker != 0xE2) {
            if (!file.seek(file.pos() + bodySize))
                return;
            continue;
        }
        const QByteArray body = file.read(bodySize);
        if (body.size() < bodySize)
            return;
        if (marker == 0xE1 && exif->isEmpty() && body.startsWith(exifId))
            *exif = body.mid(exifId.size());
        else if (marker == 0xE1 && xmp->isEmpty() && body.startsWith(xmpId))
            *xmp = body.mid(xmpId.size());
        else if (marker == 0xE2 && body.startsWith(iccId) && body.size() >= iccId.size() + 2)
            icc->push_back(IccChunk{uchar(body[iccId.size()]), uchar(body[iccId.size() + 1]),
                                    body.mid(iccId.size() + 2)});
    }
}

// The profile the chunks make, in their numbered order; empty with problem set when they do not
// make one.
QByteArray joinIccChunks(std::vector<IccChunk> chunks, QString *problem)
{
    std::sort(chunks.begin(), chunks.end(),
              [](const IccChunk &a, const IccChunk &b) { return a.number < b.number; });
    const int count = int(chunks.size());
    QByteArray profile;
    for (int i = 0; i < count; ++i) {
        if (chunks[size_t(i)].number != i + 1 || chunks[size_t(i)].count != count) {
            QStringList numbers;
            for (const IccChunk &chunk : chunks)
                numbers << QStringLiteral("%1 of %2").arg(chunk.number).arg(chunk.count);
            *problem = QStringLiteral("its %1 chunks do not make one profile (numbered %2)")
                           .arg(count)
                           .arg(numbers.join(QStringLiteral(", ")));
            return QByteArray();
        }
        profile += chunks[size_t(i)].data;
    }
    return profile;
}

// A JPEG's blocks are read apart, so that a damaged one costs only itself.
void readJpegMetadata(QIODevice &file, const QString &photo, SourceMetadata &metadata)
{
    QByteArray exif, xmp;
    std::vector<IccChunk> chunks;
    readJpegMetadataSegments(file, &exif, &xmp, &chunks);
    if (!exif.isEmpty()) {
        QString problem = exifProblem(exif);
        if (problem.isEmpty()) {
            try {
                if (Exiv2::ExifParser::decode(metadata.exif,
                                              reinterpret_cast<const Exiv2::byte *>(exif.constData()),
                                              uint32_t(exif.size())) == Exiv2::invalidByteOrder)
                    problem = QStringLiteral("it cannot be decoded");
            } catch (const std::exception &e) {
                problem = QString::fromLocal8Bit(e.what());
            }
        }
        if (!problem.isEmpty()) {
            metadata.exif.clear();
            metadata.leftOut << leftOutLine(photo, "the EXIF data is", problem);
        }
    }
    // A packet the toolkit cannot parse is left out without a line: many cameras and editors write
    // packets it refuses (a property twice), and a line for each of their photos would say nothing
    // the user can act on.
    if (!xmp.isEmpty()) {
        try {
            if (Exiv2::XmpParser::decode(metadata.xmp, std::string(xmp.constData(), size_t(xmp.size()))) != 0)
                metadata.xmp.clear();
        } catch (const std::exception &) {
            metadata.xmp.clear();
        }
    }
    if (!chunks.empty()) {
        QString problem;
        metadata.icc = joinIccChunks(chunks, &problem);
        if (problem.isEmpty())
            problem = iccProblem(metadata.icc);
        if (!problem.isEmpty()) {
            metadata.icc.clear();
            metadata.leftOut << leftOutLine(photo, "the colour profile is", problem);
        }
    }
}

SourceMetadata readSourceMetadata(const QString &photo)
{
    SourceMetadata metadata;
    initialiseExiv2();
    QFile file(photo);
    QString reason;
    if (!openRegularFile(file, &reason)) {
        metadata.leftOut << leftOutLine(photo, "its metadata is", reason);
        return metadata;
    }
    if (file.peek(2) == QByteArray("\xFF\xD8", 2)) {
        readJpegMetadata(file, photo, metadata);
        return metadata;
    }
    file.close();
    // Other types (PNG, TIFF, camera RAW) through the library, as a whole.
    try {
        Exiv2::Image::AutoPtr image = openPhoto(photo);
        metadata.exif = image->exifData();
        metadata.xmp = image->xmpData();
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf *icc = image->iccProfile();
            metadata.icc = QByteArray(reinterpret_cast<const char *>(icc->pData_), int(icc->size_));
        }
    } catch (const std::exception &e) {
        metadata = SourceMetadata();
        metadata.leftOut << leftOutLine(photo, "its metadata is", QString::fromLocal8Bit(e.what()));
        return metadata;
    }
    if (!metadata.icc.isEmpty()) {
        const QString problem = iccProblem(metadata.icc);
        if (!problem.isEmpty()) {
            metadata.icc.clear();
            metadata.leftOut << leftOutLine(photo, "the colour profile is", problem);
        }
    }
    return metadata;
}

// The CRC-32 of a PNG chunk (the ISO 3309 polynomial that PNG files use), over its type and data.
quint32 pngCrc(const QByteArray &bytes)
{
    static const std::vector<quint32> table = [] {
        std::vector<quint32> t(256);
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The EXIF block as a PNG eXIf chunk right after the header chunk (it must come before the
// picture data). The library would write it as an ImageMagick-style text chunk, which readers
// flag as non-standard.
void insertPngExif(QByteArray &png, const Exiv2::ExifData &exif)
{
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::bigEndian, exif);
    if (blob.empty())
        return;
    constexpr int signatureAndHeader = 8 + 4 + 4 + 13 + 4; // the signature, then IHDR whole
    if (png.size() < signatureAndHeader || png.mid(12, 4) != "IHDR")
        throw std::runtime_error("The picture is not a PNG file with its header first.");
    QByteArray chunk =
        QByteArray("eXIf") + QByteArray(reinterpret_cast<const char *>(blob.data()), int(blob.size()));
    QByteArray whole(4, Qt::Uninitialized);
    qToBigEndian(quint32(blob.size()), whole.data());
    whole += chunk;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian(pngCrc(chunk), crc.data());
    whole += crc;
    png.insert(signatureAndHeader, whole);
}

// embedPhotoMetadata with the source's metadata read; throws what the library throws.
void embedMetadata(QByteArray &encoded, const SourceMetadata *source, QSize pixels,
                   const QByteArray &iccProfile, bool stampTime)
{
    initialiseExiv2();
    Exiv2::Image::AutoPtr target = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte *>(encoded.constData()), long(encoded.size()));
    const int type = Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte *>(encoded.constData()),
                                                  long(encoded.size()));
    if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png)
        return; // BMP and the like hold no metadata
    target->readMetadata();

    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    if (source) {
        for (const Exiv2::Exifdatum &datum : source->exif) {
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
            const Exiv2::ExifData &all = source->exif;
            const auto lens = Exiv2::lensName(all);
            if (lens != all.end()) {
                const std::string name = lens->print(&all);
                if (!name.empty() && name.find_first_not_of("0123456789 ") != std::string::npos)
                    exif["Exif.Photo.LensModel"] = name;
            }
        }
        for (const Exiv2::Xmpdatum &datum : source->xmp)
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
    if (!iccProfile.isEmpty() && QColorSpace::fromIccProfile(iccProfile) == QColorSpace(QColorSpace::SRgb))
        exif["Exif.Photo.ColorSpace"] = uint16_t(1);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(pixels.width());
    exif["Exif.Photo.PixelYDimension"] = uint32_t(pixels.height());
    if (!xmp.empty()) {
        xmp["Xmp.tiff.Orientation"] = "1";
        xmp["Xmp.exif.PixelXDimension"] = std::to_string(pixels.width());
        xmp["Xmp.exif.PixelYDimension"] = std::to_string(pixels.height());
        xmp["Xmp.xmp.CreatorTool"] = software;
    }
    // PNG: written as its own chunk below.
    if (type == Exiv2::ImageType::png)
        target->clearExifData();
    else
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
        throw std::runtime_error("The picture's metadata could not be written.");
    io.close();
    if (type == Exiv2::ImageType::png)
        insertPngExif(result, exif);
    encoded = result;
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
    return readSourceMetadata(photo).icc;
}

QString embedPhotoMetadata(QByteArray &encoded, const QString &sourcePhoto, QSize pixels,
                           const QByteArray &iccProfile, bool stampTime, QStringList *leftOut)
{
    SourceMetadata source;
    if (!sourcePhoto.isEmpty())
        source = readSourceMetadata(sourcePhoto);
    QString error;
    try {
        embedMetadata(encoded, sourcePhoto.isEmpty() ? nullptr : &source, pixels, iccProfile, stampTime);
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty() && !sourcePhoto.isEmpty() && (!source.exif.empty() || !source.xmp.empty())) {
        // Something the photo holds cannot be written again: the picture goes without it.
        source.leftOut << leftOutLine(sourcePhoto, "its EXIF and XMP data are", error);
        source.exif.clear();
        source.xmp.clear();
        error.clear();
        try {
            embedMetadata(encoded, &source, pixels, iccProfile, stampTime);
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (leftOut)
        *leftOut << source.leftOut;
    return error;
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

const QString SaveCancelled = QStringLiteral("The save was cancelled.");

namespace {

// The encoder's output in memory; a write after the cancel flag is set fails, which ends the
// encoding at once (a large PNG takes seconds to compress).
class CancellableBuffer : public QBuffer
{
public:
    CancellableBuffer(QByteArray *bytes, const std::atomic<bool> *cancel) : QBuffer(bytes), m_cancel(cancel)
    {
    }
    bool isCancelled() const { return m_cancel && m_cancel->load(); }

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        if (isCancelled())
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    const std::atomic<bool> *m_cancel;
};

void reportLeftOut(const PictureSaveOptions &options, const QStringList &leftOut)
{
    for (const QString &line : leftOut) {
        if (options.leftOut)
            options.leftOut(line);
        else
            qWarning().noquote() << line;
    }
}

// A picture over picture's pixels (which must outlive it) with picture's metadata but not its
// data: changing its metadata copies no pixels. Nothing may write to it.
QImage withOwnMetadata(const QImage &picture)
{
    QImage view(const_cast<uchar *>(picture.constBits()), picture.width(), picture.height(),
                picture.bytesPerLine(), picture.format());
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    view.setOffset(picture.offset());
    view.setColorTable(picture.colorTable());
    view.setColorSpace(picture.colorSpace());
    for (const QString &key : picture.textKeys())
        view.setText(key, picture.text(key));
    return view;
}

// The TIFF-structured Exif block of a JPEG's APP1 segment (without its "Exif\0\0"); empty when it
// has none.
QByteArray jpegExifBlock(const QByteArray &jpeg)
{
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (marker == 0xE1 && length >= 8 && jpeg.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return jpeg.mid(at + 10, length - 8);
        at += 2 + length;
    }
    return QByteArray();
}

// The picture for HDR screens of path's type: AVIF or JPEG XL, or, for a JPEG, the JPEG in
// `base` (the plain save, metadata and all) with its gain map.
QString encodeForHdrScreens(const QString &path, const QImage &picture, const PictureSaveOptions &options,
                            const QByteArray &base, QByteArray &out)
{
    try {
        // The picture as the encoders take it: blue-green-red, 8 or 16 bits.
        const bool deep = picture.format() == QImage::Format_RGBX64;
        const cv::Mat pixels(picture.height(), picture.width(), deep ? CV_16UC4 : CV_8UC3,
                             const_cast<uchar *>(picture.constBits()), size_t(picture.bytesPerLine()));
        const int toBgr = deep ? cv::COLOR_RGBA2BGR : cv::COLOR_RGB2BGR;
        const PhotoFormat *row = photoFormatOfFile(path);
        if (!row || !row->forHdrScreens) {
            // The gain map at half the width and height: a quarter of the work, and readers scale
            // it. Halved before anything else, so that no full-size copy is made.
            cv::Mat half;
            cv::resize(pixels, half, cv::Size((pixels.cols + 1) / 2, (pixels.rows + 1) / 2), 0, 0,
                       cv::INTER_AREA);
            cv::cvtColor(half, half, toBgr);
            const cv::Mat hdr = makeHdrRendition(half, options.radiance, options.headroomStops);
            return encodeGainMapJpeg(base, half, hdr, options.headroomStops,
                                     std::clamp(options.jpegQuality, 1, 100), out);
        }
        cv::Mat sdr;
        cv::cvtColor(pixels, sdr, toBgr);
        const cv::Mat hdr = makeHdrRendition(sdr, options.radiance, options.headroomStops);
        HdrEncodeOptions encode;
        encode.transfer = options.hlg ? HdrEncodeOptions::Hlg : HdrEncodeOptions::Pq;
        encode.quality = std::clamp(options.jpegQuality, 1, 100);
        encode.headroomStops = options.headroomStops;
        encode.exif = base;
        return QLatin1String(row->suffix) == QLatin1String("avif") ? encodeHdrAvif(hdr, encode, out)
                                                                   : encodeHdrJxl(hdr, encode, out);
    } catch (const cv::Exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory for the picture for HDR screens.");
    }
}

} // namespace

QString savePicture(const QString &path, const QImage &image, const PictureSaveOptions &options)
{
    const QByteArray format = imageFormatForFile(path);
    if (image.isNull())
        return QStringLiteral("There is no picture to save.");
    const bool hdrScreens = isHdrScreenFormat(path);
    if (format.isEmpty() && !hdrScreens)
        return QStringLiteral("Unsupported image format");
    if ((hdrScreens || options.gainMap) && options.radiance.empty())
        return QStringLiteral("A picture for HDR screens is made from the radiance map, and there is none.");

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
    // any other goes in with the metadata, in JPEG only. Set on a picture that shares its pixels
    // (with the caller's, as a rule) the colour space would copy all of them first: the picture
    // written is one of its own over the same pixels, which `pixels` keeps.
    const QImage pixels = picture;
    picture = withOwnMetadata(pixels);
    picture.setColorSpace(QColorSpace());
    if (!icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid()) {
            picture.setColorSpace(space);
            icc.clear();
        }
    }

    const PhotoFormat *row = photoFormatOfFile(path);
    const bool forHdrScreens = row && row->forHdrScreens;
    const bool gainMap = options.gainMap && row && row->takesQuality && !forHdrScreens;
    QByteArray encoded;
    if (forHdrScreens) {
        // The Exif block of the photos, made as for a JPEG (on a stand-in of a few pixels) and
        // taken out of it again.
        QByteArray exif;
        if (!options.photos.isEmpty()) {
            QImage stand(8, 8, QImage::Format_RGB888);
            stand.fill(Qt::gray);
            QByteArray small;
            QBuffer buffer(&small);
            buffer.open(QIODevice::WriteOnly);
            if (QImageWriter(&buffer, "jpeg").write(stand)) {
                QStringList leftOut;
                embedPhotoMetadata(small, reference, picture.size(), QByteArray(), options.stampTime,
                                   &leftOut);
                reportLeftOut(options, leftOut);
                exif = jpegExifBlock(small);
            }
        }
        if (options.cancel && options.cancel->load())
            return SaveCancelled;
        const QString error = encodeForHdrScreens(path, picture, options, exif, encoded);
        if (!error.isEmpty())
            return error;
    } else {
        CancellableBuffer buffer(&encoded, options.cancel);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (row && row->takesQuality)
            writer.setQuality(std::clamp(options.jpegQuality, 1, 100));
        const bool written = writer.write(picture);
        if (buffer.isCancelled())
            return SaveCancelled;
        if (!written)
            return writer.errorString();
    }
    if (!forHdrScreens && !options.photos.isEmpty() && row && row->carriesMetadata) {
        QStringList leftOut;
        const QString error =
            embedPhotoMetadata(encoded, reference, picture.size(), icc, options.stampTime, &leftOut);
        // The picture is what was asked for; metadata that cannot go with it stays behind.
        if (!error.isEmpty())
            leftOut << leftOutLine(reference, "its metadata is", error);
        reportLeftOut(options, leftOut);
    }
    if (gainMap) {
        if (options.cancel && options.cancel->load())
            return SaveCancelled;
        QByteArray withGainMap;
        const QString error = encodeForHdrScreens(path, picture, options, encoded, withGainMap);
        if (!error.isEmpty())
            return error;
        encoded = withGainMap;
    }
    if (options.cancel && options.cancel->load())
        return SaveCancelled;
    return writeFileAtomically(path, [&encoded](QIODevice &device) {
        errno = 0;
        if (device.write(encoded) == encoded.size())
            return QString();
        // The device's own message for a refused write says nothing ("Unknown error").
        const int error = errno;
        return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : device.errorString();
    });
}
