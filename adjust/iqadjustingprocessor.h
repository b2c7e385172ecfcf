#ifndef IQADJUSTINGPROCESSOR_H
#define IQADJUSTINGPROCESSOR_H

#include "iqadjustingparams.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace tvx {
class BrightnessCurve;
}

// Runs the finishing look in its fixed order - contrast and saturation, brightness, effect style,
// colour filter, vignetting - in place on a 24-bit B, G, R buffer; neutral stages are skipped.
// One processor serves one picture. Not thread-safe: one process() at a time (the adjusting
// worker's pool has one thread), although each process() spreads its rows over several threads.
class IQAdjustingProcessor
{
public:
    IQAdjustingProcessor();
    ~IQAdjustingProcessor();

    IQAdjustingProcessor(const IQAdjustingProcessor &) = delete;
    IQAdjustingProcessor &operator=(const IQAdjustingProcessor &) = delete;

    void setParams(const IQAdjustingParams &params);
    const IQAdjustingParams &params() const { return m_params; }

    // Threads per run; 0 (the default) uses every core. The bytes do not depend on it.
    void setThreadCount(int threadCount) { m_threadCount = threadCount; }
    int threadCount() const { return m_threadCount; }

    // Always 1. The buffer's rows lie bytesPerLine apart; row padding is never written.
    int process(uint8_t *data, int width, int height, int bytesPerLine);
    // The same from `source` into `data` (both width x height): each band of rows is copied and
    // then processed while it is still in cache, so that a run on a fresh buffer costs no
    // separate copy of the picture. Rows are copied whole, padding included, when the strides
    // agree.
    int process(const uint8_t *source, int sourceBytesPerLine, uint8_t *data, int width, int height,
                int bytesPerLine);

    // Created by the first run with a non-zero brightness, then kept; null before.
    const tvx::BrightnessCurve *brightnessCurve() const { return m_brightnessCurve.get(); }

private:
    IQAdjustingParams m_params;
    std::unique_ptr<tvx::BrightnessCurve> m_brightnessCurve;
    int m_threadCount = 0;
};

// A picture with the record's look: converted to 24-bit B, G, R, processed on every core, and back
// as QImage::Format_RGB888.
QImage adjustImage(const QImage &image, const IQAdjustingParams &params);

#endif // IQADJUSTINGPROCESSOR_H
