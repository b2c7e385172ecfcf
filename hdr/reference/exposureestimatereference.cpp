/*
 * Estimates exposure by converting the whole picture to YUY2 at once, counting the luma of every
 * eighth pixel of every eighth row, and handing the weighted sum of those counts to
 * estimateFromWeightSum.
 */
#include "exposureestimatereference.h"

#include "exposureestimate.h"

#include <libyuv/convert_from_argb.h>

#include <cstdint>
#include <vector>

double estimateExposureReference(const QImage &image)
{
    const QImage picture = asRgb32(image);
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return 1.0;

    std::vector<uint8_t> yuy2(size_t(width) * size_t(height) * 2);
    libyuv::ARGBToYUY2(picture.constBits(), picture.bytesPerLine(), yuy2.data(), width * 2, width, height);
    int histogram[256] = {};
    for (int y = 0; y < height; y += 8)
        for (int x = 0; x < width; x += 8)
            ++histogram[yuy2[(size_t(y) * size_t(width) + size_t(x)) * 2]];
    int64_t sum = 0;
    for (int v = 0; v < 256; ++v)
        sum += int64_t(histogram[v]) * exposureWeights()[size_t(v)];
    return estimateFromWeightSum(sum, width, height);
}
