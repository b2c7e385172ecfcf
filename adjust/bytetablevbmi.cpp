// The byte-table passes with AVX-512 VBMI, chosen at run time on CPUs that have it: a 256-entry
// byte table is two 128-entry byte permutes and a blend per 64 bytes.
// - contrast and brightness alone: at the speed of memory (0.036 against 0.16 ns per byte for the
//   AVX2 gathers, one core, 18 MB buffer);
// - saturation with its contrast and brightness tables, 64 pixels at a time in planes (below).

#include "adjustpipeline.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace tvx {
namespace kernel_vbmi {

namespace {

// A 256-entry byte table in four registers.
struct ByteTable
{
    __m512i part[4];

    explicit ByteTable(const uint8_t *table)
    {
        for (int i = 0; i < 4; ++i)
            part[i] = _mm512_loadu_si512(table + 64 * i);
    }

    __m512i operator()(__m512i v) const
    {
        const __m512i low = _mm512_permutex2var_epi8(part[0], v, part[1]);
        const __m512i high = _mm512_permutex2var_epi8(part[2], v, part[3]);
        return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
    }
};

// Byte permutes between 64 interleaved B, G, R pixels (three registers) and three planes.
struct PlaneIndices
{
    __m512i split[3][2]; // [channel]: from the first two registers, then from the third
    __mmask64 splitThird[3];
    __m512i merge[3][2]; // [target register]: from the B and G planes, then from the R plane
    __mmask64 mergeRed[3];
};

const PlaneIndices &planeIndices()
{
    static const PlaneIndices indices = [] {
        PlaneIndices p;
        alignas(64) uint8_t bytes[64];
        for (int c = 0; c < 3; ++c) {
            uint64_t third = 0;
            for (int i = 0; i < 64; ++i) {
                const int source = 3 * i + c; // 0..191
                bytes[i] = static_cast<uint8_t>(source < 128 ? source : 0);
                if (source >= 128)
                    third |= uint64_t(1) << i;
            }
            p.split[c][0] = _mm512_load_si512(bytes);
            for (int i = 0; i < 64; ++i)
                bytes[i] = static_cast<uint8_t>(3 * i + c >= 128 ? 3 * i + c - 128 : 0);
            p.split[c][1] = _mm512_load_si512(bytes);
            p.splitThird[c] = _cvtu64_mask64(third);
        }
        for (int k = 0; k < 3; ++k) {
            uint64_t red = 0;
            for (int j = 0; j < 64; ++j) {
                const int a = 64 * k + j; // byte of the interleaved pixels
                const int channel = a % 3, pixel = a / 3;
                // Blue from the first source (0..63), green from the second (64..127).
                bytes[j] = static_cast<uint8_t>(channel == 0 ? pixel : channel == 1 ? 64 + pixel : 0);
                if (channel == 2)
                    red |= uint64_t(1) << j;
            }
            p.merge[k][0] = _mm512_load_si512(bytes);
            for (int j = 0; j < 64; ++j)
                bytes[j] = static_cast<uint8_t>((64 * k + j) / 3);
            p.merge[k][1] = _mm512_load_si512(bytes);
            p.mergeRed[k] = _cvtu64_mask64(red);
        }
        return p;
    }();
    return indices;
}

} // namespace

void saturationRun(const AdjustTables &t, uint8_t *pixels, int count)
{
    // t = (base[c] + offset[m]) >> 7 for channel c and largest channel m, split at bit 7 (see
    // AdjustTables::saturationBytes): t = bh + oh + ((bl + ol) >> 7), the last term the top bit of a
    // byte sum. t lies within -256..255; packing to bytes with unsigned saturation is the clamp,
    // and the brightness table follows.
    const auto &tables = t.saturationBytes;
    const ByteTable baseLowByte(tables[0]), baseHighByte(tables[1]), baseBits(tables[2]);
    const ByteTable offsetLowByte(tables[3]), offsetHighByte(tables[4]), offsetBits(tables[5]);
    const ByteTable brightness(t.afterSaturation + 256), before(t.byteTable);
    const PlaneIndices &p = planeIndices();

    int i = 0;
    for (; i + 64 <= count; i += 64) {
        uint8_t *q = pixels + 3 * i;
        const __m512i in[3] = {_mm512_loadu_si512(q), _mm512_loadu_si512(q + 64),
                               _mm512_loadu_si512(q + 128)};
        __m512i plane[3];
        for (int c = 0; c < 3; ++c) {
            plane[c] = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(in[0], p.split[c][0], in[1]),
                                                    p.splitThird[c], p.split[c][1], in[2]);
            if (t.hasByteTable)
                plane[c] = before(plane[c]);
        }
        const __m512i largest = _mm512_max_epu8(_mm512_max_epu8(plane[0], plane[1]), plane[2]);
        const __m512i offsetLow = offsetLowByte(largest), offsetHigh = offsetHighByte(largest);
        const __m512i offsetFraction = offsetBits(largest);
        // The 16-bit offsets of the pixels in the order unpack gives (within 128-bit lanes).
        const __m512i offsetWords[2] = {_mm512_unpacklo_epi8(offsetLow, offsetHigh),
                                        _mm512_unpackhi_epi8(offsetLow, offsetHigh)};
        for (int c = 0; c < 3; ++c) {
            const __m512i v = plane[c];
            const __m512i low = baseLowByte(v), high = baseHighByte(v);
            // bl + ol <= 254: the carry is the top bit of the byte sum.
            const __mmask64 carry = _mm512_movepi8_mask(_mm512_add_epi8(baseBits(v), offsetFraction));
            const __m512i carryBytes = _mm512_maskz_mov_epi8(carry, _mm512_set1_epi8(1));
            const __m512i zero = _mm512_setzero_si512();
            const __m512i words[2] = {
                _mm512_add_epi16(_mm512_add_epi16(_mm512_unpacklo_epi8(low, high), offsetWords[0]),
                                 _mm512_unpacklo_epi8(carryBytes, zero)),
                _mm512_add_epi16(_mm512_add_epi16(_mm512_unpackhi_epi8(low, high), offsetWords[1]),
                                 _mm512_unpackhi_epi8(carryBytes, zero))};
            // packus undoes the unpacks' order and clamps to 0..255.
            plane[c] = brightness(_mm512_packus_epi16(words[0], words[1]));
        }
        for (int k = 0; k < 3; ++k) {
            const __m512i out =
                _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(plane[0], p.merge[k][0], plane[1]),
                                             p.mergeRed[k], p.merge[k][1], plane[2]);
            _mm512_storeu_si512(q + 64 * k, out);
        }
    }
    // The rest pixel by pixel, as the plain form does.
    const uint8_t *after = t.afterSaturation + 256;
    for (; i < count; ++i) {
        uint8_t *q = pixels + 3 * i;
        uint32_t b = q[0], g = q[1], r = q[2];
        if (t.hasByteTable) {
            b = t.byteTable[b];
            g = t.byteTable[g];
            r = t.byteTable[r];
        }
        const uint32_t m = b > g ? (b > r ? b : r) : (g > r ? g : r);
        const int32_t offset = t.saturationOffset[m];
        q[0] = after[(t.saturationBase[b] + offset) >> 7];
        q[1] = after[(t.saturationBase[g] + offset) >> 7];
        q[2] = after[(t.saturationBase[r] + offset) >> 7];
    }
}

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
