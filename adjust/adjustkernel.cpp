// The per-pixel code of AdjustPipeline. Compiled twice: as it is for the baseline instruction set,
// and through adjustkernel_avx2.cpp with AVX2 enabled under another namespace; the pipeline picks
// one at run time. Both give the same bytes as the stage-by-stage routines.
//
// A row is processed in runs of kRun pixels that stay in L1 while every stage passes over them:
// first the table stages in one pass pixel by pixel (byte table, saturation, Concept Art), then
// the arithmetic stages (Black/White, colour filter), which the AVX2 form does 16 pixels at a
// time in 16-bit lanes, then vignetting byte by byte (32 at a time with AVX2).

#include "adjustpipeline.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#ifdef __AVX2__
#include <immintrin.h>
#endif

#ifndef TVX_KERNEL_NAMESPACE
#define TVX_KERNEL_NAMESPACE kernel_baseline
#endif

namespace tvx {
namespace TVX_KERNEL_NAMESPACE {

namespace {

constexpr int kRun = 256;

// Field layout of AdjustTables::conceptArtGreenBlend words.
constexpr int kFieldBits = 21;

inline int32_t clampByte(int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

template <bool Table, bool Saturation, bool Concept>
void tableStages(const AdjustTables &t, uint8_t *__restrict pixels, int count)
{
    const uint8_t *byteTable = t.byteTable;
    const uint8_t *saturated = t.saturated;
    const uint64_t *greenBlend = t.conceptArtGreenBlend;
    for (int i = 0; i < count; ++i) {
        uint32_t b = pixels[3 * i], g = pixels[3 * i + 1], r = pixels[3 * i + 2];
        if (Table) {
            b = byteTable[b];
            g = byteTable[g];
            r = byteTable[r];
        }
        if (Saturation) {
            // A grey pixel maps onto itself here (base[v] + offset[v] == 128 v), so the plain
            // form's grey test is not needed.
            const uint8_t *row = saturated + (std::max(std::max(b, g), r) << 8);
            b = row[b];
            g = row[g];
            r = row[r];
        }
        if (Concept) {
            const uint64_t fr = r & 15;
            const uint64_t *p = greenBlend + (((r >> 4) << 16) | (g << 8) | b);
            const uint64_t sum = (16 - fr) * p[0] + fr * p[65536];
            b = static_cast<uint32_t>(sum >> 12) & 0xff;
            g = static_cast<uint32_t>(sum >> (kFieldBits + 12)) & 0xff;
            r = static_cast<uint32_t>(sum >> (2 * kFieldBits + 12)) & 0xff;
        }
        pixels[3 * i] = static_cast<uint8_t>(b);
        pixels[3 * i + 1] = static_cast<uint8_t>(g);
        pixels[3 * i + 2] = static_cast<uint8_t>(r);
    }
}

using TableStages = void (*)(const AdjustTables &, uint8_t *, int);

// The table stages of a record in one pass (null when it has none).
TableStages pickTableStages(bool table, bool saturation, bool concept)
{
    static constexpr TableStages forms[8] = {
        nullptr,
        &tableStages<false, false, true>,
        &tableStages<false, true, false>,
        &tableStages<false, true, true>,
        &tableStages<true, false, false>,
        &tableStages<true, false, true>,
        &tableStages<true, true, false>,
        &tableStages<true, true, true>,
    };
    return forms[(table ? 4 : 0) | (saturation ? 2 : 0) | (concept ? 1 : 0)];
}

// The arithmetic stages for pixels [first, count) of a run, one pixel at a time.
void arithmeticStagesPlain(const AdjustTables &t, uint8_t *__restrict pixels, int first, int count)
{
    const bool blackWhite = t.effect == AdjustTables::BlackWhite;
    const int32_t yf = t.filterY, uf = t.filterU, vf = t.filterV, blend = t.filterBlend;
    for (int i = first; i < count; ++i) {
        int32_t b = pixels[3 * i], g = pixels[3 * i + 1], r = pixels[3 * i + 2];
        if (blackWhite) {
            b = g = r = (306 * r + 601 * g + 117 * b) >> 10;
        }
        if (t.hasFilter) {
            const int32_t luma = (306 * r + 601 * g + 117 * b) >> 10;
            const int32_t u = (513 * b - 340 * g - 173 * r) >> 10;
            const int32_t v = (512 * r - 429 * g - 83 * b) >> 10;
            const int32_t ut = (uf * luma + yf * u) >> 8;
            const int32_t vt = (vf * luma + yf * v) >> 8;
            const int32_t um = (u * (1024 - blend) + ut * blend) >> 10;
            const int32_t vm = (v * (1024 - blend) + vt * blend) >> 10;
            const int32_t w = std::max(((3 * luma) >> 1) - 128, 0);
            const int32_t un = (u * w + um * (256 - w)) >> 8;
            const int32_t vn = (v * w + vm * (256 - w)) >> 8;
            r = clampByte(((luma << 10) + 1437 * vn) >> 10);
            g = clampByte(((luma << 10) - 352 * un - 731 * vn) >> 10);
            b = clampByte(((luma << 10) + 1812 * un) >> 10);
        }
        pixels[3 * i] = static_cast<uint8_t>(b);
        pixels[3 * i + 1] = static_cast<uint8_t>(g);
        pixels[3 * i + 2] = static_cast<uint8_t>(r);
    }
}

#ifdef __AVX2__

// Byte shuffles between 16 interleaved B, G, R pixels (three 16-byte vectors) and three planes.
struct ShuffleMasks
{
    __m128i split[3][3]; // [source vector][channel]
    __m128i merge[3][3]; // [target vector][channel]
};

ShuffleMasks makeShuffleMasks()
{
    ShuffleMasks m;
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) {
            alignas(16) int8_t split[16], merge[16];
            for (int i = 0; i < 16; ++i) {
                const int source = 3 * i + c - 16 * k;
                split[i] = static_cast<int8_t>(source >= 0 && source < 16 ? source : -128);
                const int a = 16 * k + i;
                merge[i] = static_cast<int8_t>(a % 3 == c ? a / 3 : -128);
            }
            m.split[k][c] = _mm_load_si128(reinterpret_cast<const __m128i *>(split));
            m.merge[k][c] = _mm_load_si128(reinterpret_cast<const __m128i *>(merge));
        }
    }
    return m;
}

// 16 interleaved B, G, R pixels at p, split into one 16-byte plane per channel.
inline void splitPlanes(const uint8_t *p, const ShuffleMasks &m, __m128i plane[3])
{
    const __m128i in[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32))};
    for (int c = 0; c < 3; ++c)
        plane[c] = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(in[0], m.split[0][c]), _mm_shuffle_epi8(in[1], m.split[1][c])),
            _mm_shuffle_epi8(in[2], m.split[2][c]));
}

