#ifndef HDRMERGE_H
#define HDRMERGE_H

#include <opencv2/core.hpp>

#include <vector>

// Camera response from pictures of known exposure times: cv::CalibrateDebevec with 70 samples
// on a regular grid and smoothness 10. Returns false, with the library's message written as a
// diagnostic line and response left as it was, when the library raises an error.
bool calibrateDebevec(const std::vector<cv::Mat> &images, const std::vector<float> &times, cv::Mat &response);

// Debevec merge into a 32-bit float radiance map, bit for bit what one
// cv::MergeDebevec::process(images, hdr, times, response) call gives (an empty response meaning a
// linear one). The merge is per pixel, so it runs as one such call per band of 64 rows on all
// cores: every band but the last holds a multiple of 64 values per plane, so the library's
// vector loops leave the same values to their scalar tails as in one call. The temporaries of a
// call are a band's size instead of the picture's: on three 24-megapixel photos on two cores it
// takes 0.6 s where the single call takes 3 to 7 s, most of that spent faulting in about a
// gigabyte of full-size temporaries (tools/bench/hdr).
void mergeDebevecBanded(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                        const cv::Mat &response, cv::Mat &hdr);

// The same merge computed by our own code in one fused pass over bands of rows on all cores, in
// the library's single-precision arithmetic and order, with no full-size temporaries beyond the
// result. Per pixel: the weight is the mean of the three channels' triangle weights (z + 1 below
// 128, 256 - z from there), the radiance is exp(sum of weight x (log response - log time) /
// sum of weights). The library's own exp and log routines are used and its rounding is kept
// (the mean weight is the sum times the float 1/3, the sum is multiplied by the reciprocal of the
// weight sum), so the map has come out bit for bit the library's on every set tried. On three
// 24-megapixel photos on two cores it takes 0.15 to 0.26 s where the single call takes 4.0 to
// 5.9 s and the banded calls 0.6 to 1.3 s (tools/bench/hdr). Sets the library refuses (unequal counts, sizes
// or types, a response that is not 256 x 1 of the pictures' channels) or that are not 8-bit B, G, R go to the
// single library call, which raises its own error.
void mergeDebevecFused(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                       const cv::Mat &response, cv::Mat &hdr);

// The single library call: the reference of the banded and fused forms.
void mergeDebevecReference(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                           const cv::Mat &response, cv::Mat &hdr);

#endif // HDRMERGE_H
