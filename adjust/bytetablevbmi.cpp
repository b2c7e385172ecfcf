// The byte-table passes with AVX-512 VBMI, chosen at run time on CPUs that have it: a 256-entry
// byte table is two 128-entry byte permutes and a blend per 64 bytes.
// - contrast and brightness alone: at the speed of memory (0.036 against 0.16 ns per byte for the
//   AVX2 gathers, one core, 18 MB buffer);
// - saturation with its contrast and brightness tables, 64 pixels at a time in planes (below);
// - with the planes at hand, Black/White and the colour filter 64 pixels at a time in 16-lane
//   32-bit arithmetic (AVX-512 BW).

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

// 64 interleaved pixels at q as three planes.
inline void splitPlanes(const uint8_t *q, const PlaneIndices &p, __m512i plane[3])
{
    const __m512i in[3] = {_mm512_loadu_si512(q), _mm512_loadu_si512(q + 64), _mm512_loadu_si512(q + 128)};
    for (int c = 0; c < 3; ++c)
        plane[c] = _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(in[0], p.split[c][0], in[1]),
                                                p.splitThird[c], p.split[c][1], in[2]);
}

// Three planes back as 64 interleaved pixels at q.
inline void mergePlanes(const __m512i plane[3], const PlaneIndices &p, uint8_t *q)
{
    for (int k = 0; k < 3; ++k)
        _mm512_storeu_si512(q + 64 * k, _mm512_mask_permutexvar_epi8(
                                            _mm512_permutex2var_epi8(plane[0], p.merge[k][0], plane[1]),
                                            p.mergeRed[k], p.merge[k][1], plane[2]));
}

} // namespace

namespace {

// Concept Art for one pixel from its packed table position (see saturationRun).
inline void conceptArtPixel(const uint64_t *table, uint32_t packed, uint8_t *q)
{
    const uint64_t fr = packed >> 20;
    const uint64_t *p = table + (packed & 0xfffff);
    const uint64_t sum = (16 - fr) * p[0] + fr * p[65536];
    q[0] = static_cast<uint8_t>(sum >> 12);
    q[1] = static_cast<uint8_t>(sum >> 33);
    q[2] = static_cast<uint8_t>(sum >> 54);
}

// The red weight in bits 20..23 and the word's index in AdjustTables::conceptArtGreenBlend below.
inline uint32_t conceptArtPosition(uint32_t b, uint32_t g, uint32_t r)
{
    return ((r & 15) << 20) | ((r >> 4) << 16) | (g << 8) | b;
}

// Bytes 16 q .. 16 q + 15 of v.
inline __m128i quarterOf(__m512i v, int q)
{
    switch (q) {
    case 0:
        return _mm512_castsi512_si128(v);
    case 1:
        return _mm512_extracti32x4_epi32(v, 1);
    case 2:
        return _mm512_extracti32x4_epi32(v, 2);
    default:
        return _mm512_extracti32x4_epi32(v, 3);
    }
}

} // namespace

void saturationRun(const AdjustTables &t, uint8_t *pixels, int count)
{
    // With Concept Art on, it follows here on the same pixels (see below).
    const bool concept = t.effect == AdjustTables::ConceptArt;
    const uint64_t *table = t.conceptArtGreenBlend;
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
        __m512i plane[3];
        splitPlanes(q, p, plane);
        if (t.hasByteTable) {
            for (__m512i &channel : plane)
                channel = before(channel);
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
        if (concept) {
            // Concept Art on the planes: each pixel's packed table position, 16 at a time; the
            // table reads stay plain loads (gathers were no faster).
            alignas(64) uint32_t packed[64];
            const __m512i low4 = _mm512_set1_epi32(15), high4 = _mm512_set1_epi32(0xf0);
            for (int group = 0; group < 4; ++group) {
                const __m512i b = _mm512_cvtepu8_epi32(quarterOf(plane[0], group));
                const __m512i g = _mm512_cvtepu8_epi32(quarterOf(plane[1], group));
                const __m512i r = _mm512_cvtepu8_epi32(quarterOf(plane[2], group));
                const __m512i position =
                    _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(r, low4), 20),
                                                    _mm512_slli_epi32(_mm512_and_si512(r, high4), 12)),
                                    _mm512_or_si512(_mm512_slli_epi32(g, 8), b));
                _mm512_store_si512(packed + 16 * group, position);
            }
            for (int k = 0; k < 64; ++k)
                conceptArtPixel(table, packed[k], q + 3 * k);
            continue;
        }
        mergePlanes(plane, p, q);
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
        b = after[(t.saturationBase[b] + offset) >> 7];
        g = after[(t.saturationBase[g] + offset) >> 7];
        r = after[(t.saturationBase[r] + offset) >> 7];
        if (concept) {
            conceptArtPixel(table, conceptArtPosition(b, g, r), q);
        } else {
            q[0] = static_cast<uint8_t>(b);
            q[1] = static_cast<uint8_t>(g);
            q[2] = static_cast<uint8_t>(r);
        }
    }
}

