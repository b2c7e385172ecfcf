#include "hdrrendition.h"

#include "rowbands.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr float LumaB = 0.0722f, LumaG = 0.7152f, LumaR = 0.2126f;

// Where the SDR picture starts to hand over to the map, and where it has handed over fully, in its
// own linear luminance. Below the first the rendition is the SDR picture itself.
constexpr float HandOverStart = 0.35f;
constexpr float HandOverEnd = 0.85f;

// The light of the map that stands for the SDR white: the median ratio of SDR to map luminance over
// the pixels that are bright but not yet near white in the SDR picture, where a tone curve is close
// to its shoulder. A picture without such pixels falls back to all lit pixels, then to the map's
// brightest.
double sdrScaleOfMap(const cv::Mat &sdrLuma, const cv::Mat &mapLuma)
{
    std::vector<float> ratios;
    std::vector<float> anyRatios;
    float brightest = 0.0f;
    // Every pixel of a small picture, one in 16 of a large one: a median does not need them all.
    const int step = sdrLuma.total() > 1000000 ? 4 : 1;
    for (int y = 0; y < sdrLuma.rows; y += step) {
        const float *s = sdrLuma.ptr<float>(y);
        const float *m = mapLuma.ptr<float>(y);
        for (int x = 0; x < sdrLuma.cols; x += step) {
            brightest = std::max(brightest, m[x]);
            if (!(m[x] > 0.0f) || !std::isfinite(m[x]))
                continue;
            const float ratio = s[x] / m[x];
            if (s[x] >= 0.3f && s[x] <= 0.8f)
                ratios.push_back(ratio);
            else if (s[x] >= 0.02f && s[x] < 0.98f)
                anyRatios.push_back(ratio);
        }
    }
    std::vector<float> &use = ratios.size() >= 64 ? ratios : anyRatios;
    if (&use == &anyRatios)
        use.insert(use.end(), ratios.begin(), ratios.end());
    if (use.empty())
        return brightest > 0.0f ? 1.0 / brightest : 1.0;
    auto middle = use.begin() + std::ptrdiff_t(use.size() / 2);
    std::nth_element(use.begin(), middle, use.end());
    return *middle;
}

float smoothStep(float from, float to, float x)
{
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// rollOffStops in single precision, its knee and the room above it given.
inline float rollOffStopsF(float stops, float knee, float room)
{
    if (stops <= knee)
        return stops;
    const float x = (stops - knee) / room;
    return knee + room * x / (1.0f + x);
}

} // namespace

float srgbToLinear(float coded)
{
    coded = std::clamp(coded, 0.0f, 1.0f);
    return coded <= 0.04045f ? coded / 12.92f : std::pow((coded + 0.055f) / 1.055f, 2.4f);
}

double rollOffStops(double stops, double headroomStops)
{
    // Straight up to a knee one stop below the headroom, then a shoulder x / (1 + x) that meets the
    // line with the same slope and approaches the headroom without reaching it.
    if (headroomStops <= 0.0)
        return std::min(stops, 0.0);
    const double knee = std::max(0.0, headroomStops - 1.0);
    const double room = headroomStops - knee;
    if (stops <= knee)
        return stops;
    const double x = (stops - knee) / room;
    return knee + room * x / (1.0 + x);
}

