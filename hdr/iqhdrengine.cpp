#include "iqhdrengine.h"

#include "enginenotes.h"
#include "exposurealignment.h"
#include "exposureestimate.h"
#include "exposurepolicy.h"
#include "hdrmerge.h"
#include "imageconversion.h"
#include "imagereading.h"
#include "iqexposureframe.h"
#include "libraryscratch.h"
#include "linearmerge.h"
#include "memoryestimate.h"
#include "photoformats.h"
#include "rawdevelop.h"
#include "responsecheck.h"
#include "rowbands.h"
#include "tonemapping.h"
#include "tonemapreinhard.h"

#include <QDebug>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <new>
#include <numeric>

namespace {

// Thrown by report() when the run was cancelled; never leaves the engine.
struct RunCancelled
{
};

struct DecodedPicture
{
    bool read = false;
    bool outOfMemory = false; // the read failed for want of memory, not for the file
    QSize size;
    cv::Mat image;
    double estimate = 1.0;
    QString error;
};

// Whether `bytes` can be had now. The decoders report a picture they had no memory for as
// unreadable; this tells the two apart (without a limit on the address space, an allocation that
// is not touched costs nothing and succeeds).
bool canAllocate(qint64 bytes)
{
    if (bytes <= 0 || bytes > std::numeric_limits<qint64>::max() / 2)
        return false;
    std::unique_ptr<char[]> probe(new (std::nothrow) char[size_t(bytes)]);
    return probe != nullptr;
}

DecodedPicture decodePicture(const QString &path, bool estimate, const QSize &stated)
{
    DecodedPicture decoded;
    QImage picture = readImage(path, &decoded.error);
    if (picture.isNull()) {
        // The decoder holds the picture in 32-bit pixels.
        if (stated.isValid() && !canAllocate(qint64(stated.width()) * stated.height() * 4)) {
            decoded.outOfMemory = true;
            decoded.error = QStringLiteral("%1: not enough memory to decode the picture").arg(path);
        }
        return decoded;
    }
    decoded.size = picture.size();
    if (estimate)
        decoded.estimate = estimateExposure(picture);
    // Short of memory the copies come back empty (Qt) or throw (OpenCV); that is this picture's
    // read failing, not an empty picture for the library to assert on later.
    try {
        decoded.image = qImageToBgr(picture);
    } catch (const std::exception &) {
        decoded.image.release();
    }
    if (decoded.image.empty()) {
        decoded.outOfMemory = true;
        decoded.error = QStringLiteral("%1: not enough memory to hold the picture").arg(path);
        return decoded;
    }
    decoded.read = true;
    return decoded;
}

qint64 area(const QSize &size)
{
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// True when some value lies between black and clipped white. The merge's weights are never 0, so
// a set without such a value would still merge, into one flat value everywhere.
bool holdsMeasuredValue(const cv::Mat &image)
{
    const size_t rowBytes = size_t(image.cols) * image.elemSize();
    for (int y = 0; y < image.rows; ++y) {
        const uchar *row = image.ptr(y);
        if (std::any_of(row, row + rowBytes, [](uchar v) { return v != 0 && v != 255; }))
            return true;
    }
    return false;
}

} // namespace

IQHDREngine::IQHDREngine()
{
    // main() of the tool and the program sets this first; a program that only links the engine
    // (the tests, a plug-in host) gets it with its first engine, before any merge reaches BLAS.
    static const bool limited = (tvx::limitLibraryScratch(), true);
    Q_UNUSED(limited);
    setMergeStage(nullptr);
    setToneMapStage(nullptr);
}

int IQHDREngine::progressPercent(Stage stage, int index, int count)
{
    // Where each stage starts; reading spreads its share over the photos.
    switch (stage) {
    case Stage::Reading:
        return count > 0 ? 15 * std::clamp(index, 0, count) / count : 0;
    case Stage::Aligning:
        return 15;
    case Stage::Calibrating:
        return 65;
    case Stage::Merging:
        return 85;
    case Stage::ToneMapping:
        return 95;
    }
    return 0;
}

IQHDREngine *IQHDREngine::instance()
{
    static IQHDREngine engine;
    return &engine;
}

void IQHDREngine::releaseMap()
{
    m_hdr.release();
    m_frames.clear();
}

void IQHDREngine::setFiles(const QStringList &files)
{
    m_items.clear();
    m_givenTimes.clear();
    releaseMap();
    m_computed = false;
    m_readError.clear();
    m_cancelled = false;
    m_linear = false;
    m_referenceWhite = 0.0;
    m_referencePath.clear();
    for (const QString &file : files)
        m_items.append(IQExposureItem{file, 0.0});
}

void IQHDREngine::setExposureTimes(const QVector<double> &seconds)
{
    m_givenTimes = seconds;
    releaseMap();
    m_computed = false;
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
        const int merged = mergeExposureSet(set);
        if (merged != Success)
            return merged;
    } catch (const RunCancelled &) {
        releaseMap();
        return Cancelled;
    }
    // A request during the last stage still counts: the caller has given up on the map.
    if (m_cancelled) {
        releaseMap();
        return Cancelled;
    }
    m_computed = true;
    return Success;
}