namespace {

// (low 16 bits of a, low 16 bits of b) in each 32-bit lane: one operand pair for madd.
inline __m512i pair(__m512i a, __m512i b)
{
    return _mm512_mask_blend_epi16(0xAAAAAAAA, a, _mm512_slli_epi32(b, 16));
}

inline __m512i weights(int low, int high)
{
    return _mm512_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (low & 0xffff)));
}

inline __m512i madd(__m512i a, __m512i b)
{
    return _mm512_madd_epi16(a, b);
}

inline __m512i clampBytes(__m512i v)
{
    return _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}

// The colour filter on 16 pixels in 32-bit lanes, the same products as the plain form (each a
// pair of 16-bit factors, exact in 32 bits).
inline void filter16(const AdjustTables &t, __m512i &b, __m512i &g, __m512i &r)
{
    const __m512i rg = pair(r, g);
    const __m512i luma =
        _mm512_srai_epi32(_mm512_add_epi32(madd(rg, weights(306, 601)), madd(b, weights(117, 0))), 10);
    const __m512i u =
        _mm512_srai_epi32(_mm512_add_epi32(madd(rg, weights(-173, -340)), madd(b, weights(513, 0))), 10);
    const __m512i v =
        _mm512_srai_epi32(_mm512_add_epi32(madd(rg, weights(512, -429)), madd(b, weights(-83, 0))), 10);
    const __m512i ut = _mm512_srai_epi32(madd(pair(luma, u), weights(t.filterU, t.filterY)), 8);
    const __m512i vt = _mm512_srai_epi32(madd(pair(luma, v), weights(t.filterV, t.filterY)), 8);
    const __m512i mix = weights(1024 - t.filterBlend, t.filterBlend);
    const __m512i um = _mm512_srai_epi32(madd(pair(u, ut), mix), 10);
    const __m512i vm = _mm512_srai_epi32(madd(pair(v, vt), mix), 10);
    const __m512i w = _mm512_max_epi32(
        _mm512_sub_epi32(_mm512_srai_epi32(_mm512_add_epi32(luma, _mm512_add_epi32(luma, luma)), 1),
                         _mm512_set1_epi32(128)),
        _mm512_setzero_si512());
    const __m512i protect = pair(w, _mm512_sub_epi32(_mm512_set1_epi32(256), w));
    const __m512i un = _mm512_srai_epi32(madd(pair(u, um), protect), 8);
    const __m512i vn = _mm512_srai_epi32(madd(pair(v, vm), protect), 8);
    const __m512i y10 = _mm512_slli_epi32(luma, 10);
    r = clampBytes(_mm512_srai_epi32(_mm512_add_epi32(y10, madd(vn, weights(1437, 0))), 10));
    g = clampBytes(_mm512_srai_epi32(_mm512_add_epi32(y10, madd(pair(un, vn), weights(-352, -731))), 10));
    b = clampBytes(_mm512_srai_epi32(_mm512_add_epi32(y10, madd(un, weights(1812, 0))), 10));
}

} // namespace

int arithmeticRun(const AdjustTables &t, uint8_t *pixels, int count)
{
    // 64 pixels split into planes, each plane in four groups of 16 32-bit lanes; the results'
    // low eight bits, like the plain form's conversion to a byte, are merged back.
    const PlaneIndices &p = planeIndices();
    const bool blackWhite = t.effect == AdjustTables::BlackWhite;
    int i = 0;
    for (; i + 64 <= count; i += 64) {
        uint8_t *q = pixels + 3 * i;
        __m512i plane[3];
        splitPlanes(q, p, plane);
        __m128i quarter[3][4], out[3][4];
        for (int c = 0; c < 3; ++c) {
            quarter[c][0] = _mm512_castsi512_si128(plane[c]);
            quarter[c][1] = _mm512_extracti32x4_epi32(plane[c], 1);
            quarter[c][2] = _mm512_extracti32x4_epi32(plane[c], 2);
            quarter[c][3] = _mm512_extracti32x4_epi32(plane[c], 3);
        }
        for (int group = 0; group < 4; ++group) {
            __m512i ch[3];
            for (int c = 0; c < 3; ++c)
                ch[c] = _mm512_cvtepu8_epi32(quarter[c][group]);
            if (blackWhite) {
                ch[0] = _mm512_srai_epi32(_mm512_add_epi32(madd(pair(ch[2], ch[1]), weights(306, 601)),
                                                           madd(ch[0], weights(117, 0))),
                                          10);
                ch[1] = ch[2] = ch[0];
            }
            if (t.hasFilter)
                filter16(t, ch[0], ch[1], ch[2]);
            for (int c = 0; c < 3; ++c)
                out[c][group] = _mm512_cvtepi32_epi8(ch[c]);
        }
        for (int c = 0; c < 3; ++c) {
            __m512i joined = _mm512_inserti32x4(_mm512_setzero_si512(), out[c][0], 0);
            joined = _mm512_inserti32x4(joined, out[c][1], 1);
            joined = _mm512_inserti32x4(joined, out[c][2], 2);
            plane[c] = _mm512_inserti32x4(joined, out[c][3], 3);
        }
        mergePlanes(plane, p, q);
    }
    return i;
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
