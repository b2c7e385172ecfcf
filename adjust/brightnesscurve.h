#ifndef BRIGHTNESSCURVE_H
#define BRIGHTNESSCURVE_H

#include <cstdint>
#include <memory>

namespace tvx {

// Tables of the brightness stage: sRGB <-> 12-bit linear light, built once per processor, and the
// brightness curve on linear values, rebuilt for every run.
class BrightnessCurve
{
public:
    BrightnessCurve();

    // Rewrites curve() for a brightness b in -100..100, b != 0.
    void buildCurve(int brightness);

    const uint16_t *toLinear() const { return m_toLinear; }
    const uint8_t *toDisplay() const { return m_toDisplay; }
    const uint16_t *curve() const { return m_curve; }

private:
    uint16_t m_toLinear[256];
    uint8_t m_toDisplay[4096];
    uint16_t m_curve[4096];
};

// Error code of createBrightnessCurve when the tables cannot be allocated.
constexpr int kBrightnessCurveNoMemory = -201;

// Makes the tables with toLinear and toDisplay filled: 0, or kBrightnessCurveNoMemory with
// `curve` left empty.
int createBrightnessCurve(std::unique_ptr<BrightnessCurve> &curve);

} // namespace tvx

#endif // BRIGHTNESSCURVE_H
