#ifndef MTBREFERENCE_H
#define MTBREFERENCE_H

#include <opencv2/core.hpp>

#include <vector>

// Plain forms of the median-threshold-bitmap alignment: one byte per bitmap pixel, every
// candidate shift materialised, one thread. They are what the packed forms of mtbbitmaps.h and
// AlignIndexMTBImpl are checked against, and the baseline of the benchmark.

// tb = 255 where grey > median, eb = 255 where min(|grey - median|, 255) > excludeRange.
void mtbReferenceBitmaps(const cv::Mat &grey, int excludeRange, cv::Mat &tb, cv::Mat &eb);

// src displaced by shift into a zero picture of its size and type.
void mtbReferenceShiftMat(const cv::Mat &src, cv::Mat &dst, cv::Point shift);

// The shift that moves grey1 onto grey0.
cv::Point mtbReferenceShift(const cv::Mat &grey0, const cv::Mat &grey1, int maxBits, int excludeRange);

// Aligns every picture to picture `index` (the middle one when negative) and, with cut, crops all
// of them to the area every shifted picture covers. Returns the shifts.
std::vector<cv::Point> mtbReferenceAlign(const std::vector<cv::Mat> &src, std::vector<cv::Mat> &dst,
                                         int index, int maxBits, int excludeRange, bool cut);

#endif // MTBREFERENCE_H
