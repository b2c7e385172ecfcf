#ifndef MTBBITMAPS_H
#define MTBBITMAPS_H

#include "largepages.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <vector>

// Packed median-threshold (tb) and exclusion (eb) bitmaps of one pyramid level: bit x % 64 of
// word x / 64 of a row is pixel x; the bits past the last column are zero.
struct MtbBitmap
{
    int rows = 0;
    int cols = 0;
    int wordsPerRow = 0;
    tvx::LargeBuffer<uint64_t> threshold;
    tvx::LargeBuffer<uint64_t> exclusion;

    const uint64_t *thresholdRow(int y) const { return threshold.data() + size_t(y) * size_t(wordsPerRow); }
    const uint64_t *exclusionRow(int y) const { return exclusion.data() + size_t(y) * size_t(wordsPerRow); }
};

// Level 0 is the full picture; level k + 1 takes every second pixel of every second row of level k.
using MtbPyramid = std::vector<MtbBitmap>;

// Deepest level searched: min(floor(log2(max(rows, cols))) - 1, maxBits - 1); negative for a
// picture of one pixel, which is then not searched at all.
int mtbMaxLevel(cv::Size size, int maxBits);

// The grey level above which a pixel is set in tb, from a 256-bin histogram of `total` pixels.
// The counts pass through float on the way, as OpenCV's calcHist delivers them, so that the
// median stays the same as cv::AlignMTB's for pictures with more than 2^24 pixels of one grey.
int mtbMedian(const std::array<int, 256> &histogram, int total);

// Grey level 0 of a B, G, R(, A) picture, converted as cv::cvtColor(COLOR_RGB2GRAY) does (the B,
// G, R data taken as R, G, B), with its histogram. Rows are split over the cores.
cv::Mat mtbGrey(const cv::Mat &colour, std::array<int, 256> *histogram);

// Builds the bitmaps of every level from 0 to maxLevel out of an 8-bit grey picture. The
// histogram of level 0 may be passed in when it is known already.
MtbPyramid buildMtbPyramid(const cv::Mat &grey, int maxLevel, int excludeRange,
                           const std::array<int, 256> *histogram0 = nullptr);

// Errors of the nine candidate shifts around `shift` of picture b against picture a, both at
// the same level: the number of pixels set in (tb_a XOR tb_b') AND eb_a AND eb_b', where b' is b
// displaced by the candidate with zero fill. Index (dx + 1) * 3 + (dy + 1).
std::array<int64_t, 9> mtbCandidateErrors(const MtbBitmap &a, const MtbBitmap &b, cv::Point shift);

// How well picture b displaced by shift matches picture a at one level: compared is the number of
// pixels set in eb_a AND eb_b' (both clear of their exclusion band), differences the number of
// those whose tb differ. The search minimises differences alone; their share of compared is what
// tells a real match from noise.
struct MtbComparison
{
    int64_t differences = 0;
    int64_t compared = 0;
};
MtbComparison mtbCompare(const MtbBitmap &a, const MtbBitmap &b, cv::Point shift);

// Pixels of a level that lie outside the exclusion band.
int64_t mtbUsablePixels(const MtbBitmap &bitmap);

// Coarse-to-fine search of the shift that moves picture b onto picture a; both pyramids have
// the same number of levels and the same sizes. Ties go to the candidate met first with dx in
// the outer and dy in the inner loop, both ascending.
cv::Point mtbSearch(const MtbPyramid &a, const MtbPyramid &b);

#endif // MTBBITMAPS_H
