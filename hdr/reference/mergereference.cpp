/*
 * Merges exposures into a float radiance map, either in one library call or band by band.
 */
#include "mergereference.h"

#include "hdrmerge.h"
#include "rowbands.h"

#include <opencv2/photo.hpp>

namespace {
constexpr int MergeBandRows = 64;
} // namespace

void mergeDebevecBanded(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                        const cv::Mat &response, cv::Mat &hdr)
{
    // Inputs that debevecMergeSplittable rejects take the single call.
    if (!debevecMergeSplittable(images, times, response)) {
        mergeDebevecReference(images, times, response, hdr);
        return;
    }
    const cv::Size size = images.front().size();
    cv::Mat result(size, CV_MAKETYPE(CV_32F, images.front().channels()));
    // The bands run on the thread pool, and each band writes only its own rows of one shared
    // result.
    tvx::forEachRowBand(size.height, MergeBandRows, [&](int, int rowBegin, int rowEnd) {
        std::vector<cv::Mat> band;
        band.reserve(images.size());
        for (const cv::Mat &image : images)
            band.push_back(image.rowRange(rowBegin, rowEnd));
        // out is a view of result's rows that already has the right size and type, so process
        // fills those rows in place. hdr receives result only after every band has finished.
        cv::Mat out = result.rowRange(rowBegin, rowEnd);
        cv::createMergeDebevec()->process(band, out, times, response);
    });
    hdr = result;
}

void mergeDebevecReference(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                           const cv::Mat &response, cv::Mat &hdr)
{
    cv::createMergeDebevec()->process(images, hdr, times, response);
}
