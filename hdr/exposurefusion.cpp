#include "exposurefusion.h"

#include "imageconversion.h"
#include "rowbands.h"

#include <opencv2/core/hal/hal.hpp>
#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <utility>
#include <vector>

// Pictures are held as planes of float, a colour one as its three planes stacked (B rows, then G,
// then R) in one matrix, so that every filter is one routine over single rows and the vector code
// never picks channels apart. Nothing of full size is held but the picture: the weights and the
// frames' first reductions are computed again, band by band, where the last pass needs them, for
// touching fresh memory costs more than that. On the 2-core bench machine (tools/bench/hdr), where
// a 4 KB page takes about 15 µs to fault in, 3 × 24 MP fused in 3.5 s with the weights and each
// frame's level 1 held whole (0.8 GB), and in 0.9 s so (0.2 GB, and held levels on huge pages).

namespace {

constexpr int BandRows = 16;
// Bands of the full-size passes, which read a row above and below (and the first reductions two
// rows of level 1 beyond) the band's own.
constexpr int FullBandRows = 32;
// Added to every weight before normalising: where no frame has any weight (a flat grey area has
// no contrast) the frames are averaged instead of divided by zero.
constexpr float WeightFloor = 1e-12f;
// exp(-d / (2 σ^2)) with σ = 0.2, d in 0 ... 1 units.
constexpr float ExposednessFactor = 1.0f / (2.0f * 0.2f * 0.2f);
constexpr float Inv255 = 1.0f / 255.0f;
constexpr float Inv255Squared = Inv255 * Inv255;

int mirror(int i, int n)
{
    return cv::borderInterpolate(i, n, cv::BORDER_REFLECT_101);
}

// Rows [first, first + held) of each of `count` planes of a level `rows` rows high, stacked. A
// whole level is held on large pages; a band's rows, allocated and freed band after band, on the
// heap, whose memory is used again.
struct Planes
{
    cv::Mat data;
    int rows = 0;
    int first = 0;
    int held = 0;

    Planes() = default;
    Planes(cv::Size size, int count) : rows(size.height), held(size.height)
    {
        data.allocator = largePageAllocator();
        data.create(size.height * count, size.width, CV_32F);
    }
    Planes(cv::Size size, int count, int firstRow, int heldRows)
        : data(heldRows * count, size.width, CV_32F), rows(size.height), first(firstRow), held(heldRows)
    {
    }
    int cols() const { return data.cols; }
    float *row(int plane, int y) { return data.ptr<float>(plane * held + y - first); }
    const float *row(int plane, int y) const { return data.ptr<float>(plane * held + y - first); }
};

// The B, G and R bytes of a row as three rows of float.
void splitRow(const uchar *p, int cols, float *b, float *g, float *r)
{
    int x = 0;
#if CV_SIMD
    constexpr int lanes = cv::v_uint8::nlanes, quarter = cv::v_float32::nlanes;
    auto store = [](const cv::v_uint8 &v, float *out) {
        cv::v_uint16 lo, hi;
        cv::v_expand(v, lo, hi);
        cv::v_uint32 q[4];
        cv::v_expand(lo, q[0], q[1]);
        cv::v_expand(hi, q[2], q[3]);
        for (int i = 0; i < 4; ++i)
            cv::v_store(out + i * quarter, cv::v_cvt_f32(cv::v_reinterpret_as_s32(q[i])));
    };
    for (; x + lanes <= cols; x += lanes) {
        cv::v_uint8 vb, vg, vr;
        cv::v_load_deinterleave(p + 3 * x, vb, vg, vr);
        store(vb, b + x);
        store(vg, g + x);
        store(vr, r + x);
    }
#endif
    for (; x < cols; ++x) {
        b[x] = p[3 * x];
        g[x] = p[3 * x + 1];
        r[x] = p[3 * x + 2];
    }
}

// How the three terms are combined, chosen once per call. An exponent of 0 leaves its term out
// (0^0 counts as 1), 1 multiplies by it; any other goes through the logarithm, so that the three
// powers cost one exponential together.
struct WeightPlan
{
    float contrast;
    float saturation;
    float exposedness;
    bool contrastByLog;
    bool saturationByLog;
    bool exponential;

