#ifndef IQEXPOSUREFRAME_H
#define IQEXPOSUREFRAME_H

#include <QString>
#include <opencv2/core.hpp>

// One decoded picture during a createHDR run: 8-bit B, G, R pixels of its own.
struct IQExposureFrame
{
    QString path;
    cv::Mat image;
    double exposure = 0.0;
};

#endif // IQEXPOSUREFRAME_H