int IQHDREngine::readExposureSet(IQExposureSet &set)
{
    set = IQExposureSet();
    m_readError.clear();
    m_linear = false;
    m_referenceWhite = 0.0;
    m_referencePath.clear();
    if (m_items.isEmpty()) {
        m_readError = QStringLiteral("no photos to merge");
        return ReadFailed;
    }

    QStringList paths;
    for (const IQExposureItem &item : qAsConst(m_items))
        paths << item.path;
    const BracketKind kind = bracketKind(paths);
    if (kind == BracketKind::Mixed) {
        m_readError = mixedBracketMessage(paths);
        return ReadFailed;
    }

    // Given times stand for the photos' own: one the merge cannot take is refused, not estimated
    // away behind the caller's back.
    if (m_givenTimes.size() == m_items.size()) {
        for (int i = 0; i < m_items.size(); ++i) {
            if (!exposureTimeInRange(m_givenTimes[i])) {
                m_readError = exposureTimeRangeMessage(m_items[i].path, m_givenTimes[i]);
                warn(m_readError);
                return Unusable;
            }
        }
    }

    QVector<double> exposures;
    for (const IQExposureItem &item : qAsConst(m_items))
        exposures.append(item.exposure);
    const bool estimateMode = !readExposureValues(m_items, m_givenTimes, exposures);
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].exposure = exposures[i];
    if (kind == BracketKind::Raw)
        return readRawSet(set, estimateMode);

    // Decoding runs ahead on other threads; the results are taken in list order, so the first
    // failure in that order is the one reported, as if the pictures were read one by one. One
    // more picture in flight than threads, so that no core waits while the last photo decodes
    // alone: on two cores a bracket of three decodes in 1.5 decodes' time instead of 2. At most
    // three, each in flight costing a decoding's memory.
    const int count = m_items.size();
    const int threads = tvx::defaultThreadCount();
    const int ahead = threads <= 1 ? 1 : std::min(threads + 1, 3);
    std::vector<std::future<DecodedPicture>> pending(static_cast<size_t>(count));
    int started = 0;
    std::vector<IQExposureFrame> frames;
    // Every header before any picture is decoded: a photo that the reader will refuse (a stated
    // size over the limit, a TIFF that cannot hold what it states) costs no decoding of the others,
    // and its refusal does not depend on them. The largest stated size then tells the set's needs.
    QSize size;
    std::vector<QSize> statedSizes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        QSize &stated = statedSizes[size_t(i)];
        const QString refusal = refusalBeforeDecoding(m_items[i].path, &stated);
        if (!refusal.isEmpty()) {
            report(Stage::Reading, i);
            m_readError = refusal;
            return ReadFailed;
        }
        if (area(stated) > area(size))
            size = stated;
    }
    const bool checkedEarly = size.isValid();
    if (checkedEarly && !mergeFitsInMemory(count, size)) {
        m_readError = memoryMessage(count, size);
        return NotEnoughMemory;
    }
    for (int i = 0; i < count; ++i) {
        for (; started < count && started < i + ahead; ++started)
            pending[size_t(started)] = std::async(std::launch::async, decodePicture, m_items[started].path,
                                                  estimateMode, statedSizes[size_t(started)]);
        report(Stage::Reading, i);
        DecodedPicture decoded = pending[size_t(i)].get();
        if (!decoded.read) {
            m_readError = decoded.error;
            return decoded.outOfMemory ? NotEnoughMemory : ReadFailed;
        }
        if (i == 0) {
            size = decoded.size;
            if (!checkedEarly && !mergeFitsInMemory(count, size)) {
                m_readError = memoryMessage(count, size);
                return NotEnoughMemory;
            }
        } else if (decoded.size != size)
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

int IQHDREngine::readRawSet(IQExposureSet &set, bool estimateMode)
{
    const int count = m_items.size();
    // As for other photos, a frame over the size limit is refused before any is developed.
    QSize stated;
    for (int i = 0; i < count; ++i) {
        const QSize frameSize = rawFrameSize(m_items[i].path);
        if (exceedsMaxMegapixels(frameSize)) {
            report(Stage::Reading, i);
            m_readError = tooLargeMessage(m_items[i].path, frameSize);
            return ReadFailed;
        }
        if (i == 0)
            stated = frameSize;
    }
    if (stated.isValid() && !mergeFitsInMemory(count, stated, true)) {
        m_readError = memoryMessage(count, stated, true);
        return NotEnoughMemory;
    }
    // Every frame is balanced with the middle one's multipliers (by exposure where the metadata
    // tells it), so that a camera's auto white balance cannot give frames of one scene different
    // colours.
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (!estimateMode)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return m_items[a].exposure < m_items[b].exposure; });
    const int middle = order[count / 2];

    struct Developed
    {
        bool read = false;
        RawFrame frame;
        QString error;
    };
    const auto develop = [](const QString &path, const RawDevelopOptions &options) {
        Developed developed;
        try {
            developed.read = developRawFrame(path, options, &developed.frame, &developed.error);
        } catch (const std::bad_alloc &) {
            developed.read = false;
            developed.error = QStringLiteral("%1: not enough memory to develop the RAW data").arg(path);
        }
        return developed;
    };

    std::vector<RawFrame> frames(static_cast<size_t>(count));
    RawDevelopOptions options;
    options.whiteBalance = recordedWhiteBalance(m_items[middle].path);
    // A camera that recorded no balance has the middle frame balance itself first; the others
    // take its multipliers.
    const bool middleFirst = !(options.whiteBalance[0] > 0.f);
    std::vector<int> sequence;
    if (middleFirst)
        sequence.push_back(middle);
    for (int i = 0; i < count; ++i) {
        if (!(middleFirst && i == middle))
            sequence.push_back(i);
    }
    // Two frames are developed at once: LibRaw's unpacking runs on one core, the rest on all.
    std::vector<std::future<Developed>> pending(sequence.size());
    size_t started = 0;
    const auto startUpTo = [&](size_t end) {
        for (; started < std::min(end, sequence.size()); ++started)
            pending[started] =
                std::async(std::launch::async, develop, m_items[sequence[started]].path, options);
    };
    cv::Size size;
    for (size_t k = 0; k < sequence.size(); ++k) {
        startUpTo(middleFirst && k == 0 ? 1 : k + 2);
        const int i = sequence[k];
        report(Stage::Reading, i);
        Developed developed = pending[k].get();
        if (!developed.read) {
            m_readError = developed.error;
            return ReadFailed;
        }
        if (k == 0) {
            size = developed.frame.image.size();
            if (!stated.isValid() && !mergeFitsInMemory(count, QSize(size.width, size.height), true)) {
                m_readError = memoryMessage(count, QSize(size.width, size.height), true);
                return NotEnoughMemory;
            }
            if (middleFirst)
                options.whiteBalance = developed.frame.whiteBalance;
        } else if (developed.frame.image.size() != size) {
            return SizeMismatch;
        }
        frames[size_t(i)] = std::move(developed.frame);
    }

    set.linear = true;
    set.estimateMode = estimateMode;
    set.toSrgb = frames[size_t(middle)].toSrgb;
    set.saturation = frames[size_t(middle)].saturation;
    for (const RawFrame &frame : frames)
        for (int c = 0; c < 3; ++c)
            set.saturation[c] = std::min(set.saturation[c], frame.saturation[c]);

    std::vector<float> values(static_cast<size_t>(count));
    if (estimateMode) {
        // The sensor is linear: the frames' own ratios are their exposures.
        std::vector<cv::Mat> images;
        for (const RawFrame &frame : frames)
            images.push_back(frame.image);
        if (!estimateLinearExposures(images, set.saturation, values)) {
            for (int i = 0; i < count; ++i)
                values[size_t(i)] = float(std::max(1.0, cv::mean(images[size_t(i)])[1]));
        }
        // As the brightness estimates: the middle frame's exposure is 1.
        const float scale = values[size_t(middle)];
        for (int i = 0; i < count; ++i) {
            values[size_t(i)] /= scale;
            m_items[i].exposure = values[size_t(i)];
            qDebug() << "Calc:Exposure:"
                     << "---" << values[size_t(i)];
        }
    } else {
        for (int i = 0; i < count; ++i)
            values[size_t(i)] = float(m_items[i].exposure);
    }

    std::vector<int> byExposure(static_cast<size_t>(count));
    std::iota(byExposure.begin(), byExposure.end(), 0);
    std::stable_sort(byExposure.begin(), byExposure.end(),
                     [&](int a, int b) { return values[size_t(a)] < values[size_t(b)]; });
    for (int i : byExposure) {
        if (set.referenceIndex < 0 && values[size_t(i)] >= 1.0f)
            set.referenceIndex = int(set.images.size());
        set.paths.append(m_items[i].path);
        set.times.push_back(values[size_t(i)]);
        set.images.push_back(std::move(frames[size_t(i)].image));
    }
    return Success;
}

