/*
 * Tone-maps the radiance map on two single-thread pools, one for screen-sized previews and one for
 * full-size pictures. Each request raises its kind's generation counter and clears that pool's
 * queue. The worker checks the generation before starting, between costly stages and again on
 * delivery to the GUI thread, so superseded work ends early and stale results are never emitted.
 * The counters are shared atomics, so workers compare against the current value without touching
 * the runner. Preview runs keep the source reduced to the screen, together with a look processor,
 * in a cache that only the preview thread uses.
 */
#include "tonemaprunner.h"

#include "bgrresample.h"
#include "iqadjustingprocessor.h"
#include "tonemapping.h"

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <new>

namespace {

// An 8-bit B, G, R matrix in the page's picture buffer.
std::shared_ptr<IQBGRData> toBgrData(const cv::Mat &picture)
{
    auto data = std::make_shared<IQBGRData>(picture.cols, picture.rows);
    const size_t rowBytes = size_t(picture.cols) * 3;
    // Copied row by row because the buffer's stride may differ from the matrix's step; only cols ×
    // 3 bytes of each row are copied.
    for (int y = 0; y < picture.rows; ++y)
        std::memcpy(data->scanLine(y), picture.ptr(y), rowBytes);
    return data;
}

} // namespace

// Only preview runs touch it, and its one-thread pool keeps them from running at once.
struct ToneMapRunner::PreviewCache
{
    // The source reduced to the screen, for the source and the screen size it was made for.
    ToneMapSource source;
    QSize screen;
    ToneMapSource reduced;
    // A processor of its own: the full-size run's brightness tables are not its to share.
    IQAdjustingProcessor processor;
};

ToneMapRunner::ToneMapRunner(QObject *parent)
    : QObject(parent), m_cache(std::make_shared<PreviewCache>()),
      m_previewGeneration(std::make_shared<std::atomic<quint64>>(0)),
      m_renderGeneration(std::make_shared<std::atomic<quint64>>(0))
{
    m_previewPool.setMaxThreadCount(1);
    m_renderPool.setMaxThreadCount(1);
}

ToneMapRunner::~ToneMapRunner()
{
    cancelPreviews();
    // Raising the generation before clearing stops a render that is already running from emitting
    // its result.
    ++*m_renderGeneration;
    m_renderPool.clear();
    // Waits because queued and running work captures this.
    waitForRuns();
}

void ToneMapRunner::setSource(const ToneMapSource &source)
{
    cancelPreviews();
    ++*m_renderGeneration;
    m_renderPool.clear();
    // An empty map resets the whole source, frames included.
    m_source = source.hdr.empty() ? ToneMapSource() : source;
    // The cache is the preview thread's; a run in progress holds the previous source until it ends.
    if (m_source.hdr.empty())
        m_previewPool.start([cache = m_cache]() {
            cache->source = ToneMapSource();
            cache->reduced = ToneMapSource();
        });
}

void ToneMapRunner::cancelPreviews()
{
    // A preview already running sees the new value at its next check and stops.
    ++*m_previewGeneration;
    m_previewPool.clear();
}

void ToneMapRunner::waitForRuns()
{
    m_previewPool.waitForDone();
    m_renderPool.waitForDone();
}

void ToneMapRunner::preview(const ToneMapSettings &settings, const IQAdjustingParams &look,
                            const QSize &screenPixels)
{
    // Nothing is queued, and the generation stays unchanged.
    if (m_source.hdr.empty() || screenPixels.isEmpty())
        return;
    const quint64 generation = ++*m_previewGeneration;
    m_previewPool.clear();
    const std::shared_ptr<std::atomic<quint64>> current = m_previewGeneration;
    auto work = [this, cache = m_cache, source = m_source, current, generation, settings, look,
                 screenPixels]() {
        if (current->load() != generation)
            return;
        QImage picture;
        try {
            const cv::Mat &map = source.hdr;
            // Rebuilds only when the map's data pointer or size, the frame count or the screen
            // differs, or the cache is empty. During a drag on a 1920×1080 screen, usually only
            // the tone mapping reruns. Comparing pointers is enough because a map is never
            // written.
            if (cache->source.hdr.data != map.data || cache->source.hdr.size() != map.size() ||
                cache->source.frames.size() != source.frames.size() || cache->screen != screenPixels ||
                cache->reduced.hdr.empty()) {
                const QSize fitted = fittedSize(QSize(map.cols, map.rows), screenPixels);
                const cv::Size size(fitted.width(), fitted.height());
                ToneMapSource reduced;
                // INTER_AREA averages the source pixels, which suits a reduction.
                cv::resize(map, reduced.hdr, size, 0, 0, cv::INTER_AREA);
                for (const cv::Mat &frame : source.frames) {
                    reduced.frames.emplace_back();
                    cv::resize(frame, reduced.frames.back(), size, 0, 0, cv::INTER_AREA);
                }
                cache->reduced = std::move(reduced);
                cache->source = source;
                cache->screen = screenPixels;
            }
            // Checked again after the reduction, which can take far longer than one frame.
            if (current->load() != generation)
                return;
            const cv::Mat mapped = applyToneMapping(cache->reduced, settings, CV_8U);
            if (mapped.empty())
                return;
            const std::shared_ptr<IQBGRData> frame = toBgrData(mapped);
            cache->processor.setParams(look);
            // The look is applied in place to the 8-bit buffer before it is wrapped as a QImage.
            cache->processor.process(frame->data(), frame->width(), frame->height(), frame->bytesPerLine());
            picture = IQBGRData::sharedImage(frame);
        } catch (const std::bad_alloc &) {
            return; // no memory for a preview now; the full-size picture follows at the release
        } catch (const cv::Exception &) {
            return;
        }
        if (current->load() != generation)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, picture, current, generation]() {
                // Checked again on the GUI thread, because a cancel can fall between posting and
                // delivery.
                if (current->load() == generation)
                    emit previewReady(picture);
            },
            Qt::QueuedConnection);
    };
    m_previewPool.start(work);
}

void ToneMapRunner::render(const ToneMapSettings &settings)
{
    if (m_source.hdr.empty())
        return;
    const quint64 generation = ++*m_renderGeneration;
    m_renderPool.clear();
    const std::shared_ptr<std::atomic<quint64>> current = m_renderGeneration;
    auto work = [this, source = m_source, current, generation, settings]() {
        if (current->load() != generation)
            return;
        std::shared_ptr<const IQBGRData> picture;
        try {
            // Uses the full source: no cache and no look, unlike the preview.
            const cv::Mat mapped = applyToneMapping(source, settings, CV_8U);
            if (!mapped.empty())
                picture = toBgrData(mapped);
        } catch (const std::bad_alloc &) {
        } catch (const cv::Exception &) {
        }
        // Posted even when the picture is null, so the page learns of the failure.
        QMetaObject::invokeMethod(
            this,
            [this, picture, settings, current, generation]() {
                if (current->load() == generation)
                    emit pictureReady(picture, settings);
            },
            Qt::QueuedConnection);
    };
    m_renderPool.start(work);
}
