#include "featurealignment.h"

#include "rowbands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int MinSide = 64;
constexpr int Features = 5000;
constexpr int FineOctave = 1; // the picture and the level below it
constexpr int MinInliers = 20;
constexpr int MinFineInliers = 100;
constexpr double RansacPixels = 1.5; // at the working scale
constexpr double MaxScaleChange = 0.1;
constexpr double MaxTurnDegrees = 10.0;

struct Keyed
{
    std::vector<cv::KeyPoint> points;
    cv::Mat descriptors;
};

Keyed detect(const cv::Mat &image, double scale)
{
    cv::Mat grey;
    cv::cvtColor(image, grey, image.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    if (scale < 1.0)
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    // Equalised, a dark and a bright exposure of one scene have like corners.
    cv::equalizeHist(grey, grey);
    Keyed keyed;
    // Runs on a worker thread, where an exception would end the program: no features instead.
    try {
        cv::Ptr<cv::ORB> orb = cv::ORB::create(Features);
        orb->detectAndCompute(grey, cv::noArray(), keyed.points, keyed.descriptors);
    } catch (const cv::Exception &) {
        keyed = Keyed();
    }
    return keyed;
}

cv::Matx33d full(const cv::Matx23d &m)
{
    return cv::Matx33d(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), 0, 0, 1);
}

cv::Matx23d part(const cv::Matx33d &m)
{
    return cv::Matx23d(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2));
}

// Least squares similarity x' = a x - b y + tx, y' = b x + a y + ty over the pairs picked by use
// (all when empty), in closed form about the centroids; false when the points of from coincide.
bool leastSquaresSimilarity(const std::vector<cv::Point2f> &from, const std::vector<cv::Point2f> &to,
                            const std::vector<size_t> &use, cv::Matx23d &transform)
{
    const size_t n = use.empty() ? from.size() : use.size();
    if (n < 2)
        return false;
    const auto index = [&](size_t k) { return use.empty() ? k : use[k]; };
    double fx = 0, fy = 0, tx = 0, ty = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = index(k);
        fx += from[i].x;
        fy += from[i].y;
        tx += to[i].x;
        ty += to[i].y;
    }
    fx /= double(n);
    fy /= double(n);
    tx /= double(n);
    ty /= double(n);
    double spread = 0, along = 0, across = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = index(k);
        const double x = from[i].x - fx, y = from[i].y - fy;
        const double u = to[i].x - tx, v = to[i].y - ty;
        spread += x * x + y * y;
        along += x * u + y * v;
        across += x * v - y * u;
    }
    // Below a hundredth of a pixel apart the direction between the points is noise.
    if (spread < 1e-4)
        return false;
    const double a = along / spread, b = across / spread;
    transform = cv::Matx23d(a, -b, tx - (a * fx - b * fy), b, a, ty - (b * fx + a * fy));
    return true;
}

// How many samples of two pairs find, with the given confidence, one sample free of outliers when
// outliers is their share; never more than most.
int samplesNeeded(double confidence, double outliers, int most)
{
    confidence = std::clamp(confidence, 0.0, 1.0);
    outliers = std::clamp(outliers, 0.0, 1.0);
    const double missed = std::log(std::max(1.0 - confidence, std::numeric_limits<double>::min()));
    const double clean = 1.0 - (1.0 - outliers) * (1.0 - outliers);
    if (clean < std::numeric_limits<double>::min())
        return 0;
    const double perSample = std::log(clean);
    if (perSample >= 0 || -missed >= most * -perSample)
        return most;
    return int(std::lround(missed / perSample));
}

} // namespace

