#ifndef IQHDRENGINE_H
#define IQHDRENGINE_H

#include "exposurealignment.h"
#include "featurealignment.h"
#include "ghostremoval.h"
#include "iqexposureitem.h"
#include "iqexposureset.h"
#include "tonemapping.h"

#include <QImage>
#include <QStringList>
#include <QVector>
#include <opencv2/core.hpp>

#include <atomic>
#include <functional>
#include <vector>

// The process-wide HDR engine: holds the photo set, reads and orders it by exposure, aligns,
// calibrates and merges it into a radiance map, and tone-maps that map into an 8-bit picture.
// setFiles runs on the GUI thread before a worker starts; everything else on the worker.
class IQHDREngine
{
public:
    enum Result
    {
        Success = 0,
        ReadFailed = -1,
        SizeMismatch = -2,
        // The aligned photos have no area in common.
        NoCommonArea = -3,
        NotEnoughMemory = -4, // the set's estimated needs exceed the memory available
        Cancelled = -5,       // cancel() was called during the run
        Failed = -6,          // a library failed on the set (reported by the worker)
        // The set holds nothing to merge: every value of every photo is 0 or 255, or a given time
        // lies outside exposureTimeInRange. readError() says which, and a warning note too.
        Unusable = -7
    };

    enum class Stage
    {
        Reading, // index: the picture being read, in list order
        Aligning,
        Calibrating, // only with EXIF exposure times
        Merging,
        ToneMapping
    };
    // Called on the thread that runs the engine, before each stage; count is the number of
    // photos in the set. It sees the work, it cannot change it.
    using ProgressObserver = std::function<void(Stage stage, int index, int count)>;
    // How far a merge has come when `stage` begins (for Reading, the index-th photo), in percent,
    // from the stages' shares of a merge's time measured on the sample brackets: reading 15,
    // aligning 50, calibrating 20, merging 10, tone mapping 5. Never decreases along a run.
    static int progressPercent(Stage stage, int index, int count);
    // Called with each diagnostic line about the merge that a user may want to see (the shift
    // of every photo, a calibration that was not trusted); the line also goes to qDebug. A
    // warning says the picture is made in a lesser way (a linear response in place of the
    // calibrated one).
    using NoteObserver = std::function<void(const QString &note, bool warning)>;

    // The two heavy stages. By default our fused form of the library's Debevec merge and the
    // settings' tone-mapping operator (applyToneMapping); exchangeable for tests and comparisons.
    using MergeStage =
        std::function<void(const std::vector<cv::Mat> &aligned, const std::vector<float> &times,
                           const cv::Mat &response, cv::Mat &hdr)>;
    // Radiance map to B, G, R of depth CV_8U or CV_16U; called with valid settings only.
    using ToneMapStage =
        std::function<cv::Mat(const cv::Mat &hdr, const ToneMapSettings &settings, int depth)>;

    // The program's one engine. Tools and tests may construct engines of their own.
    static IQHDREngine *instance();
    IQHDREngine();

    // Replaces the photo set and forgets any map and any given exposure times; every exposure
    // starts at 0.
    void setFiles(const QStringList &files);
    // Exposure times in seconds for the photos of the set, in the order of setFiles, used by the
    // next createHDR in place of the files' EXIF data (calibration included), as if the files had
    // held them; ignored unless there is one for every photo. Cleared by setFiles and clear.
    void setExposureTimes(const QVector<double> &seconds);
    const QVector<double> &exposureTimes() const { return m_givenTimes; }
    // Success, ReadFailed, SizeMismatch, NoCommonArea, NotEnoughMemory, Unusable or Cancelled. Returns
    // Success at once while a map is computed.
    int createHDR();
    // The radiance map as QImage::Format_RGB888; null when there is no map, when the run was
    // cancelled and when the settings are not valid (a warning note says why). The four values
    // are the Reinhard operator's.
    QImage toneMap(float gamma, float intensity, float lightAdapt, float colorAdapt);
    QImage toneMap(const ToneMapSettings &settings = DefaultToneMapping);
    // The same tone mapping with 16 bits per channel, B, G, R (CV_16UC3): the values the 8-bit
    // picture rounds, × 65535 in place of × 255. Empty where toneMap's picture is null.
    cv::Mat toneMap16(const ToneMapSettings &settings = DefaultToneMapping);
    // Forgets the set, the map and any given exposure times.
    void clear();

    const QVector<IQExposureItem> &items() const { return m_items; }
    // 32-bit float, B, G, R; empty until createHDR succeeds.
    const cv::Mat &hdr() const { return m_hdr; }
    // Keep the aligned photos of a merge beside its map, for tone mappings that blend the photos
    // themselves (exposure fusion). Off by default: they cost 3 bytes a pixel each. Photos of
    // camera RAW brackets are not kept (they are linear light, not pictures to blend).
    void setKeepFrames(bool keep) { m_keepFrames = keep; }
    // The aligned 8-bit B, G, R photos of the map, when kept; empty otherwise.
    const std::vector<cv::Mat> &frames() const { return m_frames; }
    // The map and the kept photos, as every tone mapping takes them.
    ToneMapSource toneMapSource() const { return {m_hdr, m_frames}; }
    bool isComputed() const { return m_computed; }
    // True when the map was merged from camera RAW frames (linear sRGB, no response recovered).
    bool isLinear() const { return m_linear; }
    // The map's value at which the reference frame clipped (where a DNG's white sits); 0 when
    // the map is not linear.
    double referenceWhite() const { return m_referenceWhite; }
    // The photo the others were aligned to; empty until createHDR succeeds.
    const QString &referencePath() const { return m_referencePath; }
    // Why the last read failed, naming the file (ReadFailed, NotEnoughMemory), or why the set is
    // Unusable; empty otherwise.
    const QString &readError() const { return m_readError; }

