#ifndef IMAGECONVERSION_H
#define IMAGECONVERSION_H

#include <QImage>
#include <opencv2/core.hpp>

// Indexed8 -> CV_8UC1 (index as grey), RGB32/ARGB32/ARGB32_Premultiplied -> CV_8UC4 (B, G, R, A),
// RGB888 -> CV_8UC3 in B, G, R order; anything else -> empty matrix.
// Without clone the 1- and 4-channel results share the picture's pixels.
cv::Mat qImageToMat(const QImage &image, bool clone);

// CV_8UC1 -> Indexed8 with a grey table, CV_8UC3 (B, G, R) -> RGB888, CV_8UC4 -> ARGB32;
// any other type -> null picture. The result always owns its pixels.
QImage matToQImage(const cv::Mat &mat);

#endif // IMAGECONVERSION_H