cv::Mat makeHdrRendition(const cv::Mat &sdr, const cv::Mat &radiance, double headroomStops)
{
    CV_Assert(!sdr.empty() && (sdr.type() == CV_8UC3 || sdr.type() == CV_16UC3));
    CV_Assert(!radiance.empty() && radiance.type() == CV_32FC3);
    headroomStops = std::clamp(headroomStops, 0.0, MaxHdrHeadroomStops);
    const int rows = sdr.rows;
    const int cols = sdr.cols;

    // The rendition needs only the map's luminance: taken at the picture's size in one pass where
    // the map is the picture's size or twice it (the gain map's half-size rendition), else from the
    // full map's luminance scaled to the picture.
    cv::Mat mapLuma(rows, cols, CV_32F);
    const bool same = radiance.cols == cols && radiance.rows == rows;
    const bool twice = (radiance.cols + 1) / 2 == cols && (radiance.rows + 1) / 2 == rows;
    const int factor = same ? 1 : twice ? 2 : 0;
    if (factor > 0) {
        tvx::forEachRowBand(rows, 32, [&](int, int first, int end) {
            for (int y = first; y < end; ++y) {
                float *m = mapLuma.ptr<float>(y);
                const int y0 = y * factor, y1 = std::min(radiance.rows, y0 + factor);
                for (int x = 0; x < cols; ++x) {
                    const int x0 = x * factor, x1 = std::min(radiance.cols, x0 + factor);
                    float sum = 0.0f;
                    for (int yy = y0; yy < y1; ++yy) {
                        const float *r = radiance.ptr<float>(yy);
                        for (int xx = x0; xx < x1; ++xx)
                            sum += LumaB * r[3 * xx] + LumaG * r[3 * xx + 1] + LumaR * r[3 * xx + 2];
                    }
                    m[x] = std::max(0.0f, sum / float((y1 - y0) * (x1 - x0)));
                }
            }
        });
    } else {
        cv::Mat fullLuma(radiance.rows, radiance.cols, CV_32F);
        tvx::forEachRowBand(radiance.rows, 32, [&](int, int first, int end) {
            for (int y = first; y < end; ++y) {
                const float *r = radiance.ptr<float>(y);
                float *m = fullLuma.ptr<float>(y);
                for (int x = 0; x < radiance.cols; ++x)
                    m[x] = std::max(0.0f, LumaB * r[3 * x] + LumaG * r[3 * x + 1] + LumaR * r[3 * x + 2]);
            }
        });
        cv::resize(fullLuma, mapLuma, sdr.size(), 0, 0,
                   sdr.total() < radiance.total() ? cv::INTER_AREA : cv::INTER_LINEAR);
    }

    // The SDR picture in linear light, and its luminance.
    const bool deep = sdr.depth() == CV_16U;
    std::vector<float> decode(deep ? 65536 : 256);
    for (size_t i = 0; i < decode.size(); ++i)
        decode[i] = srgbToLinear(float(i) / float(decode.size() - 1));
    cv::Mat out(rows, cols, CV_32FC3);
    cv::Mat sdrLuma(rows, cols, CV_32F);
    tvx::forEachRowBand(rows, 32, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            float *o = out.ptr<float>(y);
            float *s = sdrLuma.ptr<float>(y);
            for (int x = 0; x < cols; ++x) {
                float b, g, red;
                if (deep) {
                    const ushort *p = sdr.ptr<ushort>(y) + 3 * x;
                    b = decode[p[0]], g = decode[p[1]], red = decode[p[2]];
                } else {
                    const uchar *p = sdr.ptr<uchar>(y) + 3 * x;
                    b = decode[p[0]], g = decode[p[1]], red = decode[p[2]];
                }
                o[3 * x] = b, o[3 * x + 1] = g, o[3 * x + 2] = red;
                s[x] = LumaB * b + LumaG * g + LumaR * red;
            }
        }
    });
    if (headroomStops <= 0.0)
        return out;

    const float scale = float(sdrScaleOfMap(sdrLuma, mapLuma));
    const float floorLuma = 1.0f / 4096.0f;
    const float headroom = float(headroomStops);
    const float knee = float(std::max(0.0, headroomStops - 1.0));
    const float room = headroom - knee;
    tvx::forEachRowBand(rows, 32, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            float *o = out.ptr<float>(y);
            const float *s = sdrLuma.ptr<float>(y);
            const float *m = mapLuma.ptr<float>(y);
            for (int x = 0; x < cols; ++x) {
                const float weight = smoothStep(HandOverStart, HandOverEnd, s[x]);
                if (weight <= 0.0f)
                    continue;
                // The scene's brightness in stops above the SDR white, rolled off into the headroom,
                // against the SDR pixel's own: the gain restores what the tone curve took away.
                const float scene = std::log2(std::max(m[x] * scale, 1e-9f));
                const float own = std::log2(std::max(s[x], floorLuma));
                const float target = rollOffStopsF(scene, knee, room);
                const float gainStops = std::max(0.0f, target - own) * weight;
                if (gainStops <= 0.0f)
                    continue;
                // No channel beyond the headroom, whatever the SDR pixel's colour.
                const float peak = std::max({o[3 * x], o[3 * x + 1], o[3 * x + 2], floorLuma});
                const float limited = std::min(gainStops, headroom - std::log2(peak));
                if (limited <= 0.0f)
                    continue;
                const float gain = std::exp2(limited);
                o[3 * x] *= gain, o[3 * x + 1] *= gain, o[3 * x + 2] *= gain;
            }
        }
    });
    return out;
}