bool fitSimilarity(const std::vector<cv::Point2f> &from, const std::vector<cv::Point2f> &to, double threshold,
                   int maxIterations, double confidence, cv::Matx23d &transform, std::vector<uchar> &inliers)
{
    inliers.assign(from.size(), 0);
    const size_t count = from.size();
    if (count < 2 || to.size() != count || maxIterations < 1)
        return false;
    const float limit = float(threshold * threshold);
    std::vector<uchar> mask(count);
    const auto countInliers = [&](const cv::Matx23d &m, std::vector<uchar> &out) {
        int good = 0;
        for (size_t i = 0; i < count; ++i) {
            const double x = from[i].x, y = from[i].y;
            const float dx = float(m(0, 0) * x + m(0, 1) * y + m(0, 2) - to[i].x);
            const float dy = float(m(1, 0) * x + m(1, 1) * y + m(1, 2) - to[i].y);
            out[i] = dx * dx + dy * dy <= limit;
            good += out[i];
        }
        return good;
    };

    // A fixed seed: the same pairs give the same fit on every run and every machine.
    cv::RNG rng(0x7e11'0f17ULL);
    cv::Matx23d best;
    int bestCount = 0;
    int iterations = maxIterations;
    std::vector<size_t> sample(2);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        cv::Matx23d model;
        bool drawn = false;
        // Pairs whose points coincide in either picture fix no turn; another draw is taken.
        for (int attempt = 0; attempt < 1000 && !drawn; ++attempt) {
            sample[0] = size_t(rng.uniform(0, int(count)));
            sample[1] = size_t(rng.uniform(0, int(count)));
            if (sample[0] == sample[1])
                continue;
            const cv::Point2f df = from[sample[0]] - from[sample[1]], dt = to[sample[0]] - to[sample[1]];
            if (df.dot(df) < 1e-4f || dt.dot(dt) < 1e-4f)
                continue;
            drawn = leastSquaresSimilarity(from, to, sample, model);
        }
        if (!drawn) {
            if (iteration == 0)
                return false;
            break;
        }
        const int good = countInliers(model, mask);
        if (good > std::max(bestCount, 1)) {
            best = model;
            bestCount = good;
            inliers = mask;
            iterations = samplesNeeded(confidence, double(count - size_t(good)) / double(count), iterations);
        }
    }
    if (bestCount < 2)
        return false;
    // The final fit is the least squares one over the sample's inliers; the inliers stay those
    // of the sample.
    std::vector<size_t> chosen;
    for (size_t i = 0; i < count; ++i) {
        if (inliers[i])
            chosen.push_back(i);
    }
    if (!leastSquaresSimilarity(from, to, chosen, transform))
        transform = best;
    return true;
}

