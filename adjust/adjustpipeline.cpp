#include "adjustpipeline.h"

#include "adjusttables.h"
#include "brightnesscurve.h"
#include "conceptarttable.h"
#include "iqadjustingparams.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace tvx {

namespace kernel_baseline {
void processRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow);
}
#ifdef TVX_HAVE_AVX2_KERNEL
namespace kernel_avx2 {
void processRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow);
}
namespace kernel_vbmi {
void byteTableRows(const AdjustTables &t, uint8_t *data, int bytesPerLine, int firstRow, int endRow);
void saturationRun(const AdjustTables &t, uint8_t *pixels, int count);
int arithmeticRun(const AdjustTables &t, uint8_t *pixels, int count);
} // namespace kernel_vbmi
#endif

namespace {

std::atomic<AdjustPipeline::CodePath> g_codePath{AdjustPipeline::CodePath::Best};

bool cpuHasAvx2()
{
#if defined(TVX_HAVE_AVX2_KERNEL)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool cpuHasVbmi()
{
#if defined(TVX_HAVE_AVX2_KERNEL)
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return has;
#else
    return false;
#endif
}

// Concept Art with the first axis done ahead: for grid row (ri, gi) and every blue byte B, the
// blue-axis blend (16 - fb) N[bi] + fb N[bi + 1] of the three planes (each <= 4080), packed as
// 21-bit fields of one 64-bit word (blue at bit 0, green at 21, red at 42); 17 * 17 * 256 words
// (578 KiB), built once. Blending two words with weights that sum to 16 keeps every field below
// 2^21 for both remaining axes (4080 * 16 * 16 = 1044480), so green and red take plain 64-bit
// multiply-adds for all three channels at once, and the sums are the same integers as the
// eight-node weighted sum.
const uint64_t *conceptArtBlueBlend()
{
    static const std::unique_ptr<uint64_t[]> table = [] {
        constexpr int fieldBits = 21;
        std::unique_ptr<uint64_t[]> t(new uint64_t[kConceptArtNodes * kConceptArtNodes * 256]);
        for (int ri = 0; ri < kConceptArtNodes; ++ri) {
            for (int gi = 0; gi < kConceptArtNodes; ++gi) {
                for (int b = 0; b < 256; ++b) {
                    const int bi = b >> 4, fb = b & 15;
                    const int node = ri * 289 + gi * 17 + bi;
                    uint64_t word = 0;
                    for (int plane = 0; plane < 3; ++plane) {
                        const uint8_t *n = kConceptArtTable + plane * kConceptArtPlane + node;
                        word |= uint64_t((16 - fb) * n[0] + fb * n[1]) << (fieldBits * plane);
                    }
                    t[(ri * kConceptArtNodes + gi) * 256 + b] = word;
                }
            }
        }
        return t;
    }();
    return table.get();
}

// The same words blended along the green axis as well: for red grid row ri and every green and
// blue byte, (16 - fg) W[ri][gi][b] + fg W[ri][gi + 1][b] of the words above (each field <= 65280,
// still below 2^21 after the red blend), 17 * 256 * 256 words (8.5 MiB), built once on first
// use. A pixel then takes two words and one blend.
const uint64_t *conceptArtGreenBlend()
{
    static const std::unique_ptr<uint64_t[]> table = [] {
        const uint64_t *blue = conceptArtBlueBlend();
        std::unique_ptr<uint64_t[]> t(new uint64_t[size_t(kConceptArtNodes) * 256 * 256]);
        for (int ri = 0; ri < kConceptArtNodes; ++ri) {
            for (int g = 0; g < 256; ++g) {
                const int gi = g >> 4;
                const uint64_t fg = g & 15;
                const uint64_t *low = blue + (ri * kConceptArtNodes + gi) * 256;
                const uint64_t *high = low + 256;
                uint64_t *row = t.get() + (size_t(ri) * 256 + g) * 256;
                for (int b = 0; b < 256; ++b)
                    row[b] = (16 - fg) * low[b] + (fg != 0 ? fg * high[b] : 0);
            }
        }
        return t;
    }();
    return table.get();
}

int clampByte(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

void AdjustPipeline::setCodePath(CodePath path)
{
    g_codePath = path;
}

bool AdjustPipeline::usesAvx2()
{
    return cpuHasAvx2() && g_codePath != CodePath::Baseline;
}

bool AdjustPipeline::usesVbmi()
{
    return cpuHasVbmi() && g_codePath == CodePath::Best;
}

AdjustPipeline::AdjustPipeline(const IQAdjustingParams &params, BrightnessCurve *curve, int width, int height)
{
    AdjustTables &t = m_tables;
    t.width = width;
    t.height = height;

    uint8_t brightness[256];
    const bool hasBrightness = params.brightness != 0 && curve != nullptr;
    if (hasBrightness) {
        curve->buildCurve(params.brightness);
        for (int v = 0; v < 256; ++v)
            brightness[v] = curve->toDisplay()[curve->curve()[curve->toLinear()[v]]];
    } else {
        for (int v = 0; v < 256; ++v)
            brightness[v] = static_cast<uint8_t>(v);
    }

    int32_t contrast[256];
    if (params.contrast != 0) {
        buildContrastTable(params.contrast, contrast);
    } else {
        for (int v = 0; v < 256; ++v)
            contrast[v] = v;
    }

    t.hasSaturation = params.saturation != 0 && static_cast<unsigned>(params.saturation + 100) <= 200u;
    if (t.hasSaturation) {
        // (base[v] + offset[max]) >> 7 stays within -256..255 for saturations in -100..100.
        buildSaturationTables(params.saturation, t.saturationBase, t.saturationOffset);
        for (int i = 0; i < 512; ++i)
            t.afterSaturation[i] = brightness[clampByte(i - 256)];
        // A contrast table that never decreases keeps the largest channel the largest, so it can
        // be folded into the saturation tables (max(c[b], c[g], c[r]) == c[max(b, g, r)]).
        bool monotone = true;
        for (int v = 0; v < 256; ++v)
            monotone = monotone && contrast[v] >= 0 && contrast[v] <= 255 &&
                       (v == 0 || contrast[v] >= contrast[v - 1]);
        if (monotone) {
            int32_t base[256], offset[256];
            std::copy(t.saturationBase, t.saturationBase + 256, base);
            std::copy(t.saturationOffset, t.saturationOffset + 256, offset);
            for (int v = 0; v < 256; ++v) {
                t.saturationBase[v] = base[contrast[v]];
                t.saturationOffset[v] = offset[contrast[v]];
            }
        }
        for (int v = 0; v < 256; ++v)
            t.byteTable[v] = static_cast<uint8_t>(contrast[v]);
        t.hasByteTable = params.contrast != 0 && !monotone;
    } else {
        for (int v = 0; v < 256; ++v)
            t.byteTable[v] = brightness[static_cast<uint8_t>(contrast[v])];
        t.hasByteTable = params.contrast != 0 || hasBrightness;
    }

    for (int v = 0; v < 256; ++v)
        t.byteTableWide[v] = t.byteTable[v];

    if (params.effectMode == IQAdjustingParams::ConceptArt) {
        t.effect = AdjustTables::ConceptArt;
        t.conceptArtGreenBlend = conceptArtGreenBlend();

    } else if (params.effectMode == IQAdjustingParams::BlackWhite) {
        t.effect = AdjustTables::BlackWhite;
    }

    t.hasFilter = (params.filterRed != 255 || params.filterGreen != 255 || params.filterBlue != 255) &&
                  params.filterOpacity != 0;
    if (t.hasFilter) {
        const int32_t red = params.filterRed & 0xff;
        const int32_t green = params.filterGreen & 0xff;
        const int32_t blue = params.filterBlue & 0xff;
        t.filterY = (306 * red + 601 * green + 117 * blue) >> 10;
        t.filterU = (513 * blue - 340 * green - 173 * red) >> 10;
        t.filterV = (512 * red - 429 * green - 83 * blue) >> 10;
        t.filterBlend = static_cast<int32_t>(params.filterOpacity * 10.24 + 0.5);
    }

    t.hasVignetting = params.vignetting != 0 && width > 0 && height > 0;
    if (t.hasVignetting) {
        auto table = std::make_unique<VignettingTable>();
        buildVignettingTable(width, height, params.vignetting, *table);
        t.vignetteCentreX = table->centreX;
        t.vignetteCentreY = table->centreY;
        t.vignetteShift = table->shift;
        m_vignetteGain.assign(table->gain, table->gain + table->entries);
        t.vignetteGain = m_vignetteGain.data();
        const int64_t radius2 =
            int64_t(t.vignetteCentreX) * t.vignetteCentreX + int64_t(t.vignetteCentreY) * t.vignetteCentreY;
        t.vignetteFits32 = radius2 < (int64_t(1) << 31);
    }

    m_processRows = &kernel_baseline::processRows;
#ifdef TVX_HAVE_AVX2_KERNEL
    if (usesAvx2())
        m_processRows = &kernel_avx2::processRows;
    const bool byteTableOnly = t.hasByteTable && !t.hasSaturation && t.effect == AdjustTables::NoEffect &&
                               !t.hasFilter && !t.hasVignetting;
    if (byteTableOnly && usesVbmi())
        m_processRows = &kernel_vbmi::byteTableRows;
    if (t.hasSaturation && usesVbmi()) {
        for (int v = 0; v < 256; ++v) {
            const int32_t base = t.saturationBase[v], offset = t.saturationOffset[v];
            const auto baseHigh = static_cast<uint16_t>(static_cast<int16_t>(base >> 7));
            const auto offsetHigh = static_cast<uint16_t>(static_cast<int16_t>(offset >> 7));
            t.saturationBytes[0][v] = static_cast<uint8_t>(baseHigh & 0xff);
            t.saturationBytes[1][v] = static_cast<uint8_t>(baseHigh >> 8);
            t.saturationBytes[2][v] = static_cast<uint8_t>(base & 127);
            t.saturationBytes[3][v] = static_cast<uint8_t>(offsetHigh & 0xff);
            t.saturationBytes[4][v] = static_cast<uint8_t>(offsetHigh >> 8);
            t.saturationBytes[5][v] = static_cast<uint8_t>(offset & 127);
        }
        t.saturationRun = &kernel_vbmi::saturationRun;
    }
    // Black/White alone stays with the AVX2 form, which spreads one grey value (faster there).
    if (t.hasFilter && t.filterFitsWideForm() && usesVbmi())
        t.arithmeticRun = &kernel_vbmi::arithmeticRun;
#endif
    // The scalar saturation pass's table: not built where the VBMI pass does saturation.
    if (t.hasSaturation && t.saturationRun == nullptr) {
        // 64 KiB built per run, so that a pixel takes three loads instead of ten. A channel never
        // exceeds the largest one; those entries stay 0 (their index would leave the table).
        m_saturated.assign(256 * 256, 0);
        for (int m = 0; m < 256; ++m) {
            const int32_t offset = t.saturationOffset[m];
            uint8_t *row = m_saturated.data() + m * 256;
            for (int c = 0; c <= m; ++c)
                row[c] = t.afterSaturation[((t.saturationBase[c] + offset) >> 7) + 256];
        }
        t.saturated = m_saturated.data();
    }
}

bool AdjustPipeline::isIdentity() const
{
    const AdjustTables &t = m_tables;
    return !t.hasByteTable && !t.hasSaturation && t.effect == AdjustTables::NoEffect && !t.hasFilter &&
           !t.hasVignetting;
}

void AdjustPipeline::processRows(uint8_t *data, int bytesPerLine, int firstRow, int endRow) const
{
    if (isIdentity() || m_tables.width <= 0)
        return;
    m_processRows(m_tables, data, bytesPerLine, firstRow, endRow);
}

} // namespace tvx
