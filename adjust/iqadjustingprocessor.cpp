#include "iqadjustingprocessor.h"

#include "iqbgrdata.h"

#include "adjustpipeline.h"
#include "brightnesscurve.h"
#include "rowbands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Rows per band handed to a thread: about 64 KiB of pixels, small enough to balance cores that
// other work slows down, large enough that handing out bands costs nothing measurable.
int bandRowsFor(int bytesPerLine)
{
    return std::max(1, (64 * 1024) / std::max(1, bytesPerLine));
}

} // namespace

IQAdjustingProcessor::IQAdjustingProcessor() = default;

IQAdjustingProcessor::~IQAdjustingProcessor() = default;

void IQAdjustingProcessor::setParams(const IQAdjustingParams &params)
{
    m_params.copyFrom(params);
}

int IQAdjustingProcessor::process(uint8_t *data, int width, int height, int bytesPerLine)
{
    return process(nullptr, 0, data, width, height, bytesPerLine);
}

int IQAdjustingProcessor::process(const uint8_t *source, int sourceBytesPerLine, uint8_t *data, int width,
                                  int height, int bytesPerLine)
{
    // A failed allocation leaves no tables: this run skips brightness, the next one tries again.
    if (m_params.brightness != 0 && !m_brightnessCurve)
        tvx::createBrightnessCurve(m_brightnessCurve);

    const tvx::AdjustPipeline pipeline(m_params, m_brightnessCurve.get(), width, height);
    if (width <= 0 || height <= 0)
        return 1;
    const bool copy = source != nullptr && source != data;
    if (!copy && pipeline.isIdentity())
        return 1;
    const size_t rowBytes = sourceBytesPerLine == bytesPerLine ? size_t(bytesPerLine) : size_t(width) * 3;
    tvx::forEachRowBand(
        height, bandRowsFor(bytesPerLine),
        [&](int, int firstRow, int endRow) {
            if (copy) {
                for (int y = firstRow; y < endRow; ++y)
                    std::memcpy(data + std::ptrdiff_t(y) * bytesPerLine,
                                source + std::ptrdiff_t(y) * sourceBytesPerLine, rowBytes);
            }
            pipeline.processRows(data, bytesPerLine, firstRow, endRow);
        },
        m_threadCount);
    return 1;
}

QImage adjustImage(const QImage &image, const IQAdjustingParams &params)
{
    auto buffer = IQBGRData::fromImage(image.convertToFormat(QImage::Format_RGB888));
    IQAdjustingProcessor processor;
    processor.setParams(params);
    processor.process(buffer->data(), buffer->width(), buffer->height(), buffer->bytesPerLine());
    return buffer->toImage().convertToFormat(QImage::Format_RGB888);
}