    explicit WeightPlan(const FusionWeights &w)
        : contrast(w.contrast), saturation(w.saturation), exposedness(w.exposedness),
          contrastByLog(w.contrast != 0.0f && w.contrast != 1.0f),
          saturationByLog(w.saturation != 0.0f && w.saturation != 1.0f),
          exponential(contrastByLog || saturationByLog || w.exposedness != 0.0f)
    {
    }
};

// One frame's weights over a band of rows, read a row at a time: three rows of B, G, R and grey
// (0 ... 255) in turn, the grey with a reflected column on either side.
class FrameWeigher
{
public:
    FrameWeigher(int cols, const WeightPlan &plan)
        : m_cols(cols), m_plan(plan), m_colour(size_t(cols) * 9), m_grey(size_t(cols + 2) * 3),
          m_contrast(size_t(cols)), m_variance(size_t(cols)), m_exponent(size_t(cols)), m_logs(size_t(cols))
    {
    }

    // The unnormalised weights of the rows of a frame that `weights` holds, into its plane.
    void weigh(const cv::Mat &frame, Planes &weights, int plane)
    {
        const int first = weights.first, end = weights.first + weights.held;
        for (int r = first - 1; r <= end; ++r) {
            load(frame.ptr(mirror(r, frame.rows)), r);
            if (r > first)
                weighRow(r - 1, weights.row(plane, r - 1));
        }
    }

private:
    float *colour(int r, int channel)
    {
        return m_colour.data() + size_t(((r + 3) % 3) * 3 + channel) * size_t(m_cols);
    }
    float *grey(int r) { return m_grey.data() + size_t((r + 3) % 3) * size_t(m_cols + 2) + 1; }

    void load(const uchar *p, int r)
    {
        float *b = colour(r, 0), *g = colour(r, 1), *red = colour(r, 2), *l = grey(r);
        splitRow(p, m_cols, b, g, red);
        for (int x = 0; x < m_cols; ++x)
            l[x] = 0.114f * b[x] + 0.587f * g[x] + 0.299f * red[x];
        l[-1] = l[mirror(-1, m_cols)];
        l[m_cols] = l[mirror(m_cols, m_cols)];
    }

    void weighRow(int y, float *weight);

