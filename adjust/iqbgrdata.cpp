#include "iqbgrdata.h"

#include "rowbands.h"

#include "largepages.h"

#include <cstring>
#include <new>

namespace {

// A full-size picture is written once per adjustment run into fresh memory, which on large pages
// takes one fault per 2 MiB instead of 512: 9 ms for 72 MB measured in a virtual machine, against
// 214 ms in 4 KiB pages, more than the adjustment itself.
uint8_t *allocatePixels(size_t size)
{
    if (size == 0)
        return nullptr; // an empty buffer needs no storage
    auto *data = static_cast<uint8_t *>(tvx::allocateLarge(size));
    if (data == nullptr)
        throw std::bad_alloc();
    return data;
}

} // namespace

IQBGRData::IQBGRData(int width, int height)
    : m_width(width), m_height(height), m_bytesPerLine(strideFor(width))
{
    Q_ASSERT(width >= 0 && height >= 0);
    m_data = allocatePixels(sizeInBytes());
}

IQBGRData::~IQBGRData()
{
    tvx::freeLarge(m_data);
}

std::unique_ptr<IQBGRData> IQBGRData::clone() const
{
    auto copy = std::make_unique<IQBGRData>(m_width, m_height);
    if (sizeInBytes() != 0)
        std::memcpy(copy->m_data, m_data, sizeInBytes());
    return copy;
}

std::unique_ptr<IQBGRData> IQBGRData::fromImage(const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB888 && !image.isNull())
        return fromImage(image.convertToFormat(QImage::Format_RGB888));

    auto bgr = std::make_unique<IQBGRData>(image.width(), image.height());
    const int width = image.width();
    const bool argb = image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t *src = image.constScanLine(y);
        uint8_t *dst = bgr->scanLine(y);
        if (argb) {
            // Memory order of ARGB32 on a little-endian machine: blue, green, red, alpha.
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        } else {
            for (int x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
    }
    return bgr;
}

QImage IQBGRData::toImage() const
{
    if (m_width == 0 || m_height == 0)
        return QImage();
    // Without a bytes-per-line argument QImage assumes rows padded to four bytes: our stride.
    const QImage wrapper(m_data, m_width, m_height, QImage::Format_RGB888);
    return wrapper.rgbSwapped();
}

QImage IQBGRData::sharedImage(const std::shared_ptr<const IQBGRData> &buffer)
{
    if (!buffer || buffer->m_width == 0 || buffer->m_height == 0)
        return QImage();
    // The picture holds a reference to the buffer until its last copy goes. It was made from
    // constant data, so a write through any copy detaches it and leaves the buffer alone.
    auto *keep = new std::shared_ptr<const IQBGRData>(buffer);
    const uchar *pixels = buffer->m_data;
    return QImage(
        pixels, buffer->m_width, buffer->m_height, buffer->m_bytesPerLine, QImage::Format_BGR888,
        [](void *info) { delete static_cast<std::shared_ptr<const IQBGRData> *>(info); }, keep);
}

QImage IQBGRData::toImageRgb32() const
{
    if (m_width == 0 || m_height == 0)
        return QImage();
    QImage picture(m_width, m_height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    tvx::forEachRowBand(m_height, 64, [&](int, int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const uint8_t *src = scanLine(y);
            auto *dst = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < m_width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
        }
    });
    return picture;
}
