#include "iqadjustingpreview.h"

#include "bgrresample.h"
#include "iqadjustingprocessor.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

namespace {

// A frame of `size` that nothing outside the list holds, or a new one kept in the list while it
// has room.
std::shared_ptr<IQBGRData> freeFrame(std::vector<std::shared_ptr<IQBGRData>> &frames, const QSize &size)
{
    constexpr size_t kept = 3; // one shown, one on its way, one being written
    for (const std::shared_ptr<IQBGRData> &frame : frames) {
        if (frame.use_count() == 1 && frame->width() == size.width() && frame->height() == size.height()) {
            // The last other holder let go on another thread: see its reads before writing.
            std::atomic_thread_fence(std::memory_order_acquire);
            return frame;
        }
    }
    auto frame = std::make_shared<IQBGRData>(size.width(), size.height());
    if (frames.size() >= kept)
        frames.erase(std::remove_if(frames.begin(), frames.end(),
                                    [](const std::shared_ptr<IQBGRData> &f) { return f.use_count() == 1; }),
                     frames.end());
    if (frames.size() < kept)
        frames.push_back(frame);
    return frame;
}

} // namespace

struct IQAdjustingPreview::Cache
{
    // The whole picture reduced to the screen, for the picture and screen size it was made for.
    std::shared_ptr<const IQBGRData> source;
    QSize screen;
    std::unique_ptr<IQBGRData> whole;
    // Frames of the whole picture's size to write previews into. One the view still shows (or
    // that is on its way to it) is held elsewhere as well; the others are reused, so that a frame
    // costs no fresh memory.
    std::vector<std::shared_ptr<IQBGRData>> frames;
    // A preview processor of its own: its brightness tables are not the full-size run's to share.
    IQAdjustingProcessor processor;
};

IQAdjustingPreview::IQAdjustingPreview(QObject *parent)
    : QObject(parent), m_cache(std::make_shared<Cache>()),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    m_pool.setMaxThreadCount(1);
}

IQAdjustingPreview::~IQAdjustingPreview()
{
    cancel();
    m_pool.waitForDone();
}

void IQAdjustingPreview::setSource(std::shared_ptr<const IQBGRData> source)
{
    cancel();
    m_source = std::move(source);
}

void IQAdjustingPreview::cancel()
{
    ++*m_generation;
    m_pool.clear();
}

IQAdjustingPreview::Plan IQAdjustingPreview::plan(const QSize &picture, const QRect &visibleArea,
                                                  double scale, const QSize &screenPixels)
{
    const QRect whole(QPoint(0, 0), picture);
    const QSize reduced = fittedSize(picture, screenPixels);
    const QRect visible = visibleArea.intersected(whole);
    // Device pixels per picture pixel of the reduced copy, against the view's.
    const double reducedScale = picture.isEmpty() ? 1.0 : double(reduced.width()) / picture.width();
    if (visible.isEmpty() || scale <= reducedScale * 1.01)
        return {whole, reduced};
    const QSize onScreen(std::max(1, int(visible.width() * std::min(scale, 1.0) + 0.5)),
                         std::max(1, int(visible.height() * std::min(scale, 1.0) + 0.5)));
    return {visible, onScreen.boundedTo(visible.size())};
}

void IQAdjustingPreview::request(const IQAdjustingParams &params, const QRect &visibleArea, double scale,
                                 const QSize &screenPixels)
{
    if (!m_source || m_source->width() == 0 || m_source->height() == 0 || screenPixels.isEmpty())
        return;
    const quint64 generation = ++*m_generation;
    m_pool.clear(); // a request that has not started is superseded

    const std::shared_ptr<Cache> cache = m_cache;
    const std::shared_ptr<const IQBGRData> source = m_source;
    const std::shared_ptr<std::atomic<quint64>> current = m_generation;
    const QSize picture(source->width(), source->height());
    const Plan planned = plan(picture, visibleArea, scale, screenPixels);
    const QRect area = planned.area;
    auto work = [this, cache, source, current, generation, params, planned, area, picture, screenPixels]() {
        if (current->load() != generation)
            return;
        std::shared_ptr<IQBGRData> frame;
        cache->processor.setParams(params);
        try {
            if (area == QRect(QPoint(0, 0), picture)) {
                if (cache->source != source || cache->screen != screenPixels || !cache->whole) {
                    cache->frames.clear();
                    cache->whole = reduceBgr(*source, area, planned.size);
                    cache->source = source;
                    cache->screen = screenPixels;
                }
                if (!cache->whole)
                    return;
                const IQBGRData &whole = *cache->whole;
                frame = freeFrame(cache->frames, QSize(whole.width(), whole.height()));
                cache->processor.process(whole.data(), whole.bytesPerLine(), frame->data(), frame->width(),
                                         frame->height(), frame->bytesPerLine());
            } else {
                frame = reduceBgr(*source, area, planned.size);
                if (!frame || current->load() != generation)
                    return;
                cache->processor.process(frame->data(), frame->width(), frame->height(),
                                         frame->bytesPerLine());
            }
        } catch (const std::bad_alloc &) {
            return; // no memory for a preview now; the full-size result follows at the release
        }
        // The frame itself goes to the view, no copy made.
        QImage result = IQBGRData::sharedImage(frame);
        if (current->load() != generation)
            return;
        // Queued: the receiver compares generations once more on its own thread.
        QMetaObject::invokeMethod(
            this,
            [this, current, generation, result, area]() {
                if (current->load() == generation)
                    emit previewReady(result, area);
            },
            Qt::QueuedConnection);
    };
    m_pool.start(std::function<void()>(std::move(work)));
}