    const int m_cols;
    const WeightPlan &m_plan;
    std::vector<float> m_colour, m_grey, m_contrast, m_variance, m_exponent, m_logs;
};

void FrameWeigher::weighRow(int y, float *weight)
{
    const int cols = m_cols;
    const float *above = grey(y - 1), *centre = grey(y), *below = grey(y + 1);
    const float *b = colour(y, 0), *g = colour(y, 1), *r = colour(y, 2);
    float *c = m_contrast.data(), *v = m_variance.data(), *e = m_exponent.data(), *l = m_logs.data();
    const float exposure = -m_plan.exposedness * ExposednessFactor * Inv255Squared;
    for (int x = 0; x < cols; ++x) {
        c[x] = std::fabs(above[x] + below[x] + centre[x - 1] + centre[x + 1] - 4.0f * centre[x]) * Inv255;
        const float mean = (b[x] + g[x] + r[x]) * (1.0f / 3.0f);
        const float sb = b[x] - mean, sg = g[x] - mean, sr = r[x] - mean;
        v[x] = (sb * sb + sg * sg + sr * sr) * (Inv255Squared / 3.0f);
        const float db = b[x] - 127.5f, dg = g[x] - 127.5f, dr = r[x] - 127.5f;
        e[x] = (db * db + dg * dg + dr * dr) * exposure;
    }
    if (m_plan.contrastByLog) {
        cv::hal::log32f(c, l, cols);
        for (int x = 0; x < cols; ++x)
            e[x] += m_plan.contrast * l[x];
    }
    if (m_plan.saturationByLog) {
        // S^w = V^(w / 2): no square root.
        cv::hal::log32f(v, l, cols);
        const float half = 0.5f * m_plan.saturation;
        for (int x = 0; x < cols; ++x)
            e[x] += half * l[x];
    }
    if (m_plan.exponential)
        cv::hal::exp32f(e, weight, cols);
    else
        std::fill(weight, weight + cols, 1.0f);
    // The library's logarithm of 0 is finite: a term of 0 is put back as 0 here.
    if (m_plan.contrast == 1.0f) {
        for (int x = 0; x < cols; ++x)
            weight[x] *= c[x];
    } else if (m_plan.contrastByLog) {
        for (int x = 0; x < cols; ++x)
            weight[x] = c[x] > 0.0f ? weight[x] : 0.0f;
    }
    if (m_plan.saturation == 1.0f) {
        cv::hal::sqrt32f(v, v, cols);
        for (int x = 0; x < cols; ++x)
            weight[x] *= v[x];
    } else if (m_plan.saturationByLog) {
        for (int x = 0; x < cols; ++x)
            weight[x] = v[x] > 0.0f ? weight[x] : 0.0f;
    }
    for (int x = 0; x < cols; ++x)
        weight[x] += WeightFloor;
}

// Every frame's weights in the rows `weights` holds (one plane per frame), normalised over the
// frames.
void weighRows(const std::vector<cv::Mat> &frames, const WeightPlan &plan, Planes &weights)
{
    const int cols = frames[0].cols;
    FrameWeigher weigher(cols, plan);
    for (size_t k = 0; k < frames.size(); ++k)
        weigher.weigh(frames[k], weights, int(k));
    std::vector<float> sum(static_cast<size_t>(cols));
    for (int y = weights.first; y < weights.first + weights.held; ++y) {
        std::copy_n(weights.row(0, y), cols, sum.begin());
        for (size_t k = 1; k < frames.size(); ++k) {
            const float *w = weights.row(int(k), y);
            for (int x = 0; x < cols; ++x)
                sum[size_t(x)] += w[x];
        }
        // Division rather than a reciprocal: a lone frame's weight is then exactly 1.
        for (size_t k = 0; k < frames.size(); ++k) {
            float *w = weights.row(int(k), y);
            for (int x = 0; x < cols; ++x)
                w[x] /= sum[size_t(x)];
        }
    }
}

// The rows [first, end) of a level that a reduction to the next level's rows [coarseFirst,
// coarseEnd) reads, borders reflected.
std::pair<int, int> rowsRead(int coarseFirst, int coarseEnd, int rows)
{
    int first = rows, end = 0;
    for (int r = 2 * coarseFirst - 2; r <= 2 * coarseEnd; ++r) {
        first = std::min(first, mirror(r, rows));
        end = std::max(end, mirror(r, rows) + 1);
    }
    return {first, end};
}

// The horizontal half of a reduction: 1 4 6 4 1 / 256 (the vertical half is not divided) taken at
// the even places of t[0 ... cols), which has two spare values on either side for the reflected
// border.
void reduceAcross(float *t, int cols, int outCols, float *out)
{
    for (int x : {-2, -1, cols, cols + 1})
        t[x] = t[mirror(x, cols)];
    int x = 0;
#if CV_SIMD
    constexpr int lanes = cv::v_float32::nlanes;
    const cv::v_float32 four = cv::vx_setall_f32(4.0f), six = cv::vx_setall_f32(6.0f),
                        scale = cv::vx_setall_f32(1.0f / 256.0f);
    // The last load reaches t[2 (x + lanes) + 1], which must be at most t[cols + 1].
    for (; x + lanes <= outCols && 2 * (x + lanes) <= cols; x += lanes) {
        cv::v_float32 a0, a1, b0, b1, c0, c1;
        cv::v_load_deinterleave(t + 2 * x - 2, a0, a1);
        cv::v_load_deinterleave(t + 2 * x, b0, b1);
        cv::v_load_deinterleave(t + 2 * x + 2, c0, c1);
        cv::v_store(out + x, (a0 + c0 + four * (a1 + b1) + six * b0) * scale);
    }
#endif
    for (; x < outCols; ++x) {
        const float *q = t + 2 * x;
        out[x] = (q[-2] + q[2] + 4.0f * (q[-1] + q[1]) + 6.0f * q[0]) * (1.0f / 256.0f);
    }
}

// Row y of a plane of the next coarser level of a Gaussian pyramid: 1 4 6 4 1 / 16 in each
// direction taken at even places, borders reflected (the library's pyrDown). scratch: cols + 4.
void reduceRow(const Planes &src, int plane, int y, int outCols, float *out, float *scratch)
{
    const int cols = src.cols();
    float *t = scratch + 2;
    const float *r0 = src.row(plane, mirror(2 * y - 2, src.rows)),
                *r1 = src.row(plane, mirror(2 * y - 1, src.rows)),
                *r2 = src.row(plane, mirror(2 * y, src.rows)),
                *r3 = src.row(plane, mirror(2 * y + 1, src.rows)),
                *r4 = src.row(plane, mirror(2 * y + 2, src.rows));
    for (int i = 0; i < cols; ++i)
        t[i] = r0[i] + r4[i] + 4.0f * (r1[i] + r3[i]) + 6.0f * r2[i];
    reduceAcross(t, cols, outCols, out);
}

// Stacked rows [first, end) of the next coarser level.
void reduceBand(const Planes &src, Planes &dst, int first, int end)
{
    std::vector<float> scratch(size_t(src.cols()) + 4);
    for (int r = first; r < end; ++r) {
        const int plane = r / dst.rows, y = r % dst.rows;
        reduceRow(src, plane, y, dst.cols(), dst.row(plane, y), scratch.data());
    }
}

// Rows [first, end) of the first reduction of a B, G, R frame, into three stacked planes. The
// vertical sums are whole numbers below 2^12, so they are summed exactly in 16 bits.
void reduceFrameRows(const cv::Mat &frame, Planes &dst, int first, int end)
{
    const int cols = frame.cols, n = 3 * cols;
    std::vector<ushort> sums(static_cast<size_t>(n));
    std::vector<float> buffer(3 * (size_t(cols) + 4));
    float *t[3] = {buffer.data() + 2, buffer.data() + cols + 6, buffer.data() + 2 * cols + 10};
    for (int y = first; y < end; ++y) {
        const uchar *r0 = frame.ptr(mirror(2 * y - 2, frame.rows)),
                    *r1 = frame.ptr(mirror(2 * y - 1, frame.rows)),
                    *r2 = frame.ptr(mirror(2 * y, frame.rows)),
                    *r3 = frame.ptr(mirror(2 * y + 1, frame.rows)),
                    *r4 = frame.ptr(mirror(2 * y + 2, frame.rows));
        ushort *s = sums.data();
        for (int i = 0; i < n; ++i)
            s[i] = ushort(r0[i] + r4[i] + 4 * (r1[i] + r3[i]) + 6 * r2[i]);
        int x = 0;
#if CV_SIMD
        constexpr int lanes = cv::v_uint16::nlanes, half = cv::v_float32::nlanes;
        for (; x + lanes <= cols; x += lanes) {
            cv::v_uint16 c[3];
            cv::v_load_deinterleave(s + 3 * x, c[0], c[1], c[2]);
            for (int k = 0; k < 3; ++k) {
                cv::v_uint32 lo, hi;
                cv::v_expand(c[k], lo, hi);
                cv::v_store(t[k] + x, cv::v_cvt_f32(cv::v_reinterpret_as_s32(lo)));
                cv::v_store(t[k] + x + half, cv::v_cvt_f32(cv::v_reinterpret_as_s32(hi)));
            }
        }
#endif
        for (; x < cols; ++x)
            for (int k = 0; k < 3; ++k)
                t[k][x] = s[3 * x + k];
        for (int k = 0; k < 3; ++k)
            reduceAcross(t[k], cols, dst.cols(), dst.row(k, y));
    }
}

// Row y of plane `plane` of a level expanded to a finer level fineCols wide: the level spread over
// the even places with zeros between, filtered with 1 4 6 4 1 / 8 in each direction, that is
// 1 6 1 / 8 at even places and 1 1 / 2 at odd ones. Reflected before the first row and column,
// repeated after the last (an odd finer size is the even one cropped), as the library's pyrUp;
// constants stay constant at every border, so weights that add up to 1 still do at every level.
// scratch: src.cols() + 2 values.
void expandRow(const Planes &src, int plane, int y, int fineCols, float *out, float *scratch)
{
    const int cols = src.cols(), i = y / 2;
    float *m = scratch + 1;
    const float *b = src.row(plane, i), *c = src.row(plane, std::min(i + 1, src.rows - 1));
    if (y % 2 == 0) {
        const float *a = src.row(plane, i > 0 ? i - 1 : std::min(1, src.rows - 1));
        for (int j = 0; j < cols; ++j)
            m[j] = (a[j] + c[j]) * 0.125f + b[j] * 0.75f;
    } else {
        for (int j = 0; j < cols; ++j)
            m[j] = (b[j] + c[j]) * 0.5f;
    }
    m[-1] = m[std::min(1, cols - 1)];
    m[cols] = m[cols - 1];

    const int pairs = fineCols / 2;
    int x = 0;
#if CV_SIMD
    constexpr int lanes = cv::v_float32::nlanes;
    const cv::v_float32 eighth = cv::vx_setall_f32(0.125f), threeQuarters = cv::vx_setall_f32(0.75f),
                        half = cv::vx_setall_f32(0.5f);
    for (; x + lanes <= pairs; x += lanes) {
        const cv::v_float32 left = cv::vx_load(m + x - 1), centre = cv::vx_load(m + x),
                            right = cv::vx_load(m + x + 1);
        cv::v_store_interleave(out + 2 * x, (left + right) * eighth + centre * threeQuarters,
                               (centre + right) * half);
    }
#endif
    for (; x < pairs; ++x) {
        out[2 * x] = (m[x - 1] + m[x + 1]) * 0.125f + m[x] * 0.75f;
        out[2 * x + 1] = (m[x] + m[x + 1]) * 0.5f;
    }
    if (fineCols % 2)
        out[2 * pairs] = (m[pairs - 1] + m[pairs + 1]) * 0.125f + m[pairs] * 0.75f;
}

class Fusion
{
public:
    Fusion(const std::vector<cv::Mat> &frames, const FusionWeights &weights, int threadCount);