inline __m256i weights(int low, int high)
{
    return _mm256_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (low & 0xffff)));
}

// a x + b y for 16 lanes of 16-bit x and y, shifted right by `shift` (rounding down), in 16-bit
// lanes: the products and their sum in 32 bits, as the plain form computes them. unpacklo/unpackhi
// and packs work within 128-bit lanes alike, so packs restores the order.
template <int Shift> inline __m256i combine(__m256i x, __m256i y, __m256i ab)
{
    const __m256i low = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), ab), Shift);
    const __m256i high = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), ab), Shift);
    return _mm256_packs_epi32(low, high);
}

// The sum of two such pairs, shifted once.
template <int Shift>
inline __m256i combine(__m256i x, __m256i y, __m256i ab, __m256i z, __m256i w, __m256i cd)
{
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), ab),
                                         _mm256_madd_epi16(_mm256_unpacklo_epi16(z, w), cd));
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), ab),
                                          _mm256_madd_epi16(_mm256_unpackhi_epi16(z, w), cd));
    return _mm256_packs_epi32(_mm256_srai_epi32(low, Shift), _mm256_srai_epi32(high, Shift));
}

inline __m128i bytesOf(__m256i words)
{
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// Black/White and the colour filter, 16 pixels at a time in 16-bit lanes. Every value of the
// plain form fits: luma 0..255, u and v -128..127, ut, vt, um, vm, un and vn within +-255, the
// weights within 0..1024; sums of products are taken in 32 bits by madd. The last step, luma +
// (k n) >> 10 for n within +-255, is the high half of (n << 6) * k, exactly (k / 1024 = 64 k /
// 65536), and packus clamps to a byte.
int filterWide(const AdjustTables &t, uint8_t *__restrict pixels, int count)
{
    static const ShuffleMasks m = makeShuffleMasks();
    const bool blackWhite = t.effect == AdjustTables::BlackWhite;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lumaRG = weights(306, 601), lumaB = weights(117, 0);
    const __m256i uRG = weights(-173, -340), uB = weights(513, 0);
    const __m256i vRG = weights(512, -429), vB = weights(-83, 0);
    const __m256i ut = weights(t.filterU, t.filterY), vt = weights(t.filterV, t.filterY);
    const __m256i mix = weights(1024 - t.filterBlend, t.filterBlend);
    const __m256i greenUV = weights(-352, -731);
    const __m256i redV = _mm256_set1_epi16(1437), blueU = _mm256_set1_epi16(1812);
    const __m256i c128 = _mm256_set1_epi16(128), c256 = _mm256_set1_epi16(256);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t *p = pixels + 3 * i;
        __m128i bytes[3];
        splitPlanes(p, m, bytes);
        __m256i b = _mm256_cvtepu8_epi16(bytes[0]), g = _mm256_cvtepu8_epi16(bytes[1]),
                r = _mm256_cvtepu8_epi16(bytes[2]);
        if (blackWhite)
            b = g = r = combine<10>(r, g, lumaRG, b, zero, lumaB);
        const __m256i luma = combine<10>(r, g, lumaRG, b, zero, lumaB);
        const __m256i u = combine<10>(r, g, uRG, b, zero, uB);
        const __m256i v = combine<10>(r, g, vRG, b, zero, vB);
        const __m256i um = combine<10>(u, combine<8>(luma, u, ut), mix);
        const __m256i vm = combine<10>(v, combine<8>(luma, v, vt), mix);
        const __m256i w = _mm256_max_epi16(
            _mm256_sub_epi16(_mm256_srai_epi16(_mm256_add_epi16(luma, _mm256_add_epi16(luma, luma)), 1),
                             c128),
            zero);
        const __m256i w2 = _mm256_sub_epi16(c256, w);
        // (x w + y (256 - w)) >> 8 with the weights per pixel.
        auto protect = [&](__m256i x, __m256i y) {
            const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), _mm256_unpacklo_epi16(w, w2));
            const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), _mm256_unpackhi_epi16(w, w2));
            return _mm256_packs_epi32(_mm256_srai_epi32(low, 8), _mm256_srai_epi32(high, 8));
        };
        const __m256i un = protect(u, um);
        const __m256i vn = protect(v, vm);
        const __m128i red =
            bytesOf(_mm256_add_epi16(luma, _mm256_mulhi_epi16(_mm256_slli_epi16(vn, 6), redV)));
        const __m128i green = bytesOf(_mm256_add_epi16(luma, combine<10>(un, vn, greenUV)));
        const __m128i blue =
            bytesOf(_mm256_add_epi16(luma, _mm256_mulhi_epi16(_mm256_slli_epi16(un, 6), blueU)));
        const __m128i planes[3] = {blue, green, red};
        for (int k = 0; k < 3; ++k) {
            const __m128i merged = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(planes[0], m.merge[k][0]),
                                                             _mm_shuffle_epi8(planes[1], m.merge[k][1])),
                                                _mm_shuffle_epi8(planes[2], m.merge[k][2]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 16 * k), merged);
        }
    }
    return i;
}

