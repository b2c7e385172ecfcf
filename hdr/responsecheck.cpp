#include "responsecheck.h"

#include <algorithm>
#include <array>
#include <cmath>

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
constexpr int GridSide = 128; // candidate pixels along each side
constexpr int MinSamples = 100;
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

std::vector<cv::Point> samplePoints(const std::vector<cv::Mat> &images, int wanted)
{
    const cv::Size size = images.front().size();
    const int stepX = std::max(1, size.width / GridSide);
    const int stepY = std::max(1, size.height / GridSide);
    const cv::Mat &middle = images[images.size() / 2];

    // Qualified candidates, binned by the middle picture's grey level.
    std::vector<std::vector<cv::Point>> bins{size_t(wanted)};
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
            bins[size_t(grey * wanted / Levels)].push_back(cv::Point(x, y));
            ++qualified;
        }
    }
    if (qualified < MinQualified)
        return {};

    // One from each bin in turn, so that every grey level is tied down before any gets more.
    std::vector<cv::Point> points;
    for (size_t round = 0; int(points.size()) < wanted && int(points.size()) < qualified; ++round) {
        for (const std::vector<cv::Point> &bin : bins) {
            if (round < bin.size() && int(points.size()) < wanted)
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

bool calibrateDebevecSampled(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                             cv::Mat &response, float lambda)
{
    if (images.size() < 2 || images.size() != times.size() || images.front().type() != CV_8UC3)
        return false;
    const int count = int(images.size());
    const int wanted = std::max(MinSamples, (2 * Levels + count - 2) / (count - 1));
    const std::vector<cv::Point> points = samplePoints(images, wanted);
    if (points.empty())
        return false;

    const int samples = int(points.size());
    const int equations = samples * count + 1 + (Levels - 2);
    std::vector<cv::Mat> curves(3);
    for (int c = 0; c < 3; ++c) {
        cv::Mat a = cv::Mat::zeros(equations, Levels + samples, CV_64F);
        cv::Mat b = cv::Mat::zeros(equations, 1, CV_64F);
        int row = 0;
        for (int i = 0; i < samples; ++i) {
            for (int j = 0; j < count; ++j, ++row) {
                const int z = images[size_t(j)].ptr<uchar>(points[size_t(i)].y)[3 * points[size_t(i)].x + c];
                const double w = triangleWeight(z);
                a.at<double>(row, z) = w;
                a.at<double>(row, Levels + i) = -w;
                b.at<double>(row) = w * std::log(double(times[size_t(j)]));
            }
        }
        a.at<double>(row++, Levels / 2) = 1.0;
        for (int z = 1; z < Levels - 1; ++z, ++row) {
            const double w = double(lambda) * triangleWeight(z);
            a.at<double>(row, z - 1) = w;
            a.at<double>(row, z) = -2.0 * w;
            a.at<double>(row, z + 1) = w;
        }
        cv::Mat solution;
        if (!cv::solve(a, b, solution, cv::DECOMP_QR))
            return false;
        cv::Mat curve;
        solution.rowRange(0, Levels).convertTo(curve, CV_32F);
        cv::exp(curve, curves[size_t(c)]);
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
