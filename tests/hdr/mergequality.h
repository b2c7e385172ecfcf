#ifndef MERGEQUALITY_H
#define MERGEQUALITY_H

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

// What a photographer sees in a merged picture, measured against the photos it came from.
//
// Both are brought to at most 800 pixels wide. The result may be smaller than the photos (the
// alignment crops); where it sits in them is found by matching gradients (normalised
// correlation of gradient magnitudes, the best over all photos). The result is then cut
// into 16 x 16 blocks; for each block the reference is the photo whose block is best exposed:
// mean nearest 128 among those with a mean within 25 ... 230 and a standard deviation of at
// least 4 (blocks without one are left out).
// - structure: share of those blocks whose luminance correlates with the reference's (Pearson
//   >= 0.7). A doubled, shifted or solarised picture loses it.
// - cast: per channel, log(sum of result / sum of reference) over those blocks; the largest
//   distance of a channel's value from the mean of the three. A tint raises it.
struct MergeQuality
{
    double structure = 0.0;
    double cast = 1e9;
    cv::Point offset; // of the result in the photos, at the measured scale
    cv::Size crop;    // photos' size minus the result's, at the photos' own scale
    int blocks = 0;   // blocks with a reference
    // The blocks that do not correlate, at the measured scale in the result, with the photo each
    // was measured against: where to look for what costs the structure.
    std::vector<std::pair<cv::Rect, int>> failed;
};

namespace mergequality {

constexpr int Width = 800;
constexpr int Block = 16;

inline cv::Mat scaled(const cv::Mat &picture, double factor)
{
    if (factor >= 1.0)
        return picture;
    cv::Mat out;
    cv::resize(picture, out, cv::Size(), factor, factor, cv::INTER_AREA);
    return out;
}

inline cv::Mat luminance(const cv::Mat &bgr)
{
    cv::Mat grey, out;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(out, CV_32F);
    return out;
}

inline cv::Mat gradient(const cv::Mat &grey)
{
    cv::Mat dx, dy, magnitude;
    cv::Sobel(grey, dx, CV_32F, 1, 0);
    cv::Sobel(grey, dy, CV_32F, 0, 1);
    cv::magnitude(dx, dy, magnitude);
    return magnitude;
}

inline double pearson(const cv::Mat &a, const cv::Mat &b)
{
    cv::Scalar meanA, sdA, meanB, sdB;
    cv::meanStdDev(a, meanA, sdA);
    cv::meanStdDev(b, meanB, sdB);
    if (sdA[0] <= 0.0 || sdB[0] <= 0.0)
        return 0.0;
    const double covariance = cv::mean((a - meanA[0]).mul(b - meanB[0]))[0];
    return covariance / (sdA[0] * sdB[0]);
}

} // namespace mergequality

