#ifndef TONEMAPPING_H
#define TONEMAPPING_H

#include <opencv2/core.hpp>

// The four values of the Reinhard operator, in the operator's order.
struct ToneMapSettings
{
    float gamma;
    float intensity;
    float lightAdapt;
    float colorAdapt;
};

// What the program tone-maps every merge with; the command-line tool and the tests use the same
// values, so that the tool's picture is the program's.
constexpr ToneMapSettings DefaultToneMapping{1.5f, 0.0f, 0.0f, 0.0f};

// Reinhard tone mapping of a 32-bit float B, G, R radiance map into an 8-bit B, G, R picture:
// cv::TonemapReinhard with the four values, then × 255, rounded and clamped to 0 ... 255.
// The map is left unchanged.
//
// A map whose pixels are all the same has no key (the operator divides 0 by 0) and the library
// then returns scattered garbage; such a map gets only the operator's closing step, cv::Tonemap
// with the same gamma, which gives one flat colour.
cv::Mat toneMapReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt);

// The same tone mapping computed by our own code in single precision, over bands of rows on all
// cores, with no full-size matrix besides the 8-bit result: one read for the map's minimum and
// maximum, one for the grey statistics that set the key (they depend on that normalisation),
// and one that writes the bytes. With light adaptation 0 each channel's compression v / (a + v)
// is monotonic, so its extremes come from the channel's extremes; otherwise one more read finds
// them. The library's own log and exp routines are used, in its order of operations, so the
// bytes equal the library's but for rare differences of 1 (a few bytes in a million on the
// benchmark's map). On three 24-megapixel photos on two cores it takes 0.18 to 0.3 s where the library's
// operator takes 1.9 to 2.3 s (tools/bench/hdr).
//
// When the grey values of the map are all equal the key is undefined (the library divides 0 by
// 0 and returns garbage); such a map gets the closing step alone, as toneMapReinhard does for a
// uniform map.
cv::Mat toneMapReinhardFused(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt,
                             float colorAdapt);

// The same operator and code path with 16 bits per channel (CV_16UC3): the closing step scales
// by 65535 in place of 255, so the 8-bit picture is this one's rounding (each byte within 1 of
// the top 8 bits of the 16-bit value).
cv::Mat toneMapReinhardFused16(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt,
                               float colorAdapt);

#endif // TONEMAPPING_H
