/*
 * Runs the reference stages on one buffer in this order: contrast and saturation, brightness, one
 * effect, colour filter, vignetting.
 */
#include "iqadjustingparams.h"
#include "referenceroutines.h"

namespace tvx {
namespace reference {

void process(const IQAdjustingParams &params, BrightnessCurve *curve, uint8_t *data, int width, int height,
             int bytesPerLine)
{
    // Always called: the routine itself skips contrast or saturation when it is 0.
    adjustContrastSaturation(data, width, height, bytesPerLine, params.contrast, params.saturation);
    if (params.brightness != 0 && curve != nullptr)
        applyBrightness(curve, params.brightness, data, width, height, bytesPerLine);
    if (params.effectMode == IQAdjustingParams::ConceptArt)
        applyConceptArt(data, width, height, bytesPerLine);
    else if (params.effectMode == IQAdjustingParams::BlackWhite)
        applyBlackWhite(data, width, height, bytesPerLine);
    // A filter of 255 in all three channels counts as no filter. The masks keep each value to its
    // low byte.
    if (params.filterRed != 255 || params.filterGreen != 255 || params.filterBlue != 255)
        applyColorFilter(data, width, height, bytesPerLine, static_cast<uint8_t>(params.filterRed & 0xff),
                         static_cast<uint8_t>(params.filterGreen & 0xff),
                         static_cast<uint8_t>(params.filterBlue & 0xff), params.filterOpacity);
    if (params.vignetting != 0)
        applyVignetting(data, width, height, bytesPerLine, params.vignetting);
}

} // namespace reference
} // namespace tvx
