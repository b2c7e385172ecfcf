#include "ghostremoval.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int Levels = 256;
// A pixel is well exposed when no channel is near black or white; nearer the ends JPEG noise and
// clipping make the radiance unreliable.
constexpr int WellLow = 16;
constexpr int WellHigh = 240;
// A region is kept as a whole when the reference is well exposed over this share of it.
constexpr double ReferenceWellShare = 0.9;

double thresholdOf(GhostStrength strength)
{
    // Log radiance: 0.7 is a factor of 2, 0.5 of 1.65, 0.35 of 1.4.
    switch (strength) {
    case GhostStrength::Low:
        return 0.7;
    case GhostStrength::High:
        return 0.35;
    default:
        return 0.5;
    }
}

// Bytes of noise (sensor and JPEG) that a difference must clear on top of the threshold: as a
// share of a pixel's mean byte, it weighs most in the dark photos.
constexpr float NoiseBytes = 3.0f;

// Per-channel response, as the merge takes it (an empty one is z with 0 replaced by 1).
void responseTable(const cv::Mat &response, float table[3][Levels])
{
    for (int z = 0; z < Levels; ++z) {
        for (int c = 0; c < 3; ++c) {
            float value = float(std::max(z, 1));
            if (!response.empty())
                value = response.at<cv::Vec3f>(z)[c];
            table[c][z] = std::max(value, 1e-6f);
        }
    }
}

struct WorkFrame
{
    cv::Mat logRadiance; // CV_32F, of the channels' sum, less the log of the time
    cv::Mat noise;       // CV_32F, NoiseBytes over the mean byte: the log radiance's uncertainty
    cv::Mat well;        // CV_8U, 255 where well exposed
};

WorkFrame workFrame(const cv::Mat &image, float time, const float table[3][Levels], cv::Size size)
{
    cv::Mat small;
    if (image.size() == size)
        small = image;
    else
        cv::resize(image, small, size, 0, 0, cv::INTER_AREA);
    cv::Mat smooth;
    cv::GaussianBlur(small, smooth, cv::Size(3, 3), 0);
    WorkFrame frame;
    frame.logRadiance.create(size, CV_32F);
    frame.noise.create(size, CV_32F);
    frame.well.create(size, CV_8U);
    const float logTime = std::log(time);
    for (int y = 0; y < size.height; ++y) {
        const uchar *s = smooth.ptr<uchar>(y);
        const uchar *raw = small.ptr<uchar>(y);
        const int channels = small.channels();
        float *e = frame.logRadiance.ptr<float>(y);
        float *n = frame.noise.ptr<float>(y);
        uchar *w = frame.well.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) {
            const uchar *p = s + channels * x;
            const uchar *q = raw + channels * x;
            e[x] = std::log(table[0][p[0]] + table[1][p[1]] + table[2][p[2]]) - logTime;
            n[x] = NoiseBytes * 3.0f / float(std::max(1, p[0] + p[1] + p[2]));
            const int lo = std::min({q[0], q[1], q[2]});
            const int hi = std::max({q[0], q[1], q[2]});
            w[x] = lo >= WellLow && hi <= WellHigh ? 255 : 0;
        }
    }
    return frame;
}

// Adds to motion the pixels where a and b, both well exposed, disagree by more than threshold
// after their median difference is taken off.
void markDisagreement(const WorkFrame &a, const WorkFrame &b, double threshold, cv::Mat &motion)
{
    cv::Mat both;
    cv::bitwise_and(a.well, b.well, both);
    cv::Mat difference = a.logRadiance - b.logRadiance;
    std::vector<float> values;
    values.reserve(size_t(cv::countNonZero(both)));
    for (int y = 0; y < both.rows; ++y) {
        const uchar *m = both.ptr<uchar>(y);
        const float *d = difference.ptr<float>(y);
        for (int x = 0; x < both.cols; ++x)
            if (m[x])
                values.push_back(d[x]);
    }
    // Too little in common to say what moved.
    if (values.size() < size_t(both.total() / 50))
        return;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    const float bias = *middle;
    for (int y = 0; y < both.rows; ++y) {
        const uchar *m = both.ptr<uchar>(y);
        const float *d = difference.ptr<float>(y);
        const float *na = a.noise.ptr<float>(y);
        const float *nb = b.noise.ptr<float>(y);
        uchar *out = motion.ptr<uchar>(y);
        for (int x = 0; x < both.cols; ++x)
            if (m[x] && std::fabs(d[x] - bias) > threshold + na[x] + nb[x])
                out[x] = 255;
    }
}

