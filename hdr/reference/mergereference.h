#ifndef MERGEREFERENCE_H
#define MERGEREFERENCE_H

#include <opencv2/core.hpp>

#include <vector>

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

// The single library call: the reference of the banded and fused forms.
void mergeDebevecReference(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                           const cv::Mat &response, cv::Mat &hdr);

#endif // MERGEREFERENCE_H
