#include "ghostremoval.h"

#include "rowbands.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int Levels = 256;
// A pixel is well exposed when no channel is near black or white; nearer the ends JPEG noise and
// clipping make the radiance unreliable.
constexpr int WellLow = 16;
constexpr int WellHigh = 240;
// A channel at or above ClippedHigh is white, one at or below ClippedLow black. Only where the
// reference is clipped is another photo taken.
constexpr int ClippedHigh = 250;
constexpr int ClippedLow = 5;
// A pair's median difference (what the response gets wrong between the two) is trusted when both
// photos are well exposed over this share of the picture and it stays within MaxBias; a larger one
// says that the movers make up most of what they share (in a night scene, say).
constexpr double BiasCommonShare = 0.02;
constexpr float MaxBias = 0.7f;
// The photo a group takes its clipped pixels from: the one nearest the reference among those fit
// for nearly as many of them as the fittest.
constexpr double NearlyAsFit = 0.95;
// Rows of full-size pixels per band of work.
constexpr int BandRows = 64;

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

float noiseOf(const uchar *p)
{
    return NoiseBytes * 3.0f / float(std::max(1, p[0] + p[1] + p[2]));
}

// Per-channel response, as the merge takes it (an empty one is z with 0 replaced by 1), with its
// ends bounded: past them it is a guess from few samples (and JPEG crushes its blacks), so a byte
// near white counts as WellHigh, which the radiance is at least, and a byte near black as no less
// than the straight line from 0 to WellLow, which (the toe of a camera's curve lying below it) the
// radiance is at most.
void responseTable(const cv::Mat &response, float table[3][Levels])
{
    const auto value = [&](int z, int c) {
        const float v = response.empty() ? float(std::max(z, 1)) : response.at<cv::Vec3f>(z)[c];
        return std::max(v, 1e-6f);
    };
    for (int c = 0; c < 3; ++c) {
        for (int z = 0; z < Levels; ++z) {
            if (z > WellHigh)
                table[c][z] = value(WellHigh, c);
            else if (z < WellLow)
                table[c][z] = std::max(value(z, c), value(WellLow, c) * float(std::max(z, 1)) / WellLow);
            else
                table[c][z] = value(z, c);
        }
    }
}

float logRadianceOf(const float table[3][Levels], const uchar *p)
{
    return std::log(table[0][p[0]] + table[1][p[1]] + table[2][p[2]]);
}

// A work pixel's flags, one byte per frame.
enum Flag : uchar
{
    AtLeast = 1, // no channel near black: the radiance is no lower than it says
    AtMost = 2,  // no channel near white: no higher
    Well = AtLeast | AtMost,
    White = 4,     // some full-size pixel of it has a channel at ClippedHigh or more
    Black = 8,     // one at ClippedLow or less
    Disagrees = 16 // the photo contradicts another here
};

// What a pixel says about the radiance. A well-exposed one tells it; one with a channel near white
// only that the radiance is at least that high (clipping cut it), one with a channel near black
// that it is at most that high. So even a clipped photo contradicts a mover darker than its white
// or brighter than its black, which is all a night scene's reference can say about most pixels.
struct WorkFrame
{
    cv::Mat logRadiance; // CV_32F, of the channels' sum, less the log of the time
    cv::Mat noise;       // CV_32F, NoiseBytes over the mean byte: the log radiance's uncertainty
    cv::Mat flags;       // CV_8U, of Flag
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
    frame.flags.create(size, CV_8U);
    const float logTime = std::log(time);
    for (int y = 0; y < size.height; ++y) {
        const uchar *s = smooth.ptr<uchar>(y);
        const uchar *raw = small.ptr<uchar>(y);
        const int channels = small.channels();
        float *e = frame.logRadiance.ptr<float>(y);
        float *n = frame.noise.ptr<float>(y);
        uchar *f = frame.flags.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) {
            const uchar *p = s + channels * x;
            const uchar *q = raw + channels * x;
            e[x] = logRadianceOf(table, p) - logTime;
            n[x] = noiseOf(p);
            f[x] = uchar((std::min({q[0], q[1], q[2]}) >= WellLow ? AtLeast : 0) |
                         (std::max({q[0], q[1], q[2]}) <= WellHigh ? AtMost : 0));
        }
    }
    return frame;
}