int IQHDREngine::mergeLinearSet(IQExposureSet &set)
{
    for (const cv::Mat &image : set.images) {
        if (image.size() != set.images.front().size() || image.type() != CV_16UC3)
            return SizeMismatch;
    }
    report(Stage::Aligning);
    // The alignment and the ghost search see 8-bit pictures of the frames, as a camera would have
    // encoded them; the frames themselves follow the shifts and warps found on those.
    std::vector<cv::Mat> proxies;
    for (const cv::Mat &image : set.images)
        proxies.push_back(linearFrameProxy(image, set.saturation));
    std::vector<cv::Mat> alignedProxies;
    std::vector<cv::Mat> aligned;
    std::vector<FrameShift> shifts;
    bool overlap = true;
    if (m_align != AlignMode::None) {
        overlap = alignExposures(proxies, set.referenceIndex, alignedProxies, shifts);
        std::vector<cv::Point> applied;
        for (const FrameShift &shift : shifts)
            applied.push_back(shift.applied);
        if (overlap)
            overlap = shiftPictures(set.images, applied, aligned);
    } else {
        note(QStringLiteral("Not aligned: alignment is off"));
        alignedProxies = proxies;
        aligned = set.images;
    }
    for (size_t i = 0; i < shifts.size(); ++i)
        note(shiftNote(int(i), set.times[i], shifts[i]));
    bool warped = false;
    bool covered = true;
    if (overlap) {
        IQExposureSet proxySet;
        proxySet.images = proxies;
        proxySet.times = set.times;
        proxySet.referenceIndex = set.referenceIndex;
        covered = alignByFeatures(proxySet, shifts, alignedProxies, &warped, &set.images, &aligned);
    }
    set.images.clear();
    proxies.clear();
    if (warped ? !covered : !overlap)
        return NoCommonArea;

    FrameChoice choice;
    if (m_ghosts != GhostStrength::Off) {
        std::vector<GhostRegion> regions;
        if (findGhosts(alignedProxies, set.times, linearProxyResponse(set.saturation), set.referenceIndex,
                       m_ghosts, choice, &regions)) {
            for (const GhostRegion &region : regions)
                note(ghostRegionNote(region));
        } else {
            note(QString("Ghost: nothing moved (%1)").arg(ghostStrengthName(m_ghosts)));
        }
    }
    alignedProxies.clear();

    report(Stage::Merging);
    if (!mergeLinearFrames(aligned, set.times, set.saturation, m_hdr,
                           choice.frame.empty() ? nullptr : &choice, &set.toSrgb)) {
        m_readError = QStringLiteral("the RAW frames cannot be merged");
        return ReadFailed;
    }
    aligned.clear();
    const size_t reference = set.referenceIndex >= 0 ? size_t(set.referenceIndex) : set.times.size() / 2;
    m_linear = true;
    m_referencePath = set.paths.value(int(reference));
    const float whitest = std::min({set.saturation[0], set.saturation[1], set.saturation[2]});
    m_referenceWhite = double(whitest) / 65535.0 / double(set.times[reference]);
    return Success;
}

