#ifndef HDRTESTDATA_H
#define HDRTESTDATA_H

#include "imageconversion.h"
#include "imagereading.h"

#include <QDir>
#include <QStringList>
#include <opencv2/core.hpp>

#include <cstring>
#include <vector>

// The sample photos, found through TELLVOX_TESTDATA.
inline QDir testDataDir()
{
    return QDir(qEnvironmentVariable("TELLVOX_TESTDATA"));
}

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

#endif // HDRTESTDATA_H
