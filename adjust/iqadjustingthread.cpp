/*
 * Runs one adjustment on a pool thread. The constructor takes the processor, a copy of the record
 * and a buffer to process in place; fromSource instead leaves the buffer null and sets a source,
 * so run() allocates the result itself and copies and processes it band by band. run() sets the
 * processor's record first, because the processor is shared between runs. It then emits
 * threadFinished with the result and, if asked, pictureFinished with the same buffer wrapped
 * without a copy.
 */
#include "iqadjustingthread.h"

#include "iqadjustingprocessor.h"

#include <new>

IQAdjustingThread::IQAdjustingThread(std::shared_ptr<IQAdjustingProcessor> processor,
                                     const IQAdjustingParams &params, std::shared_ptr<IQBGRData> buffer)
    : m_processor(std::move(processor)), m_params(params), m_buffer(std::move(buffer))
{
    // The signal crosses to the GUI thread through a queued connection.
    static const int registered = qRegisterMetaType<std::shared_ptr<const IQBGRData>>();
    Q_UNUSED(registered);
}

IQAdjustingThread *IQAdjustingThread::fromSource(std::shared_ptr<IQAdjustingProcessor> processor,
                                                 const IQAdjustingParams &params,
                                                 std::shared_ptr<const IQBGRData> source)
{
    // The null buffer is replaced in run(), which takes this path because m_source is set before
    // the run is handed to the pool.
    auto *run = new IQAdjustingThread(std::move(processor), params, nullptr);
    run->m_source = std::move(source);
    return run;
}

IQAdjustingThread::~IQAdjustingThread() = default;

void IQAdjustingThread::run()
{
    m_processor->setParams(m_params);
    if (m_source) {
        try {
            // A full-size buffer may not fit: then threadFinished carries null and pictureFinished
            // is not emitted.
            m_buffer = std::make_shared<IQBGRData>(m_source->width(), m_source->height());
        } catch (const std::bad_alloc &) {
            emit threadFinished(nullptr);
            return;
        }
        m_processor->process(m_source->data(), m_source->bytesPerLine(), m_buffer->data(), m_buffer->width(),
                             m_buffer->height(), m_buffer->bytesPerLine());
    } else {
        m_processor->process(m_buffer->data(), m_buffer->width(), m_buffer->height(),
                             m_buffer->bytesPerLine());
    }
    emit threadFinished(m_buffer);
    if (m_deliverPicture)
        emit pictureFinished(IQBGRData::sharedImage(m_buffer));
}
