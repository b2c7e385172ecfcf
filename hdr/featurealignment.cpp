#include "featurealignment.h"

#include "rowbands.h"

#include <algorithm>
#include <cmath>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int WorkSide = 2000;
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

// from's similarity into to's coordinates, at the working scale; false when the link fails.
bool link(const Keyed &from, const Keyed &to, cv::Matx23d &transform, int &inliers)
{
    inliers = 0;
    if (from.descriptors.empty() || to.descriptors.empty())
        return false;
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<std::vector<cv::DMatch>> pairs;
    matcher.knnMatch(from.descriptors, to.descriptors, pairs, 2);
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
    cv::Mat fit = cv::estimateAffinePartial2D(a, b, mask, cv::RANSAC, RansacPixels, 5000, 0.999, 20);
    if (fit.empty())
        return false;
    inliers = cv::countNonZero(mask);
    transform = cv::Matx23d(fit);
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
        cv::Mat refit = cv::estimateAffinePartial2D(fineA, fineB, fineMask, cv::RANSAC, RansacPixels / 2,
                                                    2000, 0.999, 50);
        if (!refit.empty())
            transform = cv::Matx23d(refit);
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
    const double scale = std::min(1.0, double(WorkSide) / std::max(size.width, size.height));

    std::vector<Keyed> keyed(static_cast<size_t>(count));
    tvx::forEachRowBand(count, 1, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i)
            keyed[size_t(i)] = detect(src[size_t(i)], scale);
    });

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