namespace {

#if defined(__GNUC__)
#define TVX_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TVX_ALWAYS_INLINE inline
#endif

// Hamming distance of two descriptors of `words` 64-bit words (and `tail` bytes after them). Both
// routines below are inlined into their callers, so that they take the caller's instructions.
TVX_ALWAYS_INLINE int hamming(const uchar *a, const uchar *b, int words, int tail)
{
    int d = 0;
    for (int w = 0; w < words; ++w) {
        uint64_t x, y;
        std::memcpy(&x, a + 8 * w, 8);
        std::memcpy(&y, b + 8 * w, 8);
        d += __builtin_popcountll(x ^ y);
    }
    for (int i = 8 * words; i < 8 * words + tail; ++i)
        d += __builtin_popcount(unsigned(a[i] ^ b[i]));
    return d;
}

TVX_ALWAYS_INLINE void nearestTwoRows(const cv::Mat &query, const cv::Mat &train, int first, int end,
                                      std::vector<std::vector<cv::DMatch>> &out)
{
    const int words = query.cols / 8, tail = query.cols % 8;
    for (int q = first; q < end; ++q) {
        const uchar *a = query.ptr(q);
        // As the library keeps them: a candidate enters only below the second distance, and goes
        // before the first only when strictly below it.
        int best = std::numeric_limits<int>::max(), second = best, bestRow = -1, secondRow = -1;
        for (int t = 0; t < train.rows; ++t) {
            const int d = hamming(a, train.ptr(t), words, tail);
            if (d >= second)
                continue;
            if (d < best) {
                second = best;
                secondRow = bestRow;
                best = d;
                bestRow = t;
            } else {
                second = d;
                secondRow = t;
            }
        }
        std::vector<cv::DMatch> &matches = out[size_t(q)];
        matches.clear();
        if (bestRow >= 0)
            matches.emplace_back(q, bestRow, float(best));
        if (secondRow >= 0)
            matches.emplace_back(q, secondRow, float(second));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with the processor's popcnt instruction, which x86-64's baseline leaves out.
__attribute__((target("popcnt"))) void nearestTwoRowsPopcnt(const cv::Mat &query, const cv::Mat &train,
                                                            int first, int end,
                                                            std::vector<std::vector<cv::DMatch>> &out)
{
    nearestTwoRows(query, train, first, end, out);
}
#endif

} // namespace

std::vector<std::vector<cv::DMatch>> nearestTwoByHamming(const cv::Mat &query, const cv::Mat &train)
{
    std::vector<std::vector<cv::DMatch>> out(size_t(std::max(query.rows, 0)));
    if (query.empty() || train.empty() || query.type() != CV_8UC1 || train.type() != CV_8UC1 ||
        query.cols != train.cols)
        return out;
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool popcnt = __builtin_cpu_supports("popcnt");
#else
    constexpr bool popcnt = false;
#endif
    tvx::forEachRowBand(query.rows, 64, [&](int, int first, int end) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (popcnt) {
            nearestTwoRowsPopcnt(query, train, first, end, out);
            return;
        }
#endif
        nearestTwoRows(query, train, first, end, out);
    });
    return out;
}

namespace {

// from's similarity into to's coordinates, at the working scale; false when the link fails.
bool link(const Keyed &from, const Keyed &to, cv::Matx23d &transform, int &inliers)
{
    inliers = 0;
    if (from.descriptors.empty() || to.descriptors.empty())
        return false;
    const std::vector<std::vector<cv::DMatch>> pairs = nearestTwoByHamming(from.descriptors, to.descriptors);
    std::vector<cv::Point2f> a, b;
    std::vector<bool> fine;
    for (const auto &pair : pairs) {
        if (pair.size() == 2 && pair[0].distance < 0.8f * pair[1].distance) {
            const cv::KeyPoint &p = from.points[size_t(pair[0].queryIdx)];
            const cv::KeyPoint &q = to.points[size_t(pair[0].trainIdx)];
            a.push_back(p.pt);
            b.push_back(q.pt);
            fine.push_back(p.octave <= FineOctave && q.octave <= FineOctave);
        }
    }
    if (int(a.size()) < MinInliers)
        return false;
    std::vector<uchar> mask;
    if (!fitSimilarity(a, b, RansacPixels, 5000, 0.999, transform, mask))
        return false;
    inliers = int(std::count(mask.begin(), mask.end(), uchar(1)));
    // Corners found on the coarse levels of the pyramid are placed a level's pixel apart; the fit is
    // refined on the inliers of the finest levels where they are many and most of the inliers (a
    // few, as in a dark photo, tilt the fit more than the coarse ones blur it).
    std::vector<cv::Point2f> fineA, fineB;
    for (size_t i = 0; i < a.size(); ++i) {
        if (mask[i] && fine[i]) {
            fineA.push_back(a[i]);
            fineB.push_back(b[i]);
        }
    }
    if (int(fineA.size()) >= std::max(MinFineInliers, inliers / 2)) {
        std::vector<uchar> fineMask;
        cv::Matx23d refit;
        if (fitSimilarity(fineA, fineB, RansacPixels / 2, 2000, 0.999, refit, fineMask))
            transform = refit;
    }
    const double scale = std::hypot(transform(0, 0), transform(1, 0));
    const double turn = std::atan2(transform(1, 0), transform(0, 0)) * 180.0 / CV_PI;
    return inliers >= MinInliers && std::fabs(scale - 1.0) <= MaxScaleChange &&
           std::fabs(turn) <= MaxTurnDegrees;
}

} // namespace

std::vector<FeatureTransform> estimateFeatureTransforms(const std::vector<cv::Mat> &src, int reference)
{
    const int count = int(src.size());
    std::vector<FeatureTransform> out(static_cast<size_t>(count));
    // ORB's patches (31 pixels) need room: a strip or a thumbnail has nothing to match.
    if (count < 2 || std::min(src.front().cols, src.front().rows) < MinSide)
        return out;
    if (reference < 0 || reference >= count)
        reference = count / 2;
    const cv::Size size = src.front().size();
    const double scale = std::min(1.0, double(FeatureWorkSide) / std::max(size.width, size.height));

    std::vector<Keyed> keyed(static_cast<size_t>(count));
    tvx::forEachRowBand(
        count, 1,
        [&](int, int begin, int end) {
            for (int i = begin; i < end; ++i)
                keyed[size_t(i)] = detect(src[size_t(i)], scale);
        },
        FeaturesDetectedAtOnce);

    // Working pixel centres to full-size ones: p_work = s (p + 0.5) - 0.5.
    const double shift = 0.5 * scale - 0.5;
    const cv::Matx33d toWork(scale, 0, shift, 0, scale, shift, 0, 0, 1);
    const cv::Matx33d toFull = toWork.inv();

    const auto settle = [&](int i, int neighbour) {
        FeatureTransform &t = out[size_t(i)];
        cv::Matx23d work;
        int inliers = 0;
        if (link(keyed[size_t(i)], keyed[size_t(neighbour)], work, inliers)) {
            t.toReference = part(full(out[size_t(neighbour)].toReference) * toFull * full(work) * toWork);
            t.found = true;
        } else {
            t.toReference = out[size_t(neighbour)].toReference;
            t.found = false;
        }
        t.matches = inliers;
        t.identity = transformDistance(t.toReference, cv::Point2d(), size) < IdentityTolerance;
        if (t.identity)
            t.toReference = cv::Matx23d(1, 0, 0, 0, 1, 0);
    };
    for (int i = reference + 1; i < count; ++i)
        settle(i, i - 1);
    for (int i = reference - 1; i >= 0; --i)
        settle(i, i + 1);
    return out;
}

namespace {

// The cheap check of the shifts: each picture's misfit against its exposure neighbour on the side
// of the reference, measured by phase correlation in a 3 x 3 grid of windows across the frame.
constexpr int MisfitGrid = 3;
constexpr int MisfitWindowSide = 256;     // windows are scaled down to at most this many pixels across
constexpr double MinWindowContrast = 4.0; // grey levels of standard deviation: flat or clipped below it
constexpr double MinCorrelation = 0.1;    // a peak lower than this says nothing about the window
constexpr int MinMeasuredWindows = 5;
constexpr double MaxFitError = 0.5; // pixels: a window that disagrees more with the others is left out
constexpr int MaxDroppedWindows = 2;

// Grey window of picture at rect, equalised (so that two exposures of one scene look alike),
// scaled down by factor; empty when it lies outside the picture or is flat.
cv::Mat misfitWindow(const cv::Mat &picture, cv::Rect rect, int factor)
{
    if ((rect & cv::Rect(0, 0, picture.cols, picture.rows)) != rect)
        return cv::Mat();
    cv::Mat grey;
    cv::cvtColor(picture(rect), grey, picture.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    if (factor > 1)
        cv::resize(grey, grey, cv::Size(rect.width / factor, rect.height / factor), 0, 0, cv::INTER_AREA);
    cv::Scalar mean, deviation;
    cv::meanStdDev(grey, mean, deviation);
    if (deviation[0] < MinWindowContrast)
        return cv::Mat();
    cv::equalizeHist(grey, grey);
    cv::Mat window;
    grey.convertTo(window, CV_64F);
    return window;
}

} // namespace

double shiftMisfit(const std::vector<cv::Mat> &src, const std::vector<cv::Point> &applied, int reference)
{
    const double unknown = std::numeric_limits<double>::infinity();
    const int count = int(src.size());
    if (count < 2 || applied.size() != src.size())
        return unknown;
    if (reference < 0 || reference >= count)
        reference = count / 2;
    const cv::Size size = src.front().size();
    const int side = std::min(size.width, size.height) / (MisfitGrid + 1);
    if (side < 32)
        return unknown;
    const int factor = std::max(1, (side + MisfitWindowSide - 1) / MisfitWindowSide);
    const int windowSide = side / factor;
    cv::Mat hanning;
    cv::createHanningWindow(hanning, cv::Size(windowSide, windowSide), CV_64F);

    std::vector<cv::Point2d> centres;
    for (int row = 0; row < MisfitGrid; ++row)
        for (int column = 0; column < MisfitGrid; ++column)
            centres.emplace_back(size.width * (2.0 * column + 1) / (2 * MisfitGrid),
                                 size.height * (2.0 * row + 1) / (2 * MisfitGrid));

    // Each link's misfit as an affine field d(p) = M (x, y, 1): where picture i's content sits
    // against its neighbour's once both are shifted, fitted to the windows' measurements. Links add
    // up along the chain to the reference.
    std::vector<cv::Matx23d> field(size_t(count), cv::Matx23d::zeros());
    const auto measure = [&](int i, int neighbour) -> bool {
        std::vector<cv::Point2d> at, moved;
        std::vector<int> rows, columns;
        for (size_t w = 0; w < centres.size(); ++w) {
            const cv::Point corner(int(centres[w].x) - side / 2, int(centres[w].y) - side / 2);
            // Reference pixel p shows picture i's pixel p - applied[i].
            const cv::Mat a =
                misfitWindow(src[size_t(neighbour)],
                             cv::Rect(corner - applied[size_t(neighbour)], cv::Size(side, side)), factor);
            const cv::Mat b = misfitWindow(
                src[size_t(i)], cv::Rect(corner - applied[size_t(i)], cv::Size(side, side)), factor);
            if (a.empty() || b.empty())
                continue;
            double response = 0.0;
            const cv::Point2d found = cv::phaseCorrelate(a, b, hanning, &response);
            if (!(response >= MinCorrelation))
                continue;
            at.push_back(centres[w]);
            moved.push_back(found * double(factor));
            rows.push_back(int(w) / MisfitGrid);
            columns.push_back(int(w) % MisfitGrid);
        }
        // The fit needs windows in more than one row and one column.
        int dropped = 0;
        // Least squares, then the worst window left out while it disagrees with the fit (a person
        // who moved, a reflection), as long as enough windows remain.
        cv::Matx23d link;
        for (;;) {
            if (int(at.size()) < MinMeasuredWindows ||
                std::all_of(rows.begin(), rows.end(), [&](int r) { return r == rows.front(); }) ||
                std::all_of(columns.begin(), columns.end(), [&](int c) { return c == columns.front(); }))
                return false;
            cv::Mat design(int(at.size()), 3, CV_64F), values(int(at.size()), 2, CV_64F);
            for (int k = 0; k < int(at.size()); ++k) {
                design.at<double>(k, 0) = at[size_t(k)].x;
                design.at<double>(k, 1) = at[size_t(k)].y;
                design.at<double>(k, 2) = 1.0;
                values.at<double>(k, 0) = moved[size_t(k)].x;
                values.at<double>(k, 1) = moved[size_t(k)].y;
            }
            cv::Mat solution;
            if (!cv::solve(design, values, solution, cv::DECOMP_SVD))
                return false;
            for (int axis = 0; axis < 2; ++axis)
                for (int c = 0; c < 3; ++c)
                    link(axis, c) = solution.at<double>(c, axis);
            const cv::Mat fitted = design * solution;
            size_t worst = 0;
            double worstError = 0.0;
            for (size_t k = 0; k < at.size(); ++k) {
                const double error = std::hypot(fitted.at<double>(int(k), 0) - moved[k].x,
                                                fitted.at<double>(int(k), 1) - moved[k].y);
                if (error > worstError) {
                    worstError = error;
                    worst = k;
                }
            }
            if (worstError <= MaxFitError)
                break;
            if (++dropped > MaxDroppedWindows)
                return false;
            at.erase(at.begin() + long(worst));
            moved.erase(moved.begin() + long(worst));
            rows.erase(rows.begin() + long(worst));
            columns.erase(columns.begin() + long(worst));
        }
        field[size_t(i)] = field[size_t(neighbour)] + link;
        return true;
    };
    for (int i = reference + 1; i < count; ++i)
        if (!measure(i, i - 1))
            return unknown;
    for (int i = reference - 1; i >= 0; --i)
        if (!measure(i, i + 1))
            return unknown;

    double largest = 0.0;
    const double w = size.width - 1, h = size.height - 1;
    for (const cv::Matx23d &f : field)
        for (const cv::Point2d &p :
             {cv::Point2d(0, 0), cv::Point2d(w, 0), cv::Point2d(0, h), cv::Point2d(w, h)})
            largest = std::max(largest, std::hypot(f(0, 0) * p.x + f(0, 1) * p.y + f(0, 2),
                                                   f(1, 0) * p.x + f(1, 1) * p.y + f(1, 2)));
    return largest;
}

double transformDistance(const cv::Matx23d &transform, cv::Point2d shift, cv::Size size)
{
    double largest = 0.0;
    const double w = size.width - 1, h = size.height - 1;
    for (const cv::Point2d &p :
         {cv::Point2d(0, 0), cv::Point2d(w, 0), cv::Point2d(0, h), cv::Point2d(w, h)}) {
        const cv::Point2d moved(transform(0, 0) * p.x + transform(0, 1) * p.y + transform(0, 2),
                                transform(1, 0) * p.x + transform(1, 1) * p.y + transform(1, 2));
        largest = std::max(largest, cv::norm(moved - (p + shift)));
    }
    return largest;
}

cv::Rect commonCrop(const std::vector<FeatureTransform> &transforms, cv::Size size)
{
    const int rows = size.height;
    std::vector<int> left(size_t(rows), 0), right(size_t(rows), size.width - 1);
    for (const FeatureTransform &t : transforms) {
        if (t.identity)
            continue;
        // The pixel (x, y) of the reference's frame reads the picture at inverse (x, y), which is
        // kept a pixel inside it so that no edge pixel is repeated into the crop.
        cv::Matx23d inverse;
        cv::invertAffineTransform(t.toReference, inverse);
        const double limits[2][2] = {{1.0, size.width - 2.0}, {1.0, size.height - 2.0}};
        for (int y = 0; y < rows; ++y) {
            double lo = left[size_t(y)], hi = right[size_t(y)];
            for (int axis = 0; axis < 2; ++axis) {
                const double a = inverse(axis, 0);
                const double c = inverse(axis, 1) * y + inverse(axis, 2);
                const double low = limits[axis][0], high = limits[axis][1];
                if (std::fabs(a) < 1e-12) {
                    if (c < low || c > high)
                        hi = lo - 1;
                    continue;
                }
                double x0 = (low - c) / a, x1 = (high - c) / a;
                if (x0 > x1)
                    std::swap(x0, x1);
                lo = std::max(lo, std::ceil(x0 - 1e-9));
                hi = std::min(hi, std::floor(x1 + 1e-9));
            }
            left[size_t(y)] = int(lo);
            right[size_t(y)] = int(std::max(hi, lo - 1));
        }
    }
    cv::Rect best;
    for (int top = 0; top < rows; ++top) {
        int lo = left[size_t(top)], hi = right[size_t(top)];
        for (int bottom = top; bottom < rows; ++bottom) {
            lo = std::max(lo, left[size_t(bottom)]);
            hi = std::min(hi, right[size_t(bottom)]);
            const int width = hi - lo + 1;
            if (width <= 0)
                break;
            // No taller rectangle from this top can beat the best any more.
            if (width * (rows - top) <= best.area())
                break;
            const int area = width * (bottom - top + 1);
            if (area > best.area())
                best = cv::Rect(lo, top, width, bottom - top + 1);
        }
    }
    return best;
}

bool warpToReference(const std::vector<cv::Mat> &src, const std::vector<FeatureTransform> &transforms,
                     std::vector<cv::Mat> &dst, cv::Rect *crop)
{
    dst.clear();
    if (src.empty() || transforms.size() != src.size())
        return false;
    const cv::Rect area = commonCrop(transforms, src.front().size());
    if (crop)
        *crop = area;
    if (area.empty())
        return false;
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const FeatureTransform &t = transforms[i];
        if (t.identity) {
            dst[i] = src[i](area);
            continue;
        }
        cv::Matx23d moved = t.toReference;
        moved(0, 2) -= area.x;
        moved(1, 2) -= area.y;
        cv::warpAffine(src[i], dst[i], moved, area.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    return true;
}
