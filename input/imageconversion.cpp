#include "imageconversion.h"

#include <QDebug>
#include <QVector>
#include <opencv2/imgproc.hpp>

#include <cstring>

cv::Mat qImageToMat(const QImage &image, bool clone)
{
    qDebug() << image.format();

    switch (image.format()) {
    case QImage::Format_Indexed8: {
        // constBits() keeps a shared picture from detaching: the matrix views the caller's pixels.
        cv::Mat mat(image.height(), image.width(), CV_8UC1, const_cast<uchar *>(image.constBits()),
                    size_t(image.bytesPerLine()));
        return clone ? mat.clone() : mat;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: {
        cv::Mat mat(image.height(), image.width(), CV_8UC4, const_cast<uchar *>(image.constBits()),
                    size_t(image.bytesPerLine()));
        return clone ? mat.clone() : mat;
    }
    case QImage::Format_RGB888: {
        const cv::Mat rgb(image.height(), image.width(), CV_8UC3, const_cast<uchar *>(image.constBits()),
                          size_t(image.bytesPerLine()));
        // cvtColor writes a new, owning matrix, so clone changes nothing here.
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    default:
        return cv::Mat();
    }
}

QImage matToQImage(const cv::Mat &mat)
{
    switch (mat.type()) {
    case CV_8UC1: {
        static const QVector<QRgb> greyTable = [] {
            QVector<QRgb> table(256);
            for (int i = 0; i < 256; ++i)
                table[i] = qRgba(i, i, i, 255);
            return table;
        }();
        QImage image(mat.cols, mat.rows, QImage::Format_Indexed8);
        image.setColorTable(greyTable);
        for (int row = 0; row < mat.rows; ++row)
            std::memcpy(image.scanLine(row), mat.ptr(row), size_t(mat.cols));
        return image;
    }
    case CV_8UC3: {
        const QImage view(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_RGB888);
        return view.rgbSwapped();
    }
    case CV_8UC4: {
        qDebug() << "CV_8UC4";
        const QImage view(mat.data, mat.cols, mat.rows, int(mat.step), QImage::Format_ARGB32);
        return view.copy();
    }
    default:
        qDebug() << "ERROR: Mat could not be converted to QImage." << mat.type();
        return QImage();
    }
}
