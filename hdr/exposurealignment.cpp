#include "exposurealignment.h"

#include "mtbbitmaps.h"
#include "rowbands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int MaxBits = 6;
constexpr int ExcludeRange = 4;

// A level of a picture is degenerate when fewer than this share of its pixels lie outside the
// exclusion band: its bitmap is then mostly noise round a median stuck at one end of the range (a
// nearly black or nearly white frame), and the search can lower its count of differences just by
// moving the few usable pixels away from the other picture's.
constexpr double MinUsableShare = 0.10;
// So a shift must leave at least that share of pixels compared, must not shrink the set of pixels
// both pictures take part in by more than this...
constexpr double MinComparedKept = 0.5;
// ...the bitmaps must agree at the shift (those of one scene differ in few of the compared pixels,
// those of barely related frames in nearly half)...
constexpr double MaxMismatch = 0.25;
// ...and the shift must remove at least this share of the differences that no shift leaves.
constexpr double MinGain = 0.25;

MtbPyramid colourPyramid(const cv::Mat &picture, int maxLevel)
{
    std::array<int, 256> histogram;
    const cv::Mat grey = mtbGrey(picture, &histogram);
    return buildMtbPyramid(grey, maxLevel, ExcludeRange, &histogram);
}

bool degenerate(const MtbPyramid &pyramid)
{
    for (const MtbBitmap &level : pyramid) {
        const double pixels = double(level.rows) * double(level.cols);
        if (pixels <= 0.0 || double(mtbUsablePixels(level)) < MinUsableShare * pixels)
            return true;
    }
    return false;
}

double mismatchOf(const MtbComparison &comparison)
{
    return comparison.compared > 0 ? double(comparison.differences) / double(comparison.compared) : 1.0;
}

struct Link
{
    cv::Point shift;
    double mismatch = 0.0;
    bool sound = false;
};

// Judges the shift that moves picture b onto picture a. A zero shift is always sound: it is what
// a tripod set needs and it moves nothing.
Link judge(const MtbPyramid &a, bool aDegenerate, const MtbPyramid &b, bool bDegenerate, cv::Point shift)
{
    Link link{shift, 0.0, shift == cv::Point(0, 0)};
    if (a.empty())
        return link;
    const MtbComparison atShift = mtbCompare(a[0], b[0], shift);
    link.mismatch = mismatchOf(atShift);
    if (link.sound || aDegenerate || bDegenerate)
        return link;
    const MtbComparison unshifted = mtbCompare(a[0], b[0], cv::Point(0, 0));
    // Strictly better: where the unshifted bitmaps agree everywhere, no shift can be clearly better.
    const double pixels = double(a[0].rows) * double(a[0].cols);
    link.sound = double(atShift.compared) >= MinUsableShare * pixels &&
                 double(atShift.compared) >= MinComparedKept * double(unshifted.compared) &&
                 link.mismatch <= MaxMismatch && link.mismatch < (1.0 - MinGain) * mismatchOf(unshifted);
    return link;
}

// True when every shift leaves a crop of at least one pixel in each direction.
bool cropFits(const std::vector<cv::Point> &shifts, size_t upTo, cv::Point extra, cv::Size size)
{
    cv::Point max = extra, min = extra;
    max.x = std::max(max.x, 0);
    max.y = std::max(max.y, 0);
    min.x = std::min(min.x, 0);
    min.y = std::min(min.y, 0);
    for (size_t i = 0; i < upTo; ++i) {
        max.x = std::max(max.x, shifts[i].x);
        max.y = std::max(max.y, shifts[i].y);
        min.x = std::min(min.x, shifts[i].x);
        min.y = std::min(min.y, shifts[i].y);
    }
    return max.x - min.x < size.width && max.y - min.y < size.height;
}

} // namespace

int alignmentMaxLevel(cv::Size size, int maxBits)
{
    const int shorter = std::min(size.width, size.height);
    if (shorter <= 0)
        return -1;
    int bits = 0;
    while ((2 << bits) <= shorter)
        ++bits;
    // bits = floor(log2(shorter)); level k has shorter >> k pixels, at least 4 at the coarsest.
    return std::min(mtbMaxLevel(size, maxBits), bits - 2);
}

const char *shiftVerdictName(ShiftVerdict verdict)
{
    switch (verdict) {
    case ShiftVerdict::Reference:
        return "reference";
    case ShiftVerdict::Kept:
        return "kept";
    case ShiftVerdict::Chained:
        return "chained";
    case ShiftVerdict::Rejected:
        return "rejected";
    }
    return "";
}

