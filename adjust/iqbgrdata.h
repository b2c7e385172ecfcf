#ifndef IQBGRDATA_H
#define IQBGRDATA_H

#include <QImage>
#include <QMetaType>

#include <cstdint>
#include <memory>

// Owned 24-bit picture: bytes blue, green, red per pixel, rows padded to a multiple of four bytes
// (the layout of a device-independent bitmap). The working form of every adjustment routine.
class IQBGRData
{
public:
    // Pixels are left uninitialised. Throws std::bad_alloc when storage cannot be obtained.
    IQBGRData(int width, int height);
    virtual ~IQBGRData();

    IQBGRData(const IQBGRData &) = delete;
    IQBGRData &operator=(const IQBGRData &) = delete;

    // Deep copy, padding bytes included.
    virtual std::unique_ptr<IQBGRData> clone() const;

    // Format_ARGB32 and Format_RGB888 are read directly; any other format is converted to
    // Format_RGB888 first. A null picture gives a 0 x 0 buffer.
    static std::unique_ptr<IQBGRData> fromImage(const QImage &image);
    // Deep copy as Format_RGB888 in red, green, blue order.
    QImage toImage() const;
    // Deep copy as Format_RGB32, the form the picture window uploads as it is; rows are converted
    // on all cores, so that a worker can hand over a picture the GUI thread need not touch.
    QImage toImageRgb32() const;
    // The buffer itself as a Format_BGR888 picture, no copy made: the picture keeps the buffer
    // alive, and writing to it detaches a copy. Null for a null or empty buffer.
    static QImage sharedImage(const std::shared_ptr<const IQBGRData> &buffer);

    static int strideFor(int width) { return ((width * 24 + 31) / 32) * 4; }

    uint8_t *data() { return m_data; }
    const uint8_t *data() const { return m_data; }
    uint8_t *scanLine(int y) { return m_data + static_cast<size_t>(y) * m_bytesPerLine; }
    const uint8_t *scanLine(int y) const { return m_data + static_cast<size_t>(y) * m_bytesPerLine; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerLine() const { return m_bytesPerLine; }
    size_t sizeInBytes() const { return static_cast<size_t>(m_bytesPerLine) * m_height; }

private:
    uint8_t *m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<const IQBGRData>)

#endif // IQBGRDATA_H
