#include "responsecheck.h"

#include "hdrmerge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

constexpr int Levels = 256;
// A fall of the log response this small is the solver's rounding on a flat stretch, not a
// curve that turns back.
constexpr double MaxFall = 0.02;
// Round mid-grey a JPEG's channels agree; exp(0.2) would tint a grey by a fifth. Sound
// calibrations of real sets stay within about 0.14 here, those that tint within 0.24 to 0.3.
constexpr double MaxChannelSpread = 0.2;
constexpr int SpreadFrom = 112;
// A camera's curve spans a few dozen stops at most; beyond this the merge's exponential overflows.
constexpr double MaxLogResponse = 20.0;
constexpr int SpreadTo = 144;
// Away from mid-grey the curves may part a little more, but not so far that the shadows or the
// highlights of a white-balanced photo take a tint: the ghost set's library curves part by 0.35
// there and turn its greys cyan (cast 0.08 where one shared curve gives 0.003).
constexpr double MaxWideSpread = 0.3;
constexpr int WideSpreadFrom = 32;
constexpr int WideSpreadTo = 224;

// Sample selection: a sample must be well exposed (every channel within these bounds) in at least
// two pictures, since one that is well exposed in one picture only says nothing about the curve's
// shape; its 3 x 3 neighbourhood may vary by at most this much in any channel
// of any picture, and a channel may fall by at most this much from one picture to the next
// longer one (JPEG noise).
constexpr int MaxLocalRange = 12;
constexpr int MaxFallBetweenPictures = 3;
constexpr int WellExposedFrom = 8;
constexpr int WellExposedTo = 247;
constexpr int GridSide = 256; // candidate pixels along each side
// Samples are spread over this many grey levels of the middle picture, as many from each as qualify
// in turn, up to SampleCount in all.
constexpr int SampleBins = 64;
constexpr int SampleCount = 16000;
constexpr int ToeFrom = 32;
constexpr double MaxToeGamma = 3.0;
constexpr int ToeFitFrom = 12;
constexpr int ToeFitTo = 24;
// The solve's trust in a byte: none at or below SampleBlackTo and at or above SampleWhiteFrom.
constexpr double SampleBlackTo = 2.0;
constexpr double SampleTrustedFrom = 12.0;
constexpr double SampleTrustedTo = 232.0;
constexpr double SampleWhiteFrom = 253.0;
constexpr int MinQualified = 32;

float triangleWeight(int z)
{
    return z < Levels / 2 ? float(z + 1) : float(Levels - z);
}

bool smoothAt(const cv::Mat &picture, int x, int y)
{
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, picture.cols - 1);
    const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, picture.rows - 1);
    for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (int v = y0; v <= y1; ++v) {
            const uchar *row = picture.ptr<uchar>(v);
            for (int u = x0; u <= x1; ++u) {
                low = std::min(low, int(row[3 * u + c]));
                high = std::max(high, int(row[3 * u + c]));
            }
        }
        if (high - low > MaxLocalRange)
            return false;
    }
    return true;
}

std::vector<cv::Point> samplePoints(const std::vector<cv::Mat> &images, int binCount)
{
    const cv::Size size = images.front().size();
    const int stepX = std::max(1, size.width / GridSide);
    const int stepY = std::max(1, size.height / GridSide);
    const cv::Mat &middle = images[images.size() / 2];

    // Qualified candidates, binned by the middle picture's grey level.
    std::vector<std::vector<cv::Point>> bins{size_t(binCount)};
    int qualified = 0;
    for (int y = stepY / 2; y < size.height; y += stepY) {
        for (int x = stepX / 2; x < size.width; x += stepX) {
            bool usable = true;
            int wellExposed = 0;
            for (size_t i = 0; usable && i < images.size(); ++i) {
                usable = smoothAt(images[i], x, y);
                const uchar *p = images[i].ptr<uchar>(y) + 3 * x;
                wellExposed += std::min({p[0], p[1], p[2]}) >= WellExposedFrom &&
                               std::max({p[0], p[1], p[2]}) <= WellExposedTo;
                if (usable && i > 0) {
                    const uchar *before = images[i - 1].ptr<uchar>(y) + 3 * x;
                    const uchar *now = images[i].ptr<uchar>(y) + 3 * x;
                    for (int c = 0; c < 3; ++c)
                        usable = usable && int(now[c]) >= int(before[c]) - MaxFallBetweenPictures;
                }
            }
            if (!usable || wellExposed < 2)
                continue;
            const uchar *p = middle.ptr<uchar>(y) + 3 * x;
            const int grey = (int(p[0]) + int(p[1]) + int(p[2])) / 3;
            bins[size_t(grey * binCount / Levels)].push_back(cv::Point(x, y));
            ++qualified;
        }
    }
    if (qualified < MinQualified)
        return {};

    // Within a bin, candidates in an order that strides across the picture, so that the first few
    // taken from it are not all from its top rows.
    for (std::vector<cv::Point> &bin : bins) {
        const size_t n = bin.size();
        if (n < 3)
            continue;
        size_t step = std::max<size_t>(1, size_t(double(n) * 0.618));
        while (std::gcd(step, n) != 1)
            --step;
        std::vector<cv::Point> strided(n);
        for (size_t k = 0; k < n; ++k)
            strided[k] = bin[(k * step) % n];
        bin.swap(strided);
    }
    // One from each bin in turn, so that every grey level is tied down before any gets more.
    std::vector<cv::Point> points;
    for (size_t round = 0; int(points.size()) < SampleCount && int(points.size()) < qualified; ++round) {
        for (const std::vector<cv::Point> &bin : bins) {
            if (round < bin.size() && int(points.size()) < SampleCount)
                points.push_back(bin[round]);
        }
    }
    return points;
}

} // namespace

