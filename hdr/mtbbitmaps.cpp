#include "mtbbitmaps.h"

#include "rowbands.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TVX_MTB_SSE2 1
#endif

namespace {

// Rows per parallel band: large enough to keep the scheduling cost small, small enough for a
// band of a 6000-pixel-wide picture to stay in the cache between its passes.
constexpr int BandRows = 64;

inline int popcount64(uint64_t word)
{
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_popcountll(word);
#else
    return int(std::bitset<64>(word).count());
#endif
}

// Pixels that differ in tb and count in both eb, over one row of words. A hardware population
// count takes a third off the search where the processor has one.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
int64_t
maskedDifferences(const uint64_t *tbA, const uint64_t *ebA, const uint64_t *tbB, const uint64_t *ebB,
                  int words)
{
    int64_t count = 0;
    for (int k = 0; k < words; ++k)
        count += popcount64((tbA[k] ^ tbB[k]) & ebA[k] & ebB[k]);
    return count;
}

inline uint64_t lowBits(int n)
{
    return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}

// Pixels above t, t in -1 ... 255, over n <= 64 pixels.
inline uint64_t greaterBits(const uint8_t *p, int n, int t)
{
    if (t >= 255)
        return 0;
    if (t < 0)
        return lowBits(n);
    uint64_t bits = 0;
#ifdef TVX_MTB_SSE2
    if (n == 64) {
        // Unsigned compare as a signed one on bytes with the top bit flipped.
        const __m128i flip = _mm_set1_epi8(char(0x80));
        const __m128i limit = _mm_set1_epi8(char(t ^ 0x80));
        for (int chunk = 0; chunk < 4; ++chunk) {
            const __m128i v =
                _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * chunk)), flip);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(v, limit)));
            bits |= uint64_t(mask) << (16 * chunk);
        }
        return bits;
    }
#endif
    for (int i = 0; i < n; ++i)
        bits |= uint64_t(p[i] > t) << i;
    return bits;
}

// Pixels below t, t in 0 ... 256.
inline uint64_t lessBits(const uint8_t *p, int n, int t)
{
    return ~greaterBits(p, n, t - 1) & lowBits(n);
}

// tb: pixel > median. eb: |pixel - median| > excludeRange, with the difference saturated to 255
// first as OpenCV's 8-bit absdiff does (so a range of 255 or more excludes every pixel).
struct Thresholds
{
    int thresholdAbove;
    int exclusionBelow;
    int exclusionAbove;
};

Thresholds thresholds(int median, int excludeRange)
{
    Thresholds t;
    t.thresholdAbove = std::min(median, 255);
    if (excludeRange >= 255) {
        t.exclusionBelow = 0;
        t.exclusionAbove = 255;
    } else {
        t.exclusionBelow = int(std::clamp<long long>((long long)median - excludeRange, 0, 256));
        t.exclusionAbove = int(std::clamp<long long>((long long)median + excludeRange, -1, 255));
    }
    return t;
}

void packRow(const uint8_t *p, int cols, const Thresholds &t, uint64_t *tb, uint64_t *eb)
{
    for (int x = 0, word = 0; x < cols; x += 64, ++word) {
        const int n = std::min(64, cols - x);
        tb[word] = greaterBits(p + x, n, t.thresholdAbove);
        eb[word] = lessBits(p + x, n, t.exclusionBelow) | greaterBits(p + x, n, t.exclusionAbove);
    }
}

void addToHistogram(const uint8_t *p, int n, std::array<int, 256> &histogram)
{
    // Four partial tables keep runs of equal pixels from stalling on one counter.
    int partial[4][256] = {};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        ++partial[0][p[i]];
        ++partial[1][p[i + 1]];
        ++partial[2][p[i + 2]];
        ++partial[3][p[i + 3]];
    }
    for (; i < n; ++i)
        ++partial[0][p[i]];
    for (int v = 0; v < 256; ++v)
        histogram[size_t(v)] += partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v];
}

std::array<int, 256> histogramOf(const cv::Mat &grey)
{
    return tvx::sumOverRowBands<int, 256>(grey.rows, BandRows,
                                          [&](int rowBegin, int rowEnd, std::array<int, 256> &h) {
                                              for (int y = rowBegin; y < rowEnd; ++y)
                                                  addToHistogram(grey.ptr<uint8_t>(y), grey.cols, h);
                                          });
}

