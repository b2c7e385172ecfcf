/*
 * Builds the sRGB to 12-bit linear table and its inverse once, and zeroes the curve. buildCurve
 * fills the curve for one brightness. createBrightnessCurve allocates without throwing.
 */
#include "brightnesscurve.h"

#include <cmath>
#include <cstring>
#include <new>

namespace tvx {

// sRGB transfer functions with the thresholds 0.03928 and 0.00304; the constants are written as
// decimal fractions because the tables must come out exactly so.
BrightnessCurve::BrightnessCurve()
{
    for (int v = 0; v < 256; ++v) {
        const double x = v * 0.00392156862745098;
        const double y = x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        m_toLinear[v] = static_cast<uint16_t>(static_cast<int>(y * 4095 + 0.5));
    }
    for (int i = 0; i < 4096; ++i) {
        const double x = i * 0.0002442002442002442;
        const double y = x <= 0.00304 ? 12.92 * x : 1.055 * std::pow(x, 0.4166666666666667) - 0.055;
        m_toDisplay[i] = static_cast<uint8_t>(static_cast<int>(y * 255 + 0.5));
    }
    std::memset(m_curve, 0, sizeof(m_curve));
}

void BrightnessCurve::buildCurve(int brightness)
{
    // Brightness 50 gives g = 1.7 and -50 gives 1 / 1.7; below 0.018 a straight segment meets the
    // power curve.
    const double g = brightness >= 0 ? 1 + 0.014 * brightness : 1 / (1 - 0.014 * brightness);
    const double c0 = std::pow(0.018, g);
    for (int i = 0; i < 4096; ++i) {
        const double d = i / 4095.0;
        const double e = d <= 0.018 ? (c0 / 0.018) * d : std::pow(d, g);
        // Reversed index and value make curve[j] = 4095 - f(4095 - j). The endpoints stay 0 and
        // 4095, and g > 1 raises every value.
        m_curve[4095 - i] = static_cast<uint16_t>(4095 - static_cast<int>(e * 4095 + 0.5));
    }
}

int createBrightnessCurve(std::unique_ptr<BrightnessCurve> &curve)
{
    // nothrow leaves curve null on allocation failure instead of throwing.
    curve.reset(new (std::nothrow) BrightnessCurve);
    return curve ? 0 : kBrightnessCurveNoMemory;
}

} // namespace tvx
