#include "tonemapreinhard.h"

#include "rowbands.h"

#include <opencv2/core/hal/hal.hpp>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/photo.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool allPixelsEqual(const cv::Mat &image)
{
    if (image.empty())
        return false;
    const size_t pixelBytes = image.elemSize();
    const uchar *first = image.ptr(0);
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr(y);
        for (int x = 0; x < image.cols; ++x) {
            if (std::memcmp(row + size_t(x) * pixelBytes, first, pixelBytes) != 0)
                return false;
        }
    }
    return true;
}

constexpr int ToneBandRows = 16;

double fullScale(int depth)
{
    return depth == CV_16U ? 65535.0 : 255.0;
}

// Single-precision arithmetic in the library's order. Where the library's vector code runs with
// fused multiply-adds (its AVX2 build on such processors) its results differ from these in the
// last bit now and then; emulating the fused rounding through double precision made the whole
// tone mapping a third slower for about 4 bytes in a million (tools/bench/hdr).

// The library's (v - min) / (max - min), applied as v × scale + offset with single-precision
// factors; the identity when the range is too small to divide by, as there.
struct Normalisation
{
    float scale = 1.0f;
    float offset = 0.0f;

    static Normalisation between(double minimum, double maximum)
    {
        Normalisation n;
        if (maximum - minimum > DBL_EPSILON) {
            const double scale = 1.0 / (maximum - minimum);
            n.scale = float(scale);
            n.offset = float(-minimum * scale);
        }
        return n;
    }
    float operator()(float v) const { return v * scale + offset; }
};

// The library's RGB-to-grey weights on the B, G, R data as stored (channel 0 taken as red).
inline float grey(float c0, float c1, float c2)
{
    return c0 * 0.299f + c1 * 0.587f + c2 * 0.114f;
}

inline float compress(float v, float adapt)
{
    return v * (1.0f / (adapt + v));
}

// x^power, in place, with the library's results: for a power that is not whole its pow takes
// exp(log x × power) through its own exp and log routines, with the product rounded from double,
// and (as 4.6 does, whatever its documentation says) NaN for x < 0; a whole power or ±1/2 has
// routines of its own, so those go to it. Its own loop
// over a row is scalar and took a seventh of the tone mapping's time. scratch: count floats.
void powInPlace(float *__restrict values, int count, double power, float *__restrict scratch)
{
    if (power == std::round(power) || std::fabs(std::fabs(power) - 0.5) < DBL_EPSILON) {
        cv::Mat row(1, count, CV_32F, values);
        cv::pow(row, power, row);
        return;
    }
    cv::hal::log32f(values, scratch, count);
    for (int i = 0; i < count; ++i)
        scratch[i] = float(double(scratch[i]) * power);
    cv::hal::exp32f(scratch, scratch, count);
    for (int i = 0; i < count; ++i) {
        const float result = scratch[i];
        values[i] = values[i] >= 0.0f ? result : NAN;
    }
}

// Loops the compiler does not vectorise by itself are written with the library's portable
// vector types; the plain loops that follow them finish the rows and are the whole of it where
// there are none.

// A double sum in four lanes, added up in a fixed order.
double sumOf(const float *v, int count)
{
    double lane[4] = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        for (int k = 0; k < 4; ++k)
            lane[k] += double(v[i + k]);
    }
    for (; i < count; ++i)
        lane[0] += double(v[i]);
    return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

// Smallest and largest of count values, taking not-a-number values for none (as the library's
// minimum and maximum do).
void extremesOf(const float *v, int count, float &minimum, float &maximum)
{
    int i = 0;
#if CV_SIMD
    const int lanes = cv::v_float32::nlanes;
    if (count >= lanes) {
        cv::v_float32 low = cv::vx_setall_f32(minimum), high = cv::vx_setall_f32(maximum);
        for (; i + lanes <= count; i += lanes) {
            const cv::v_float32 x = cv::vx_load(v + i);
            low = cv::v_min(x, low);
            high = cv::v_max(x, high);
        }
        minimum = cv::v_reduce_min(low);
        maximum = cv::v_reduce_max(high);
    }
#endif
    for (; i < count; ++i) {
        minimum = std::min(minimum, v[i]);
        maximum = std::max(maximum, v[i]);
    }
}

// Grey values of a row of normalised B, G, R values.
void greyRow(const float *n, float *g, int cols)
{
    int x = 0;
#if CV_SIMD
    const int lanes = cv::v_float32::nlanes;
    const cv::v_float32 w0 = cv::vx_setall_f32(0.299f), w1 = cv::vx_setall_f32(0.587f),
                        w2 = cv::vx_setall_f32(0.114f);
    for (; x + lanes <= cols; x += lanes) {
        cv::v_float32 c0, c1, c2;
        cv::v_load_deinterleave(n + 3 * x, c0, c1, c2);
        cv::v_store(g + x, c0 * w0 + c1 * w1 + c2 * w2);
    }
#endif
    for (; x < cols; ++x)
        g[x] = grey(n[3 * x], n[3 * x + 1], n[3 * x + 2]);
}