// Black/White alone, 16 pixels at a time in 16-bit lanes: the grey value is computed once and
// spread to all three bytes by the merge shuffles. About twice the general form.
int blackWhiteWide(uint8_t *__restrict pixels, int count)
{
    static const ShuffleMasks m = makeShuffleMasks();
    const __m256i lumaRG = weights(306, 601), lumaB = weights(117, 0);
    const __m256i zero = _mm256_setzero_si256();
    __m128i spread[3]; // each output byte takes the grey value of its pixel
    for (int v = 0; v < 3; ++v)
        spread[v] = _mm_max_epi8(_mm_max_epi8(m.merge[v][0], m.merge[v][1]), m.merge[v][2]);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        uint8_t *p = pixels + 3 * i;
        __m128i bytes[3];
        splitPlanes(p, m, bytes);
        const __m128i luma =
            bytesOf(combine<10>(_mm256_cvtepu8_epi16(bytes[2]), _mm256_cvtepu8_epi16(bytes[1]), lumaRG,
                                _mm256_cvtepu8_epi16(bytes[0]), zero, lumaB));
        for (int v = 0; v < 3; ++v)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 16 * v), _mm_shuffle_epi8(luma, spread[v]));
    }
    return i;
}

#endif // __AVX2__

// The arithmetic stages over a run: 16 pixels at a time in the AVX2 form, the rest one by one.
void arithmeticStages(const AdjustTables &t, uint8_t *pixels, int count)
{
    int done = 0;
    if (t.arithmeticRun != nullptr) {
        done = t.arithmeticRun(t, pixels, count);
        pixels += 3 * done;
        count -= done;
        done = 0;
    }
#ifdef __AVX2__
    if (t.effect == AdjustTables::BlackWhite && !t.hasFilter)
        done = blackWhiteWide(pixels, count);
    else if (t.filterFitsWideForm())
        done = filterWide(t, pixels, count);
#endif
    arithmeticStagesPlain(t, pixels, done, count);
}