ResponseCheck checkResponse(const cv::Mat &response)
{
    ResponseCheck check;
    if (response.rows != Levels || response.cols != 1 || response.type() != CV_32FC3) {
        check.reason = "the response is not a 256-entry curve of three channels";
        return check;
    }
    std::array<std::array<double, 3>, Levels> logs;
    for (int z = 0; z < Levels; ++z) {
        const cv::Vec3f value = response.at<cv::Vec3f>(z);
        for (int c = 0; c < 3; ++c) {
            if (!(value[c] > 0.0f) || !std::isfinite(value[c]) ||
                std::fabs(std::log(double(value[c]))) > MaxLogResponse) {
                check.reason = "the response is not positive and finite everywhere";
                return check;
            }
            logs[size_t(z)][size_t(c)] = std::log(double(value[c]));
        }
    }
    for (int c = 0; c < 3; ++c) {
        double highest = logs[1][size_t(c)];
        for (int z = 2; z < Levels; ++z) {
            highest = std::max(highest, logs[size_t(z)][size_t(c)]);
            check.largestFall = std::max(check.largestFall, highest - logs[size_t(z)][size_t(c)]);
        }
    }
    for (int z = WideSpreadFrom; z <= WideSpreadTo; ++z) {
        const std::array<double, 3> &l = logs[size_t(z)];
        const double mean = (l[0] + l[1] + l[2]) / 3.0;
        for (double value : l) {
            const double spread = std::fabs(value - mean);
            check.wideSpread = std::max(check.wideSpread, spread);
            if (z >= SpreadFrom && z <= SpreadTo)
                check.channelSpread = std::max(check.channelSpread, spread);
        }
    }
    if (check.largestFall > MaxFall)
        check.reason = "the response falls where it should rise";
    else if (check.channelSpread > MaxChannelSpread)
        check.reason = "the channels' responses disagree";
    else if (check.wideSpread > MaxWideSpread)
        check.reason = "the channels' responses disagree in the shadows or highlights";
    check.sound = check.reason.empty();
    return check;
}