cv::Mat IQHDREngine::soundResponse(const std::vector<cv::Mat> &aligned, const std::vector<float> &times) const
{
    cv::Mat calibrated;
    if (!calibrateDebevecSampled(aligned, times, calibrated)) {
        warn(linearResponseWarning(nullptr));
        return cv::Mat();
    }
    // One curve for the three channels. A camera's JPEG went through one tone curve in every
    // channel after white balance, so where the channels' curves part, the parting is noise and
    // shows as a tint: on the ghost set the three curves cast 0.025 where the one gives 0.001, and
    // on brackets of a known curve the one comes 5 to 20 % nearer the true light.
    const cv::Mat shared = sharedResponse(calibrated);
    const ResponseCheck check = checkResponse(shared);
    if (check.sound) {
        note(sharedResponseNote(check));
        return shared;
    }
    warn(linearResponseWarning(&check));
    return cv::Mat();
}

int IQHDREngine::mergeExposureSet(IQExposureSet &set)
{
    if (set.images.empty() || set.times.size() != set.images.size()) {
        m_readError = QStringLiteral("no photos to merge");
        return ReadFailed;
    }
    if (set.linear)
        return mergeLinearSet(set);
    for (const cv::Mat &image : set.images) {
        if (image.size() != set.images.front().size() || image.type() != CV_8UC3)
            return SizeMismatch;
    }
    if (std::none_of(set.images.begin(), set.images.end(), holdsMeasuredValue)) {
        m_readError = noUsablePixelsMessage(int(set.images.size()));
        warn(m_readError);
        return Unusable;
    }
    report(Stage::Aligning);
    std::vector<cv::Mat> aligned;
    std::vector<FrameShift> shifts;
    bool overlap = true;
    if (m_align != AlignMode::None)
        overlap = alignExposures(set.images, set.referenceIndex, aligned, shifts);
    else {
        note(QStringLiteral("Not aligned: alignment is off"));
        aligned = set.images;
    }
    for (size_t i = 0; i < shifts.size(); ++i)
        note(shiftNote(int(i), set.times[i], shifts[i]));
    bool warped = false;
    const bool covered = alignByFeatures(set, shifts, aligned, &warped);
    // The pictures live on in aligned, as views of the photos or as their warped copies.
    set.images.clear();
    if (warped ? !covered : !overlap)
        return NoCommonArea;
    cv::Mat response;
    if (!set.estimateMode) {
        report(Stage::Calibrating);
        // The calibration's and the response check's solvers reach BLAS, which would retry a
        // scratch buffer it cannot map for ever: short of room for it, the merge ends here.
        if (!libraryScratchFits())
            throw std::bad_alloc();
        response = soundResponse(aligned, set.times);
    }

    FrameChoice choice; // empty when nothing moved
    if (m_ghosts != GhostStrength::Off) {
        std::vector<GhostRegion> regions;
        if (findGhosts(aligned, set.times, response, set.referenceIndex, m_ghosts, choice, &regions)) {
            for (const GhostRegion &region : regions)
                note(ghostRegionNote(region));
        } else {
            note(QString("Ghost: nothing moved (%1)").arg(ghostStrengthName(m_ghosts)));
        }
    }

    m_referencePath =
        set.paths.value(set.referenceIndex >= 0 ? set.referenceIndex : int(set.times.size() / 2));
    report(Stage::Merging);
    if (m_merge) {
        m_merge(aligned, set.times, response, m_hdr);
    } else {
        mergeDebevecFused(aligned, set.times, response, m_hdr, ClippedPhotos::Distrusted,
                          choice.frame.empty() ? nullptr : &choice);
    }
    if (m_keepFrames && !m_hdr.empty())
        m_frames = std::move(aligned);
    return Success;
}

