/*
 * Builds histograms (per channel and in luminance) and clipping marks for 8-bit pictures in three
 * memory layouts. The QImage entry points bring a picture to a known layout through shownForm,
 * then pass its raw rows to the pointer routines. Those routines split the height into bands of
 * bandRows rows over several threads. For the histogram, each band counts into its own flat table
 * and the tables are summed, so no two threads share a counter. For the marks, each band writes
 * only its own rows.
 */
#include "picturehistogram.h"

#include "iqbgrdata.h"
#include "rowbands.h"

#include <new>

namespace {

// Rows per band: enough work per band to outweigh its partial histogram, which is added up once.
constexpr int bandRows = 64;

// The histogram's four tables side by side, then the shadow and highlight clipping counts, as
// sumOverRowBands adds them up.
constexpr size_t flatSize = 4 * 256 + 2;
using FlatCounts = std::array<uint32_t, flatSize>;

// The channel offsets are template arguments, so the inner loop reads fixed byte positions.
// Clipping totals stay in locals and are added to `clipped` once, after all rows.
template <int BytesPerPixel, int Red, int Green, int Blue>
void countRows(const uint8_t *pixels, int width, int bytesPerLine, int firstRow, int endRow,
               uint32_t *luminance, uint32_t *red, uint32_t *green, uint32_t *blue, uint32_t *clipped)
{
    uint32_t shadows = 0;
    uint32_t highlights = 0;
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t *p = pixels + size_t(y) * size_t(bytesPerLine);
        for (int x = 0; x < width; ++x, p += BytesPerPixel) {
            const int r = p[Red];
            const int g = p[Green];
            const int b = p[Blue];
            ++red[r];
            ++green[g];
            ++blue[b];
            ++luminance[pixelLuminance(r, g, b)];
            // (r | g | b) is 0 only when all three are 0, and (r & g & b) is 255 only when all
            // three are 255: the test pixelClipping makes, without a branch.
            shadows += (r | g | b) == 0;
            highlights += (r & g & b) == 255;
        }
    }
    clipped[0] += shadows;
    clipped[1] += highlights;
}

// A 3-byte layout with blue at 0 is read as B, G, R, and any other 3-byte layout as R, G, B. Every
// 4-byte layout is read with blue, green, red at bytes 0, 1, 2, the only 4-byte layout
// pixelLayoutOf gives.
void countRows(const uint8_t *pixels, int width, int bytesPerLine, const PixelLayout &layout, int firstRow,
               int endRow, uint32_t *luminance, uint32_t *red, uint32_t *green, uint32_t *blue,
               uint32_t *clipped)
{
    // The layouts the page meets, each with its offsets fixed for the loop.
    if (layout.bytesPerPixel == 3 && layout.blue == 0)
        countRows<3, 2, 1, 0>(pixels, width, bytesPerLine, firstRow, endRow, luminance, red, green, blue,
                              clipped);
    else if (layout.bytesPerPixel == 3)
        countRows<3, 0, 1, 2>(pixels, width, bytesPerLine, firstRow, endRow, luminance, red, green, blue,
                              clipped);
    else
        countRows<4, 2, 1, 0>(pixels, width, bytesPerLine, firstRow, endRow, luminance, red, green, blue,
                              clipped);
}

// When pixelLayoutOf knows the format, returns the picture itself with its layout. Otherwise
// returns an RGB32 copy with RGB32's layout. ARGB32 passes unconverted, since byte 3 (alpha) is
// never read.
QImage shownForm(const QImage &picture, PixelLayout &layout)
{
    layout = pixelLayoutOf(picture.format());
    if (layout.bytesPerPixel != 0)
        return picture;
    layout = pixelLayoutOf(QImage::Format_RGB32);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

PixelLayout pixelLayoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_BGR888:
        return {3, 2, 1, 0};
    case QImage::Format_RGB888:
        return {3, 0, 1, 2};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // 0xAARRGGBB words: blue first in memory on the little-endian machines we build for.
        return {4, 2, 1, 0};
    default:
        return {0, 0, 0, 0};
    }
}

void addHistogramRows(const uint8_t *pixels, int width, int bytesPerLine, const PixelLayout &layout,
                      int firstRow, int endRow, PictureHistogram &histogram)
{
    // The clipping counts go through a local 32-bit pair because the histogram's clipping totals
    // are 64-bit.
    uint32_t clipped[2] = {0, 0};
    countRows(pixels, width, bytesPerLine, layout, firstRow, endRow, histogram.luminance.data(),
              histogram.red.data(), histogram.green.data(), histogram.blue.data(), clipped);
    histogram.shadowsClipped += clipped[0];
    histogram.highlightsClipped += clipped[1];
    // An empty or reversed row range adds no pixels.
    histogram.pixels += uint64_t(width) * uint64_t(endRow > firstRow ? endRow - firstRow : 0);
}