// The median of a's log radiance less b's where both are well exposed (what the response gets
// wrong between them); false when they share too little to say.
bool medianDifference(const WorkFrame &a, const WorkFrame &b, float *bias)
{
    std::vector<float> values;
    for (int y = 0; y < a.flags.rows; ++y) {
        const uchar *fa = a.flags.ptr<uchar>(y);
        const uchar *fb = b.flags.ptr<uchar>(y);
        const float *la = a.logRadiance.ptr<float>(y);
        const float *lb = b.logRadiance.ptr<float>(y);
        for (int x = 0; x < a.flags.cols; ++x)
            if ((fa[x] & Well) == Well && (fb[x] & Well) == Well)
                values.push_back(la[x] - lb[x]);
    }
    if (values.empty() || double(values.size()) < BiasCommonShare * double(a.flags.total()))
        return false;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (std::fabs(*middle) > MaxBias)
        return false;
    *bias = *middle;
    return true;
}

// Sets in marks the pixels where a and b, bias taken off, contradict each other by more than
// threshold: one says the radiance is at least a value that the other says it stays well below.
void markDisagreement(const WorkFrame &a, const WorkFrame &b, float bias, double threshold, cv::Mat &marks)
{
    marks = cv::Mat::zeros(a.logRadiance.size(), CV_8U);
    for (int y = 0; y < marks.rows; ++y) {
        const float *la = a.logRadiance.ptr<float>(y);
        const float *lb = b.logRadiance.ptr<float>(y);
        const float *na = a.noise.ptr<float>(y);
        const float *nb = b.noise.ptr<float>(y);
        const uchar *fa = a.flags.ptr<uchar>(y);
        const uchar *fb = b.flags.ptr<uchar>(y);
        uchar *out = marks.ptr<uchar>(y);
        for (int x = 0; x < marks.cols; ++x) {
            const float d = la[x] - lb[x] - bias;
            const float tolerance = float(threshold) + na[x] + nb[x];
            if ((d > tolerance && (fa[x] & AtLeast) && (fb[x] & AtMost)) ||
                (-d > tolerance && (fa[x] & AtMost) && (fb[x] & AtLeast)))
                out[x] = 255;
        }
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

int findRoot(std::vector<int> &parent, int l)
{
    while (parent[size_t(l)] != l) {
        parent[size_t(l)] = parent[size_t(parent[size_t(l)])];
        l = parent[size_t(l)];
    }
    return l;
}

// For each full-size pixel of a line, the work pixel it lies in (as nearest-neighbour scaling maps them).
std::vector<int> smallIndices(int fullLength, int smallLength)
{
    std::vector<int> index(static_cast<size_t>(fullLength));
    const double scale = double(smallLength) / fullLength;
    for (int x = 0; x < fullLength; ++x)
        index[size_t(x)] = std::min(smallLength - 1, int((x + 0.5) * scale));
    return index;
}

uchar clipBits(const uchar *p)
{
    return uchar((std::max({p[0], p[1], p[2]}) >= ClippedHigh ? White : 0) |
                 (std::min({p[0], p[1], p[2]}) <= ClippedLow ? Black : 0));
}

// Adds to a work pixel's flags the clippings any of its full-size pixels shows.
void addClipped(const cv::Mat &image, const std::vector<int> &column, const std::vector<int> &row,
                cv::Mat &flags)
{
    const int channels = image.channels();
    for (int y = 0; y < image.rows; ++y) {
        const uchar *p = image.ptr<uchar>(y);
        uchar *out = flags.ptr<uchar>(row[size_t(y)]);
        for (int x = 0; x < image.cols; ++x)
            out[column[size_t(x)]] |= clipBits(p + channels * x);
    }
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

    // Each photo against the reference and against its neighbour in exposure. A pair that shares
    // too few well-exposed pixels for a median of its own takes the difference of the two photos'
    // medians against the reference (none, when those are unknown too).
    const double threshold = thresholdOf(strength);
    std::vector<float> bias(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i)
        if (i != reference)
            medianDifference(frames[size_t(i)], frames[size_t(reference)], &bias[size_t(i)]);
    cv::Mat motion = cv::Mat::zeros(size, CV_8U);
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const bool withReference = i == reference || j == reference;
            if (!withReference && j != i + 1)
                continue;
            float pairBias = bias[size_t(i)] - bias[size_t(j)];
            if (!withReference)
                medianDifference(frames[size_t(i)], frames[size_t(j)], &pairBias);
            cv::Mat marks;
            markDisagreement(frames[size_t(i)], frames[size_t(j)], pairBias, threshold, marks);
            motion |= marks;
            cv::bitwise_or(frames[size_t(i)].flags, cv::Scalar(Disagrees), frames[size_t(i)].flags, marks);
            cv::bitwise_or(frames[size_t(j)].flags, cv::Scalar(Disagrees), frames[size_t(j)].flags, marks);
        }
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

    // A mover's places in the different photos are regions apart, but a photo disagrees with the
    // others at all of them: the regions where one photo disagrees form one group, which takes
    // what the reference cannot give from one photo, so that no other place of the mover is
    // pasted in beside the reference's.
    std::vector<int> group(static_cast<size_t>(found));
    std::iota(group.begin(), group.end(), 0);
    for (const WorkFrame &frame : frames) {
        int first = 0;
        for (int y = 0; y < size.height; ++y) {
            const uchar *d = frame.flags.ptr<uchar>(y);
            const uchar *m = motion.ptr<uchar>(y);
            const int *l = labels.ptr<int>(y);
            for (int x = 0; x < size.width; ++x) {
                if (!(d[x] & Disagrees) || !m[x])
                    continue;
                const int root = findRoot(group, l[x]);
                if (first == 0)
                    first = root;
                else if (root != first)
                    group[size_t(root)] = first;
            }
        }
    }
    for (int l = 0; l < found; ++l)
        group[size_t(l)] = findRoot(group, l);

    // The photos that may stand in for a clipped reference, nearest in exposure first: shorter
    // ones where it is white, longer ones where it is black.
    std::vector<int> shorter, longer;
    for (int i = 0; i < count; ++i) {
        if (times[size_t(i)] < times[size_t(reference)])
            shorter.push_back(i);
        else if (times[size_t(i)] > times[size_t(reference)])
            longer.push_back(i);
    }
    const auto nearer = [&](int a, int b) {
        const float da = std::fabs(std::log(times[size_t(a)] / times[size_t(reference)]));
        const float db = std::fabs(std::log(times[size_t(b)] / times[size_t(reference)]));
        return da < db || (da == db && std::abs(a - reference) < std::abs(b - reference));
    };
    std::sort(shorter.begin(), shorter.end(), nearer);
    std::sort(longer.begin(), longer.end(), nearer);
    // How a reference pixel is clipped, as far as some photo can stand in for it: White (a shorter
    // one exists), Black (a longer one does), or 0.
    const auto clippedDirection = [&](uchar bits) {
        return uchar((bits & White) && !shorter.empty()  ? White
                     : (bits & Black) && !longer.empty() ? Black
                                                         : 0);
    };

    const std::vector<int> column = smallIndices(full.width, size.width);
    const std::vector<int> row = smallIndices(full.height, size.height);
    // A frame to a thread: bands of one frame would share the work rows they write to.
    tvx::forEachRowBand(count, 1, [&](int, int first, int end) {
        for (int i = first; i < end; ++i)
            addClipped(images[size_t(i)], column, row, frames[size_t(i)].flags);
    });

    // A stand-in fits a clipped reference pixel when it is not clipped the same way and does not
    // contradict what the reference still says: at least as bright as its white, at most as its
    // black. A mover darker than the white (or brighter than the black) is thus never taken.
    const auto fitsClipped = [&](uchar direction, float referenceLog, float referenceNoise, int photo,
                                 uchar photoBits, float photoLog, float photoNoise) {
        if (photoBits & direction)
            return false;
        const float d = photoLog - bias[size_t(photo)] - referenceLog;
        const float tolerance = float(threshold) + photoNoise + referenceNoise;
        return direction == White ? d >= -tolerance : d <= tolerance;
    };
    // Per group and direction, the stand-in fit over (nearly) the most of the group's clipped
    // reference pixels, the nearest of such.
    std::vector<int> whitePhoto(size_t(found), -1), blackPhoto(size_t(found), -1);
    {
        std::vector<std::vector<int>> whiteFit(size_t(found), std::vector<int>(shorter.size(), 0));
        std::vector<std::vector<int>> blackFit(size_t(found), std::vector<int>(longer.size(), 0));
        const WorkFrame &r = frames[size_t(reference)];
        for (int y = 0; y < size.height; ++y) {
            const int *l = labels.ptr<int>(y);
            const uchar *bits = frames[size_t(reference)].flags.ptr<uchar>(y);
            for (int x = 0; x < size.width; ++x) {
                if (l[x] == 0)
                    continue;
                const uchar direction = clippedDirection(bits[x]);
                if (!direction)
                    continue;
                const std::vector<int> &candidates = direction == White ? shorter : longer;
                std::vector<int> &fit =
                    (direction == White ? whiteFit : blackFit)[size_t(group[size_t(l[x])])];
                for (size_t k = 0; k < candidates.size(); ++k) {
                    const WorkFrame &c = frames[size_t(candidates[k])];
                    if (fitsClipped(direction, r.logRadiance.at<float>(y, x), r.noise.at<float>(y, x),
                                    candidates[k], c.flags.at<uchar>(y, x), c.logRadiance.at<float>(y, x),
                                    c.noise.at<float>(y, x)))
                        ++fit[k];
                }
            }
        }
        const auto choose = [](const std::vector<int> &fit, const std::vector<int> &candidates) {
            const int most = fit.empty() ? 0 : *std::max_element(fit.begin(), fit.end());
            for (size_t k = 0; k < fit.size(); ++k)
                if (most > 0 && fit[k] >= NearlyAsFit * most)
                    return candidates[k];
            return -1;
        };
        for (int g = 1; g < found; ++g) {
            whitePhoto[size_t(g)] = choose(whiteFit[size_t(g)], shorter);
            blackPhoto[size_t(g)] = choose(blackFit[size_t(g)], longer);
        }
    }

    // The eroded region blurred by a kernel of the band's radius stays inside the region.
    cv::Mat core, shareSmall;
    cv::Mat outside = region == 0;
    widen(outside, core, band);
    cv::bitwise_not(core, core);
    cv::GaussianBlur(core, shareSmall, cv::Size(2 * band + 1, 2 * band + 1), band / 2.0);
    shareSmall.setTo(0, region == 0);

    if (size == full) {
        choice.share = shareSmall;
    } else {
        // Scaled up only over the regions' boxes (as cv::resize maps pixel centres): the rest of a
        // 24-megapixel map stays 0 at the cost of clearing it.
        choice.share = cv::Mat::zeros(full, CV_8U);
        const double sx = double(size.width) / full.width, sy = double(size.height) / full.height;
        for (int l = 1; l < found; ++l) {
            const cv::Rect box(stats.at<int>(l, cv::CC_STAT_LEFT) - 1, stats.at<int>(l, cv::CC_STAT_TOP) - 1,
                               stats.at<int>(l, cv::CC_STAT_WIDTH) + 2,
                               stats.at<int>(l, cv::CC_STAT_HEIGHT) + 2);
            const cv::Rect area =
                cv::Rect(int(std::floor(box.x / sx)), int(std::floor(box.y / sy)),
                         int(std::ceil(box.width / sx)) + 1, int(std::ceil(box.height / sy)) + 1) &
                cv::Rect(cv::Point(), full);
            if (area.empty())
                continue;
            // Full-size pixel (x, y) of the area reads the small map at ((x + area.x + 0.5) sx - 0.5, ...).
            const cv::Matx23d toSmall(sx, 0, (area.x + 0.5) * sx - 0.5, 0, sy, (area.y + 0.5) * sy - 0.5);
            cv::Mat shareArea = choice.share(area);
            cv::warpAffine(shareSmall, shareArea, toSmall, area.size(),
                           cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
        }
    }

    // Per full-size pixel of the regions: the reference wherever it is not clipped, else the
    // group's stand-in where that fits, else the nearest stand-in that fits, else the reference.
    choice.frame = cv::Mat(full, CV_8U, cv::Scalar(reference));
    // Per band, per region and photo, the shares it decides: whole numbers, so the sums do not
    // depend on the bands' order.
    const size_t tally = size_t(found) * size_t(count);
    std::vector<std::vector<int64_t>> decidedInBand(size_t(tvx::rowBandCount(full.height, BandRows)),
                                                    std::vector<int64_t>(tally, 0));
    std::vector<float> logTime(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        logTime[size_t(i)] = std::log(times[size_t(i)]);
    const int channels = images.front().channels();
    tvx::forEachRowBand(full.height, BandRows, [&](int band, int firstRow, int endRow) {
        std::vector<int64_t> &decided = decidedInBand[size_t(band)];
        for (int y = firstRow; y < endRow; ++y) {
            const uchar *share = choice.share.ptr<uchar>(y);
            uchar *frameOut = choice.frame.ptr<uchar>(y);
            const int ys = row[size_t(y)];
            for (int x = 0; x < full.width; ++x) {
                if (share[x] == 0)
                    continue;
                const int xs = column[size_t(x)];
                int label = labels.at<int>(ys, xs);
                // The upscaled share reaches a pixel past a region's edge.
                for (int dy = -1; dy <= 1 && label == 0; ++dy)
                    for (int dx = -1; dx <= 1 && label == 0; ++dx) {
                        const cv::Point at(xs + dx, ys + dy);
                        if (at.inside(cv::Rect(cv::Point(), size)))
                            label = labels.at<int>(at);
                    }
                if (label == 0)
                    continue;
                const uchar *r = images[size_t(reference)].ptr<uchar>(y) + channels * x;
                const uchar bits = clipBits(r);
                const uchar direction = clippedDirection(bits);
                int chosen = reference;
                if (direction) {
                    const auto logOf = [&](int photo, const uchar *p) {
                        return logRadianceOf(table, p) - logTime[size_t(photo)];
                    };
                    const float referenceLog = logOf(reference, r);
                    const float referenceNoise = noiseOf(r);
                    const auto fits = [&](int photo) {
                        const uchar *p = images[size_t(photo)].ptr<uchar>(y) + channels * x;
                        return fitsClipped(direction, referenceLog, referenceNoise, photo, clipBits(p),
                                           logOf(photo, p), noiseOf(p));
                    };
                    const int preferred =
                        (direction == White ? whitePhoto : blackPhoto)[size_t(group[size_t(label)])];
                    if (preferred >= 0 && fits(preferred)) {
                        chosen = preferred;
                    } else {
                        for (int candidate : direction == White ? shorter : longer) {
                            if (candidate != preferred && fits(candidate)) {
                                chosen = candidate;
                                break;
                            }
                        }
                    }
                }
                frameOut[x] = uchar(chosen);
                decided[size_t(label) * size_t(count) + size_t(chosen)] += share[x];
            }
        }
    });
    std::vector<int64_t> decided(tally, 0);
    for (const std::vector<int64_t> &band : decidedInBand)
        for (size_t k = 0; k < tally; ++k)
            decided[k] += band[k];

    if (regions) {
        for (int l = 1; l < found; ++l) {
            const cv::Rect box(stats.at<int>(l, cv::CC_STAT_LEFT), stats.at<int>(l, cv::CC_STAT_TOP),
                               stats.at<int>(l, cv::CC_STAT_WIDTH), stats.at<int>(l, cv::CC_STAT_HEIGHT));
            GhostRegion out;
            out.bounds = cv::Rect(int(box.x / scale), int(box.y / scale), int(std::ceil(box.width / scale)),
                                  int(std::ceil(box.height / scale))) &
                         cv::Rect(cv::Point(), full);
            // The photo that decides most of it, the reference among equals.
            const int64_t *votes = decided.data() + size_t(l) * size_t(count);
            out.frame = reference;
            for (int i = 0; i < count; ++i)
                if (votes[i] > votes[out.frame])
                    out.frame = i;
            out.area = stats.at<int>(l, cv::CC_STAT_AREA) / double(size.area());
            regions->push_back(out);
        }
    }
    return true;
}
