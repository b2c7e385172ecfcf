#include "hdrmerge.h"

#include "parallelrows.h"

#include <QDebug>
#include <opencv2/photo.hpp>

namespace {

constexpr int MergeBandRows = 64;

// What the banded form can split without changing the library's result or its errors; anything
// else goes to the single call, which raises the library's own error.
bool bandable(const std::vector<cv::Mat> &images, const std::vector<float> &times, const cv::Mat &response)
{
    if (images.empty() || images.size() != times.size())
        return false;
    const cv::Mat &first = images.front();
    if (first.empty() || first.depth() != CV_8U)
        return false;
    for (const cv::Mat &image : images) {
        if (image.size() != first.size() || image.type() != first.type())
            return false;
    }
    return response.empty() || (response.rows == 256 && response.cols == 1 &&
                                response.type() == CV_MAKETYPE(CV_32F, first.channels()));
}

} // namespace

bool calibrateDebevec(const std::vector<cv::Mat> &images, const std::vector<float> &times, cv::Mat &response)
{
    try {
        cv::Ptr<cv::CalibrateDebevec> calibrate = cv::createCalibrateDebevec(70, 10.0f, false);
        calibrate->process(images, response, times);
        return true;
    } catch (const cv::Exception &e) {
        qDebug() << e.what();
        return false;
    }
}

void mergeDebevecBanded(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                        const cv::Mat &response, cv::Mat &hdr)
{
    if (!bandable(images, times, response)) {
        mergeDebevecReference(images, times, response, hdr);
        return;
    }
    const cv::Size size = images.front().size();
    cv::Mat result(size, CV_MAKETYPE(CV_32F, images.front().channels()));
    forEachRowBand(size.height, MergeBandRows, [&](int, int rowBegin, int rowEnd) {
        std::vector<cv::Mat> band;
        band.reserve(images.size());
        for (const cv::Mat &image : images)
            band.push_back(image.rowRange(rowBegin, rowEnd));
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
