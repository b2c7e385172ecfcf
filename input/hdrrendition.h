#ifndef HDRRENDITION_H
#define HDRRENDITION_H

#include <opencv2/core.hpp>

// How a finished picture is shown on an HDR screen: the SDR picture as it is, its white at the
// reference white of 203 cd/m², with the highlights that the radiance map holds above that white
// restored, up to headroomStops above it and rolled off smoothly towards that limit. Shadows and
// middle tones keep the SDR look; only where the SDR picture nears white does the rendition draw on
// the map, so the HDR picture is the same picture with its highlights back, not another tone mapping.

// The headroom, in stops above the SDR white, that the program writes unless told otherwise
// (203 cd/m² × 8 ≈ 1,600 cd/m²).
constexpr double DefaultHdrHeadroomStops = 3.0;
constexpr double MaxHdrHeadroomStops = 5.6; // 203 × 2^5.6 ≈ 9,850 cd/m², within PQ's 10,000

// sdr: the finished picture, CV_8UC3 or CV_16UC3, blue-green-red, sRGB. radiance: the map it was
// tone-mapped from (CV_32FC3 BGR, linear, any scale), at the picture's size or any other (scaled to
// it). Returns CV_32FC3 BGR, linear Rec. 709 light, 1.0 = the SDR white, at most 2^headroomStops.
cv::Mat makeHdrRendition(const cv::Mat &sdr, const cv::Mat &radiance, double headroomStops);

// The pieces, for tests: the linear value of an sRGB-coded one (0..1 in, 0..1 out); and the
// rolled-off brightness, in stops above the SDR white, of light that is `stops` above it.
float srgbToLinear(float coded);
double rollOffStops(double stops, double headroomStops);

#endif // HDRRENDITION_H
