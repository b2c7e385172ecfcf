#ifndef TONEMAPPING_H
#define TONEMAPPING_H

#include <opencv2/core.hpp>

// Reinhard tone mapping of a 32-bit float B, G, R radiance map into an 8-bit B, G, R picture:
// cv::TonemapReinhard with the four values, then × 255, rounded and clamped to 0 ... 255.
// The map is left unchanged.
//
// A map whose pixels are all the same has no key (the operator divides 0 by 0) and the library
// then returns scattered garbage; such a map gets only the operator's closing step, cv::Tonemap
// with the same gamma, which gives one flat colour.
cv::Mat toneMapReinhard(const cv::Mat &hdr, float gamma, float intensity, float lightAdapt, float colorAdapt);

#endif // TONEMAPPING_H