    cv::Mat picture(int depth);

private:
    // An allocation failing on a helper thread would end the program: the failure is carried over
    // to the calling thread instead.
    void forEachBand(int rows, int bandRows, const std::function<void(int, int)> &work) const
    {
        std::atomic<bool> failed{false};
        tvx::forEachRowBand(
            rows, bandRows,
            [&](int, int first, int end) {
                if (failed)
                    return;
                try {
                    work(first, end);
                } catch (const std::bad_alloc &) {
                    failed = true;
                } catch (const cv::Exception &) {
                    failed = true;
                }
            },
            m_threads);
        if (failed)
            throw std::bad_alloc();
    }
    void weighFirstLevel();
    void blendLevels(size_t k);
    void collapse();
    cv::Mat blendFirstLevel(int depth);

    const std::vector<cv::Mat> &m_frames;
    const WeightPlan m_plan;
    const int m_threads;
    const cv::Size m_size;
    int m_levels = 0;
    std::vector<cv::Size> m_sizes;
    // Each frame's weights at level 1.
    std::vector<Planes> m_firstWeights;
    // The blended Laplacian pyramid from level 1 up, summed frame by frame; collapsed in place.
    std::vector<Planes> m_blend;
    // One frame's Gaussian pyramids of picture and weights, from level 1 (2 for the weights, whose
    // level 1 is the frame's own), used by one frame after the other.
    std::vector<Planes> m_image, m_weight;
};

Fusion::Fusion(const std::vector<cv::Mat> &frames, const FusionWeights &weights, int threadCount)
    : m_frames(frames), m_plan(weights), m_threads(threadCount), m_size(frames[0].size())
{
    // Down to a level of one or two pixels on the short side, as the paper's full pyramid.
    for (int side = std::min(m_size.width, m_size.height); side >= 2; side /= 2)
        ++m_levels;
    m_sizes.push_back(m_size);
    for (int l = 1; l <= m_levels; ++l)
        m_sizes.push_back(cv::Size((m_sizes.back().width + 1) / 2, (m_sizes.back().height + 1) / 2));
}

void Fusion::weighFirstLevel()
{
    const cv::Size first = m_sizes[1];
    for (size_t k = 0; k < m_frames.size(); ++k)
        m_firstWeights.emplace_back(first, 1);
    forEachBand(first.height, BandRows, [&](int coarseFirst, int coarseEnd) {
        const std::pair<int, int> read = rowsRead(coarseFirst, coarseEnd, m_size.height);
        Planes weights(m_size, int(m_frames.size()), read.first, read.second - read.first);
        weighRows(m_frames, m_plan, weights);
        std::vector<float> scratch(size_t(m_size.width) + 4);
        for (size_t k = 0; k < m_frames.size(); ++k)
            for (int y = coarseFirst; y < coarseEnd; ++y)
                reduceRow(weights, int(k), y, first.width, m_firstWeights[k].row(0, y), scratch.data());
    });
}

void Fusion::blendLevels(size_t k)
{
    forEachBand(m_sizes[1].height, BandRows,
                [&](int first, int end) { reduceFrameRows(m_frames[k], m_image[1], first, end); });
    for (int l = 1; l < m_levels; ++l) {
        const Planes &fine = m_image[size_t(l)],
                     &fineWeight = l == 1 ? m_firstWeights[k] : m_weight[size_t(l)];
        Planes &coarse = m_image[size_t(l) + 1], &coarseWeight = m_weight[size_t(l) + 1];
        // The picture's three planes and the weights' one as four stacked planes of one band loop.
        forEachBand(4 * coarse.rows, BandRows, [&](int first, int end) {
            reduceBand(fine, coarse, std::min(first, 3 * coarse.rows), std::min(end, 3 * coarse.rows));
            reduceBand(fineWeight, coarseWeight, std::max(first, 3 * coarse.rows) - 3 * coarse.rows,
                       std::max(end, 3 * coarse.rows) - 3 * coarse.rows);
        });
        Planes &sum = m_blend[size_t(l)];
        forEachBand(3 * sum.rows, BandRows, [&](int first, int end) {
            std::vector<float> up(size_t(sum.cols())), scratch(size_t(coarse.cols()) + 2);
            for (int r = first; r < end; ++r) {
                const int plane = r / sum.rows, y = r % sum.rows;
                expandRow(coarse, plane, y, sum.cols(), up.data(), scratch.data());
                const float *g = fine.row(plane, y), *w = fineWeight.row(0, y);
                float *s = sum.row(plane, y);
                for (int x = 0; x < sum.cols(); ++x)
                    s[x] += w[x] * (g[x] - up[size_t(x)]);
            }
        });
    }
    Planes &top = m_blend[size_t(m_levels)];
    const Planes &g = m_image[size_t(m_levels)],
                 &w = m_levels == 1 ? m_firstWeights[k] : m_weight[size_t(m_levels)];
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < top.rows; ++y)
            for (int x = 0; x < top.cols(); ++x)
                top.row(plane, y)[x] += w.row(0, y)[x] * g.row(plane, y)[x];
}

