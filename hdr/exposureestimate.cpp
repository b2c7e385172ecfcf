/*
 * Estimates brightness from a sparse grid: every eighth pixel of every eighth row is converted to
 * luma by libyuv, each luma is mapped through a linear-light weight table built once, and
 * estimateFromWeightSum turns the scaled weight sum into the estimate.
 */
#include "exposureestimate.h"

#include <libyuv/convert_from_argb.h>

#include <cmath>
#include <cstdint>
#include <vector>

QImage asRgb32(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

double estimateFromWeightSum(int64_t sum, int width, int height)
{
    // Each sample stands for an 8 x 8 block, hence × 64: 16 x 16 pixels give 4 samples, and 4 × 64
    // = 256 is the pixel count, so brightness is the samples' mean weight.
    const double brightness = double(sum) * 64.0 / (double(width) * double(height));
    return brightness > 0.0 ? 880.64 / brightness : 1.0;
}

const std::array<int, 256> &exposureWeights()
{
    static const std::array<int, 256> weights = [] {
        std::array<int, 256> table{};
        for (int y = 0; y < 256; ++y) {
            const double c = y / 255.0;
            const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            table[size_t(y)] = int(std::lround(4095.0 * linear));
        }
        return table;
    }();
    return weights;
}

double estimateExposure(const QImage &image)
{
    const QImage picture = asRgb32(image);
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return 1.0;

    // The luma of a YUY2 pixel depends on that pixel alone, so the sampled pixels of a row are
    // gathered and converted together.
    const int samples = (width + 7) / 8;
    std::vector<uint32_t> gathered(static_cast<size_t>(samples));
    // YUY2 packs two pixels in four bytes, luma at even offsets; the two extra bytes cover an odd
    // last sample.
    std::vector<uint8_t> yuy2(size_t(samples) * 2 + 2);
    const std::array<int, 256> &weights = exposureWeights();
    int64_t sum = 0;
    for (int y = 0; y < height; y += 8) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(picture.constScanLine(y));
        for (int i = 0; i < samples; ++i)
            gathered[size_t(i)] = row[8 * i];
        libyuv::ARGBToYUY2(reinterpret_cast<const uint8_t *>(gathered.data()), samples * 4, yuy2.data(),
                           samples * 2, samples, 1);
        for (int i = 0; i < samples; ++i)
            sum += weights[yuy2[2 * size_t(i)]];
    }
    return estimateFromWeightSum(sum, width, height);
}