// Pixels [first, end) of pixelGains, each three times over into gains.
void spreadGains(const uint16_t *__restrict pixelGains, int first, int end, uint16_t *__restrict gains)
{
    int x = first;
#ifdef __AVX2__
    // Eight gains spread to 24 by three byte shuffles.
    alignas(16) static const int8_t spreadBytes[3][16] = {
        {0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 4, 5},
        {4, 5, 6, 7, 6, 7, 6, 7, 8, 9, 8, 9, 8, 9, 10, 11},
        {10, 11, 10, 11, 12, 13, 12, 13, 12, 13, 14, 15, 14, 15, 14, 15}};
    const __m128i spread0 = _mm_load_si128(reinterpret_cast<const __m128i *>(spreadBytes[0]));
    const __m128i spread1 = _mm_load_si128(reinterpret_cast<const __m128i *>(spreadBytes[1]));
    const __m128i spread2 = _mm_load_si128(reinterpret_cast<const __m128i *>(spreadBytes[2]));
    for (; x + 8 <= end; x += 8) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixelGains + x));
        __m128i *out = reinterpret_cast<__m128i *>(gains + 3 * x);
        _mm_storeu_si128(out, _mm_shuffle_epi8(words, spread0));
        _mm_storeu_si128(out + 1, _mm_shuffle_epi8(words, spread1));
        _mm_storeu_si128(out + 2, _mm_shuffle_epi8(words, spread2));
    }
#endif
    for (; x < end; ++x)
        gains[3 * x] = gains[3 * x + 1] = gains[3 * x + 2] = pixelGains[x];
}

// The vignetting gain of every byte of row y (the pixel's gain three times over, so that the
// stage is one multiply per byte); `pixelGains` is room for one gain per pixel. Gains are at most
// 4^2 * 1024, within 16 bits. The squared distance never exceeds the reference radius's (the
// top-left corner is the farthest pixel), so 32 bits do whenever that fits. The row is symmetric
// about the centre pixel c: the gains from c on are looked up, and byte j left of it takes the
// gain of byte 6c + 2 - j (pixel 2c - x), the bytes reversed.
void rowGains(const AdjustTables &t, int y, uint16_t *__restrict pixelGains, uint16_t *__restrict gains)
{
    const int32_t *gain = t.vignetteGain;
    const int shift = t.vignetteShift;
    const int width = t.width;
    if (!t.vignetteFits32) {
        const int64_t dy = y - t.vignetteCentreY;
        for (int x = 0; x < width; ++x) {
            const int64_t dx = x - t.vignetteCentreX;
            pixelGains[x] = static_cast<uint16_t>(gain[(dx * dx + dy * dy) >> shift]);
        }
        spreadGains(pixelGains, 0, width, gains);
        return;
    }

    const int centre = std::min(t.vignetteCentreX, width);
    const int32_t dy = y - t.vignetteCentreY;
    const int32_t dy2 = dy * dy;
    auto lookUp = [&](int x) {
        const int32_t dx = x - t.vignetteCentreX;
        return static_cast<uint16_t>(gain[(dx * dx + dy2) >> shift]);
    };
    int x = centre;
#ifdef __AVX2__
    const __m128i count = _mm_cvtsi32_si128(shift);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i dx = _mm256_sub_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(centre - x));
    for (; x + 8 <= width; x += 8, dx = _mm256_add_epi32(dx, eight)) {
        const __m256i d2 = _mm256_add_epi32(_mm256_mullo_epi32(dx, dx), _mm256_set1_epi32(dy2));
        const __m256i g = _mm256_i32gather_epi32(gain, _mm256_srl_epi32(d2, count), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(pixelGains + x),
                         _mm_packus_epi32(_mm256_castsi256_si128(g), _mm256_extracti128_si256(g, 1)));
    }
#endif
    for (; x < width; ++x)
        pixelGains[x] = lookUp(x);
    spreadGains(pixelGains, centre, width, gains);

    // Pixels whose mirror lies beyond the row (one or two at the left edge) are looked up.
    const int firstMirrored = std::min(centre, std::max(0, 2 * centre - width + 1));
    for (x = 0; x < firstMirrored; ++x)
        gains[3 * x] = gains[3 * x + 1] = gains[3 * x + 2] = lookUp(x);
    int j = 3 * firstMirrored;
    const int mirrorEnd = 3 * centre, pivot = 6 * centre + 2;