bool IQHDREngine::alignByFeatures(const IQExposureSet &set, const std::vector<FrameShift> &shifts,
                                  std::vector<cv::Mat> &aligned, bool *used,
                                  const std::vector<cv::Mat> *followers,
                                  std::vector<cv::Mat> *followersAligned)
{
    *used = false;
    if (m_align == AlignMode::Translation || m_align == AlignMode::None || set.images.size() < 2)
        return true;
    if (m_align == AlignMode::Auto) {
        // The estimate costs 0.3 to 0.6 s on 24 megapixels; the check a few hundredths.
        std::vector<cv::Point> applied;
        for (const FrameShift &shift : shifts)
            applied.push_back(shift.applied);
        const double misfit = shiftMisfit(set.images, applied, set.referenceIndex);
        qDebug().noquote()
            << QString("Alignment: shifts checked, misfit at most %1 px").arg(misfit, 0, 'f', 2);
        if (misfit < AutoSkipMisfit)
            return true;
    }
    const cv::Size size = set.images.front().size();
    const std::vector<FeatureTransform> transforms =
        estimateFeatureTransforms(set.images, set.referenceIndex);
    // The translations' misfit: how far, somewhere in the frame, they leave a point from where the
    // features put it. Links that failed say nothing.
    double residual = 0.0;
    std::vector<double> misfits;
    for (size_t i = 0; i < transforms.size(); ++i) {
        const FeatureTransform &t = transforms[i];
        const cv::Point2d shift = i < shifts.size() ? cv::Point2d(shifts[i].applied) : cv::Point2d();
        misfits.push_back(transformDistance(t.toReference, shift, size));
        if (t.found)
            residual = std::max(residual, misfits.back());
    }
    const bool allIdentity = std::all_of(transforms.begin(), transforms.end(),
                                         [](const FeatureTransform &t) { return t.identity; });
    const bool wanted = m_align == AlignMode::Features || residual > AutoResidual;
    if (!wanted || allIdentity) {
        // A set the translations align says no more than it always did.
        if (m_align == AlignMode::Features)
            note(QString("Alignment: no photo is moved by half a pixel or more; translations kept"));
        return true;
    }
    for (size_t i = 0; i < transforms.size(); ++i)
        note(featureNote(int(i), set.times[i], transforms[i], misfits[i]));
    std::vector<cv::Mat> warped;
    cv::Rect crop;
    bool covered = warpToReference(set.images, transforms, warped, &crop);
    if (covered && followers && followersAligned)
        covered = warpToReference(*followers, transforms, *followersAligned);
    note(featuresUsedNote(residual, crop));
    *used = true;
    aligned = std::move(warped);
    return covered;
}

