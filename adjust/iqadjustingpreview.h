#ifndef IQADJUSTINGPREVIEW_H
#define IQADJUSTINGPREVIEW_H

#include "iqadjustingparams.h"
#include "iqbgrdata.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The look while a control moves: the same pipeline on a copy of the picture reduced to what the
// screen shows, so that a frame costs a few milliseconds instead of a full-size run. Requests go
// to a one-thread pool of its own; a request replaces any that has not started, and results of
// requests made before the last cancel() are dropped. The GUI thread never waits for a run.
class IQAdjustingPreview : public QObject
{
    Q_OBJECT

public:
    explicit IQAdjustingPreview(QObject *parent = nullptr);
    // Waits for the run in progress (at most one preview frame).
    ~IQAdjustingPreview() override;

    // A new picture (null: none); reduced copies of the previous one are dropped.
    void setSource(std::shared_ptr<const IQBGRData> source);
    // Previews params for a view of screenPixels device pixels that shows the picture's pixels
    // visibleArea at `scale` device pixels per picture pixel. While the whole picture's reduced copy
    // (the picture fitted to the screen, made once per picture and screen size) is as fine as the
    // view, the preview covers the whole picture; zoomed in further, it covers the visible area at
    // the view's resolution, up to the picture's own.
    void request(const IQAdjustingParams &params, const QRect &visibleArea, double scale,
                 const QSize &screenPixels);
    // Drops what has not been delivered: the full-size result is on its way.
    void cancel();
    // Blocks until the queued runs are done (their results still arrive as queued signals).
    void waitForRuns() { m_pool.waitForDone(); }

    // What request() previews: the whole picture or the visible area, and the preview's size.
    struct Plan
    {
        QRect area;
        QSize size;
    };
    static Plan plan(const QSize &picture, const QRect &visibleArea, double scale, const QSize &screenPixels);

signals:
    // The preview and the picture's pixels it stands for; queued to the receiver's thread.
    void previewReady(QImage picture, QRect area);

private:
    struct Cache;
    std::shared_ptr<Cache> m_cache; // used only by runs, one at a time
    std::shared_ptr<const IQBGRData> m_source;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThreadPool m_pool;
};

#endif // IQADJUSTINGPREVIEW_H
