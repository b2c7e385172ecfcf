#ifndef IQADJUSTINGTHREAD_H
#define IQADJUSTINGTHREAD_H

#include "iqadjustingparams.h"
#include "iqbgrdata.h"

#include <QRunnable>
#include <QThread>

#include <memory>

class IQAdjustingProcessor;

// One adjustment run, queued on the adjustment page's one-thread QThreadPool so that runs execute
// in start order. The QThread base only provides the QObject for the signal; it is never started.
// The worker shares ownership of the processor and the buffer, and the signal hands the buffer on,
// so both stay alive however the queue and the page's slot are timed. The pool deletes the worker
// after run().
class IQAdjustingThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    // Copies `params`: later changes to the caller's record do not reach this run.
    IQAdjustingThread(std::shared_ptr<IQAdjustingProcessor> processor, const IQAdjustingParams &params,
                      std::shared_ptr<IQBGRData> buffer);
    // A run that leaves `source` as it is: the worker writes the result into a buffer of its
    // own, copying and processing each band of rows in one pass, so that the caller (the GUI
    // thread) copies nothing. threadFinished hands over that buffer, or null when there was no
    // memory for it.
    static IQAdjustingThread *fromSource(std::shared_ptr<IQAdjustingProcessor> processor,
                                         const IQAdjustingParams &params,
                                         std::shared_ptr<const IQBGRData> source);
    ~IQAdjustingThread() override;

    const IQAdjustingParams &params() const { return m_params; }
    // Also hand over the result as a picture the view uploads as it is (pictureFinished): the
    // result buffer itself as QImage::Format_BGR888, no copy made.
    void setDeliverPicture(bool deliver) { m_deliverPicture = deliver; }

    // Sets the processor's record, runs it on the buffer, emits threadFinished.
    void run() override;

signals:
    void threadFinished(std::shared_ptr<const IQBGRData> bgrData);
    void pictureFinished(QImage picture);

private:
    std::shared_ptr<IQAdjustingProcessor> m_processor;
    IQAdjustingParams m_params;
    std::shared_ptr<IQBGRData> m_buffer;
    std::shared_ptr<const IQBGRData> m_source;
    bool m_deliverPicture = false;
};

#endif // IQADJUSTINGTHREAD_H
