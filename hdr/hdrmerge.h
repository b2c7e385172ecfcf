#ifndef HDRMERGE_H
#define HDRMERGE_H

#include <opencv2/core.hpp>

#include <algorithm>
#include <vector>

// 0 at or below from, 1 at or above to, and 3t² - 2t³ of the way t between: the smooth fall of the
// trust the merge and the calibration give a byte as it nears black or white.
template <typename T> T smoothStep(T from, T to, T x)
{
    const T t = std::clamp((x - from) / (to - from), T(0), T(1));
    return t * t * (T(3) - T(2) * t);
}

// Camera response from pictures of known exposure times: cv::CalibrateDebevec with 70 samples
// on a regular grid and smoothness 10. Returns false, with the library's message written as a
// diagnostic line and response left as it was, when the library raises an error.
bool calibrateDebevec(const std::vector<cv::Mat> &images, const std::vector<float> &times, cv::Mat &response);

// Debevec merge into a 32-bit float radiance map, computed by our own code in one fused pass over bands of
// rows on all cores, in the library's single-precision arithmetic and order, with no full-size temporaries
// beyond the result. Per pixel: the weight is the mean of the three channels' triangle weights (z + 1 below
// 128, 256 - z from there), the radiance is exp(sum of weight x (log response - log time) /
// sum of weights). The library's own exp and log routines are used and its rounding is kept
// (the mean weight is the sum times the float 1/3, the sum is multiplied by the reciprocal of the
// weight sum), so the map has come out bit for bit the library's on every set tried. On three
// 24-megapixel photos on two cores it takes 0.15 to 0.26 s where the single call takes 4.0 to
// 5.9 s and the banded calls 0.6 to 1.3 s (tools/bench/hdr). Sets the library refuses (unequal counts, sizes
// or types, a response that is not 256 x 1 of the pictures' channels) or that are not 8-bit B, G, R go to the
// single cv::MergeDebevec call, which raises its own error.
//
// With ClippedPhotos::Distrusted (the engine's merge), a clipped byte carries no weight, channel by
// channel: a channel at 253 or more in any but the shortest exposure says only that the light was
// at least so much, and one at 16 or less in any but the longest is seen better by a longer one (on
// film scans it is the film's floor, which says nothing). The trust falls smoothly to nothing from
// 232 up and from 48 down, so that a radiance does not jump as a byte crosses a limit; the shortest
// exposure's highlights and the longest's shadows are the best there is and keep it. The triangle
// weights give a clipped byte the least weight but never none, so without this every highlight
// clipped in the longer photos is pulled down toward their 255 / t (the brightest hundredth of a
// scene came out 0.2 stop dark, red lights turned white). Pixels with no byte outside 48 ... 232
// keep the library's weights and bytes.
enum class ClippedPhotos
{
    Weighted,  // as the library weighs them
    Distrusted // as above: no weight for a clipped byte
};
// Per-pixel choice of one photo, for regions where the photos disagree (something moved). frame:
// CV_8U, the index of the photo that decides the pixel; share: CV_8U, how far it decides it (0:
// not at all, the merge as without a choice; 255: alone; between: the log radiance is mixed
// linearly, for feathered edges). Both of the pictures' size.
struct FrameChoice
{
    cv::Mat frame;
    cv::Mat share;
};

// choice, when given, overrides the merge in the pixels where its share is not 0; the others keep
// their bytes.
void mergeDebevecFused(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                       const cv::Mat &response, cv::Mat &hdr, ClippedPhotos clipped = ClippedPhotos::Weighted,
                       const FrameChoice *choice = nullptr);

// True for sets the merge can split into bands of rows without changing the library's result or
// its errors: equal counts, sizes and 8-bit types, and a response that is empty or 256 x 1 of the
// pictures' channels.
bool debevecMergeSplittable(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                            const cv::Mat &response);

#endif // HDRMERGE_H
