#ifndef IMAGECONVERSION_H
#define IMAGECONVERSION_H

#include <QImage>
#include <opencv2/core.hpp>

// Indexed8 -> CV_8UC1 (index as grey), RGB32/ARGB32/ARGB32_Premultiplied -> CV_8UC4 (B, G, R, A),
// RGB888 -> CV_8UC3 in B, G, R order; anything else -> empty matrix.
// Without clone the 1- and 4-channel results share the picture's pixels.
cv::Mat qImageToMat(const QImage &image, bool clone);

// Any picture as CV_8UC3 in B, G, R order, the bytes convertToFormat(Format_RGB888) would give;
// empty when there is no memory. RGB32 (what the JPEG decoder gives) goes there in one pass.
cv::Mat qImageToBgr(const QImage &image);

// CV_8UC1 -> Indexed8 with a grey table, CV_8UC3 (B, G, R) -> RGB888, CV_8UC4 -> ARGB32;
// any other type -> null picture. The result always owns its pixels.
QImage matToQImage(const cv::Mat &mat);

// Matrices on the memory of tvx::allocateLarge (large pages for large ones). Install it as the
// default of every matrix, OpenCV's own included, with holdMatricesOnLargePages() first thing in
// main(); code that wants it whatever the default sets a matrix's allocator before create().
cv::MatAllocator *largePageAllocator();
void holdMatricesOnLargePages();

// An uninitialised picture on the memory of tvx::allocateLarge; null when there is no memory.
// Given to QImageReader::read, a decoder that writes into a picture of its size and format as it
// finds it (Qt's JPEG reader does) decodes straight onto large pages.
QImage largePageImage(const QSize &size, QImage::Format format);

#endif // IMAGECONVERSION_H
