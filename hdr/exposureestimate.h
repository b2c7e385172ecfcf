#ifndef EXPOSUREESTIMATE_H
#define EXPOSUREESTIMATE_H

#include <QImage>

#include <array>
#include <cstdint>

// Linear-light weight of each 8-bit luma: round(4095 × sRGB decoding of y / 255).
const std::array<int, 256> &exposureWeights();

// Brightness estimate of a picture for sets without usable exposure times: 880.64 divided by the
// mean linear weight (× 64 / pixel count) of the BT.601 limited-range luma sampled at every pixel
// whose column and row are multiples of 8; 1.0 for a picture without pixels. The luma comes from
// libyuv's ARGBToYUY2 on the picture in QImage::Format_RGB32 form (other formats are converted
// first). Only the sampled pixels are converted. The caller takes 1 / estimate as the exposure.
double estimateExposure(const QImage &image);

// The picture in QImage::Format_RGB32 form (shared when it already is).
QImage asRgb32(const QImage &image);

// 880.64 over the mean weight (x 64 per pixel) of a weight sum over a width x height picture;
// 1.0 when that mean is not positive.
double estimateFromWeightSum(int64_t sum, int width, int height);

#endif // EXPOSUREESTIMATE_H