struct ChannelExtremes
{
    float minimum[3] = {INFINITY, INFINITY, INFINITY};
    float maximum[3] = {-INFINITY, -INFINITY, -INFINITY};

    void addRow(const float *v, int count)
    {
        int i = 0;
#if CV_SIMD
        // Three vectors hold a whole number of pixels: lane j of vector k holds channel
        // (k × lanes + j) mod 3 throughout.
        constexpr int lanes = cv::v_float32::nlanes;
        if (count >= 3 * lanes) {
            float pattern[3 * lanes];
            cv::v_float32 low[3], high[3];
            for (int k = 0; k < 3; ++k) {
                for (int j = 0; j < lanes; ++j)
                    pattern[j] = minimum[(k * lanes + j) % 3];
                low[k] = cv::vx_load(pattern);
                for (int j = 0; j < lanes; ++j)
                    pattern[j] = maximum[(k * lanes + j) % 3];
                high[k] = cv::vx_load(pattern);
            }
            for (; i + 3 * lanes <= count; i += 3 * lanes) {
                for (int k = 0; k < 3; ++k) {
                    const cv::v_float32 x = cv::vx_load(v + i + k * lanes);
                    low[k] = cv::v_min(x, low[k]);
                    high[k] = cv::v_max(x, high[k]);
                }
            }
            for (int k = 0; k < 3; ++k) {
                cv::v_store(pattern, low[k]);
                for (int j = 0; j < lanes; ++j)
                    minimum[(k * lanes + j) % 3] = std::min(minimum[(k * lanes + j) % 3], pattern[j]);
                cv::v_store(pattern, high[k]);
                for (int j = 0; j < lanes; ++j)
                    maximum[(k * lanes + j) % 3] = std::max(maximum[(k * lanes + j) % 3], pattern[j]);
            }
        }
#endif
        for (; i < count; ++i) {
            minimum[i % 3] = std::min(minimum[i % 3], v[i]);
            maximum[i % 3] = std::max(maximum[i % 3], v[i]);
        }
    }
    void add(const ChannelExtremes &other)
    {
        for (int c = 0; c < 3; ++c) {
            minimum[c] = std::min(minimum[c], other.minimum[c]);
            maximum[c] = std::max(maximum[c], other.maximum[c]);
        }
    }
    double overallMinimum() const
    {
        return std::min({minimum[0], minimum[1], minimum[2]});
    }
    double overallMaximum() const
    {
        return std::max({maximum[0], maximum[1], maximum[2]});
    }
};

struct GreyStatistics
{
    double logSum = 0.0;
    float logMinimum = INFINITY;
    float logMaximum = -INFINITY;
    double greySum = 0.0;
    double channelSum[3] = {0.0, 0.0, 0.0};

    void add(const GreyStatistics &other)
    {
        logSum += other.logSum;
        logMinimum = std::min(logMinimum, other.logMinimum);
        logMaximum = std::max(logMaximum, other.logMaximum);
        greySum += other.greySum;
        for (int c = 0; c < 3; ++c)
            channelSum[c] += other.channelSum[c];
    }
};

// Runs fn(rowBegin, rowEnd, partial) per band and adds the partial results up in band order, so
// that the sums do not depend on the number of threads.
template <class Partial, class Fn> Partial reduceRowBands(int rows, Fn &&fn)
{
    std::vector<Partial> partial(static_cast<size_t>(tvx::rowBandCount(rows, ToneBandRows)));
    tvx::forEachRowBand(rows, ToneBandRows, [&](int band, int rowBegin, int rowEnd) {
        fn(rowBegin, rowEnd, partial[size_t(band)]);
    });
    Partial total;
    for (const Partial &p : partial)
        total.add(p);
    return total;
}

