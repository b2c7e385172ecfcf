// bench_hdr: the HDR engine's stages on three 24-megapixel photos, beside the library calls they
// stand for, and the whole engine run beside Debian's luminance-hdr-cli when it is installed.
//
// The pictures are the three frames of the ghost sample set scaled up with bicubic
// interpolation, written as JPEGs that carry their originals' Exif segments (so the set is in
// EXIF mode and the response is calibrated, as with camera files).
//
// Usage: bench_hdr [--size WxH] [--keep DIR] [--make-only]
//   --size       picture size (default 6000x4000)
//   --keep       write the pictures into DIR and leave them there (default: a temporary folder)
//   --make-only  write the pictures (into the --keep folder) and stop; tools/bench-merge.sh
//                uses them to time tellvox-hdr-cli beside luminance-hdr-cli

#include "alignindexmtbimpl.h"
#include "exposurealignment.h"
#include "exposureestimate.h"
#include "exposureestimatereference.h"
#include "hdrmerge.h"
#include "imageconversion.h"
#include "imagereading.h"
#include "iqexifrecord.h"
#include "iqhdrengine.h"
#include "mergereference.h"
#include "responsecheck.h"
#include "tonemapreinhard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

double peakMegabytes(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

class Stopwatch
{
public:
    Stopwatch() { m_timer.start(); }
    double seconds() const { return m_timer.nsecsElapsed() / 1e9; }

private:
    QElapsedTimer m_timer;
};

bool sameBytes(const cv::Mat &a, const cv::Mat &b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    for (int y = 0; y < a.rows; ++y) {
        if (std::memcmp(a.ptr(y), b.ptr(y), size_t(a.cols) * a.elemSize()) != 0)
            return false;
    }
    return true;
}

double relativeDifference(const cv::Mat &a, const cv::Mat &b)
{
    double worst = 0.0;
    for (int y = 0; y < a.rows; ++y) {
        const float *pa = a.ptr<float>(y);
        const float *pb = b.ptr<float>(y);
        for (int i = 0; i < a.cols * a.channels(); ++i)
            worst =
                std::max(worst, std::fabs(double(pa[i]) - pb[i]) / std::max(std::fabs(double(pb[i])), 1e-30));
    }
    return worst;
}

double equalShare(const cv::Mat &a, const cv::Mat &b)
{
    const cv::Mat equal = a.reshape(1) == b.reshape(1);
    return double(cv::countNonZero(equal)) / double(equal.total());
}

int maxByteDifference(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat difference;
    cv::absdiff(a.reshape(1), b.reshape(1), difference);
    double worst = 0.0;
    cv::minMaxLoc(difference, nullptr, &worst);
    return int(worst);
}

// The first APP1 (Exif) segment of a JPEG, marker and length included; empty when there is none.
QByteArray exifSegment(const QByteArray &jpeg)
{
    const int at = jpeg.indexOf("\xFF\xE1");
    if (at < 0 || at + 4 > jpeg.size())
        return QByteArray();
    const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
    return jpeg.mid(at, length + 2);
}

QStringList makePictures(const QString &testData, const QString &folder, cv::Size size)
{
    const QStringList sources{"IMG_0959.JPG", "IMG_0960.JPG", "IMG_0961.JPG"};
    QStringList files;
    for (const QString &name : sources) {
        const QString source = QDir(testData).filePath("brackets/ghost/" + name);
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            qFatal("cannot read %s (set TELLVOX_TESTDATA)", qPrintable(source));
        const QByteArray original = in.readAll();

        const cv::Mat small = qImageToBgr(readImage(source));
        cv::Mat large;
        cv::resize(small, large, size, 0, 0, cv::INTER_CUBIC);
        QByteArray encoded;
        {
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setQuality(92);
            if (!writer.write(matToQImage(large)))
                qFatal("cannot encode: %s", qPrintable(writer.errorString()));
        }
        encoded.insert(2, exifSegment(original));

        const QString file = QDir(folder).filePath(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(encoded) != encoded.size())
            qFatal("cannot write %s", qPrintable(file));
        files.append(file);
    }
    return files;
}

const char *stageName(IQHDREngine::Stage stage)
{
    switch (stage) {
    case IQHDREngine::Stage::Reading:
        return "decode";
    case IQHDREngine::Stage::Aligning:
        return "alignment";
    case IQHDREngine::Stage::Calibrating:
        return "calibration";
    case IQHDREngine::Stage::Merging:
        return "merge";
    case IQHDREngine::Stage::ToneMapping:
        return "tone mapping";
    }
    return "?";
}

// The program's own path, as the worker and the command-line tool run it, in a process of its
// own so that its peak memory is its alone. Prints one line per stage.
int runEngine(const QStringList &files, const QString &output)
{
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    Stopwatch total;
    struct Mark
    {
        QString stage;
        double seconds;
        double peak; // peak memory so far
    };
    std::vector<Mark> marks{{"exposure (EXIF pass)", 0.0, peakMegabytes()}};
    engine->setProgressObserver([&](IQHDREngine::Stage stage, int index, int) {
        if (stage != IQHDREngine::Stage::Reading || index == 0)
            marks.push_back({stageName(stage), total.seconds(), peakMegabytes()});
    });
    engine->setFiles(files);
    const int code = engine->createHDR();
    if (code != 0) {
        std::printf("createHDR failed: %d\n", code);
        return 1;
    }
    const QImage picture = engine->toneMap(DefaultToneMapping);
    marks.push_back({"writing JPEG", total.seconds(), peakMegabytes()});
    QImageWriter writer(output);
    if (!writer.write(picture)) {
        std::printf("cannot write %s: %s\n", qPrintable(output), qPrintable(writer.errorString()));
        return 1;
    }
    marks.push_back({"end", total.seconds(), peakMegabytes()});
    engine->clear();

    for (size_t i = 0; i + 1 < marks.size(); ++i)
        std::printf("  engine %-22s %7.3f s   peak memory by its end %5.0f MB\n", qPrintable(marks[i].stage),
                    marks[i + 1].seconds - marks[i].seconds, marks[i + 1].peak);
    std::printf("  engine whole run           %7.3f s   (%dx%d result)\n", total.seconds(), picture.width(),
                picture.height());
    std::printf("  engine peak memory         %7.0f MB\n", peakMegabytes());
    return 0;
}

void line(const char *what, double seconds, const char *note = "")
{
    std::printf("  %-42s %8.3f s  %s\n", what, seconds, note);
}

void compareStages(const QStringList &files)
{
    // Decode, as the engine does per picture (it overlaps them on the cores).
    std::vector<cv::Mat> pictures;
    std::vector<QImage> decoded;
    Stopwatch decodeTime;
    for (const QString &file : files) {
        decoded.push_back(readImage(file));
        pictures.push_back(qImageToBgr(decoded.back()));
    }
    line("decode, one after another", decodeTime.seconds());

    Stopwatch exifTime;
    for (const QString &file : files) {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QByteArray data = in.readAll();
        IQExifRecord record;
        record.parseJpeg(reinterpret_cast<const unsigned char *>(data.constData()), unsigned(data.size()));
    }
    line("exposure: EXIF times", exifTime.seconds());

    bool sameEstimates = true;
    Stopwatch sampledTime;
    std::vector<double> sampled;
    for (const QImage &image : decoded)
        sampled.push_back(estimateExposure(image));
    const double sampledSeconds = sampledTime.seconds();
    Stopwatch wholeTime;
    for (size_t i = 0; i < decoded.size(); ++i)
        sameEstimates = sameEstimates && estimateExposureReference(decoded[i]) == sampled[i];
    const double wholeSeconds = wholeTime.seconds();
    line("exposure: estimate, sampled rows", sampledSeconds);
    line("exposure: estimate, whole YUY2", wholeSeconds, sameEstimates ? "same values" : "VALUES DIFFER");
    decoded.clear();

    // Alignment, ours and the library's on the same pictures.
    // Best of two runs each, taken in turns, so that neither pays alone for the first touch of
    // freshly allocated memory.
    std::vector<cv::Mat> ours, library;
    cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, -1);
    double oursSeconds = 1e9, librarySeconds = 1e9;
    for (int run = 0; run < 2; ++run) {
        Stopwatch oursTime;
        align->process(pictures, ours);
        oursSeconds = std::min(oursSeconds, oursTime.seconds());
        Stopwatch libraryTime;
        cv::createAlignMTB(6, 4, true)->process(pictures, library);
        librarySeconds = std::min(librarySeconds, libraryTime.seconds());
    }
    bool sameAlignment = ours.size() == library.size();
    for (size_t i = 0; sameAlignment && i < ours.size(); ++i)
        sameAlignment = sameBytes(ours[i], library[i]);
    QString shifts;
    for (const cv::Point &shift : align->lastShifts())
        shifts += QString(" (%1, %2)").arg(shift.x).arg(shift.y);
    line("alignment: AlignIndexMTB (best of 2)", oursSeconds, qPrintable("shifts" + shifts));
    line("alignment: cv::AlignMTB (best of 2)", librarySeconds,
         qPrintable(QString("%1, %2x faster")
                        .arg(sameAlignment ? "identical pictures" : "PICTURES DIFFER")
                        .arg(librarySeconds / oursSeconds, 0, 'f', 1)));
    library.clear();

    // The program's alignment: the same search with every shift checked for soundness.
    std::vector<cv::Mat> checked;
    std::vector<FrameShift> frameShifts;
    double checkedSeconds = 1e9;
    for (int run = 0; run < 2; ++run) {
        Stopwatch checkedTime;
        alignExposures(pictures, -1, checked, frameShifts);
        checkedSeconds = std::min(checkedSeconds, checkedTime.seconds());
    }
    line("alignment: checked shifts (best of 2)", checkedSeconds,
         qPrintable(QString("%1 s over the plain search").arg(checkedSeconds - oursSeconds, 0, 'f', 3)));
    checked.clear();
    pictures.clear();

    const std::vector<float> times{1.0f / 100, 1.0f / 25, 1.0f / 6};
    cv::Mat response;
    Stopwatch calibrationTime;
    calibrateDebevec(ours, times, response);
    line("calibration: the library's (70 samples)", calibrationTime.seconds());
    Stopwatch checkTime;
    const ResponseCheck check = checkResponse(response);
    line("calibration: response check", checkTime.seconds(), check.sound ? "sound" : check.reason.c_str());
    cv::Mat resampled;
    Stopwatch resampleTime;
    calibrateDebevecSampled(ours, times, resampled);
    line("calibration: ours (up to 16,000 samples)", resampleTime.seconds());

    // Merge: ours, the library's calls on bands, one library call. Best of two runs each, in
    // turns.
    cv::Mat fused, banded, single;
    double fusedSeconds = 1e9, bandedSeconds = 1e9, singleSeconds = 1e9, guardedSeconds = 1e9;
    for (int run = 0; run < 2; ++run) {
        // The engine's merge, which does not let clipped bytes decide a pixel.
        Stopwatch guardedTime;
        mergeDebevecFused(ours, times, response, fused, ClippedPhotos::Distrusted);
        guardedSeconds = std::min(guardedSeconds, guardedTime.seconds());
        fused.release();
        banded.release();
        single.release();
        Stopwatch fusedTime;
        mergeDebevecFused(ours, times, response, fused);
        fusedSeconds = std::min(fusedSeconds, fusedTime.seconds());
        Stopwatch bandedTime;
        mergeDebevecBanded(ours, times, response, banded);
        bandedSeconds = std::min(bandedSeconds, bandedTime.seconds());
        Stopwatch singleTime;
        mergeDebevecReference(ours, times, response, single);
        singleSeconds = std::min(singleSeconds, singleTime.seconds());
    }
    line("merge: fused pass, ours (best of 2)", fusedSeconds,
         qPrintable(QString("largest relative difference %1, %2x faster than one call")
                        .arg(relativeDifference(fused, single), 0, 'g', 3)
                        .arg(singleSeconds / fusedSeconds, 0, 'f', 1)));
    line("merge: fused pass, clipped photos distrusted (best of 2)", guardedSeconds,
         qPrintable(
             QString("%1 % of the plain fused pass").arg(100.0 * guardedSeconds / fusedSeconds, 0, 'f', 0)));
    line("merge: library calls on bands (best of 2)", bandedSeconds,
         qPrintable(QString("%1, %2x faster than one call")
                        .arg(sameBytes(banded, single) ? "bit-identical" : "RESULTS DIFFER")
                        .arg(singleSeconds / bandedSeconds, 0, 'f', 1)));
    line("merge: one MergeDebevec call (best of 2)", singleSeconds);
    banded.release();
    fused.release();
    ours.clear();

    cv::Mat fusedBytes, libraryBytes;
    double fusedToneSeconds = 1e9, libraryToneSeconds = 1e9;
    for (int run = 0; run < 2; ++run) {
        Stopwatch fusedTime;
        fusedBytes = toneMapReinhardFused(single, 1.5f, 0.0f, 0.0f, 0.0f);
        fusedToneSeconds = std::min(fusedToneSeconds, fusedTime.seconds());
        Stopwatch libraryTime;
        libraryBytes = toneMapReinhard(single, 1.5f, 0.0f, 0.0f, 0.0f);
        libraryToneSeconds = std::min(libraryToneSeconds, libraryTime.seconds());
    }
    line("tone mapping: fused, ours (best of 2)", fusedToneSeconds,
         qPrintable(QString("%1 % of bytes equal, largest difference %2, %3x faster")
                        .arg(equalShare(fusedBytes, libraryBytes) * 100, 0, 'f', 4)
                        .arg(maxByteDifference(fusedBytes, libraryBytes))
                        .arg(libraryToneSeconds / fusedToneSeconds, 0, 'f', 1)));
    line("tone mapping: library Reinhard (best of 2)", libraryToneSeconds);
    std::printf("  peak memory of this process  %6.0f MB (library references included)\n", peakMegabytes());
}