QImage IQHDREngine::toneMap(float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    return toneMap(reinhardToneMapping(gamma, intensity, lightAdapt, colorAdapt));
}

QImage IQHDREngine::toneMap(const ToneMapSettings &settings)
{
    const cv::Mat picture = toneMapAt(settings, CV_8U);
    return picture.empty() ? QImage() : matToQImage(picture);
}

cv::Mat IQHDREngine::toneMap16(const ToneMapSettings &settings)
{
    return toneMapAt(settings, CV_16U);
}

cv::Mat IQHDREngine::toneMapAt(const ToneMapSettings &settings, int depth)
{
    // The library asserts on an empty map; on the worker thread that would end the program.
    if (m_hdr.empty())
        return cv::Mat();
    const QString refused = settings.errorString();
    if (!refused.isEmpty()) {
        warn(QStringLiteral("Tone mapping refused: %1").arg(refused));
        return cv::Mat();
    }
    try {
        report(Stage::ToneMapping);
    } catch (const RunCancelled &) {
        return cv::Mat();
    }
    const ToneMapOperator *op = settings.toneMapOperator();
    if (op->usesFrames()) {
        if (m_frames.empty()) {
            warn(QStringLiteral("Tone mapping refused: %1 blends the photos, which were not kept")
                     .arg(op->id()));
            return cv::Mat();
        }
        return applyToneMapping(toneMapSource(), settings, depth);
    }
    return m_toneMap(m_hdr, settings, depth);
}

void IQHDREngine::clear()
{
    m_computed = false;
    m_linear = false;
    m_referenceWhite = 0.0;
    m_referencePath.clear();
    m_cancelled = false;
    m_items.clear();
    m_givenTimes.clear();
    releaseMap();
}

void IQHDREngine::setMergeStage(MergeStage stage)
{
    m_merge = std::move(stage);
}

void IQHDREngine::setToneMapStage(ToneMapStage stage)
{
    m_toneMap = stage ? std::move(stage)
                      : ToneMapStage([](const cv::Mat &hdr, const ToneMapSettings &settings, int depth) {
                            return applyToneMapping(hdr, settings, depth);
                        });
}

void IQHDREngine::note(const QString &line) const
{
    qDebug().noquote() << line;
    if (m_noteObserver)
        m_noteObserver(line, false);
}

void IQHDREngine::warn(const QString &line) const
{
    qDebug().noquote() << line;
    if (m_noteObserver)
        m_noteObserver(line, true);
}

void IQHDREngine::report(Stage stage, int index) const
{
    if (m_cancelled)
        throw RunCancelled();
    if (m_observer)
        m_observer(stage, index, m_items.size());
}