class ReinhardMapping
{
public:
    ReinhardMapping(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt)
        : m_hdr(hdr), m_values(3 * hdr.cols), m_power(1.0f / gamma), m_lightAdapt(lightAdapt),
          m_colorAdapt(colorAdapt)
    {
        const ChannelExtremes extremes =
            reduceRowBands<ChannelExtremes>(hdr.rows, [&](int rowBegin, int rowEnd, ChannelExtremes &e) {
                for (int y = rowBegin; y < rowEnd; ++y)
                    e.addRow(hdr.ptr<float>(y), m_values);
            });
        m_first = Normalisation::between(extremes.overallMinimum(), extremes.overallMaximum());

        const GreyStatistics stats = reduceRowBands<GreyStatistics>(
            hdr.rows, [&](int rowBegin, int rowEnd, GreyStatistics &s) { gatherGrey(rowBegin, rowEnd, s); });
        // All grey values equal: no key. The closing step alone, as for a uniform map.
        m_compress = stats.logMaximum > stats.logMinimum;
        if (!m_compress)
            return;

        const double count = double(hdr.total());
        const float logMean = float(stats.logSum / count);
        const float key = float((double(stats.logMaximum) - double(logMean)) /
                                (double(stats.logMaximum) - double(stats.logMinimum)));
        m_mapKey = 0.3f + 0.7f * std::pow(key, 1.4f);
        m_intensity = std::exp(-intensity);
        const float greyMean = float(stats.greySum / count);
        for (int c = 0; c < 3; ++c) {
            m_global[c] = colorAdapt * float(stats.channelSum[c] / count) + (1.0f - colorAdapt) * greyMean;
            float adapt = m_global[c] * m_intensity, scratch;
            powInPlace(&adapt, 1, m_mapKey, &scratch);
            m_adapt[c] = adapt;
        }

        // v / (a + v) rises with v: with a constant a per channel the compressed extremes are
        // those of the channel's extremes (up to the last bit: two roundings need not keep the
        // order of neighbouring values).
        double minimum = INFINITY, maximum = -INFINITY;
        if (m_lightAdapt == 0.0f) {
            for (int c = 0; c < 3; ++c) {
                minimum = std::min(minimum, double(compress(m_first(extremes.minimum[c]), m_adapt[c])));
                maximum = std::max(maximum, double(compress(m_first(extremes.maximum[c]), m_adapt[c])));
            }
        } else {
            const ChannelExtremes compressed =
                reduceRowBands<ChannelExtremes>(hdr.rows, [&](int rowBegin, int rowEnd, ChannelExtremes &e) {
                    std::vector<float> values(m_values), adapt(m_values), scratch(m_values);
                    for (int y = rowBegin; y < rowEnd; ++y) {
                        compressRow(y, values.data(), adapt.data(), scratch.data());
                        e.addRow(values.data(), m_values);
                    }
                });
            minimum = compressed.overallMinimum();
            maximum = compressed.overallMaximum();
        }
        m_second = Normalisation::between(minimum, maximum);
    }

    // depth CV_8U: × 255; CV_16U: × 65535; the values before that step are the same.
    cv::Mat picture(int depth) const
    {
        cv::Mat result(m_hdr.size(), CV_MAKETYPE(depth, 3));
        tvx::forEachRowBand(m_hdr.rows, ToneBandRows,
                            [&](int, int rowBegin, int rowEnd) { writeRows(rowBegin, rowEnd, result); });
        return result;
    }

private:
    void gatherGrey(int rowBegin, int rowEnd, GreyStatistics &s) const
    {
        const int cols = m_hdr.cols;
        std::vector<float> normalised(m_values), greys(static_cast<size_t>(cols));
        float *n = normalised.data();
        float *g = greys.data();
        for (int y = rowBegin; y < rowEnd; ++y) {
            const float *p = m_hdr.ptr<float>(y);
            for (int i = 0; i < m_values; ++i)
                n[i] = m_first(p[i]);
            greyRow(n, g, cols);
            s.greySum += sumOf(g, cols);
            if (m_colorAdapt != 0.0f) {
                for (int x = 0; x < cols; ++x) {
                    for (int c = 0; c < 3; ++c)
                        s.channelSum[c] += double(n[3 * x + c]);
                }
            }

            for (int x = 0; x < cols; ++x)
                g[x] = g[x] < 1e-4f ? 1e-4f : g[x];
            cv::hal::log32f(g, g, cols);
            s.logSum += sumOf(g, cols);
            extremesOf(g, cols, s.logMinimum, s.logMaximum);
        }
    }

    // Row y compressed with light adaptation other than 0: each value against its own
    // adaptation level, a mix of itself, its pixel's grey and the global level.
    void compressRow(int y, float *values, float *adapt, float *scratch) const
    {
        const float *p = m_hdr.ptr<float>(y);
        for (int i = 0; i < m_values; i += 3) {
            const float n[3] = {m_first(p[i]), m_first(p[i + 1]), m_first(p[i + 2])};
            const float g = grey(n[0], n[1], n[2]);
            for (int c = 0; c < 3; ++c) {
                values[i + c] = n[c];
                const float own = n[c] * m_colorAdapt + g * (1.0f - m_colorAdapt);
                const float mixed = own * m_lightAdapt + (1.0f - m_lightAdapt) * m_global[c];
                adapt[i + c] = mixed * m_intensity;
            }
        }
        powInPlace(adapt, m_values, m_mapKey, scratch);
        for (int i = 0; i < m_values; ++i)
            values[i] = compress(values[i], adapt[i]);
    }