namespace {

// How far a sample's byte is trusted in the solve: not at all where it is black or white, since a
// clipped channel says only that the light was at most, or at least, so much; smoothly from there.
double sampleWeight(int z)
{
    return triangleWeight(z) * smoothStep(SampleBlackTo, SampleTrustedFrom, double(z)) *
           (1.0 - smoothStep(SampleTrustedTo, SampleWhiteFrom, double(z)));
}

// Pool-adjacent-violators: the non-decreasing curve nearest to values in the least-squares sense,
// each value weighted by how many samples tied it down.
void makeNonDecreasing(std::vector<double> &values, const std::vector<double> &weights)
{
    struct Block
    {
        double mean, weight;
        int size;
    };
    std::vector<Block> blocks;
    for (size_t i = 0; i < values.size(); ++i) {
        blocks.push_back({values[i], weights[i], 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean > blocks.back().mean) {
            const Block last = blocks.back();
            blocks.pop_back();
            Block &before = blocks.back();
            const double total = before.weight + last.weight;
            before.mean = (before.mean * before.weight + last.mean * last.weight) / total;
            before.weight = total;
            before.size += last.size;
        }
    }
    size_t i = 0;
    for (const Block &block : blocks)
        for (int k = 0; k < block.size; ++k)
            values[i++] = block.mean;
}

} // namespace

bool calibrateDebevecSampled(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                             cv::Mat &response, float lambda)
{
    if (images.size() < 2 || images.size() != times.size() || images.front().type() != CV_8UC3)
        return false;
    const int count = int(images.size());
    const std::vector<cv::Point> points = samplePoints(images, SampleBins);
    if (points.empty())
        return false;
    const int samples = int(points.size());
    // The smoothness term against the data: as the library balances it for 70 samples, scaled so that
    // it keeps its hold as the samples grow in number.
    const double smoothness = double(lambda) * std::sqrt(double(samples) / 70.0);

    std::vector<cv::Mat> curves(3);
    std::vector<double> logTimes(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j)
        logTimes[size_t(j)] = std::log(double(times[size_t(j)]));
    for (int c = 0; c < 3; ++c) {
        // Least squares of w (g(z) - log E_i - log t_j) over every sample i and picture j, plus the
        // smoothness rows, through the normal equations: each sample's log radiance E_i is
        // eliminated at once (its equations touch only its own bytes), which leaves a 256 x 256
        // system however many samples there are.
        cv::Mat normal = cv::Mat::zeros(Levels, Levels, CV_64F);
        cv::Mat right = cv::Mat::zeros(Levels, 1, CV_64F);
        std::vector<double> observed(Levels, 0.0);
        std::vector<int> bytes(static_cast<size_t>(count));
        std::vector<double> w2(static_cast<size_t>(count));
        for (int i = 0; i < samples; ++i) {
            double d = 0.0, e = 0.0;
            for (int j = 0; j < count; ++j) {
                const int z = images[size_t(j)].ptr<uchar>(points[size_t(i)].y)[3 * points[size_t(i)].x + c];
                const double w = sampleWeight(z);
                bytes[size_t(j)] = z;
                w2[size_t(j)] = w * w;
                d += w * w;
                e += w * w * logTimes[size_t(j)];
            }
            if (d <= 0.0)
                continue;
            // Rows w (g(z_j) - x) = w log t_j with x eliminated: x = (sum w^2 g(z_j) - e) / d.
            for (int j = 0; j < count; ++j) {
                if (w2[size_t(j)] == 0.0)
                    continue;
                const int zj = bytes[size_t(j)];
                observed[size_t(zj)] += 1.0;
                normal.at<double>(zj, zj) += w2[size_t(j)];
                right.at<double>(zj) += w2[size_t(j)] * logTimes[size_t(j)] - w2[size_t(j)] * e / d;
                for (int k = 0; k < count; ++k)
                    normal.at<double>(zj, bytes[size_t(k)]) -= w2[size_t(j)] * w2[size_t(k)] / d;
            }
        }
        for (int z = 1; z < Levels - 1; ++z) {
            const double w = smoothness * triangleWeight(z);
            const int at[3] = {z - 1, z, z + 1};
            const double row[3] = {w, -2.0 * w, w};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    normal.at<double>(at[a], at[b]) += row[a] * row[b];
        }
        // g(128) = 0: the curve's level is free, and this fixes it.
        normal.at<double>(Levels / 2, Levels / 2) += 1.0;
        cv::Mat solution;
        if (!cv::solve(normal, right, solution, cv::DECOMP_CHOLESKY) &&
            !cv::solve(normal, right, solution, cv::DECOMP_SVD))
            return false;
        std::vector<double> logCurve(Levels), trust(Levels);
        for (int z = 0; z < Levels; ++z) {
            logCurve[size_t(z)] = solution.at<double>(z);
            trust[size_t(z)] = observed[size_t(z)] + 1.0;
        }
        // A camera's response never falls: a dip the noise leaves is levelled out.
        makeNonDecreasing(logCurve, trust);
        // From byte 31 down to 12 (below, the toe's power takes over) the curve falls no faster than
        // a gamma of 3 would. A digital camera's falls
        // more slowly (sRGB's toe is linear); a film scan's floor, where the bytes hardly change as
        // the light grows eightfold, would otherwise send its darkest bytes ten stops down, and
        // every shadow the short exposures see there with them.
        for (int z = ToeFrom - 1; z >= ToeFitFrom; --z)
            logCurve[size_t(z)] = std::max(
                logCurve[size_t(z)], logCurve[ToeFrom] + MaxToeGamma * std::log((z + 1.0) / (ToeFrom + 1.0)));
        // Below the bytes the samples tie down, the smoothness term continues the curve as a straight
        // line in the byte, which a camera's toe is not: it falls as a power of the byte (gamma 2.2,
        // or 1 on sRGB's linear toe), so the darkest shadows came out up to a stop too bright.
        // There the curve continues as the power it follows from byte 12 to 24, between 1 and 3.
        {
            const double gamma = std::clamp((logCurve[ToeFitTo] - logCurve[ToeFitFrom]) /
                                                std::log(double(ToeFitTo) / ToeFitFrom),
                                            1.0, MaxToeGamma);
            for (int z = ToeFitFrom - 1; z >= 0; --z)
                logCurve[size_t(z)] =
                    logCurve[ToeFitFrom] + gamma * std::log(std::max(double(z), 0.5) / ToeFitFrom);
        }
        cv::Mat curve(Levels, 1, CV_32F);
        for (int z = 0; z < Levels; ++z)
            curve.at<float>(z) = float(std::exp(logCurve[size_t(z)]));
        curves[size_t(c)] = curve;
    }
    cv::merge(curves, response);
    return true;
}

cv::Mat sharedResponse(const cv::Mat &response)
{
    CV_Assert(response.rows == Levels && response.cols == 1 && response.type() == CV_32FC3);
    cv::Mat shared(Levels, 1, CV_32FC3);
    for (int z = 0; z < Levels; ++z) {
        const cv::Vec3f v = response.at<cv::Vec3f>(z);
        const float mean = std::exp((std::log(v[0]) + std::log(v[1]) + std::log(v[2])) / 3.0f);
        shared.at<cv::Vec3f>(z) = cv::Vec3f::all(mean);
    }
    return shared;
}
