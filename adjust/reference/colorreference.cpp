/*
 * Per-pixel colour stages of the reference pipeline, each working in place on B, G, R rows and
 * returning 1. They are a look read from a colour table with 17 nodes per axis, a grey conversion,
 * a tint toward a filter colour, and a darkening by distance from a centre. Each pixel is computed
 * from itself alone, and for vignetting also from its position.
 */
#include "adjusttables.h"
#include "conceptarttable.h"
#include "referenceroutines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tvx {
namespace reference {

int applyConceptArt(uint8_t *data, int width, int height, int bytesPerLine)
{
    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            const int b = p[0], g = p[1], r = p[2];
            // The top four bits pick the cell (0..15) and the low four bits the position inside
            // it, in sixteenths. A cell's far corner, ri + 1, is at most 16, the last of the 17
            // nodes.
            const int ri = r >> 4, gi = g >> 4, bi = b >> 4;
            const int fr = r & 15, fg = g & 15, fb = b & 15;
            int sum[3] = {0, 0, 0};
            for (int a = 0; a < 2; ++a) {
                for (int bb = 0; bb < 2; ++bb) {
                    for (int c = 0; c < 2; ++c) {
                        // The eight corner weights sum to 16 cubed, 4096, hence the shift by 12
                        // below. With r = 200 (ri 12, fr 8), red splits evenly between nodes 12
                        // and 13. With all fractions 0 only the first corner weighs, and the
                        // result is that node exactly.
                        const int weight = (a ? fr : 16 - fr) * (bb ? fg : 16 - fg) * (c ? fb : 16 - fb);
                        // Nodes run red-major: 289 = 17 × 17 nodes per red step, and 17 per green
                        // step.
                        const int node = (ri + a) * 289 + (gi + bb) * 17 + (bi + c);
                        for (int plane = 0; plane < 3; ++plane)
                            sum[plane] += weight * kConceptArtTable[plane * kConceptArtPlane + node];
                    }
                }
            }
            // Plane n of the table goes to byte n of the pixel, so the planes follow the buffer's
            // blue, green, red order.
            for (int plane = 0; plane < 3; ++plane)
                p[plane] = static_cast<uint8_t>(sum[plane] >> 12);
        }
    }
    return 1;
}

int applyBlackWhite(uint8_t *data, int width, int height, int bytesPerLine)
{
    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            // The weights sum to 1024, so grey keeps its level and the result never exceeds 255.
            const int luma = (306 * p[2] + 601 * p[1] + 117 * p[0]) >> 10;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(luma);
        }
    }
    return 1;
}

int applyColorFilter(uint8_t *data, int width, int height, int bytesPerLine, uint8_t red, uint8_t green,
                     uint8_t blue, int opacity)
{
    if (opacity == 0)
        return 1;
    // BT.601 full-range weights in 1/1024, not all with textbook rounding (U: 513/-340/-173,
    // inverse 1437 and 1812): these are the ones the look is defined with.
    const int32_t yf = (306 * red + 601 * green + 117 * blue) >> 10;
    const int32_t uf = (513 * blue - 340 * green - 173 * red) >> 10;
    const int32_t vf = (512 * red - 429 * green - 83 * blue) >> 10;
    // Opacity becomes 1/1024: 100 gives 1024 (only the tinted chroma), 50 gives 512.
    const int32_t blend = static_cast<int32_t>(opacity * 10.24 + 0.5);

    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            const int32_t b = p[0], g = p[1], r = p[2];
            const int32_t luma = (306 * r + 601 * g + 117 * b) >> 10;
            const int32_t u = (513 * b - 340 * g - 173 * r) >> 10;
            const int32_t v = (512 * r - 429 * g - 83 * b) >> 10;
            // The tinted chroma is the filter's chroma scaled by the pixel's luma plus the pixel's
            // chroma scaled by the filter's luma, in 1/256. Luma itself never changes.
            const int32_t ut = (uf * luma + yf * u) >> 8;
            const int32_t vt = (vf * luma + yf * v) >> 8;
            const int32_t um = (u * (1024 - blend) + ut * blend) >> 10;
            const int32_t vm = (v * (1024 - blend) + vt * blend) >> 10;
            // Highlights keep more of their own colour.
            const int32_t w = std::max(((3 * luma) >> 1) - 128, 0);
            const int32_t un = (u * w + um * (256 - w)) >> 8;
            const int32_t vn = (v * w + vm * (256 - w)) >> 8;
            const int32_t r2 = ((luma << 10) + 1437 * vn) >> 10;
            const int32_t g2 = ((luma << 10) - 352 * un - 731 * vn) >> 10;
            const int32_t b2 = ((luma << 10) + 1812 * un) >> 10;
            p[0] = static_cast<uint8_t>(std::clamp(b2, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(g2, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(r2, 0, 255));
        }
    }
    return 1;
}

int applyVignetting(uint8_t *data, int width, int height, int bytesPerLine, int strength)
{
    if (strength == 0 || width <= 0 || height <= 0)
        return 1;
    VignettingTable table;
    buildVignettingTable(width, height, strength, table);
    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        const int64_t dy = y - table.centreY;
        for (int x = 0; x < width; ++x, p += 3) {
            const int64_t dx = x - table.centreX;
            // The squared distance from the table's centre, shifted, picks the gain in 1/1024. It
            // is 64-bit so that an offset of 50000 squared cannot overflow.
            const int32_t gain = table.gain[(dx * dx + dy * dy) >> table.shift];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>((p[c] * gain) >> 10);
        }
    }
    return 1;
}

} // namespace reference
} // namespace tvx
