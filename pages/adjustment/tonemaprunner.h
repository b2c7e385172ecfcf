#ifndef TONEMAPRUNNER_H
#define TONEMAPRUNNER_H

#include "iqadjustingparams.h"
#include "iqbgrdata.h"
#include "tonemapoperator.h"
#include "tonemapsettings.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <opencv2/core.hpp>

#include <atomic>
#include <memory>

// Makes pictures from the radiance map behind the page's picture when the photographer changes
// the tone mapping: while a control moves, the map reduced to what the screen shows, tone-mapped
// and given the finishing look (a few milliseconds a frame); at the release, the full-size picture
// (without the look, which the page's own run puts on top). Previews and full-size runs have a
// one-thread pool each; a request replaces any of its kind that has not started, and results of
// requests made before the last cancel or a new map are dropped. The GUI thread never waits.
class ToneMapRunner : public QObject
{
    Q_OBJECT

public:
    explicit ToneMapRunner(QObject *parent = nullptr);
    // Waits for the runs in progress.
    ~ToneMapRunner() override;

    // The 32-bit float B, G, R map and the photos kept with it, shared and never written (the
    // merge's own: no copy is made); an empty map stands for none. The reduced copy of the previous
    // source is dropped.
    void setSource(const ToneMapSource &source);
    bool hasMap() const { return !m_source.hdr.empty(); }
    // The radiance map (shared), for the pictures for HDR screens; empty without one.
    const cv::Mat &map() const { return m_source.hdr; }
    bool hasFrames() const { return !m_source.frames.empty(); }

    // The whole picture at the largest size that fits screenPixels, delivered by previewReady.
    void preview(const ToneMapSettings &settings, const IQAdjustingParams &look, const QSize &screenPixels);
    // Drops the previews not yet delivered.
    void cancelPreviews();
    // The full-size picture under settings, delivered by pictureReady.
    void render(const ToneMapSettings &settings);
    // Blocks until the runs queued now are done (their results still arrive as queued signals).
    void waitForRuns();

signals:
    void previewReady(QImage picture);
    // Null when the picture could not be made (no memory, settings refused): the page keeps what
    // it shows.
    void pictureReady(std::shared_ptr<const IQBGRData> picture, ToneMapSettings settings);

private:
    struct PreviewCache;
    ToneMapSource m_source;
    std::shared_ptr<PreviewCache> m_cache; // used by the preview runs only, one at a time
    std::shared_ptr<std::atomic<quint64>> m_previewGeneration;
    std::shared_ptr<std::atomic<quint64>> m_renderGeneration;
    QThreadPool m_previewPool;
    QThreadPool m_renderPool;
};

#endif // TONEMAPRUNNER_H
