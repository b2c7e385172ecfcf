#ifndef TONEMAPREINHARD_H
#define TONEMAPREINHARD_H

#include "tonemapoperator.h"
#include "tonemapsettings.h"

#include <opencv2/core.hpp>

#include <memory>

// Reinhard's global operator, as the library's cv::TonemapReinhard computes it after
// E. Reinhard and K. Devlin, "Dynamic range reduction inspired by photoreceptor physiology",
// IEEE Transactions on Visualization and Computer Graphics 11 (1), 2005, pp. 13-24: each value v
// is compressed to v / (v + (f × a)^m), where a is the level it adapts to and the exponent m
// follows the map's log-grey key, then normalised and raised to 1 / gamma. Operator "reinhard", the
// program's default. Its values, in this order (ranges and defaults in its table, in the .cpp):
//   gamma        the closing power 1 / gamma
//   intensity    f = e^-intensity: higher is brighter
//   light-adapt  0 adapts each value to the whole picture, 1 to its own pixel
//   color-adapt  0 adapts to the pixel's grey, 1 to each channel on its own
std::unique_ptr<ToneMapOperator> createReinhardToneMap();

// The operator with these values as given (the four-value forms of the engine and the worker);
// isValid() says whether they are in range.
ToneMapSettings reinhardToneMapping(float gamma, float intensity, float lightAdapt, float colorAdapt);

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

#endif // TONEMAPREINHARD_H
