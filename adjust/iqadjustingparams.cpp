#include "iqadjustingparams.h"

void IQAdjustingParams::copyFrom(const IQAdjustingParams &other)
{
    if (&other == this)
        return;
    *this = other;
}

bool IQAdjustingParams::isNeutral() const
{
    return *this == IQAdjustingParams();
}

bool IQAdjustingParams::operator==(const IQAdjustingParams &other) const
{
    return effectMode == other.effectMode && filterBlue == other.filterBlue &&
           filterGreen == other.filterGreen && filterRed == other.filterRed &&
           filterOpacity == other.filterOpacity && contrast == other.contrast &&
           saturation == other.saturation && vignetting == other.vignetting && brightness == other.brightness;
}
