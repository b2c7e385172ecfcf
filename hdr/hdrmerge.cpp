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

constexpr int ClippedHigh = 250; // a channel at or above this is (nearly) white
constexpr int ClippedLow = 5;    // one at or below this, black

// Which photos a pixel may distrust: white only where a shorter exposure exists to say more,
// black only where a longer one does. The shortest exposure's highlights and the longest's
// shadows are the best there is, and distrusting them turns smooth shadows into speckle.
struct ClipGuard
{
    size_t shortest = 0;
    size_t longest = 0;
};

bool distrusted(const uchar *p, size_t photo, const ClipGuard &guard)
{
    return (photo != guard.shortest && std::max({p[0], p[1], p[2]}) >= ClippedHigh) ||
           (photo != guard.longest && std::min({p[0], p[1], p[2]}) <= ClippedLow);
}

// The weights of one pixel's photos when distrusted photos would decide it; false when they
// would not, and the library's weights stand. The other photos then decide alone.
bool guardedWeights(const std::vector<const uchar *> &pixels, const float *weight, float third,
                    const ClipGuard &guard, float *weights)
{
    const size_t count = pixels.size();
    float clippedSum = 0.0f, wellSum = 0.0f;
    bool anyClipped = false;
    for (size_t i = 0; i < count; ++i) {
        const uchar *p = pixels[i];
        float w = weight[p[0]];
        w += weight[p[1]];
        w += weight[p[2]];
        w = w * third;
        weights[i] = w;
        const bool clipped = distrusted(p, i, guard);
        anyClipped = anyClipped || clipped;
        (clipped ? clippedSum : wellSum) += w;
    }
    // With every photo distrusted (the shortest black and the longest white, say) nothing better
    // is known than the library's mix.
    if (!anyClipped || clippedSum <= wellSum || wellSum == 0.0f)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (distrusted(pixels[i], i, guard))
            weights[i] = 0.0f;
    return true;
}

// One band of rows: out = exp(sum_i w_i (log f(z) - log t_i) / sum_i w_i), channel by channel.
// logTerms holds log f(z) - log t_i for every picture i, byte z and channel, as the library
// subtracts them; weight the triangle weight of a byte. With a guard, pixels that clipped photos
// would decide take the weights of guardedWeights instead.
void mergeRows(const std::vector<cv::Mat> &images, const float *weight, const float *logTerms, cv::Mat &out,
               int rowBegin, int rowEnd, const ClipGuard *guard, const FrameChoice *choice)
{
    const size_t count = images.size();
    const int cols = out.cols;
    // The library scales the channel sum by 1/3 as a float; dividing by 3 would differ in the last bit.
    const float third = float(1.0 / 3);
    std::vector<const uchar *> rows(count);
    std::vector<const uchar *> pixels(count);
    std::vector<float> guarded(count);
    for (int y = rowBegin; y < rowEnd; ++y) {
        for (size_t i = 0; i < count; ++i)
            rows[i] = images[i].ptr<uchar>(y);
        float *dst = out.ptr<float>(y);
        const uchar *chosen = choice ? choice->frame.ptr<uchar>(y) : nullptr;
        const uchar *share = choice ? choice->share.ptr<uchar>(y) : nullptr;
        for (int x = 0; x < cols; ++x) {
            bool useGuarded = false;
            if (guard) {
                for (size_t i = 0; i < count; ++i)
                    pixels[i] = rows[i] + 3 * x;
                useGuarded = guardedWeights(pixels, weight, third, *guard, guarded.data());
            }
            float weightSum = 0.0f, sum0 = 0.0f, sum1 = 0.0f, sum2 = 0.0f;
            for (size_t i = 0; i < count; ++i) {
                const uchar *p = rows[i] + 3 * x;
                const float *terms = logTerms + i * 3 * Levels;
                float w;
                if (useGuarded) {
                    w = guarded[i];
                } else {
                    w = weight[p[0]];
                    w += weight[p[1]];
                    w += weight[p[2]];
                    w = w * third;
                }
                sum0 += w * terms[3 * p[0]];
                sum1 += w * terms[3 * p[1] + 1];
                sum2 += w * terms[3 * p[2] + 2];
                weightSum += w;
            }
            const float inverse = 1.0f / weightSum;
            dst[3 * x] = sum0 * inverse;
            dst[3 * x + 1] = sum1 * inverse;
            dst[3 * x + 2] = sum2 * inverse;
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

    ClipGuard guard;
    guard.shortest = size_t(std::min_element(times.begin(), times.end()) - times.begin());
    guard.longest = size_t(std::max_element(times.begin(), times.end()) - times.begin());
    const ClipGuard *guarding = clipped == ClippedPhotos::Distrusted ? &guard : nullptr;
    const cv::Size size = images.front().size();
    if (choice && (choice->frame.size() != size || choice->share.size() != size ||
                   choice->frame.type() != CV_8UC1 || choice->share.type() != CV_8UC1))
        choice = nullptr;

    cv::Mat result(images.front().size(), CV_32FC3);
    tvx::forEachRowBand(result.rows, FusedBandRows, [&](int, int rowBegin, int rowEnd) {
        mergeRows(images, weight, logTerms.data(), result, rowBegin, rowEnd, guarding, choice);
    });
    hdr = result;
}
