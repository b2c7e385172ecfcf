#ifndef REFERENCEROUTINES_H
#define REFERENCEROUTINES_H

#include <cstdint>

struct IQAdjustingParams;

namespace tvx {

class BrightnessCurve;

// The plain forms of the adjustment routines: single-threaded, one stage per pass, written the way
// the arithmetic is defined. They work in place on 24-bit B, G, R buffers whose rows lie
// bytesPerLine apart and never touch the row padding. The processor runs the fused form in
// adjustpipeline.h instead; the tests hold it to these byte for byte.
namespace reference {

// Contrast (when not 0), then saturation (when not 0). 1, or 0 when saturation lies outside
// -100..100, in which case only the contrast change has been made.
int adjustContrastSaturation(uint8_t *data, int width, int height, int bytesPerLine, int contrast,
                             int saturation);
// 0; -2 without tables. Brightness 0 changes nothing. Rewrites the tables' curve.
int applyBrightness(BrightnessCurve *curve, int brightness, uint8_t *data, int width, int height,
                    int bytesPerLine);
int applyConceptArt(uint8_t *data, int width, int height, int bytesPerLine);
int applyBlackWhite(uint8_t *data, int width, int height, int bytesPerLine);
// red, green, blue: the filter colour; opacity 0..100 (0 changes nothing).
int applyColorFilter(uint8_t *data, int width, int height, int bytesPerLine, uint8_t red, uint8_t green,
                     uint8_t blue, int opacity);
// strength 0..100 (0 changes nothing).
int applyVignetting(uint8_t *data, int width, int height, int bytesPerLine, int strength);

// The whole pipeline in its fixed order, stage by stage. `curve` may be null (brightness skipped).
void process(const IQAdjustingParams &params, BrightnessCurve *curve, uint8_t *data, int width, int height,
             int bytesPerLine);

} // namespace reference
} // namespace tvx

#endif // REFERENCEROUTINES_H
