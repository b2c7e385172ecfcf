#include "rawiohandler.h"

#include <QDebug>
#include <QImage>
#include <QTransform>
#include <QVariant>
#include <libraw.h>

class RawIOHandlerPrivate
{
public:
    explicit RawIOHandlerPrivate(RawIOHandler *owner) : handler(owner) {}
    ~RawIOHandlerPrivate();

    bool load(QIODevice *device);

    LibRaw *raw = nullptr;
    LibRaw_buffer_datastream *stream = nullptr;
    QByteArray buffer;
    QSize defaultSize{-1, -1};
    QSize scaledSize{-1, -1};
    RawIOHandler *handler;
};

namespace {

void applySettings(LibRaw *raw)
{
    libraw_output_params_t &params = raw->imgdata.params;
    params.four_color_rgb = 1;
    params.use_camera_wb = 1;
    params.use_camera_matrix = 1;
    params.output_color = 1;
    params.output_tiff = 0;
    params.use_fuji_rotate = 1;
    params.green_matching = 1;
}

// The embedded preview is stored upright; LibRaw's flip tells how the camera was held.
QImage orientedPreview(const QImage &preview, int flip)
{
    qreal angle = 0;
    switch (flip) {
    case 3:
        angle = 180;
        break;
    case 5:
        angle = -90;
        break;
    case 6:
        angle = 90;
        break;
    default:
        return preview;
    }
    return preview.transformed(QTransform().rotate(angle), Qt::FastTransformation);
}

QImage bitmapToImage(const libraw_processed_image_t &bitmap)
{
    const int width = bitmap.width;
    const int height = bitmap.height;
    const int bytesPerSample = bitmap.bits / 8;
    const int bytesPerPixel = bitmap.colors * bytesPerSample;
    if (width <= 0 || height <= 0 || bytesPerSample <= 0 || bitmap.colors <= 0 ||
        qint64(width) * height * bytesPerPixel > qint64(bitmap.data_size))
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // LibRaw gives R, G, B (or one grey sample); RGB32 is B, G, R, 255 in memory.
    const int red = 0;
    const int green = bitmap.colors >= 3 ? bytesPerSample : 0;
    const int blue = bitmap.colors >= 3 ? 2 * bytesPerSample : 0;
    const uchar *src = bitmap.data;
    for (int y = 0; y < height; ++y) {
        uchar *dst = image.scanLine(y);
        for (int x = 0; x < width; ++x, src += bytesPerPixel, dst += 4) {
            dst[0] = src[blue];
            dst[1] = src[green];
            dst[2] = src[red];
            dst[3] = 255;
        }
    }
    return image;
}

} // namespace

RawIOHandlerPrivate::~RawIOHandlerPrivate()
{
    delete raw;
    delete stream;
}

bool RawIOHandlerPrivate::load(QIODevice *device)
{
    if (!device || device->isSequential())
        return false;

    const qint64 position = device->pos();
    if (!device->seek(0))
        return false;
    if (raw)
        return true;

    buffer = device->readAll();
    stream = new LibRaw_buffer_datastream(buffer.data(), size_t(buffer.size()));
    raw = new LibRaw;
    applySettings(raw);
    if (raw->open_datastream(stream) != LIBRAW_SUCCESS) {
        device->seek(position);
        delete raw;
        raw = nullptr;
        delete stream;
        stream = nullptr;
        buffer.clear();
        return false;
    }

    const libraw_image_sizes_t &sizes = raw->imgdata.sizes;
    defaultSize = QSize(sizes.width, sizes.height);
    if (sizes.flip == 5 || sizes.flip == 6)
        defaultSize.transpose();
    return true;
}

RawIOHandler::RawIOHandler() : d(std::make_unique<RawIOHandlerPrivate>(this)) {}

RawIOHandler::~RawIOHandler() = default;

bool RawIOHandler::canRead(QIODevice *device)
{
    RawIOHandler probe;
    return probe.d->load(device);
}

bool RawIOHandler::canRead() const
{
    if (!canRead(device()))
        return false;
    setFormat("raw");
    return true;
}

bool RawIOHandler::read(QImage *image)
{
    if (!image || !d->load(device()))
        return false;

    LibRaw *raw = d->raw;
    const QSize target =
        d->scaledSize.width() >= 0 && d->scaledSize.height() >= 0 ? d->scaledSize : d->defaultSize;
    const int flip = raw->imgdata.sizes.flip;
    // The preview is stored unrotated, like the sensor data; compare it in the orientation of
    // the output, or a full-size read of a portrait photo would fall back to the preview.
    QSize preview(raw->imgdata.thumbnail.twidth, raw->imgdata.thumbnail.theight);
    if (flip == 5 || flip == 6)
        preview.transpose();

    libraw_processed_image_t *processed = nullptr;
    if (target.width() < preview.width() || target.height() < preview.height()) {
        qDebug() << "Using thumbnail";
        raw->unpack_thumb();
        processed = raw->dcraw_make_mem_thumb();
    } else {
        qDebug() << "Decoding raw data";
        // Failures here surface as a null result of the make-call below.
        raw->unpack();
        raw->dcraw_process();
        processed = raw->dcraw_make_mem_image();
    }
    if (!processed)
        return false;

    QImage picture;
    if (processed->type == LIBRAW_IMAGE_JPEG) {
        picture.loadFromData(processed->data, int(processed->data_size), "JPEG");
        picture = orientedPreview(picture, flip);
    } else if (processed->type == LIBRAW_IMAGE_BITMAP) {
        picture = bitmapToImage(*processed);
    }
    LibRaw::dcraw_clear_mem(processed);

    // A preview that does not decode is a failed read, not an empty picture.
    if (picture.isNull())
        return false;
    if (picture.size() != target)
        picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = picture;
    return !image->isNull();
}

QVariant RawIOHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        d->load(device());
        return d->defaultSize;
    case ScaledSize:
        return d->scaledSize;
    case ImageFormat:
        return int(QImage::Format_RGB32);
    default:
        return QVariant();
    }
}

void RawIOHandler::setOption(ImageOption option, const QVariant &value)
{
    if (option == ScaledSize)
        d->scaledSize = value.toSize();
}

bool RawIOHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}
