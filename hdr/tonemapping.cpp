#include "tonemapping.h"

#include <opencv2/photo.hpp>

#include <cstring>

namespace {

bool allPixelsEqual(const cv::Mat &image)
{
    if (image.empty())
        return false;
    const size_t pixelBytes = image.elemSize();
    const uchar *first = image.ptr(0);
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr(y);
        for (int x = 0; x < image.cols; ++x) {
            if (std::memcmp(row + size_t(x) * pixelBytes, first, pixelBytes) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

cv::Mat toneMapReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    cv::Mat ldr;
    if (allPixelsEqual(hdr))
        cv::createTonemap(gamma)->process(hdr, ldr);
    else
        cv::createTonemapReinhard(gamma, intensity, lightAdapt, colorAdapt)->process(hdr, ldr);
    // Scaled in place: the same values as a scaled copy, one full-size picture fewer.
    ldr.convertTo(ldr, CV_32F, 255.0);
    cv::Mat bytes;
    ldr.convertTo(bytes, CV_8UC3, 1.0, 0.0);
    return bytes;
}
