// The byte-table pass (contrast and brightness alone) with AVX-512 VBMI, chosen at run time on
// CPUs that have it: two 128-entry byte permutes and a blend per 64 bytes keep it at the speed of
// memory (0.036 against 0.16 ns per byte for the AVX2 gathers, one core, 18 MB buffer).

#include "adjustpipeline.h"

#include <immintrin.h>

#include <cstddef>

namespace tvx {
namespace kernel_vbmi {

void byteTableRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow)
{
    const uint8_t *table = t.byteTable;
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    const int rowBytes = 3 * t.width;
    for (int y = firstRow; y < endRow; ++y) {
        uint8_t *p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        int i = 0;
        for (; i + 64 <= rowBytes; i += 64) {
            const __m512i v = _mm512_loadu_si512(p + i);
            const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
            const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
            _mm512_storeu_si512(p + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
        }
        if (i < rowBytes) {
            // The last bytes of the row under a mask: the row padding is never touched.
            const __mmask64 mask = _cvtu64_mask64((~0ULL) >> (64 - (rowBytes - i)));
            const __m512i v = _mm512_maskz_loadu_epi8(mask, p + i);
            const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
            const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
            _mm512_mask_storeu_epi8(p + i, mask, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
        }
    }
}

} // namespace kernel_vbmi
} // namespace tvx
