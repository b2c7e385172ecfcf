#ifndef PICTUREHISTOGRAM_H
#define PICTUREHISTOGRAM_H

#include <QImage>
#include <QMetaType>

#include <array>
#include <cstdint>
#include <memory>

class IQBGRData;

// How many pixels of a picture take each of the 256 levels, per channel and in luminance.
struct PictureHistogram
{
    using Counts = std::array<uint32_t, 256>;
    Counts luminance{};
    Counts red{};
    Counts green{};
    Counts blue{};
    uint64_t pixels = 0;
    // Pixels with all three channels at 0, and at 255 (see pixelClipping).
    uint64_t shadowsClipped = 0;
    uint64_t highlightsClipped = 0;

    bool isEmpty() const { return pixels == 0; }
    bool operator==(const PictureHistogram &other) const
    {
        return pixels == other.pixels && shadowsClipped == other.shadowsClipped &&
               highlightsClipped == other.highlightsClipped && luminance == other.luminance &&
               red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const PictureHistogram &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(PictureHistogram)

// The luminance level of a pixel: Rec. 709 weights in eighths of a byte, so that grey keeps its
// level (54 + 183 + 19 = 256) and the sum never passes 255.
inline int pixelLuminance(int red, int green, int blue)
{
    return (54 * red + 183 * green + 19 * blue + 128) >> 8;
}

// Where the channels of a pixel lie in memory.
struct PixelLayout
{
    int bytesPerPixel;
    int red;
    int green;
    int blue;
};

// The layout of pictures the page shows as they are (24-bit B, G, R; R, G, B; 32-bit), or
// bytesPerPixel 0 for a format that must be converted first.
PixelLayout pixelLayoutOf(QImage::Format format);

// Adds rows [firstRow, endRow) of a picture to `histogram`.
void addHistogramRows(const uint8_t *pixels, int width, int bytesPerLine, const PixelLayout &layout,
                      int firstRow, int endRow, PictureHistogram &histogram);

// The histogram of a whole picture, its rows spread over threadCount threads (0: all cores); the
// result does not depend on the count. Padding bytes at the ends of rows are not counted.
PictureHistogram pictureHistogram(const uint8_t *pixels, int width, int height, int bytesPerLine,
                                  const PixelLayout &layout, int threadCount = 0);
// Any picture; formats other than the shown ones are converted first. Null: an empty histogram.
PictureHistogram pictureHistogram(const QImage &picture, int threadCount = 0);

// Clipping marks: a pixel is clipped in the shadows when all three channels are 0 and in the
// highlights when all three are 255 (the histogram's end bins of each channel show a single
// channel at its end). Such pixels lose all detail; one channel at an end is a strong colour.
enum class Clipping : uint8_t
{
    None = 0,
    Shadow = 1,
    Highlight = 2
};

// The colours the marks are drawn in: a saturated blue on lost shadows and a saturated red on lost
// highlights, each far from both black and white.
constexpr uint8_t shadowMark[3] = {255, 64, 0};   // blue, green, red
constexpr uint8_t highlightMark[3] = {0, 0, 255}; // blue, green, red

inline Clipping pixelClipping(int red, int green, int blue)
{
    if ((red | green | blue) == 0)
        return Clipping::Shadow;
    if ((red & green & blue) == 255)
        return Clipping::Highlight;
    return Clipping::None;
}

// Copies rows [firstRow, endRow) of a picture into a 24-bit B, G, R buffer of the same size with
// the clipped pixels painted in their mark colours.
void markClippedRows(const uint8_t *pixels, int width, int bytesPerLine, const PixelLayout &layout,
                     int firstRow, int endRow, IQBGRData &marked);
// The whole picture so marked, rows over all cores; null when it cannot be made (no memory, a
// null picture).
std::shared_ptr<IQBGRData> markClippedPixels(const QImage &picture, int threadCount = 0);

#endif // PICTUREHISTOGRAM_H
