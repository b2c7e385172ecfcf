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

    cv::Mat map = radiance;
    if (map.size() != sdr.size())
        cv::resize(radiance, map, sdr.size(), 0, 0,
                   sdr.total() < radiance.total() ? cv::INTER_AREA : cv::INTER_LINEAR);

    // The SDR picture in linear light, and both luminances.
    const bool deep = sdr.depth() == CV_16U;
    std::vector<float> decode(deep ? 65536 : 256);
    for (size_t i = 0; i < decode.size(); ++i)
        decode[i] = srgbToLinear(float(i) / float(decode.size() - 1));
    cv::Mat out(rows, cols, CV_32FC3);
    cv::Mat sdrLuma(rows, cols, CV_32F);
    cv::Mat mapLuma(rows, cols, CV_32F);
    tvx::forEachRowBand(rows, 32, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            float *o = out.ptr<float>(y);
            float *s = sdrLuma.ptr<float>(y);
            float *m = mapLuma.ptr<float>(y);
            const float *r = map.ptr<float>(y);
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
                m[x] = std::max(0.0f, LumaB * r[3 * x] + LumaG * r[3 * x + 1] + LumaR * r[3 * x + 2]);
            }
        }
    });
    if (headroomStops <= 0.0)
        return out;

    const double scale = sdrScaleOfMap(sdrLuma, mapLuma);
    const float floorLuma = 1.0f / 4096.0f;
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
                const double scene = std::log2(std::max(double(m[x]) * scale, 1e-9));
                const double own = std::log2(std::max(s[x], floorLuma));
                const double target = rollOffStops(scene, headroomStops);
                const double gainStops = std::max(0.0, target - own) * weight;
                // No channel beyond the headroom, whatever the SDR pixel's colour.
                const float peak = std::max({o[3 * x], o[3 * x + 1], o[3 * x + 2], floorLuma});
                const double limited = std::min(gainStops, headroomStops - std::log2(double(peak)));
                if (limited <= 0.0)
                    continue;
                const float gain = float(std::exp2(limited));
                o[3 * x] *= gain, o[3 * x + 1] *= gain, o[3 * x + 2] *= gain;
            }
        }
    });
    return out;
}
