#ifndef ADJUSTTABLES_H
#define ADJUSTTABLES_H

#include <cstdint>

namespace tvx {

// The tables of the tone and vignetting stages, built once per run. The pipeline and the plain
// reference routines both read them, so both work from the same numbers.
void buildContrastTable(int contrast, int32_t table[256]);
void buildSaturationTables(int saturation, int32_t base[256], int32_t offset[256]);
// Gains in units of 1/1024 for squared distances >> shift; returns the number of entries
// (at most 4096) and sets centre and shift.
struct VignettingTable
{
    int centreX = 0;
    int centreY = 0;
    int shift = 0;
    int entries = 0;
    uint16_t gain[4096];
};
void buildVignettingTable(int width, int height, int strength, VignettingTable &table);

} // namespace tvx

#endif // ADJUSTTABLES_H