#ifdef __AVX2__
    // 16 gains reversed: the words within each 128-bit half, then the halves.
    const __m256i reverseWords = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14,
                                                  15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    for (; j + 16 <= mirrorEnd; j += 16) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(gains + pivot - j - 15));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(gains + j),
                            _mm256_permute4x64_epi64(_mm256_shuffle_epi8(source, reverseWords), 0x4E));
    }
#endif
    for (; j < mirrorEnd; ++j)
        gains[j] = gains[pivot - j];
}

// Vignetting over `count` bytes: (v * gain) >> 10, kept to its low eight bits like the plain
// form's conversion to a byte. The 32-bit product is the high and low 16-bit halves of one
// multiply, so the AVX2 form takes 32 bytes in 16-bit lanes.
void vignetteBytes(uint8_t *__restrict bytes, int count, const uint16_t *__restrict gains)
{
    int i = 0;
#ifdef __AVX2__
    const __m256i low = _mm256_set1_epi16(0xff);
    for (; i + 32 <= count; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i));
        __m256i out[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i words =
                _mm256_cvtepu8_epi16(half == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1));
            const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(gains + i + 16 * half));
            const __m256i productLow = _mm256_mullo_epi16(words, g);
            const __m256i productHigh = _mm256_mulhi_epu16(words, g);
            out[half] = _mm256_and_si256(
                _mm256_or_si256(_mm256_slli_epi16(productHigh, 6), _mm256_srli_epi16(productLow, 10)), low);
        }
        // packus works within 128-bit lanes: put the quarters back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(bytes + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(out[0], out[1]), 0xD8));
    }
#endif
    for (; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((uint32_t(bytes[i]) * gains[i]) >> 10);
}

void byteTableRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow)
{
    const uint8_t *table = t.byteTable;
    const int rowBytes = 3 * t.width;
    for (int y = firstRow; y < endRow; ++y) {
        uint8_t *__restrict p = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        int i = 0;
#ifdef __AVX2__
        // 32 bytes through four 8-lane gathers from the table widened to 32 bits. Measured on
        // one core over 18 MB: 0.19 ns per byte, against 0.51 for the plain loop and 0.24 for
        // sixteen 16-entry byte shuffles.
        const int32_t *wide = t.byteTableWide;
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        for (; i + 32 <= rowBytes; i += 32) {
            __m256i v[4];
            for (int k = 0; k < 4; ++k) {
                const __m256i index =
                    _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + i + 8 * k)));
                v[k] = _mm256_i32gather_epi32(wide, index, 4);
            }
            const __m256i bytes =
                _mm256_packus_epi16(_mm256_packus_epi32(v[0], v[1]), _mm256_packus_epi32(v[2], v[3]));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(p + i),
                                _mm256_permutevar8x32_epi32(bytes, order));
        }
#endif
        for (; i < rowBytes; ++i)
            p[i] = table[p[i]];
    }
}

} // namespace

void processRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow)
{
    const bool concept = t.effect == AdjustTables::ConceptArt;
    const bool arithmetic = t.effect == AdjustTables::BlackWhite || t.hasFilter || t.hasVignetting;
    if (!arithmetic && !concept && !t.hasSaturation) {
        byteTableRows(t, data, bytesPerLine, firstRow, endRow);
        return;
    }

    const TableStages stages = pickTableStages(t.hasByteTable, t.hasSaturation, concept);
    std::vector<uint16_t> gains(t.hasVignetting ? 4 * size_t(t.width) : 0);
    uint16_t *pixelGains = gains.data() + 3 * size_t(t.width);
    const bool arithmeticOnPixels = t.effect == AdjustTables::BlackWhite || t.hasFilter;
    for (int y = firstRow; y < endRow; ++y) {
        uint8_t *row = data + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        if (t.hasVignetting)
            rowGains(t, y, pixelGains, gains.data());
        for (int x = 0; x < t.width; x += kRun) {
            const int count = std::min(kRun, t.width - x);
            uint8_t *pixels = row + 3 * x;
            if (t.saturationRun != nullptr) {
                t.saturationRun(t, pixels, count); // Concept Art included
            } else if (stages != nullptr) {
                stages(t, pixels, count);
            }
            // Saturation and Concept Art share one pass since each takes few loads a pixel (5.0
            // against 5.3 ns per pixel in two passes, every stage on). AVX2 gathers were no
            // faster than plain loads from these tables on the machine measured (0.57 ns per
            // element from a 64 KiB table, against 0.54 for a plain load).
            if (arithmeticOnPixels)
                arithmeticStages(t, pixels, count);
            if (t.hasVignetting)
                vignetteBytes(pixels, 3 * count, gains.data() + 3 * x);
        }
    }
}

} // namespace TVX_KERNEL_NAMESPACE
} // namespace tvx
