#ifndef PICTUREINSPECTOR_H
#define PICTUREINSPECTOR_H

#include "picturehistogram.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

// Looks at pictures off the GUI thread for the adjustment page: the histogram of what the view
// shows, the picture with its clipped pixels marked, and the best-exposed photo of the bracket.
// Results arrive as queued signals; reset() drops those still on their way.
class PictureInspector : public QObject
{
    Q_OBJECT

public:
    explicit PictureInspector(QObject *parent = nullptr);
    ~PictureInspector() override;

    // Counts `picture`, delivered by histogramReady. While one picture is being counted, further
    // requests wait, each replacing the last: a drag's frames come faster than a large picture is
    // counted, and only the newest matters.
    void countHistogram(const QImage &picture);
    // `picture` with its clipped pixels marked, delivered by clippingMarked with the picture's
    // cache key.
    void markClipping(const QImage &picture);
    // Reads the best-exposed of `photos` (bestExposedPhoto) whole, delivered by photoRead; a null
    // picture when none can be read.
    void readBestExposedPhoto(const QStringList &photos);
    void reset();
    void waitForRuns();

signals:
    void histogramReady(const PictureHistogram &histogram);
    void clippingMarked(const QImage &marked, qint64 sourceKey);
    void photoRead(const QImage &photo, const QString &path);

private:
    void startCounting(const QImage &picture);

    quint64 m_serial = 0;
    bool m_counting = false;
    QImage m_waiting;
    // Counting and marking: quick, one at a time in request order.
    QThreadPool m_pool;
    // Reading a photo takes a second or more: apart, so that histograms do not wait for it.
    QThreadPool m_photoPool;
};

// The mean luminance level in which a photo is judged well exposed: middle grey (18 % reflectance)
// in sRGB.
constexpr double middleGreyLevel = 118.0;

// The index of the photo whose mean luminance, read from a reduced copy, lies nearest middle grey;
// -1 when none can be read.
int bestExposedPhoto(const QStringList &photos);

#endif // PICTUREINSPECTOR_H
