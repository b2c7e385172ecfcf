#include "adjusttables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tvx {

void buildContrastTable(int contrast, int32_t table[256])
{
    // Single precision throughout, including the +1 -1 detour: it moves k off the exact c / 200
    // and with it several entries (c = 10 maps 40 to 39, not 38).
    const float k = (static_cast<float>(contrast) / 200.0f + 1.0f) - 1.0f;
    for (int i = 0; i < 128; ++i) {
        const int d = 64 - std::abs(i - 64);
        const float product = static_cast<float>(d) * k;
        table[i] = i - static_cast<int32_t>(product);
    }
    for (int i = 128; i < 256; ++i) {
        const int d = 64 - std::abs(i - 192);
        const float product = static_cast<float>(d) * k;
        table[i] = i + static_cast<int32_t>(product);
    }
}

void buildSaturationTables(int saturation, int32_t base[256], int32_t offset[256])
{
    for (int i = 0; i < 256; ++i) {
        const int32_t d = 50 - 128 * saturation * i;
        offset[i] = d / 100;
        base[i] = 128 * i - offset[i];
    }
}

void buildVignettingTable(int width, int height, int strength, VignettingTable &table)
{
    const int centreX = (width + 1) >> 1;
    const int centreY = (height + 1) >> 1;
    // 64-bit so that no picture size can overflow; every size that fits 32 bits gives the same.
    const int64_t radius2 = static_cast<int64_t>(centreX) * centreX + static_cast<int64_t>(centreY) * centreY;
    int highestBit = 0;
    while ((radius2 >> (highestBit + 1)) != 0)
        ++highestBit;
    const int shift = std::max(highestBit - 11, 0);
    const int entries = static_cast<int>(radius2 >> shift) + 1;
    const double k = -0.02 * strength;

    table.centreX = centreX;
    table.centreY = centreY;
    table.shift = shift;
    table.entries = entries;
    for (int i = 0; i < entries; ++i) {
        const double exponent = (static_cast<double>(static_cast<int64_t>(i) << shift) / radius2) * k;
        table.gain[i] = static_cast<uint16_t>(static_cast<int>(std::pow(4.0, exponent) * 1024 + 0.5));
    }
}

} // namespace tvx