void Fusion::collapse()
{
    for (int l = m_levels - 1; l >= 1; --l) {
        const Planes &coarse = m_blend[size_t(l) + 1];
        Planes &fine = m_blend[size_t(l)];
        forEachBand(3 * fine.rows, BandRows, [&](int first, int end) {
            std::vector<float> up(size_t(fine.cols())), scratch(size_t(coarse.cols()) + 2);
            for (int r = first; r < end; ++r) {
                expandRow(coarse, r / fine.rows, r % fine.rows, fine.cols(), up.data(), scratch.data());
                float *s = fine.data.ptr<float>(r);
                for (int x = 0; x < fine.cols(); ++x)
                    s[x] += up[size_t(x)];
            }
        });
    }
}

// Level 0: each frame's weights and its difference from its expanded level 1, and the expanded
// collapse of the levels above, summed straight into the picture.
cv::Mat Fusion::blendFirstLevel(int depth)
{
    const int cols = m_size.width;
    const size_t count = m_frames.size(), n = size_t(cols);
    cv::Mat result;
    result.allocator = largePageAllocator();
    result.create(m_size, CV_MAKETYPE(depth, 3));
    const double scale = depth == CV_16U ? 65535.0 / 255.0 : 1.0;
    forEachBand(m_size.height, FullBandRows, [&](int first, int end) {
        Planes weights(m_size, int(count), first, end - first);
        weighRows(m_frames, m_plan, weights);
        Planes sums(m_size, 3, first, end - first);
        // Without levels up stays 0 and the frames are only weighed.
        std::vector<float> frame(3 * n), up(n), mixed(3 * n),
            scratch(m_levels > 0 ? size_t(m_sizes[1].width) + 2 : 0);
        for (int y = first; y < end; ++y)
            for (int c = 0; c < 3; ++c) {
                if (m_levels > 0)
                    expandRow(m_blend[1], c, y, cols, sums.row(c, y), scratch.data());
                else
                    std::fill_n(sums.row(c, y), n, 0.0f);
            }
        Planes reduced;
        if (m_levels > 0) {
            // The rows of level 1 that expanding rows [first, end) reads.
            const int reducedFirst = std::max(0, first / 2 - 1),
                      reducedEnd = std::min(m_sizes[1].height, (end - 1) / 2 + 2);
            reduced = Planes(m_sizes[1], 3, reducedFirst, reducedEnd - reducedFirst);
        }
        for (size_t k = 0; k < count; ++k) {
            if (m_levels > 0)
                reduceFrameRows(m_frames[k], reduced, reduced.first, reduced.first + reduced.held);
            for (int y = first; y < end; ++y) {
                splitRow(m_frames[k].ptr(y), cols, frame.data(), frame.data() + n, frame.data() + 2 * n);
                const float *w = weights.row(int(k), y);
                for (int c = 0; c < 3; ++c) {
                    if (m_levels > 0)
                        expandRow(reduced, c, y, cols, up.data(), scratch.data());
                    const float *f = frame.data() + c * n;
                    float *s = sums.row(c, y);
                    for (size_t x = 0; x < n; ++x)
                        s[x] += w[x] * (f[x] - up[x]);
                }
            }
        }
        for (int y = first; y < end; ++y) {
            const float *b = sums.row(0, y), *g = sums.row(1, y), *r = sums.row(2, y);
            size_t x = 0;
#if CV_SIMD
            constexpr int lanes = cv::v_float32::nlanes;
            for (; x + lanes <= n; x += lanes)
                cv::v_store_interleave(mixed.data() + 3 * x, cv::vx_load(b + x), cv::vx_load(g + x),
                                       cv::vx_load(r + x));
#endif
            for (; x < n; ++x) {
                mixed[3 * x] = b[x];
                mixed[3 * x + 1] = g[x];
                mixed[3 * x + 2] = r[x];
            }
            cv::Mat(1, cols, CV_32FC3, mixed.data())
                .convertTo(cv::Mat(1, cols, result.type(), result.ptr(y)), depth, scale);
        }
    });
    return result;
}