void runPeer(const QStringList &files, const QString &folder)
{
    const QString peer = QStandardPaths::findExecutable("luminance-hdr-cli");
    if (peer.isEmpty()) {
        std::printf("  luminance-hdr-cli is not installed\n");
        return;
    }
    const QString time = QStandardPaths::findExecutable("time", {"/usr/bin"});
    QStringList arguments{"-a",    "MTB",        "--hdrModel", "debevec",
                          "--tmo", "reinhard02", "-o",         QDir(folder).filePath("luminance.jpg")};
    arguments += files;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    Stopwatch wall;
    if (time.isEmpty())
        process.start(peer, arguments);
    else
        process.start(time, QStringList{"-v", peer} + arguments);
    process.waitForFinished(-1);
    const double seconds = wall.seconds();
    const QString log = QString::fromLocal8Bit(process.readAll());
    const QRegularExpressionMatch rss =
        QRegularExpression("Maximum resident set size \\(kbytes\\): (\\d+)").match(log);
    line("luminance-hdr-cli whole run", seconds,
         qPrintable(
             QString("exit %1, peak memory %2 MB")
                 .arg(process.exitCode())
                 .arg(rss.hasMatch() ? QString::number(rss.captured(1).toDouble() / 1024.0, 'f', 0) : "?")));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();

    // Child mode: the engine alone.
    if (arguments.size() >= 4 && arguments.at(1) == "--engine")
        return runEngine(arguments.mid(3), arguments.at(2));

    cv::Size size(6000, 4000);
    QString keep;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == "--size") {
            const QStringList parts = arguments.at(i + 1).split('x');
            size = cv::Size(parts.value(0).toInt(), parts.value(1).toInt());
        } else if (arguments.at(i) == "--keep") {
            keep = arguments.at(i + 1);
        }
    }
    const QString testData = qEnvironmentVariable("TELLVOX_TESTDATA", TELLVOX_TESTDATA_DEFAULT);
    QTemporaryDir temporary;
    const QString folder = keep.isEmpty() ? temporary.path() : keep;
    QDir().mkpath(folder);

    std::printf("bench_hdr: 3 pictures of %dx%d (%.1f megapixels), %d threads\n", size.width, size.height,
                size.area() / 1e6, cv::getNumThreads());
    const QStringList files = makePictures(testData, folder, size);
    if (arguments.contains("--make-only"))
        return keep.isEmpty() ? 1 : 0;

    std::printf("\nThe engine's path (setFiles, createHDR, toneMap 1.5/0/0/0, JPEG written), own process:\n");
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    Stopwatch childWall;
    child.start(app.applicationFilePath(),
                QStringList{"--engine", QDir(folder).filePath("tellvox.jpg")} + files);
    child.waitForFinished(-1);
    const double childSeconds = childWall.seconds();
    std::printf("  (process wall time %.3f s, peak memory %.0f MB)\n", childSeconds,
                peakMegabytes(RUSAGE_CHILDREN));

    std::fflush(stdout);
    std::printf("\nPeer program, same pictures (MTB, Debevec, Reinhard 02, JPEG):\n");
    runPeer(files, folder);

    std::printf("\nStage by stage, beside the library calls:\n");
    compareStages(files);
    return 0;
}