// Dilation by a disc of the radius, through the distance transform: a large disc's dilation
// costs its area per pixel, this the same at any radius.
void widen(const cv::Mat &mask, cv::Mat &out, int radius)
{
    cv::Mat distance;
    cv::distanceTransform(mask == 0, distance, cv::DIST_L2, cv::DIST_MASK_5);
    out = distance <= float(radius);
}

cv::Mat disc(int radius)
{
    return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1));
}

} // namespace

const char *ghostStrengthName(GhostStrength strength)
{
    switch (strength) {
    case GhostStrength::Off:
        return "off";
    case GhostStrength::Low:
        return "low";
    case GhostStrength::Medium:
        return "medium";
    case GhostStrength::High:
        return "high";
    }
    return "off";
}

bool parseGhostStrength(const QString &text, GhostStrength *strength)
{
    for (GhostStrength s :
         {GhostStrength::Off, GhostStrength::Low, GhostStrength::Medium, GhostStrength::High}) {
        if (text == QLatin1String(ghostStrengthName(s))) {
            *strength = s;
            return true;
        }
    }
    return false;
}

bool findGhosts(const std::vector<cv::Mat> &images, const std::vector<float> &times, const cv::Mat &response,
                int reference, GhostStrength strength, FrameChoice &choice, std::vector<GhostRegion> *regions)
{
    choice = FrameChoice();
    if (regions)
        regions->clear();
    const int count = int(images.size());
    if (strength == GhostStrength::Off || count < 2 || count > 255 || int(times.size()) != count ||
        images.front().empty() || images.front().depth() != CV_8U || images.front().channels() < 3)
        return false;
    if (!response.empty() && (response.rows != Levels || response.type() != CV_32FC3))
        return false;
    const cv::Size full = images.front().size();
    if (reference < 0 || reference >= count)
        reference = count / 2;

    // A whole factor: the library's area averaging takes its fast path when it divides the size.
    const int factor = std::max(1, int(std::ceil(std::sqrt(double(full.area()) / GhostWorkPixels))));
    const double scale = 1.0 / factor;
    const cv::Size size(std::max(1, full.width / factor), std::max(1, full.height / factor));
    float table[3][Levels];
    responseTable(response, table);
    std::vector<WorkFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(workFrame(images[size_t(i)], times[size_t(i)], table, size));

    const double threshold = thresholdOf(strength);
    cv::Mat motion = cv::Mat::zeros(size, CV_8U);
    for (int i = 0; i < count; ++i) {
        if (i != reference)
            markDisagreement(frames[size_t(i)], frames[size_t(reference)], threshold, motion);
        // The neighbour sees what the reference cannot (where the reference is clipped).
        if (i + 1 < count && i != reference && i + 1 != reference)
            markDisagreement(frames[size_t(i)], frames[size_t(i + 1)], threshold, motion);
    }

    // Sizes in work pixels, from the shorter side: a 400-pixel side gives 1, 2, 6 and 4.
    const int side = std::min(size.width, size.height);
    const int openRadius = std::max(1, side / 300);
    const int closeRadius = std::max(2, side / 150);
    const int band = std::max(3, side / 100);
    const double minArea = std::max(16.0, double(side) * side / 2000.0);
    cv::morphologyEx(motion, motion, cv::MORPH_OPEN, disc(openRadius));
    cv::morphologyEx(motion, motion, cv::MORPH_CLOSE, disc(closeRadius));
    {
        cv::Mat labels, stats, centroids;
        const int found = cv::connectedComponentsWithStats(motion, labels, stats, centroids, 8, CV_32S);
        for (int l = 1; l < found; ++l) {
            if (stats.at<int>(l, cv::CC_STAT_AREA) < minArea)
                motion.setTo(0, labels == l);
        }
    }
    if (cv::countNonZero(motion) == 0)
        return false;

    // Widened by four bands: the inner three stay whole, the outer one fades.
    cv::Mat region;
    widen(motion, region, 4 * band);
    cv::Mat labels, stats, centroids;
    const int found = cv::connectedComponentsWithStats(region, labels, stats, centroids, 8, CV_32S);
    std::vector<int> frameOf(size_t(found), 0);
    for (int l = 1; l < found; ++l) {
        const cv::Mat inside = labels == l;
        const double area = stats.at<int>(l, cv::CC_STAT_AREA);
        std::vector<double> wellShare(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            cv::Mat wellInside;
            cv::bitwise_and(frames[size_t(i)].well, inside, wellInside);
            wellShare[size_t(i)] = cv::countNonZero(wellInside) / area;
        }
        int best = reference;
        if (wellShare[size_t(reference)] < ReferenceWellShare) {
            for (int i = 0; i < count; ++i) {
                const bool better = wellShare[size_t(i)] > wellShare[size_t(best)] ||
                                    (wellShare[size_t(i)] == wellShare[size_t(best)] &&
                                     std::abs(i - reference) < std::abs(best - reference));
                if (better)
                    best = i;
            }
        }
        frameOf[size_t(l)] = best;
        if (regions) {
            const cv::Rect box(stats.at<int>(l, cv::CC_STAT_LEFT), stats.at<int>(l, cv::CC_STAT_TOP),
                               stats.at<int>(l, cv::CC_STAT_WIDTH), stats.at<int>(l, cv::CC_STAT_HEIGHT));
            GhostRegion out;
            out.bounds = cv::Rect(int(box.x / scale), int(box.y / scale), int(std::ceil(box.width / scale)),
                                  int(std::ceil(box.height / scale))) &
                         cv::Rect(cv::Point(), full);
            out.frame = best;
            out.area = area / double(size.area());
            regions->push_back(out);
        }
    }

    cv::Mat frameSmall(size, CV_8U);
    for (int y = 0; y < size.height; ++y) {
        const int *l = labels.ptr<int>(y);
        uchar *f = frameSmall.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x)
            f[x] = uchar(frameOf[size_t(l[x])]);
    }
    // Where the share is upscaled past a region's edge the region's photo, not photo 0, is mixed in.
    {
        cv::Mat widened;
        cv::dilate(frameSmall, widened, disc(1));
        widened.copyTo(frameSmall, region == 0);
    }
    // The eroded region blurred by a kernel of the band's radius stays inside the region.
    cv::Mat core, shareSmall;
    cv::Mat outside = region == 0;
    widen(outside, core, band);
    cv::bitwise_not(core, core);
    cv::GaussianBlur(core, shareSmall, cv::Size(2 * band + 1, 2 * band + 1), band / 2.0);
    shareSmall.setTo(0, region == 0);

    if (size == full) {
        choice.frame = frameSmall;
        choice.share = shareSmall;
        return true;
    }
    // Scaled up only over the regions' boxes (as cv::resize maps pixel centres): the rest of a
    // 24-megapixel map stays 0 at the cost of clearing it.
    choice.frame = cv::Mat::zeros(full, CV_8U);
    choice.share = cv::Mat::zeros(full, CV_8U);
    const double sx = double(size.width) / full.width, sy = double(size.height) / full.height;
    for (int l = 1; l < found; ++l) {
        const cv::Rect box(stats.at<int>(l, cv::CC_STAT_LEFT) - 1, stats.at<int>(l, cv::CC_STAT_TOP) - 1,
                           stats.at<int>(l, cv::CC_STAT_WIDTH) + 2, stats.at<int>(l, cv::CC_STAT_HEIGHT) + 2);
        const cv::Rect area =
            cv::Rect(int(std::floor(box.x / sx)), int(std::floor(box.y / sy)),
                     int(std::ceil(box.width / sx)) + 1, int(std::ceil(box.height / sy)) + 1) &
            cv::Rect(cv::Point(), full);
        if (area.empty())
            continue;
        // Full-size pixel (x, y) of the area reads the small map at ((x + area.x + 0.5) sx - 0.5, ...).
        const cv::Matx23d toSmall(sx, 0, (area.x + 0.5) * sx - 0.5, 0, sy, (area.y + 0.5) * sy - 0.5);
        cv::Mat frameArea = choice.frame(area), shareArea = choice.share(area);
        cv::warpAffine(frameSmall, frameArea, toSmall, area.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REPLICATE);
        cv::warpAffine(shareSmall, shareArea, toSmall, area.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REPLICATE);
    }
    return true;
}