cv::Mat Fusion::picture(int depth)
{
    if (m_levels > 0) {
        weighFirstLevel();
        m_blend.resize(size_t(m_levels) + 1);
        m_image.resize(size_t(m_levels) + 1);
        m_weight.resize(size_t(m_levels) + 1);
        for (int l = 1; l <= m_levels; ++l) {
            m_blend[size_t(l)] = Planes(m_sizes[size_t(l)], 3);
            m_blend[size_t(l)].data.setTo(0.0f);
            m_image[size_t(l)] = Planes(m_sizes[size_t(l)], 3);
            if (l > 1)
                m_weight[size_t(l)] = Planes(m_sizes[size_t(l)], 1);
        }
        for (size_t k = 0; k < m_frames.size(); ++k)
            blendLevels(k);
        collapse();
        // Only the collapsed level 1 is read from here on.
        m_firstWeights.clear();
        m_image.clear();
        m_weight.clear();
    }
    return blendFirstLevel(depth);
}

bool acceptable(const std::vector<cv::Mat> &frames, const FusionWeights &weights, int depth)
{
    if (frames.empty() || (depth != CV_8U && depth != CV_16U))
        return false;
    for (const cv::Mat &frame : frames) {
        if (frame.empty() || frame.type() != CV_8UC3 || frame.size() != frames[0].size())
            return false;
    }
    const QVector<ToneMapParameter> &table = fusionParameters();
    return table[0].accepts(weights.contrast) && table[1].accepts(weights.saturation) &&
           table[2].accepts(weights.exposedness);
}

} // namespace

