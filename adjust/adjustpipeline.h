#ifndef ADJUSTPIPELINE_H
#define ADJUSTPIPELINE_H

#include <cstdint>
#include <vector>

struct IQAdjustingParams;

namespace tvx {

class BrightnessCurve;

// Everything one run needs per pixel, prepared once; read-only while the rows are processed.
struct AdjustTables
{
    enum Effect
    {
        NoEffect,
        ConceptArt,
        BlackWhite
    };

    int width = 0;
    int height = 0;

    bool hasByteTable = false; // contrast and/or brightness as one byte table
    uint8_t byteTable[256];
    int32_t byteTableWide[256]; // the same for 32-bit gathers

    bool hasSaturation = false;
    int32_t saturationBase[256];
    int32_t saturationOffset[256];
    uint8_t afterSaturation[512]; // clamp, then brightness; index t + 256
    // The whole saturation step for a channel c of a pixel whose largest channel is m, brightness
    // included: saturated[m * 256 + c].
    const uint8_t *saturated = nullptr;
    // The same as byte tables for the AVX-512 VBMI pass: base = 128 bh + bl and
    // offset = 128 oh + ol with bl, ol in 0..127; [0], [1] the low and high bytes of the 16-bit
    // bh, [2] bl, [3], [4] those of oh, [5] ol. With saturationRun set, that pass does the byte
    // table, saturation and Concept Art of a run.
    uint8_t saturationBytes[6][256];
    void (*saturationRun)(const AdjustTables &, uint8_t *, int) = nullptr;
    // Black/White and colour filter over the first pixels of a run, a multiple of 64; returns how
    // many it did (null: none).
    int (*arithmeticRun)(const AdjustTables &, uint8_t *, int) = nullptr;

    Effect effect = NoEffect;
    const uint64_t *conceptArtGreenBlend = nullptr; // see adjustpipeline.cpp

    bool hasFilter = false;
    int32_t filterY = 0;
    int32_t filterU = 0;
    int32_t filterV = 0;
    int32_t filterBlend = 0;
    // The wide forms of the filter take its products as 16-bit factors, which an opacity within
    // 0..100 keeps them.
    bool filterFitsWideForm() const { return !hasFilter || (filterBlend >= 0 && filterBlend <= 1024); }

    bool hasVignetting = false;
    int vignetteCentreX = 0;
    int vignetteCentreY = 0;
    int vignetteShift = 0;
    const int32_t *vignetteGain = nullptr; // indexed by (dx^2 + dy^2) >> vignetteShift
    bool vignetteFits32 = false;           // every dx^2 + dy^2 fits in 31 bits
};

// The fast form of the whole adjustment pipeline: every stage of one record fused into a single
// pass over a band of rows. All tables are prepared at construction, so processRows() is const and
// may run on many threads at once over different rows. The bytes are those of the stage-by-stage
// routines in referenceroutines.h, which is what the tests hold it to:
// - contrast and the three brightness tables collapse into byte tables (one table when saturation
//   is off; otherwise one before saturation and one, with its clamp, after it);
// - saturation with its contrast and brightness tables is one 64 KiB table per run, indexed by a
//   pixel's largest channel and the channel;
// - the stages run one after another on a short run of pixels that stays in L1: the table stages
//   (saturation, Concept Art) in one pass pixel by pixel, the arithmetic ones (Black/White, colour
//   filter) 16 pixels at a time in 16-bit lanes where AVX2 is available, vignetting byte by byte
//   with per-byte gains;
// - the Concept Art interpolation is staged per axis in integers (exact sums, fewer products):
//   two axes are blended ahead in a table built once.
// On x86-64 CPUs with AVX2 the pixel code compiled for AVX2 is used, and with AVX-512 VBMI a
// permute form of the byte-table pass (adjustkernel.cpp, bytetablevbmi.cpp).
class AdjustPipeline
{
public:
    // `curve` may be null, which skips brightness like the stage-by-stage pipeline does. A non-zero
    // brightness rewrites curve's per-run table.
    AdjustPipeline(const IQAdjustingParams &params, BrightnessCurve *curve, int width, int height);

    // True when no stage would change a byte.
    bool isIdentity() const;

    // Rows [firstRow, endRow) of a buffer of the width and height given at construction.
    void processRows(uint8_t *data, int bytesPerLine, int firstRow, int endRow) const;

    // Which compiled form of the pixel code may run. Tests use this to check every form on one
    // machine; Best picks the widest the CPU supports.
    enum class CodePath
    {
        Best,
        Avx2,
        Baseline
    };
    static void setCodePath(CodePath path);
    static bool usesAvx2();
    static bool usesVbmi();

private:
    AdjustTables m_tables;
    std::vector<int32_t> m_vignetteGain;
    std::vector<uint8_t> m_saturated;
    void (*m_processRows)(const AdjustTables &, uint8_t *, int, int, int);
};

} // namespace tvx

#endif // ADJUSTPIPELINE_H
