#include "iqadjustingthread.h"

#include "iqadjustingprocessor.h"

IQAdjustingThread::IQAdjustingThread(std::shared_ptr<IQAdjustingProcessor> processor,
                                     const IQAdjustingParams &params, std::shared_ptr<IQBGRData> buffer)
    : m_processor(std::move(processor)), m_params(params), m_buffer(std::move(buffer))
{
    // The signal crosses to the GUI thread through a queued connection.
    static const int registered = qRegisterMetaType<std::shared_ptr<const IQBGRData>>();
    Q_UNUSED(registered);
}

IQAdjustingThread::~IQAdjustingThread() = default;

void IQAdjustingThread::run()
{
    m_processor->setParams(m_params);
    m_processor->process(m_buffer->data(), m_buffer->width(), m_buffer->height(), m_buffer->bytesPerLine());
    emit threadFinished(m_buffer);
    if (m_deliverPicture)
        emit pictureFinished(m_buffer->toImageRgb32());
}