bool alignExposures(const std::vector<cv::Mat> &src, int index, std::vector<cv::Mat> &dst,
                    std::vector<FrameShift> &shifts)
{
    CV_Assert(!src.empty());
    for (const cv::Mat &picture : src)
        CV_Assert(picture.size() == src[0].size() && picture.type() == src[0].type());
    const size_t count = src.size();
    const size_t pivot = index >= 0 ? size_t(index) : count / 2;
    CV_Assert(pivot < count);
    const cv::Size size = src[0].size();

    const int maxLevel = alignmentMaxLevel(size, MaxBits);
    std::vector<MtbPyramid> pyramids(count);
    std::vector<char> degenerated(count);
    // Two pictures' pyramids at a time: the coarse levels are too small to keep both cores busy.
    tvx::forEachRowBand(int(count), 1, [&](int, int first, int end) {
        for (int i = first; i < end; ++i) {
            pyramids[size_t(i)] = colourPyramid(src[size_t(i)], maxLevel);
            degenerated[size_t(i)] = degenerate(pyramids[size_t(i)]);
        }
    });

    shifts.assign(count, FrameShift());
    shifts[pivot].verdict = ShiftVerdict::Reference;
    std::vector<cv::Point> applied(count, cv::Point(0, 0));
    // Outwards from the reference: below it downwards, then above it upwards.
    std::vector<size_t> order;
    for (size_t i = pivot; i-- > 0;)
        order.push_back(i);
    for (size_t i = pivot + 1; i < count; ++i)
        order.push_back(i);

    std::vector<size_t> settled{pivot};
    for (size_t i : order) {
        FrameShift &frame = shifts[i];
        frame.found = mtbSearch(pyramids[pivot], pyramids[i]);
        const Link direct =
            judge(pyramids[pivot], degenerated[pivot], pyramids[i], degenerated[i], frame.found);
        std::vector<cv::Point> done;
        for (size_t j : settled)
            done.push_back(applied[j]);
        if (direct.sound && cropFits(done, done.size(), direct.shift, size)) {
            frame.applied = direct.shift;
            frame.mismatch = direct.mismatch;
            frame.verdict = ShiftVerdict::Kept;
        } else {
            const size_t neighbour = i < pivot ? i + 1 : i - 1;
            const cv::Point base = applied[neighbour];
            Link link{cv::Point(0, 0), 0.0, false};
            if (neighbour != pivot) {
                link = judge(pyramids[neighbour], degenerated[neighbour], pyramids[i], degenerated[i],
                             mtbSearch(pyramids[neighbour], pyramids[i]));
            }
            if (link.sound && cropFits(done, done.size(), base + link.shift, size)) {
                frame.applied = base + link.shift;
                frame.mismatch = link.mismatch;
                frame.verdict = ShiftVerdict::Chained;
            } else {
                frame.applied = base;
                frame.mismatch = direct.mismatch;
                frame.verdict = ShiftVerdict::Rejected;
            }
        }
        applied[i] = frame.applied;
        settled.push_back(i);
    }

    return shiftPictures(src, applied, dst);
}

bool shiftPictures(const std::vector<cv::Mat> &src, const std::vector<cv::Point> &applied,
                   std::vector<cv::Mat> &dst)
{
    dst.clear();
    if (src.empty() || applied.size() != src.size())
        return false;
    const cv::Size size = src.front().size();
    const size_t count = src.size();
    cv::Point max(0, 0), min(0, 0);
    for (const cv::Point &shift : applied) {
        max.x = std::max(max.x, shift.x);
        max.y = std::max(max.y, shift.y);
        min.x = std::min(min.x, shift.x);
        min.y = std::min(min.y, shift.y);
    }
    const cv::Point end = min + cv::Point(size.width, size.height);
    if (end.x <= max.x || end.y <= max.y)
        return false;

    // The crop of a picture moved by its shift is the same rectangle of the picture moved back, which
    // lies inside it: a view of the source's pixels, the bytes a moved copy would hold (copying nine
    // 12-megapixel photos took a third of a second on one core).
    const cv::Rect crop(max, end);
    std::vector<cv::Mat> aligned(count);
    for (size_t i = 0; i < count; ++i)
        aligned[i] = src[i](crop - applied[i]);
    dst = std::move(aligned);
    return true;
}
