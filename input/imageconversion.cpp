#include "imageconversion.h"

#include "largepages.h"

#include <QDebug>
#include <QVector>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <limits>
#include <new>

namespace {

class LargePageAllocator : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data && step[i] != cv::Mat::AUTO_STEP)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        cv::UMatData *u = new cv::UMatData(this);
        u->size = total;
        void *block = data;
        if (data) {
            u->flags |= cv::UMatData::USER_ALLOCATED;
        } else {
            block = tvx::allocateLarge(total);
            if (!block) {
                delete u;
                throw std::bad_alloc();
            }
        }
        u->data = u->origdata = static_cast<uchar *>(block);
        return u;
    }

    bool allocate(cv::UMatData *u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData *u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            tvx::freeLarge(u->origdata);
        delete u;
    }
};

} // namespace

cv::MatAllocator *largePageAllocator()
{
    // Never destroyed: matrices made with it may outlive every other static.
    static LargePageAllocator *allocator = new LargePageAllocator;
    return allocator;
}

void holdMatricesOnLargePages()
{
    cv::Mat::setDefaultAllocator(largePageAllocator());
}

QImage largePageImage(const QSize &size, QImage::Format format)
{
    if (size.isEmpty() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return QImage();
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (depth <= 0 || size.width() > (std::numeric_limits<int>::max() - 31) / depth)
        return QImage();
    const int bytesPerLine = (size.width() * depth + 31) / 32 * 4;
    void *block = tvx::allocateLarge(size_t(bytesPerLine) * size_t(size.height()));
    if (!block)
        return QImage();
    return QImage(
        static_cast<uchar *>(block), size.width(), size.height(), bytesPerLine, format,
        [](void *memory) { tvx::freeLarge(memory); }, block);
}

cv::Mat qImageToBgr(const QImage &image)
{
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && image.format() == QImage::Format_RGB32) {
        // Little-endian 0xffRRGGBB: B, G, R and a byte to drop.
        const cv::Mat bgrx(image.height(), image.width(), CV_8UC4, const_cast<uchar *>(image.constBits()),
                           size_t(image.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(bgrx, bgr, cv::COLOR_BGRA2BGR);
        return bgr;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return rgb.isNull() ? cv::Mat() : qImageToMat(rgb, true);
}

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
        QImage image = largePageImage(QSize(mat.cols, mat.rows), QImage::Format_RGB888);
        if (image.isNull())
            return QImage();
        cv::Mat rgb(mat.rows, mat.cols, CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
        cv::cvtColor(mat, rgb, cv::COLOR_BGR2RGB);
        return image;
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