    // The two halves of createHDR. readExposureSet: exposure values (the given times, else EXIF
    // exposures when every readable file has a distinct one, else brightness estimates), decoding, the size
    // check, the order and the reference picture; returns a Result (ReadFailed for a set without photos).
    // Every photo's header is checked before any is decoded: the first that the reader refuses from its
    // header alone (refusalBeforeDecoding) fails the set with a Reading report for it and no other,
    // before the memory estimate.
    // mergeExposureSet: alignment, calibration (EXIF mode only) and the merge into hdr(); it consumes the
    // set's pictures and returns Success or NoCommonArea; ReadFailed for a set without pictures (or
    // without one time per picture), SizeMismatch for pictures of different sizes or not 8-bit B, G, R,
    // Unusable for pictures of nothing but 0 and 255, which every weight would merge into a flat map.
    int readExposureSet(IQExposureSet &set);
    int mergeExposureSet(IQExposureSet &set);

    void setProgressObserver(ProgressObserver observer) { m_observer = std::move(observer); }
    void setNoteObserver(NoteObserver observer) { m_noteObserver = std::move(observer); }
    // From any thread: the run stops at its next stage (createHDR returns Cancelled, toneMap a
    // null picture, toneMap16 an empty one). setFiles and clear take the request back.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // An empty function restores the default stage.
    void setMergeStage(MergeStage stage);
    void setToneMapStage(ToneMapStage stage);

    // Regions where the photos disagree (something moved) come from one photo each; Off (the
    // default) merges every pixel from all of them. Applies to the default merge stage.
    void setGhostRemoval(GhostStrength strength) { m_ghosts = strength; }
    GhostStrength ghostRemoval() const { return m_ghosts; }
    // Auto (the default): feature alignment where MTB's translations leave more than
    // AutoResidual pixels of misfit somewhere in the frame. None: no alignment at all (a set shot
    // from a tripod may skip it). Whole-pixel shifts alone leave up to
    // 0.7, and a still set's feature estimates wander by a few tenths more.
    void setAlignment(AlignMode mode) { m_align = mode; }
    AlignMode alignment() const { return m_align; }
    static constexpr double AutoResidual = 1.5;
    // Auto runs the feature estimate only where shiftMisfit, a cheap measure of the same misfit,
    // does not bound it below this: the estimate would then keep the translations anyway.
    static constexpr double AutoSkipMisfit = 1.0;

private:
    void report(Stage stage, int index = 0) const;
    // Forgets the map and the photos kept with it.
    void releaseMap();
    // The one path of toneMap and toneMap16.
    cv::Mat toneMapAt(const ToneMapSettings &settings, int depth);
    void note(const QString &line) const;
    void warn(const QString &line) const;
    // The calibrated response where it passes its checks; else one recovered from samples chosen
    // for the purpose where that one passes; else an empty (linear) response, with a warning.
    // Feature alignment in place of aligned, when the mode asks for it, with a note per photo
    // (its similarity and the translation's misfit); false when the warped pictures have no area
    // in common.
    // followers (the 16-bit frames of a RAW bracket, whose 8-bit proxies the set holds) are
    // warped alike into followersAligned.
    bool alignByFeatures(const IQExposureSet &set, const std::vector<FrameShift> &shifts,
                         std::vector<cv::Mat> &aligned, bool *used,
                         const std::vector<cv::Mat> *followers = nullptr,
                         std::vector<cv::Mat> *followersAligned = nullptr);
    // The RAW half of readExposureSet: each frame developed as light (rawdevelop.h), with the
    // middle frame's white balance; in estimate mode the exposures are the frames' own ratios.
    int readRawSet(IQExposureSet &set, bool estimateMode);
    // The RAW half of mergeExposureSet: alignment and ghost search on 8-bit proxies, no
    // calibration, the noise-weighted linear merge, the camera's colours into linear sRGB.
    int mergeLinearSet(IQExposureSet &set);
    cv::Mat soundResponse(const std::vector<cv::Mat> &aligned, const std::vector<float> &times) const;

    QVector<IQExposureItem> m_items;
    QVector<double> m_givenTimes;
    cv::Mat m_hdr;
    std::vector<cv::Mat> m_frames;
    bool m_keepFrames = false;
    bool m_computed = false;
    bool m_linear = false;
    double m_referenceWhite = 0.0;
    QString m_referencePath;
    QString m_readError;
    ProgressObserver m_observer;
    NoteObserver m_noteObserver;
    std::atomic<bool> m_cancelled{false};
    MergeStage m_merge; // empty: our fused merge
    ToneMapStage m_toneMap;
    GhostStrength m_ghosts = GhostStrength::Off;
    AlignMode m_align = AlignMode::Auto;
};

#endif // IQHDRENGINE_H