cv::Mat downsample(const cv::Mat &src)
{
    cv::Mat dst(src.rows / 2, src.cols / 2, CV_8UC1);
    tvx::forEachRowBand(dst.rows, BandRows, [&](int, int rowBegin, int rowEnd) {
        for (int y = rowBegin; y < rowEnd; ++y) {
            const uint8_t *in = src.ptr<uint8_t>(2 * y);
            uint8_t *out = dst.ptr<uint8_t>(y);
            for (int x = 0; x < dst.cols; ++x)
                out[x] = in[2 * x];
        }
    });
    return dst;
}

// dst bit x = src bit (x - sx), zero where x - sx falls outside the row.
void shiftRow(const uint64_t *src, int words, int sx, uint64_t *dst)
{
    const int q = sx >= 0 ? sx / 64 : -((-sx + 63) / 64);
    const int r = sx - 64 * q;
    auto word = [&](int j) { return (j >= 0 && j < words) ? src[j] : uint64_t(0); };
    for (int k = 0; k < words; ++k) {
        const uint64_t high = word(k - q) << r;
        const uint64_t low = r ? word(k - q - 1) >> (64 - r) : 0;
        dst[k] = high | low;
    }
}

} // namespace

int mtbMaxLevel(cv::Size size, int maxBits)
{
    // The same expression as cv::AlignMTB, truncation included.
    const int level =
        static_cast<int>(std::log(double(std::max(size.height, size.width))) / std::log(2.0)) - 1;
    return std::min(level, maxBits - 1);
}

int mtbMedian(const std::array<int, 256> &histogram, int total)
{
    const int half = total / 2;
    int median = 0;
    int sum = 0;
    while (sum < half && median < 256) {
        sum += static_cast<int>(static_cast<float>(histogram[size_t(median)]));
        ++median;
    }
    return median;
}

cv::Mat mtbGrey(const cv::Mat &colour, std::array<int, 256> *histogram)
{
    CV_Assert(colour.depth() == CV_8U && (colour.channels() == 3 || colour.channels() == 4));
    cv::Mat grey(colour.size(), CV_8UC1);
    auto convert = [&](int rowBegin, int rowEnd) {
        cv::Mat out = grey.rowRange(rowBegin, rowEnd);
        cv::cvtColor(colour.rowRange(rowBegin, rowEnd), out, cv::COLOR_RGB2GRAY);
    };
    if (!histogram) {
        tvx::forEachRowBand(colour.rows, BandRows,
                            [&](int, int rowBegin, int rowEnd) { convert(rowBegin, rowEnd); });
        return grey;
    }
    // The grey band is still in the cache when its histogram is taken.
    *histogram = tvx::sumOverRowBands<int, 256>(colour.rows, BandRows,
                                                [&](int rowBegin, int rowEnd, std::array<int, 256> &h) {
                                                    convert(rowBegin, rowEnd);
                                                    for (int y = rowBegin; y < rowEnd; ++y)
                                                        addToHistogram(grey.ptr<uint8_t>(y), grey.cols, h);
                                                });
    return grey;
}

MtbPyramid buildMtbPyramid(const cv::Mat &grey, int maxLevel, int excludeRange,
                           const std::array<int, 256> *histogram0)
{
    CV_Assert(grey.type() == CV_8UC1);
    MtbPyramid pyramid(size_t(std::max(maxLevel + 1, 0)));
    cv::Mat level = grey;
    for (int k = 0; k <= maxLevel; ++k) {
        if (k > 0)
            level = downsample(level);
        const std::array<int, 256> histogram = (k == 0 && histogram0) ? *histogram0 : histogramOf(level);
        const Thresholds t = thresholds(mtbMedian(histogram, int(level.total())), excludeRange);

        MtbBitmap &bitmap = pyramid[size_t(k)];
        bitmap.rows = level.rows;
        bitmap.cols = level.cols;
        bitmap.wordsPerRow = (level.cols + 63) / 64;
        // Every word is packed below, on all the cores: not zeroed here first on one.
        bitmap.threshold.resize(size_t(bitmap.rows) * size_t(bitmap.wordsPerRow));
        bitmap.exclusion.resize(bitmap.threshold.size());
        tvx::forEachRowBand(level.rows, BandRows, [&](int, int rowBegin, int rowEnd) {
            for (int y = rowBegin; y < rowEnd; ++y) {
                const size_t offset = size_t(y) * size_t(bitmap.wordsPerRow);
                packRow(level.ptr<uint8_t>(y), level.cols, t, bitmap.threshold.data() + offset,
                        bitmap.exclusion.data() + offset);
            }
        });
    }
    return pyramid;
}

