/*
 * Works out the adjustment page's picture checks on worker threads and posts each result back to
 * the inspector's own thread as a queued call. Each request captures the current serial, and its
 * result is emitted only if reset() has not raised the serial since. Histogram counting and
 * clipping marks share one single-thread pool, so they run in request order; photo reading has its
 * own pool. Histogram requests coalesce: while one count runs, only the newest waiting picture is
 * kept.
 */
#include "pictureinspector.h"

#include "imagereading.h"
#include "iqbgrdata.h"

#include <QImageReader>
#include <QRunnable>

#include <cmath>
#include <utility>

namespace {

// The side a photo is reduced to for judging its exposure: plenty for a mean, and cheap to decode
// where the reader can decode at a reduced size (JPEG).
constexpr int judgingSide = 256;

QImage readReduced(const QString &path)
{
    // A file refused before decoding gives a null image, which bestExposedPhoto skips.
    if (!refusalBeforeDecoding(path).isEmpty())
        return QImage();
    QImageReader reader(path, formatHint(path));
    const QSize size = reader.size();
    // Only shrinks: a 6000×4000 photo is decoded at about 256×170, and a 200×150 one at its own
    // size.
    if (size.isValid() && (size.width() > judgingSide || size.height() > judgingSide))
        reader.setScaledSize(size.scaled(judgingSide, judgingSide, Qt::KeepAspectRatio));
    QImage photo = reader.read();
    // If the hinted or scaled read fails, falls back to readImage at full size.
    if (photo.isNull())
        photo = readImage(path);
    return photo;
}

double meanLuminance(const PictureHistogram &histogram)
{
    double sum = 0;
    for (int level = 0; level < 256; ++level)
        sum += double(level) * histogram.luminance[size_t(level)];
    // An empty histogram gives -1, which lies 119 from middle grey and so only wins when it is the
    // first readable photo.
    return histogram.pixels > 0 ? sum / double(histogram.pixels) : -1.0;
}

} // namespace

int bestExposedPhoto(const QStringList &photos)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < photos.size(); ++i) {
        const QImage photo = readReduced(photos[i]);
        if (photo.isNull())
            continue;
        // For example, means of 90 and 140 lie 28 and 22 from 118, so the second photo wins.
        const double distance = std::abs(meanLuminance(pictureHistogram(photo, 1)) - middleGreyLevel);
        // A strict comparison keeps the earlier photo on a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

PictureInspector::PictureInspector(QObject *parent) : QObject(parent)
{
    // Registration lets a PictureHistogram travel through queued signals.
    qRegisterMetaType<PictureHistogram>("PictureHistogram");
    m_pool.setMaxThreadCount(1);
    m_photoPool.setMaxThreadCount(1);
}

PictureInspector::~PictureInspector()
{
    // Queued runs are dropped first; the running ones are waited for because they capture this.
    reset();
    m_pool.waitForDone();
    m_photoPool.waitForDone();
}

void PictureInspector::reset()
{
    ++m_serial;
    m_pool.clear();
    m_photoPool.clear();
    // The next countHistogram starts at once; a count still running is ignored by its serial.
    m_counting = false;
    m_waiting = QImage();
}

void PictureInspector::waitForRuns()
{
    m_pool.waitForDone();
    m_photoPool.waitForDone();
}

void PictureInspector::countHistogram(const QImage &picture)
{
    if (m_counting) {
        m_waiting = picture;
        return;
    }
    startCounting(picture);
}

void PictureInspector::startCounting(const QImage &picture)
{
    m_counting = true;
    const quint64 serial = m_serial;
    // The run reads the picture through a shared copy: nobody writes a picture once shown.
    m_pool.start(QRunnable::create([this, serial, picture]() {
        const PictureHistogram histogram = pictureHistogram(picture);
        QMetaObject::invokeMethod(
            this,
            [this, serial, histogram]() {
                if (serial != m_serial)
                    return;
                m_counting = false;
                emit histogramReady(histogram);
                // m_counting is checked again because a slot of histogramReady may already have
                // started a count.
                if (!m_waiting.isNull() && !m_counting)
                    startCounting(std::exchange(m_waiting, QImage()));
            },
            Qt::QueuedConnection);
    }));
}

void PictureInspector::markClipping(const QImage &picture)
{
    const quint64 serial = m_serial;
    m_pool.start(QRunnable::create([this, serial, picture]() {
        // The source's cache key goes with the marks, so the page can tell whether they still
        // match what is shown.
        const QImage marked = IQBGRData::sharedImage(markClippedPixels(picture));
        const qint64 key = picture.cacheKey();
        QMetaObject::invokeMethod(
            this,
            [this, serial, marked, key]() {
                if (serial == m_serial && !marked.isNull())
                    emit clippingMarked(marked, key);
            },
            Qt::QueuedConnection);
    }));
}

void PictureInspector::readBestExposedPhoto(const QStringList &photos)
{
    const quint64 serial = m_serial;
    m_photoPool.start(QRunnable::create([this, serial, photos]() {
        const int best = bestExposedPhoto(photos);
        // An empty path means no photo could be read.
        const QString path = best >= 0 ? photos[best] : QString();
        const QImage photo = path.isEmpty() ? QImage() : readImage(path);
        QMetaObject::invokeMethod(
            this,
            [this, serial, photo, path]() {
                if (serial == m_serial)
                    emit photoRead(photo, path);
            },
            Qt::QueuedConnection);
    }));
}
