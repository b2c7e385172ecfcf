#include "iqhdrengine.h"

#include "alignindexmtbimpl.h"
#include "exposureestimate.h"
#include "hdrmerge.h"
#include "imageconversion.h"
#include "imagereading.h"
#include "iqexifrecord.h"
#include "iqexposureframe.h"
#include "tonemapping.h"

#include <QDebug>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <future>
#include <set>

namespace {

// Thrown by report() when the run was cancelled; never leaves the engine.
struct RunCancelled
{
};

struct DecodedPicture
{
    bool read = false;
    QSize size;
    cv::Mat image;
    double estimate = 1.0;
};

DecodedPicture decodePicture(const QString &path, bool estimate)
{
    DecodedPicture decoded;
    QImage picture = readImage(path);
    if (picture.isNull())
        return decoded;
    decoded.read = true;
    decoded.size = picture.size();
    if (estimate)
        decoded.estimate = estimateExposure(picture);
    picture = picture.convertToFormat(QImage::Format_RGB888);
    decoded.image = qImageToMat(picture, true);
    return decoded;
}

} // namespace

IQHDREngine::IQHDREngine()
{
    setMergeStage(nullptr);
    setToneMapStage(nullptr);
}

IQHDREngine *IQHDREngine::instance()
{
    static IQHDREngine engine;
    return &engine;
}

void IQHDREngine::setFiles(const QStringList &files)
{
    m_items.clear();
    m_hdr.release();
    m_computed = false;
    m_cancelled = false;
    for (const QString &file : files)
        m_items.append(IQExposureItem{file, 0.0});
}

int IQHDREngine::createHDR()
{
    if (m_computed)
        return Success;
    try {
        IQExposureSet set;
        const int result = readExposureSet(set);
        if (result != Success)
            return result;
        mergeExposureSet(set);
    } catch (const RunCancelled &) {
        m_hdr.release();
        return Cancelled;
    }
    // A request during the last stage still counts: the caller has given up on the map.
    if (m_cancelled) {
        m_hdr.release();
        return Cancelled;
    }
    m_computed = true;
    return Success;
}

int IQHDREngine::readExposureSet(IQExposureSet &set)
{
    set = IQExposureSet();

    // EXIF times, as long as every file that opens has one and no two are the same.
    bool estimateMode = false;
    std::set<double> seen;
    for (IQExposureItem &item : m_items) {
        QFile file(item.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        IQExifRecord record;
        const int parsed = record.parseJpeg(reinterpret_cast<const unsigned char *>(data.constData()),
                                            unsigned(data.size()));
        const double time = record.exposureTime();
        if (parsed != IQExifRecord::Success || std::fabs(time) < DBL_EPSILON) {
            estimateMode = true;
            break;
        }
        qDebug() << "EXIF:Exposure:" << time;
        item.exposure = time;
        if (!seen.insert(time).second) {
            estimateMode = true;
            break;
        }
    }

    // Decoding runs one picture ahead on another core; the results are taken in list order, so
    // the first failure in that order is the one reported, as if the pictures were read one by
    // one. More pictures in flight would gain little and cost a decoded picture's memory each.
    const int count = m_items.size();
    const int ahead = std::clamp(QThread::idealThreadCount(), 1, 2);
    std::vector<std::future<DecodedPicture>> pending(static_cast<size_t>(count));
    int started = 0;
    std::vector<IQExposureFrame> frames;
    QSize size;
    for (int i = 0; i < count; ++i) {
        for (; started < count && started < i + ahead; ++started)
            pending[size_t(started)] =
                std::async(std::launch::async, decodePicture, m_items[started].path, estimateMode);
        report(Stage::Reading, i);
        DecodedPicture decoded = pending[size_t(i)].get();
        if (!decoded.read)
            return ReadFailed;
        if (i == 0)
            size = decoded.size;
        else if (decoded.size != size)
            return SizeMismatch;

        IQExposureItem &item = m_items[i];
        if (estimateMode) {
            qDebug() << "Calc:Exposure:"
                     << "---" << decoded.estimate;
            item.exposure = 1.0 / decoded.estimate;
        }
        frames.push_back(IQExposureFrame{item.path, std::move(decoded.image), item.exposure});
    }

    std::stable_sort(frames.begin(), frames.end(), [](const IQExposureFrame &a, const IQExposureFrame &b) {
        return a.exposure < b.exposure;
    });
    set.estimateMode = estimateMode;
    for (IQExposureFrame &frame : frames) {
        qDebug() << frame.image.type();
        if (set.referenceIndex < 0 && frame.exposure >= 1.0)
            set.referenceIndex = int(set.images.size());
        set.paths.append(frame.path);
        set.times.push_back(float(frame.exposure));
        set.images.push_back(std::move(frame.image));
    }
    qDebug() << "Exposure Index" << set.referenceIndex;
    return Success;
}

void IQHDREngine::mergeExposureSet(IQExposureSet &set)
{
    report(Stage::Aligning);
    std::vector<cv::Mat> aligned;
    cv::createAlignIndexMTB(6, 4, true, set.referenceIndex)->process(set.images, aligned);
    // Unshifted pictures live on in aligned; the sources of shifted ones are done with.
    set.images.clear();

    cv::Mat response;
    if (!set.estimateMode) {
        report(Stage::Calibrating);
        calibrateDebevec(aligned, set.times, response);
    }

    report(Stage::Merging);
    m_merge(aligned, set.times, response, m_hdr);
}

QImage IQHDREngine::toneMap(float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    // The library asserts on an empty map; on the worker thread that would end the program.
    if (m_hdr.empty())
        return QImage();
    try {
        report(Stage::ToneMapping);
    } catch (const RunCancelled &) {
        return QImage();
    }
    return matToQImage(m_toneMap(m_hdr, gamma, intensity, lightAdapt, colorAdapt));
}

QImage IQHDREngine::toneMap(const ToneMapSettings &settings)
{
    return toneMap(settings.gamma, settings.intensity, settings.lightAdapt, settings.colorAdapt);
}

void IQHDREngine::clear()
{
    m_computed = false;
    m_cancelled = false;
    m_items.clear();
    m_hdr.release();
}

void IQHDREngine::setMergeStage(MergeStage stage)
{
    m_merge = stage ? std::move(stage) : MergeStage(mergeDebevecFused);
}

void IQHDREngine::setToneMapStage(ToneMapStage stage)
{
    m_toneMap = stage ? std::move(stage) : ToneMapStage(toneMapReinhardFused);
}

void IQHDREngine::report(Stage stage, int index) const
{
    if (m_cancelled)
        throw RunCancelled();
    if (m_observer)
        m_observer(stage, index, m_items.size());
}
