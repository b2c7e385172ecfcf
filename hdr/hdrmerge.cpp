#include "hdrmerge.h"

#include "rowbands.h"

#include <QDebug>

#include <algorithm>
#include <opencv2/core/hal/hal.hpp>
#include <opencv2/photo.hpp>

namespace {

// A band of a 6000-pixel row set stays within the second-level cache with its pictures' rows.
constexpr int FusedBandRows = 8;
constexpr int Levels = 256;

} // namespace

bool debevecMergeSplittable(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                            const cv::Mat &response)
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

namespace {

// The library's curve for an empty response: z, with entry 0 replaced by entry 1 (log 0 is
// undefined).
cv::Mat linearResponse()
{
    cv::Mat response(Levels, 1, CV_32FC3);
    for (int z = 0; z < Levels; ++z)
        response.at<cv::Vec3f>(z) = cv::Vec3f::all(float(z));
    response.at<cv::Vec3f>(0) = response.at<cv::Vec3f>(1);
    return response;
}

// How far a byte of a photo is trusted, apart from its triangle weight: fully in the middle, not
// at all where it is white (a clipped channel says only that the light was at least so much), nor
// where it is dark in any but the longest exposure (a longer one sees that light better: a dark
// byte's one step is a large step of light, and a film scan's floor, where the bytes hardly change
// as the light grows eightfold, says nothing at all). The trust falls smoothly, so that a pixel's
// radiance does not jump as a channel crosses a limit. The shortest exposure's highlights and the
// longest's shadows are the best there is and keep their full trust.
constexpr int TrustedTo = 232;     // bytes up to here are fully trusted ...
constexpr int UntrustedFrom = 253; // ... from here not at all (JPEG ringing round a clipped area)
constexpr int UntrustedTo = 16;    // a dark byte of any but the longest exposure ...
constexpr int TrustedFrom = 48;    // ... to fully trusted

// trust[i * Levels + z] for photo i; the shortest and longest exposures as above.
std::vector<float> trustTable(const std::vector<float> &times)
{
    const size_t count = times.size();
    const size_t shortest = size_t(std::min_element(times.begin(), times.end()) - times.begin());
    const size_t longest = size_t(std::max_element(times.begin(), times.end()) - times.begin());
    std::vector<float> trust(count * Levels, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        for (int z = 0; z < Levels; ++z) {
            float t = 1.0f;
            if (i != shortest)
                t *= 1.0f - smoothStep(float(TrustedTo), float(UntrustedFrom), float(z));
            if (i != longest)
                t *= smoothStep(float(UntrustedTo), float(TrustedFrom), float(z));
            trust[i * Levels + size_t(z)] = t;
        }
    }
    return trust;
}

// One band of rows: out = exp(sum_i w_i (log f(z) - log t_i) / sum_i w_i), channel by channel.
// logTerms holds log f(z) - log t_i for every picture i, byte z and channel, as the library
// subtracts them; weight the triangle weight of a byte. With a trust table, a pixel in which some
// photo's channel is not fully trusted weighs each channel apart: the photo's weight times that
// channel's trust. Every other pixel keeps the library's weights and arithmetic.
void mergeRows(const std::vector<cv::Mat> &images, const float *weight, const float *logTerms, cv::Mat &out,
               int rowBegin, int rowEnd, const float *trust, const FrameChoice *choice)
{
    const size_t count = images.size();
    const int cols = out.cols;
    // The library scales the channel sum by 1/3 as a float; dividing by 3 would differ in the last bit.
    const float third = float(1.0 / 3);
    std::vector<const uchar *> rows(count);
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (size_t i = 0; i < count; ++i)
            rows[i] = images[i].ptr<uchar>(y);
        float *dst = out.ptr<float>(y);
        const uchar *chosen = choice ? choice->frame.ptr<uchar>(y) : nullptr;
        const uchar *share = choice ? choice->share.ptr<uchar>(y) : nullptr;
        for (int x = 0; x < cols; ++x) {
            bool trusted = true;
            if (trust) {
                for (size_t i = 0; i < count && trusted; ++i) {
                    const uchar *p = rows[i] + 3 * x;
                    const float *t = trust + i * Levels;
                    trusted = t[p[0]] == 1.0f && t[p[1]] == 1.0f && t[p[2]] == 1.0f;
                }
            }
            if (trusted) {
                float weightSum = 0.0f, sum0 = 0.0f, sum1 = 0.0f, sum2 = 0.0f;
                for (size_t i = 0; i < count; ++i) {
                    const uchar *p = rows[i] + 3 * x;
                    const float *terms = logTerms + i * 3 * Levels;
                    float w = weight[p[0]];
                    w += weight[p[1]];
                    w += weight[p[2]];
                    w = w * third;
                    sum0 += w * terms[3 * p[0]];
                    sum1 += w * terms[3 * p[1] + 1];
                    sum2 += w * terms[3 * p[2] + 2];
                    weightSum += w;
                }
                const float inverse = 1.0f / weightSum;
                dst[3 * x] = sum0 * inverse;
                dst[3 * x + 1] = sum1 * inverse;
                dst[3 * x + 2] = sum2 * inverse;
                continue;
            }
            float sums[3] = {0.0f, 0.0f, 0.0f}, weights[3] = {0.0f, 0.0f, 0.0f};
            float plain[3] = {0.0f, 0.0f, 0.0f}, plainWeight = 0.0f;
            for (size_t i = 0; i < count; ++i) {
                const uchar *p = rows[i] + 3 * x;
                const float *terms = logTerms + i * 3 * Levels;
                const float *t = trust + i * Levels;
                const float w = (weight[p[0]] + weight[p[1]] + weight[p[2]]) * third;
                for (int c = 0; c < 3; ++c) {
                    const float term = terms[3 * p[c] + c];
                    const float wc = w * t[p[c]];
                    sums[c] += wc * term;
                    weights[c] += wc;
                    plain[c] += w * term;
                }
                plainWeight += w;
            }
            // A channel no photo can be trusted in (black in the longest exposure and white in the
            // shortest at once, which only motion does) keeps the plain weighting.
            for (int c = 0; c < 3; ++c)
                dst[3 * x + c] = weights[c] > 0.0f ? sums[c] / weights[c] : plain[c] / plainWeight;
        }
        // Apart from the loop above, which stays as it is for the pixels no region touches.
        if (share) {
            for (int x = 0; x < cols; ++x) {
                if (share[x] == 0 || chosen[x] >= count)
                    continue;
                // The chosen photo's own log radiance, mixed in by the share.
                const float a = float(share[x]) * (1.0f / 255.0f);
                const uchar *p = rows[chosen[x]] + 3 * x;
                const float *terms = logTerms + size_t(chosen[x]) * 3 * Levels;
                dst[3 * x] += a * (terms[3 * p[0]] - dst[3 * x]);
                dst[3 * x + 1] += a * (terms[3 * p[1] + 1] - dst[3 * x + 1]);
                dst[3 * x + 2] += a * (terms[3 * p[2] + 2] - dst[3 * x + 2]);
            }
        }
        cv::hal::exp32f(dst, dst, 3 * cols);
    }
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

void mergeDebevecFused(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                       const cv::Mat &response, cv::Mat &hdr, ClippedPhotos clipped,
                       const FrameChoice *choice)
{
    if (!debevecMergeSplittable(images, times, response) || images.front().channels() != 3) {
        // The library call raises its own error for what it refuses.
        cv::createMergeDebevec()->process(images, hdr, times, response);
        return;
    }

    float weight[Levels];
    for (int z = 0; z < Levels; ++z)
        weight[z] = z < Levels / 2 ? float(z + 1) : float(Levels - z);

    // The logarithms through the library's own routine, as its merge takes them.
    cv::Mat logResponse, logTimes;
    cv::log(response.empty() ? linearResponse() : response, logResponse);
    cv::log(cv::Mat(times, true), logTimes);
    std::vector<float> logTerms(images.size() * 3 * Levels);
    for (size_t i = 0; i < images.size(); ++i) {
        const float logTime = logTimes.at<float>(int(i));
        for (int z = 0; z < Levels; ++z) {
            const cv::Vec3f value = logResponse.at<cv::Vec3f>(z);
            for (int c = 0; c < 3; ++c)
                logTerms[(i * Levels + size_t(z)) * 3 + size_t(c)] = value[c] - logTime;
        }
    }

    const std::vector<float> trust =
        clipped == ClippedPhotos::Distrusted ? trustTable(times) : std::vector<float>();
    const cv::Size size = images.front().size();
    if (choice && (choice->frame.size() != size || choice->share.size() != size ||
                   choice->frame.type() != CV_8UC1 || choice->share.type() != CV_8UC1))
        choice = nullptr;

    cv::Mat result(images.front().size(), CV_32FC3);
    tvx::forEachRowBand(result.rows, FusedBandRows, [&](int, int rowBegin, int rowEnd) {
        mergeRows(images, weight, logTerms.data(), result, rowBegin, rowEnd,
                  trust.empty() ? nullptr : trust.data(), choice);
    });
    hdr = result;
}
