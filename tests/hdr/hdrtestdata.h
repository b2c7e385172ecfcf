#ifndef HDRTESTDATA_H
#define HDRTESTDATA_H

#include "imageconversion.h"
#include "imagereading.h"
#include "testdata.h"

#include <QDir>
#include <QStringList>
#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// The files of one bracketed set (brackets/room, ghost or memorial) in name order.
inline QStringList bracketFiles(const QString &set)
{
    const QDir dir(testDataDir().filePath("brackets/" + set));
    QStringList files;
    for (const QString &name : dir.entryList({"*.jpg", "*.JPG", "*.png"}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// A photo as the engine holds it: 8-bit B, G, R.
inline cv::Mat loadBgr(const QString &path)
{
    return qImageToMat(readImage(path).convertToFormat(QImage::Format_RGB888), true);
}

inline std::vector<cv::Mat> loadBgr(const QStringList &paths)
{
    std::vector<cv::Mat> pictures;
    for (const QString &path : paths)
        pictures.push_back(loadBgr(path));
    return pictures;
}

// True when both matrices have the same size, type and bytes.
inline bool sameBytes(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    const size_t rowBytes = size_t(a.cols) * a.elemSize();
    for (int y = 0; y < a.rows; ++y) {
        if (std::memcmp(a.ptr(y), b.ptr(y), rowBytes) != 0)
            return false;
    }
    return true;
}

// Largest |a - b| / |b| over all values of two 32-bit float matrices of one size and type
// (|a - b| where b is 0); infinity when they differ in shape or one value is not a number.
inline double maxRelativeDifference(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type() || a.depth() != CV_32F)
        return INFINITY;
    double worst = 0.0;
    for (int y = 0; y < a.rows; ++y) {
        const float *pa = a.ptr<float>(y);
        const float *pb = b.ptr<float>(y);
        for (int i = 0; i < a.cols * a.channels(); ++i) {
            const double difference = std::fabs(double(pa[i]) - double(pb[i]));
            const double relative = pb[i] == 0.0f ? difference : difference / std::fabs(double(pb[i]));
            if (!(relative <= worst))
                worst = std::isnan(relative) ? INFINITY : relative;
        }
    }
    return worst;
}

// How two 8-bit pictures of one shape differ: the share of equal bytes and the largest difference.
struct ByteAgreement
{
    double equalShare = 0.0;
    int maxDifference = 256;
};

inline ByteAgreement compareBytes(const cv::Mat &a, const cv::Mat &b)
{
    ByteAgreement agreement;
    if (a.size() != b.size() || a.type() != b.type() || a.depth() != CV_8U || a.empty())
        return agreement;
    size_t equal = 0, count = 0;
    agreement.maxDifference = 0;
    for (int y = 0; y < a.rows; ++y) {
        const uchar *pa = a.ptr(y);
        const uchar *pb = b.ptr(y);
        for (int i = 0; i < a.cols * a.channels(); ++i, ++count) {
            const int difference = std::abs(int(pa[i]) - int(pb[i]));
            equal += difference == 0;
            agreement.maxDifference = std::max(agreement.maxDifference, difference);
        }
    }
    agreement.equalShare = double(equal) / double(count);
    return agreement;
}

#endif // HDRTESTDATA_H