const QVector<ToneMapParameter> &fusionParameters()
{
    // Key, label, minimum, maximum, default, step; the paper's exponents are 1.
    static const QVector<ToneMapParameter> table{
        {QStringLiteral("contrast"), QStringLiteral("Contrast"), 0.0f, 2.0f, 1.0f, 0.05f},
        {QStringLiteral("saturation"), QStringLiteral("Saturation"), 0.0f, 2.0f, 1.0f, 0.05f},
        {QStringLiteral("exposedness"), QStringLiteral("Well-exposedness"), 0.0f, 2.0f, 1.0f, 0.05f}};
    return table;
}

cv::Mat fuseExposures(const std::vector<cv::Mat> &frames, const FusionWeights &weights, int depth,
                      int threadCount)
{
    if (!acceptable(frames, weights, depth))
        return cv::Mat();
    try {
        return Fusion(frames, weights, threadCount).picture(depth);
    } catch (const cv::Exception &) {
        return cv::Mat();
    } catch (const std::bad_alloc &) {
        return cv::Mat();
    }
}

namespace {

// Exposure fusion as one of the program's tone mappings: the same choice, controls and options as
// the operators of the map, but the picture is blended from the aligned photos.
class FusionToneMap : public ToneMapOperator
{
public:
    FusionToneMap()
        : ToneMapOperator(QStringLiteral("fusion"), QStringLiteral("Exposure fusion"), fusionParameters())
    {
    }

    bool usesFrames() const override { return true; }

private:
    cv::Mat map(const cv::Mat &, const QVector<float> &, int) const override { return cv::Mat(); }

    cv::Mat mapFrames(const std::vector<cv::Mat> &frames, const QVector<float> &values,
                      int depth) const override
    {
        FusionWeights weights;
        weights.contrast = values[0];
        weights.saturation = values[1];
        weights.exposedness = values[2];
        return fuseExposures(frames, weights, depth);
    }
};

} // namespace

std::unique_ptr<ToneMapOperator> createFusionToneMap()
{
    return std::make_unique<FusionToneMap>();
}