namespace mergequality {

// The block measures of a result placed at quality.offset in the (scaled) photos.
inline MergeQuality blockQuality(const cv::Mat &out, const cv::Mat &outLuma,
                                 const std::vector<cv::Mat> &inputs, MergeQuality quality)
{
    std::vector<cv::Mat> inputLuma;
    for (const cv::Mat &input : inputs)
        inputLuma.push_back(luminance(input)(cv::Rect(quality.offset, out.size())));

    double resultSum[3] = {0, 0, 0}, referenceSum[3] = {0, 0, 0};
    int correlated = 0;
    for (int y = 0; y + Block <= out.rows; y += Block) {
        for (int x = 0; x + Block <= out.cols; x += Block) {
            const cv::Rect block(x, y, Block, Block);
            int best = -1;
            double bestDistance = 1e9;
            for (size_t i = 0; i < inputs.size(); ++i) {
                cv::Scalar mean, sd;
                cv::meanStdDev(inputLuma[i](block), mean, sd);
                if (mean[0] < 25.0 || mean[0] > 230.0 || sd[0] < 4.0)
                    continue;
                if (std::fabs(mean[0] - 128.0) < bestDistance) {
                    bestDistance = std::fabs(mean[0] - 128.0);
                    best = int(i);
                }
            }
            if (best < 0)
                continue;
            ++quality.blocks;
            if (pearson(outLuma(block), inputLuma[size_t(best)](block)) >= 0.7)
                ++correlated;
            else
                quality.failed.emplace_back(block, best);
            const cv::Scalar r = cv::sum(out(block));
            const cv::Scalar p = cv::sum(inputs[size_t(best)](block + quality.offset));
            for (int c = 0; c < 3; ++c) {
                resultSum[c] += r[c];
                referenceSum[c] += p[c];
            }
        }
    }
    if (quality.blocks == 0)
        return quality;
    quality.structure = double(correlated) / quality.blocks;
    double logRatio[3];
    for (int c = 0; c < 3; ++c)
        logRatio[c] = std::log(std::max(resultSum[c], 1.0) / std::max(referenceSum[c], 1.0));
    const double mean = (logRatio[0] + logRatio[1] + logRatio[2]) / 3.0;
    quality.cast = 0.0;
    for (double value : logRatio)
        quality.cast = std::max(quality.cast, std::fabs(value - mean));
    return quality;
}

} // namespace mergequality

// result and photos: 8-bit B, G, R; the photos all of one size, at least the result's. A known
// offset of the result in the photos (at their own scale) may be given; it is found otherwise.
inline MergeQuality measureMerge(const cv::Mat &result, const std::vector<cv::Mat> &photos,
                                 const cv::Point *knownOffset = nullptr)
{
    using namespace mergequality;
    MergeQuality quality;
    if (result.empty() || photos.empty() || result.cols > photos[0].cols || result.rows > photos[0].rows)
        return quality;
    quality.crop = photos[0].size() - result.size();

    const double factor = std::min(1.0, double(Width) / photos[0].cols);
    const cv::Mat out = scaled(result, factor);
    std::vector<cv::Mat> inputs;
    for (const cv::Mat &photo : photos)
        inputs.push_back(scaled(photo, factor));

    const cv::Mat outLuma = luminance(out);
    const cv::Size slack = inputs[0].size() - out.size();
    if (knownOffset) {
        quality.offset =
            cv::Point(int(std::lround(knownOffset->x * factor)), int(std::lround(knownOffset->y * factor)));
    } else if (slack.width > 0 || slack.height > 0) {
        // Against every photo, since the result's edges are those of whichever photo is well
        // exposed there; the best score of all wins.
        const cv::Mat outGradient = gradient(outLuma);
        double bestScore = -2.0;
        for (const cv::Mat &input : inputs) {
            cv::Mat scores;
            cv::matchTemplate(gradient(luminance(input)), outGradient, scores, cv::TM_CCOEFF_NORMED);
            double score = 0.0;
            cv::Point at;
            cv::minMaxLoc(scores, nullptr, &score, nullptr, &at);
            if (score > bestScore) {
                bestScore = score;
                quality.offset = at;
            }
        }
    }

    if (knownOffset || (slack.width == 0 && slack.height == 0))
        return mergequality::blockQuality(out, outLuma, inputs, quality);
    // Gradients place the result to within a pixel or so; the offset nearby that gives the most
    // structure is taken, so that a misplaced measure does not count against the merge.
    const cv::Point found = quality.offset;
    MergeQuality best = quality;
    best.structure = -1.0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            MergeQuality candidate = quality;
            candidate.offset = found + cv::Point(dx, dy);
            if (candidate.offset.x < 0 || candidate.offset.y < 0 || candidate.offset.x > slack.width ||
                candidate.offset.y > slack.height)
                continue;
            candidate = mergequality::blockQuality(out, outLuma, inputs, candidate);
            if (candidate.structure > best.structure)
                best = candidate;
        }
    }
    return best;
}

#endif // MERGEQUALITY_H