PictureHistogram pictureHistogram(const uint8_t *pixels, int width, int height, int bytesPerLine,
                                  const PixelLayout &layout, int threadCount)
{
    PictureHistogram histogram;
    // Null pixels, a non-positive size or a layout pixelLayoutOf refused give the empty histogram,
    // whose isEmpty is true.
    if (!pixels || width <= 0 || height <= 0 || layout.bytesPerPixel == 0)
        return histogram;
    const FlatCounts total = tvx::sumOverRowBands<uint32_t, flatSize>(
        height, bandRows,
        [&](int firstRow, int endRow, FlatCounts &band) {
            // The band table holds luminance at 0..255, red at 256..511, green at 512..767, blue
            // at 768..1023, and the clipping counts at 1024 and 1025. The unpacking below reads
            // these same offsets.
            countRows(pixels, width, bytesPerLine, layout, firstRow, endRow, band.data(), band.data() + 256,
                      band.data() + 512, band.data() + 768, band.data() + 1024);
        },
        threadCount);
    for (int i = 0; i < 256; ++i) {
        histogram.luminance[i] = total[i];
        histogram.red[i] = total[256 + i];
        histogram.green[i] = total[512 + i];
        histogram.blue[i] = total[768 + i];
    }
    histogram.shadowsClipped = total[1024];
    histogram.highlightsClipped = total[1025];
    // Taken in 64 bits: 50000 by 50000 pixels is 2 500 000 000, beyond the range of int.
    histogram.pixels = uint64_t(width) * uint64_t(height);
    return histogram;
}

PictureHistogram pictureHistogram(const QImage &picture, int threadCount)
{
    if (picture.isNull())
        return PictureHistogram();
    PixelLayout layout;
    const QImage shown = shownForm(picture, layout);
    return pictureHistogram(shown.constBits(), shown.width(), shown.height(), shown.bytesPerLine(), layout,
                            threadCount);
}

void markClippedRows(const uint8_t *pixels, int width, int bytesPerLine, const PixelLayout &layout,
                     int firstRow, int endRow, IQBGRData &marked)
{
    const int step = layout.bytesPerPixel;
    for (int y = firstRow; y < endRow; ++y) {
        const uint8_t *p = pixels + size_t(y) * size_t(bytesPerLine);
        uint8_t *out = marked.scanLine(y);
        // Unlike countRows, the offsets come from the layout at run time. The output is always 3
        // bytes in B, G, R order, the order of the mark colours. For example, a pixel at 255, 255,
        // 255 becomes bytes 0, 0, 255, pure red.
        for (int x = 0; x < width; ++x, p += step, out += 3) {
            const int r = p[layout.red];
            const int g = p[layout.green];
            const int b = p[layout.blue];
            const Clipping clipping = pixelClipping(r, g, b);
            const uint8_t *mark = clipping == Clipping::Shadow      ? shadowMark
                                  : clipping == Clipping::Highlight ? highlightMark
                                                                    : nullptr;
            out[0] = mark ? mark[0] : uint8_t(b);
            out[1] = mark ? mark[1] : uint8_t(g);
            out[2] = mark ? mark[2] : uint8_t(r);
        }
    }
}

std::shared_ptr<IQBGRData> markClippedPixels(const QImage &picture, int threadCount)
{
    if (picture.isNull())
        return nullptr;
    PixelLayout layout;
    const QImage shown = shownForm(picture, layout);
    std::shared_ptr<IQBGRData> marked;
    try {
        // A failed allocation returns null instead of letting the exception escape.
        marked = std::make_shared<IQBGRData>(shown.width(), shown.height());
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    const uint8_t *pixels = shown.constBits();
    const int width = shown.width();
    const int bytesPerLine = shown.bytesPerLine();
    // Each band fills only rows firstRow..endRow-1 of `marked`, so no two bands write the same
    // bytes.
    tvx::forEachRowBand(
        shown.height(), bandRows,
        [&](int, int firstRow, int endRow) {
            markClippedRows(pixels, width, bytesPerLine, layout, firstRow, endRow, *marked);
        },
        threadCount);
    return marked;
}