    void writeRows(int rowBegin, int rowEnd, cv::Mat &result) const
    {
        std::vector<float> values(m_values), adapt(m_values), scratch(m_values);
        float *v = values.data();
        float *a = adapt.data();
        if (m_compress && m_lightAdapt == 0.0f) {
            for (int i = 0; i < m_values; ++i)
                a[i] = m_adapt[i % 3];
        }
        cv::Mat valueRow(1, m_values, CV_32F, v);
        for (int y = rowBegin; y < rowEnd; ++y) {
            const float *p = m_hdr.ptr<float>(y);
            if (!m_compress) {
                for (int i = 0; i < m_values; ++i)
                    v[i] = m_first(p[i]);
            } else if (m_lightAdapt == 0.0f) {
                for (int i = 0; i < m_values; ++i)
                    v[i] = m_second(compress(m_first(p[i]), a[i]));
            } else {
                compressRow(y, v, a, scratch.data());
                for (int i = 0; i < m_values; ++i)
                    v[i] = m_second(v[i]);
            }
            powInPlace(v, m_values, m_power, scratch.data());
            // × the largest value, rounded to nearest even and clamped, by the library's conversion.
            cv::Mat outRow(1, m_values, result.depth(), result.ptr(y));
            valueRow.convertTo(outRow, result.depth(), fullScale(result.depth()));
        }
    }

    const cv::Mat &m_hdr;
    const int m_values; // per row
    const double m_power;
    const float m_lightAdapt;
    const float m_colorAdapt;
    Normalisation m_first;
    bool m_compress = false;
    float m_mapKey = 1.0f;
    float m_intensity = 1.0f;
    float m_global[3] = {0.0f, 0.0f, 0.0f};
    float m_adapt[3] = {0.0f, 0.0f, 0.0f};
    Normalisation m_second;
};

} // namespace

namespace {

cv::Mat libraryReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt,
                        int depth)
{
    cv::Mat ldr;
    if (allPixelsEqual(hdr))
        cv::createTonemap(gamma)->process(hdr, ldr);
    else
        cv::createTonemapReinhard(gamma, intensity, lightAdapt, colorAdapt)->process(hdr, ldr);
    // Scaled in place: the same values as a scaled copy, one full-size picture fewer.
    ldr.convertTo(ldr, CV_32F, fullScale(depth));
    cv::Mat out;
    ldr.convertTo(out, CV_MAKETYPE(depth, 3), 1.0, 0.0);
    return out;
}

cv::Mat fusedReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt,
                      int depth)
{
    if (hdr.empty() || hdr.type() != CV_32FC3)
        return libraryReinhard(hdr, gamma, intensity, lightAdapt, colorAdapt, depth);
    return ReinhardMapping(hdr, gamma, intensity, lightAdapt, colorAdapt).picture(depth);
}

} // namespace

cv::Mat toneMapReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    return libraryReinhard(hdr, gamma, intensity, lightAdapt, colorAdapt, CV_8U);
}

cv::Mat toneMapReinhardFused(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt,
                             float colorAdapt)
{
    return fusedReinhard(hdr, gamma, intensity, lightAdapt, colorAdapt, CV_8U);
}

cv::Mat toneMapReinhardFused16(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt,
                               float colorAdapt)
{
    return fusedReinhard(hdr, gamma, intensity, lightAdapt, colorAdapt, CV_16U);
}

namespace {

constexpr char ReinhardId[] = "reinhard";

class ReinhardToneMap : public ToneMapOperator
{
public:
    // Key, label, minimum, maximum, default, step. Gamma stays clear of 0 (an infinite power);
    // intensity, light and colour adaptation keep to the ranges the library documents.
    ReinhardToneMap()
        : ToneMapOperator(
              QLatin1String(ReinhardId), QStringLiteral("Reinhard"),
              {{QStringLiteral("gamma"), QStringLiteral("Gamma"), 0.1f, 5.0f, 1.5f, 0.05f},
               {QStringLiteral("intensity"), QStringLiteral("Intensity"), -8.0f, 8.0f, 0.0f, 0.1f},
               {QStringLiteral("light-adapt"), QStringLiteral("Light adaptation"), 0.0f, 1.0f, 0.0f, 0.01f},
               {QStringLiteral("color-adapt"), QStringLiteral("Colour adaptation"), 0.0f, 1.0f, 0.0f, 0.01f}})
    {
    }

private:
    cv::Mat map(const cv::Mat &hdr, const QVector<float> &values, int depth) const override
    {
        return fusedReinhard(hdr, values[0], values[1], values[2], values[3], depth);
    }
};

} // namespace

std::unique_ptr<ToneMapOperator> createReinhardToneMap()
{
    return std::make_unique<ReinhardToneMap>();
}

ToneMapSettings reinhardToneMapping(float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    return ToneMapSettings(QLatin1String(ReinhardId), {gamma, intensity, lightAdapt, colorAdapt});
}
