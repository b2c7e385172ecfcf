/*
 * Computes median-threshold alignment in plain byte form. mtbReferenceAlign converts each picture
 * to grey and finds its shift against the pivot. mtbReferenceShift builds decimated pyramids of
 * both pictures and walks them from the coarsest level to the finest. At each level it rebuilds
 * both bitmaps and tries the nine shifts around the doubled estimate, displacing with zero fill.
 * The found shifts are then applied to the colour pictures, which can also be cropped to their
 * common area.
 */
#include "mtbreference.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>

namespace {

int referenceMedian(const cv::Mat &grey)
{
    int histogram[256] = {};
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[grey.at<uchar>(y, x)];
    const int half = int(grey.total()) / 2;
    int median = 0;
    int sum = 0;
    // The loop stops at the first bin whose cumulative count reaches half the pixels and returns
    // the index one past that bin. For the pixels {10, 10, 20, 30}, half is 2, which is reached at
    // bin 10, so the function returns 11 and only 20 and 30 get set in tb.
    while (sum < half && median < 256) {
        // OpenCV's histogram counts are floats.
        sum += static_cast<int>(static_cast<float>(histogram[median]));
        ++median;
    }
    return median;
}

cv::Mat referenceDownsample(const cv::Mat &src)
{
    // Takes the even rows and columns, so odd sizes round down: a 5 x 5 picture becomes 2 x 2 from
    // rows and columns 0 and 2.
    cv::Mat dst(src.rows / 2, src.cols / 2, CV_8UC1);
    for (int y = 0; y < dst.rows; ++y)
        for (int x = 0; x < dst.cols; ++x)
            dst.at<uchar>(y, x) = src.at<uchar>(2 * y, 2 * x);
    return dst;
}

} // namespace

void mtbReferenceBitmaps(const cv::Mat &grey, int excludeRange, cv::Mat &tb, cv::Mat &eb)
{
    CV_Assert(grey.type() == CV_8UC1);
    const int median = referenceMedian(grey);
    tb.create(grey.size(), CV_8UC1);
    eb.create(grey.size(), CV_8UC1);
    for (int y = 0; y < grey.rows; ++y) {
        for (int x = 0; x < grey.cols; ++x) {
            const int pixel = grey.at<uchar>(y, x);
            tb.at<uchar>(y, x) = pixel > median ? 255 : 0;
            eb.at<uchar>(y, x) = std::min(std::abs(pixel - median), 255) > excludeRange ? 255 : 0;
        }
    }
}

void mtbReferenceShiftMat(const cv::Mat &src, cv::Mat &dst, cv::Point shift)
{
    cv::Mat result = cv::Mat::zeros(src.size(), src.type());
    const int width = src.cols - std::abs(shift.x);
    const int height = src.rows - std::abs(shift.y);
    // Source pixel (x, y) lands at (x + shift.x, y + shift.y). For 10 columns and shift.x = -3,
    // source columns 3 to 9 fill result columns 0 to 6. A shift as large as the picture leaves the
    // result all zero.
    if (width > 0 && height > 0) {
        src(cv::Rect(std::max(-shift.x, 0), std::max(-shift.y, 0), width, height))
            .copyTo(result(cv::Rect(std::max(shift.x, 0), std::max(shift.y, 0), width, height)));
    }
    dst = result;
}

cv::Point mtbReferenceShift(const cv::Mat &grey0, const cv::Mat &grey1, int maxBits, int excludeRange)
{
    CV_Assert(grey0.type() == CV_8UC1 && grey1.type() == CV_8UC1 && grey0.size() == grey1.size());
    // For 1000 x 600, floor(log2(1000)) - 1 = 8, which maxBits = 6 caps at 5. The pyramid then
    // holds levels 0 to 5.
    int maxLevel = static_cast<int>(std::log(double(std::max(grey0.rows, grey0.cols))) / std::log(2.0)) - 1;
    maxLevel = std::min(maxLevel, maxBits - 1);

    std::vector<cv::Mat> pyramid0{grey0.clone()};
    std::vector<cv::Mat> pyramid1{grey1.clone()};
    for (int level = 0; level < maxLevel; ++level) {
        pyramid0.push_back(referenceDownsample(pyramid0.back()));
        pyramid1.push_back(referenceDownsample(pyramid1.back()));
    }

    cv::Point shift(0, 0);
    for (int level = maxLevel; level >= 0; --level) {
        // A coarser level halves every coordinate, so the estimate is doubled on the way down; it
        // starts at zero.
        shift *= 2;
        cv::Mat tb0, eb0, tb1, eb1;
        mtbReferenceBitmaps(pyramid0[size_t(level)], excludeRange, tb0, eb0);
        mtbReferenceBitmaps(pyramid1[size_t(level)], excludeRange, tb1, eb1);
        // Strict < keeps the first of equal errors in dx-then-dy order.
        int minError = int(pyramid0[size_t(level)].total());
        cv::Point best = shift;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const cv::Point candidate = shift + cv::Point(dx, dy);
                cv::Mat shiftedTb, shiftedEb;
                mtbReferenceShiftMat(tb1, shiftedTb, candidate);
                mtbReferenceShiftMat(eb1, shiftedEb, candidate);
                int error = 0;
                for (int y = 0; y < tb0.rows; ++y)
                    for (int x = 0; x < tb0.cols; ++x)
                        error += ((tb0.at<uchar>(y, x) ^ shiftedTb.at<uchar>(y, x)) & eb0.at<uchar>(y, x) &
                                  shiftedEb.at<uchar>(y, x)) != 0;
                if (error < minError) {
                    minError = error;
                    best = candidate;
                }
            }
        }
        shift = best;
    }
    return shift;
}

std::vector<cv::Point> mtbReferenceAlign(const std::vector<cv::Mat> &src, std::vector<cv::Mat> &dst,
                                         int index, int maxBits, int excludeRange, bool cut)
{
    CV_Assert(!src.empty());
    // A negative index picks the middle picture: index 2 of 4.
    const size_t pivot = index >= 0 ? size_t(index) : src.size() / 2;
    CV_Assert(pivot < src.size());
    dst.assign(src.size(), cv::Mat());
    std::vector<cv::Point> shifts(src.size(), cv::Point(0, 0));
    cv::Mat greyPivot;
    cv::cvtColor(src[pivot], greyPivot, cv::COLOR_RGB2GRAY);
    dst[pivot] = src[pivot];
    for (size_t i = 0; i < src.size(); ++i) {
        if (i == pivot)
            continue;
        cv::Mat grey;
        cv::cvtColor(src[i], grey, cv::COLOR_RGB2GRAY);
        shifts[i] = mtbReferenceShift(greyPivot, grey, maxBits, excludeRange);
        mtbReferenceShiftMat(src[i], dst[i], shifts[i]);
    }
    if (cut) {
        // Both bounds start at zero, which covers the pivot. For x shifts {-2, 0, 3} and width
        // 100, the crop keeps columns 3 to 97, a width of 95, where every shifted picture has real
        // data.
        cv::Point max(0, 0), min(0, 0);
        for (const cv::Point &shift : shifts) {
            max.x = std::max(max.x, shift.x);
            max.y = std::max(max.y, shift.y);
            min.x = std::min(min.x, shift.x);
            min.y = std::min(min.y, shift.y);
        }
        const cv::Point size(dst[0].cols, dst[0].rows);
        for (cv::Mat &picture : dst)
            picture = picture(cv::Rect(max, min + size));
    }
    return shifts;
}
