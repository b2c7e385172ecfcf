/*
 * Reference contrast, saturation and brightness. Contrast and brightness send every byte through
 * tables; saturation works per pixel from its largest channel.
 */
#include "adjusttables.h"
#include "brightnesscurve.h"
#include "referenceroutines.h"

#include <algorithm>
#include <cstddef>

namespace tvx {
namespace reference {

int adjustContrastSaturation(uint8_t *data, int width, int height, int bytesPerLine, int contrast,
                             int saturation)
{
    if (contrast != 0) {
        int32_t table[256];
        buildContrastTable(contrast, table);
        for (int y = 0; y < height; ++y) {
            uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
            // 3 * width covers only the pixels, leaving the row padding untouched.
            for (int x = 0; x < 3 * width; ++x)
                p[x] = static_cast<uint8_t>(table[p[x]]);
        }
    }
    if (saturation == 0)
        return 1;
    // The cast maps -100..100 onto 0..200 and anything else above 200: -101 gives -1, a huge
    // unsigned value. Contrast has already been applied.
    if (static_cast<unsigned>(saturation + 100) > 200u)
        return 0;

    int32_t base[256];
    int32_t offset[256];
    buildSaturationTables(saturation, base, offset);
    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            const int maxValue = std::max({p[0], p[1], p[2]});
            const int minValue = std::min({p[0], p[1], p[2]});
            // Grey pixels, with all channels equal, keep their level.
            if (maxValue == minValue)
                continue;
            for (int c = 0; c < 3; ++c) {
                // A channel's own base term plus an offset chosen by the pixel's largest channel,
                // in 1/128, clamped to a byte.
                const int32_t v = (base[p[c]] + offset[maxValue]) >> 7;
                p[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
    return 1;
}

int applyBrightness(BrightnessCurve *curve, int brightness, uint8_t *data, int width, int height,
                    int bytesPerLine)
{
    // Brightness 0 returns before the null check, so it succeeds even without a curve.
    if (brightness == 0)
        return 0;
    if (curve == nullptr)
        return -2;
    curve->buildCurve(brightness);
    const uint16_t *toLinear = curve->toLinear();
    const uint16_t *bend = curve->curve();
    const uint8_t *toDisplay = curve->toDisplay();
    for (int y = 0; y < height; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        // Each byte goes to linear light, through the curve built for this brightness, and back to
        // display levels.
        for (int x = 0; x < 3 * width; ++x)
            p[x] = toDisplay[bend[toLinear[p[x]]]];
    }
    return 0;
}

} // namespace reference
} // namespace tvx