std::array<int64_t, 9> mtbCandidateErrors(const MtbBitmap &a, const MtbBitmap &b, cv::Point shift)
{
    CV_Assert(a.rows == b.rows && a.cols == b.cols);
    if (a.rows == 0 || a.cols == 0)
        return {};

    const int words = a.wordsPerRow;
    // Walks the rows of b: each row is displaced once per dx and compared with the three rows of
    // a that the dy candidates put it on.
    return tvx::sumOverRowBands<int64_t, 9>(
        b.rows, BandRows, [&](int rowBegin, int rowEnd, std::array<int64_t, 9> &errors) {
            std::vector<uint64_t> scratch(2 * size_t(words));
            uint64_t *shiftedTb = scratch.data();
            uint64_t *shiftedEb = scratch.data() + words;
            for (int row = rowBegin; row < rowEnd; ++row) {
                for (int ix = 0; ix < 3; ++ix) {
                    const int sx = shift.x + ix - 1;
                    if (std::abs(sx) >= a.cols)
                        continue;
                    shiftRow(b.thresholdRow(row), words, sx, shiftedTb);
                    shiftRow(b.exclusionRow(row), words, sx, shiftedEb);
                    for (int iy = 0; iy < 3; ++iy) {
                        const int y = row + shift.y + iy - 1;
                        if (y < 0 || y >= a.rows)
                            continue;
                        errors[size_t(ix * 3 + iy)] += maskedDifferences(a.thresholdRow(y), a.exclusionRow(y),
                                                                         shiftedTb, shiftedEb, words);
                    }
                }
            }
        });
}

MtbComparison mtbCompare(const MtbBitmap &a, const MtbBitmap &b, cv::Point shift)
{
    CV_Assert(a.rows == b.rows && a.cols == b.cols);
    MtbComparison total;
    if (a.rows == 0 || a.cols == 0 || std::abs(shift.x) >= a.cols || std::abs(shift.y) >= a.rows)
        return total;
    const int words = a.wordsPerRow;
    const int firstRow = std::max(0, -shift.y);
    const int lastRow = std::min(b.rows, a.rows - shift.y);
    // Differences and compared pixels, summed per band in band order.
    const std::array<int64_t, 2> sums = tvx::sumOverRowBands<int64_t, 2>(
        lastRow - firstRow, BandRows, [&](int rowBegin, int rowEnd, std::array<int64_t, 2> &counts) {
            std::vector<uint64_t> scratch(2 * size_t(words));
            uint64_t *shiftedTb = scratch.data();
            uint64_t *shiftedEb = scratch.data() + words;
            for (int row = firstRow + rowBegin; row < firstRow + rowEnd; ++row) {
                shiftRow(b.thresholdRow(row), words, shift.x, shiftedTb);
                shiftRow(b.exclusionRow(row), words, shift.x, shiftedEb);
                const uint64_t *tbA = a.thresholdRow(row + shift.y);
                const uint64_t *ebA = a.exclusionRow(row + shift.y);
                for (int k = 0; k < words; ++k) {
                    const uint64_t both = ebA[k] & shiftedEb[k];
                    counts[1] += popcount64(both);
                    counts[0] += popcount64((tbA[k] ^ shiftedTb[k]) & both);
                }
            }
        });
    total.differences = sums[0];
    total.compared = sums[1];
    return total;
}

int64_t mtbUsablePixels(const MtbBitmap &bitmap)
{
    int64_t count = 0;
    for (uint64_t word : bitmap.exclusion)
        count += popcount64(word);
    return count;
}

cv::Point mtbSearch(const MtbPyramid &a, const MtbPyramid &b)
{
    CV_Assert(a.size() == b.size());
    cv::Point shift(0, 0);
    for (int level = int(a.size()) - 1; level >= 0; --level) {
        shift *= 2;
        const MtbBitmap &bitmapA = a[size_t(level)];
        const std::array<int64_t, 9> errors = mtbCandidateErrors(bitmapA, b[size_t(level)], shift);
        int64_t minError = int64_t(bitmapA.rows) * bitmapA.cols;
        cv::Point best = shift;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int64_t error = errors[size_t((dx + 1) * 3 + (dy + 1))];
                if (error < minError) {
                    minError = error;
                    best = shift + cv::Point(dx, dy);
                }
            }
        }
        shift = best;
    }
    return shift;
}
