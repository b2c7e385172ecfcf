#include "mergecommand.h"

#include "dngwriter.h"
#include "enginenotes.h"
#include "exposurelist.h"

#include "clicommon.h"
#include "commandoptions.h"
#include "imagereading.h"
#include "imagewriting.h"
#include "iqhdrengine.h"
#include "photoexposure.h"
#include "photoformats.h"
#include "photometadata.h"
#include "rawdevelop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QTranslator>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

// The message catalogues live in a static library: its resources must be registered by name,
// from a function outside any namespace.
static void initCatalogues()
{
    Q_INIT_RESOURCE(messages);
}

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("merge", text);
}

// The tool's English text for a merge error that the program shows in its own words too.
QString catalogueText(const char *key)
{
    initCatalogues();
    QTranslator english;
    const QString text =
        english.load(":/qm/language_en.qm") ? english.translate("TellvoxCli", key) : QString();
    return text.isEmpty() ? QString::fromLatin1(key) : text;
}

struct MergeOptions
{
    QStringList photos;
    QString output;
    QByteArray format;
    QString radiance; // empty: none
    QString dng;      // empty: none
    int dngDepth = 32;
    bool quiet = false;
    QVector<double> times; // empty: from the photos
    int depth = 8;
    PictureSaveOptions save;
    GhostStrength ghosts = GhostStrength::Off;
    AlignMode align = AlignMode::Auto;
    ToneMapSettings toneMap = DefaultToneMapping;
};

// The times of --times, one per photo in their order; empty with problem set otherwise.
QVector<double> parseTimes(const QString &text, int photos, QString *problem)
{
    QVector<double> times;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const double seconds = parseExposureSeconds(part);
        if (seconds <= 0.0) {
            *problem = tr("--times takes seconds such as 0.5 or 1/250, not \"%1\"").arg(part.trimmed());
            return {};
        }
        times.append(seconds);
    }
    if (times.size() != photos) {
        *problem = tr("--times gives %1 times for %2 photos").arg(times.size()).arg(photos);
        return {};
    }
    return times;
}

// The times of an exposure list matched to the photos by file name; empty with problem set otherwise.
QVector<double> exposureListTimes(const QString &path, const QStringList &photos, QString *problem)
{
    const ExposureList list = readExposureList(path);
    switch (list.status) {
    case ExposureList::Unreadable:
        *problem = tr("cannot read the exposure list %1: %2").arg(path, list.reason);
        return {};
    case ExposureList::BadLine:
        *problem =
            tr("%1, line %2: expected a file name and a time in seconds or 1/N").arg(path).arg(list.line);
        return {};
    case ExposureList::NamedTwice:
        *problem = tr("%1 names %2 twice").arg(path, list.name);
        return {};
    case ExposureList::Read:
        break;
    }
    QStringList missing;
    const QVector<double> times = list.timesOf(photos, &missing);
    if (!missing.isEmpty()) {
        *problem = tr("%1 has no time for %2").arg(path, missing.join(QStringLiteral(", ")));
        return {};
    }
    return times;
}

QString stageText(IQHDREngine::Stage stage, int index, int count, const QStringList &photos)
{
    switch (stage) {
    case IQHDREngine::Stage::Reading:
        return tr("Reading photo %1 of %2: %3").arg(index + 1).arg(count).arg(photos.value(index));
    case IQHDREngine::Stage::Aligning:
        return tr("Aligning");
    case IQHDREngine::Stage::Calibrating:
        return tr("Calibrating the camera response");
    case IQHDREngine::Stage::Merging:
        return tr("Merging");
    case IQHDREngine::Stage::ToneMapping:
        return tr("Tone mapping");
    }
    return QString();
}

// Test hook, inert unless TELLVOX_CLI_PAUSE_IN_RADIANCE_WRITE is set: the radiance map's write
// stops before its temporary file takes the target's place, says "paused" on standard error and
// waits for a signal to end the process, so that a test can interrupt a write at a known point.
void pauseForInterruptionTest()
{
    if (!qEnvironmentVariableIsSet("TELLVOX_CLI_PAUSE_IN_RADIANCE_WRITE"))
        return;
    std::fprintf(stderr, "paused\n");
    std::fflush(stderr);
    for (;;)
        ::pause();
}

// Written in place through the atomic writer, so that a full disk gives the system's reason and
// needs no second copy: the library encodes these formats only into a file of its own naming (to
// memory they go through a file in the temporary folder), so it writes the writer's temporary file.
QString writeRadiance(const QString &path, const cv::Mat &hdr)
{
    return writeFileAtomicallyByName(path, [&](const QString &temporaryPath) {
        // A failure is reported below, once: the library prints its own line about it straight to
        // standard error, which is held off meanwhile.
        std::fflush(stderr);
        const int savedStderr = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (savedStderr >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        errno = 0;
        QString failure;
        try {
            if (!cv::imwrite(QFile::encodeName(temporaryPath).toStdString(), hdr))
                failure = tr("the encoder failed");
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what()).trimmed();
        }
        const int error = errno;
        if (savedStderr >= 0 && null >= 0)
            ::dup2(savedStderr, STDERR_FILENO);
        for (const int fd : {savedStderr, null}) {
            if (fd >= 0)
                ::close(fd);
        }
        // The library's message hides the system's reason, which errno still holds.
        if (!failure.isEmpty())
            return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : failure;
        pauseForInterruptionTest();
        return QString();
    });
}

// The command line into options; -1 to go on, else the exit code (help shown, wrong usage).
int parseMerge(const QStringList &arguments, MergeOptions &options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Merges a bracketed set of photos as Tellvox HDR does: exposure values from EXIF or "
           "from brightness, alignment, camera response, Debevec merge and Reinhard tone mapping "
           "(gamma 1.5). Writes the 8-bit picture (or with --depth 16 the 16-bit one) in the format of "
           "the output's suffix, with the EXIF, XMP and colour profile of the middle photo by exposure "
           "(JPEG at quality 95 unless told). Photos may be JPEG, PNG, TIFF (8 or 16 bits; 16-bit photos "
           "are reduced to 8 bits for calibration and merging) or camera RAW.\n"
           "Exit codes: 0 done, 2 wrong usage (an output that is one of the photos included), "
           "3 a photo cannot be read, 4 the photos differ in size, 5 any other failure (an output "
           "folder that cannot be written is found before any photo is read)."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption outputOption(
        {"o", "output"}, tr("The picture to write (default: merged.png in the current folder)."), "OUTPUT",
        "merged.png");
    const QCommandLineOption radianceOption(
        "radiance", tr("Also write the floating-point radiance map: Radiance RGBE (.hdr) or OpenEXR (.exr)."),
        "FILE");
    const QCommandLineOption quietOption({"q", "quiet"}, tr("No progress lines."));
    const QCommandLineOption megapixelsOption(
        "max-megapixels",
        tr("Refuses a photo larger than N megapixels before decoding it (default %1).")
            .arg(DefaultMaxMegapixels),
        "N");
    const QCommandLineOption timesOption(
        "times",
        tr("Exposure times of the photos in their order, in seconds or 1/N (e.g. 1/250,1/60,1/15), in "
           "place of their EXIF data."),
        "LIST");
    const QCommandLineOption exposureListOption(
        "exposure-list",
        tr("A file of lines \"name time\" (time in seconds or 1/N, further columns ignored, # starts a "
           "comment) giving the exposure time of every photo by file name."),
        "FILE");
    const QCommandLineOption bitsOption = depthOption();
    const QCommandLineOption deghostOption(
        "deghost",
        tr("Takes regions where something moved (people, leaves, water) from the reference photo, and "
           "from the nearest other photo only where the reference is clipped, so that a mover shows "
           "once: low, medium (alone: --deghost) or high. Off by default."),
        "STRENGTH");
    const QCommandLineOption alignmentOption = alignOption();
    const QCommandLineOption threadCountOption = threadsOption();
    const QCommandLineOption dngOption(
        "dng",
        tr("Also write the merged light as a linear DNG (linear sRGB) that raw editors open, with the "
           "reference photo's camera and exposure."),
        "FILE.dng");
    const QCommandLineOption dngDepthOption(
        "dng-depth",
        tr("Bits per sample of the DNG: 32 (default; floating point, the whole range, read by darktable "
           "and RawTherapee) or 16 (integers; also read by LibRaw-based programs, the deepest shadows "
           "rounded)."),
        "BITS");
    parser.addOptions({outputOption, radianceOption, dngOption, dngDepthOption, quietOption, megapixelsOption,
                       timesOption, exposureListOption, bitsOption, deghostOption, alignmentOption});
    parser.addOption(threadCountOption);
    const ToneMapOptions toneMapOptions = addToneMapOptions(parser);
    const PictureOptions pictureOptions = addPictureOptions(parser);
    const HdrOptions hdrOptions = addHdrOptions(parser);
    parser.addPositionalArgument("merge", tr("The command."), "merge");
    parser.addPositionalArgument("photos", tr("Three or more photos of one scene, all of one size."),
                                 "PHOTO PHOTO PHOTO...");

    // --deghost alone means medium; the parser knows no options with an optional value.
    QStringList given = arguments;
    for (QString &argument : given) {
        if (argument == "--")
            break;
        if (argument == "--deghost")
            argument = "--deghost=medium";
    }
    if (!parser.parse(given))
        return usageError("merge", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);
    const QString threadsProblem = useThreadsOption(parser, threadCountOption);
    if (!threadsProblem.isEmpty())
        return usageError("merge", parser, threadsProblem);

    options.photos = parser.positionalArguments().mid(1);
    if (options.photos.size() < 3)
        return usageError("merge", parser,
                          tr("at least three photos are needed, %1 given").arg(options.photos.size()));

    if (bracketKind(options.photos) == BracketKind::Mixed)
        return usageError("merge", parser, mixedBracketMessage(options.photos));

    const QString pictureProblem = readPictureOptions(parser, pictureOptions, options.photos, options.save);
    if (!pictureProblem.isEmpty())
        return usageError("merge", parser, pictureProblem);

    options.output = parser.value(outputOption);
    options.format = imageFormatForFile(options.output);
    if (options.format.isEmpty() && !isHdrScreenFormat(options.output))
        return usageError(
            "merge", parser,
            tr("cannot tell a picture format that can be written from \"%1\"").arg(options.output));
    const QString hdrProblem = readHdrOptions(parser, hdrOptions, options.output, options.save);
    if (!hdrProblem.isEmpty())
        return usageError("merge", parser, hdrProblem);

    if (parser.isSet(radianceOption)) {
        options.radiance = parser.value(radianceOption);
        const QString suffix = QFileInfo(options.radiance).suffix().toLower();
        if (suffix != "hdr" && suffix != "exr")
            return usageError(
                "merge", parser,
                tr("the radiance map is written as .hdr or .exr, not \"%1\"").arg(options.radiance));
        if (!cv::haveImageWriter(options.radiance.toStdString()))
            return usageError("merge", parser,
                              tr("this build of OpenCV cannot write %1 files; use .hdr")
                                  .arg(suffix == "exr" ? "OpenEXR" : "Radiance"));
        if (isSameFile(options.radiance, options.output))
            return usageError("merge", parser,
                              tr("the picture and the radiance map cannot both be %1").arg(options.output));
    }

    if (parser.isSet(dngOption)) {
        options.dng = parser.value(dngOption);
        if (QFileInfo(options.dng).suffix().toLower() != "dng")
            return usageError("merge", parser, tr("--dng writes a .dng file, not \"%1\"").arg(options.dng));
        for (const QString &other : {options.output, options.radiance}) {
            if (!other.isEmpty() && isSameFile(options.dng, other))
                return usageError("merge", parser, tr("two outputs cannot both be %1").arg(options.dng));
        }
    }
    if (parser.isSet(dngDepthOption)) {
        const QString bits = parser.value(dngDepthOption);
        if (!parser.isSet(dngOption) || (bits != "16" && bits != "32"))
            return usageError("merge", parser,
                              tr("--dng-depth takes 16 or 32, with --dng, not \"%1\"").arg(bits));
        options.dngDepth = bits.toInt();
    }

    // Writing over a photo of the set would lose it for good.
    for (const QString &written : {options.output, options.radiance, options.dng}) {
        if (written.isEmpty())
            continue;
        for (const QString &photo : options.photos) {
            if (isSameFile(written, photo))
                return usageError(
                    "merge", parser,
                    tr("%1 is one of the photos: give another name to keep the photo").arg(written));
        }
    }

    if (parser.isSet(megapixelsOption)) {
        double megapixels = 0.0;
        if (!parseMegapixels(parser.value(megapixelsOption), &megapixels))
            return usageError("merge", parser,
                              tr("--max-megapixels takes a number above 0, not \"%1\"")
                                  .arg(parser.value(megapixelsOption)));
        setMaxMegapixels(megapixels);
    }
    if (parser.isSet(deghostOption) && (!parseGhostStrength(parser.value(deghostOption), &options.ghosts) ||
                                        options.ghosts == GhostStrength::Off))
        return usageError(
            "merge", parser,
            tr("--deghost takes low, medium or high, not \"%1\"").arg(parser.value(deghostOption)));
    const QString alignProblem = readAlign(parser, alignmentOption, &options.align);
    if (!alignProblem.isEmpty())
        return usageError("merge", parser, alignProblem);
    options.quiet = parser.isSet(quietOption);

    if (parser.isSet(timesOption) && parser.isSet(exposureListOption))
        return usageError("merge", parser, tr("give --times or --exposure-list, not both"));
    QString problem;
    if (parser.isSet(timesOption)) {
        options.times = parseTimes(parser.value(timesOption), options.photos.size(), &problem);
        if (options.times.isEmpty())
            return usageError("merge", parser, problem);
    }
    if (parser.isSet(exposureListOption)) {
        options.times = exposureListTimes(parser.value(exposureListOption), options.photos, &problem);
        if (options.times.isEmpty())
            return usageError("merge", parser, problem);
    }

    const QString toneMapProblem = readToneMapOptions(parser, toneMapOptions, &options.toneMap);
    if (!toneMapProblem.isEmpty())
        return usageError("merge", parser, toneMapProblem);

    const QString depthProblem = readDepth(parser, bitsOption, &options.depth);
    if (!depthProblem.isEmpty())
        return usageError("merge", parser, depthProblem);
    if (options.depth == 16 && !writesDepth(options.output, 16))
        return usageError(
            "merge", parser,
            tr("16 bits per channel are written as PNG or TIFF, not \"%1\"").arg(options.output));
    return -1;
}

// What can be known before a minute of work: the outputs' folders, then the photos' files.
// CliDone to go on, else the exit code, its message printed.
int checkFiles(const MergeOptions &options)
{
    for (const QString &written : {options.output, options.radiance, options.dng}) {
        const QString problem = written.isEmpty() ? QString() : outputProblem(written);
        if (!problem.isEmpty()) {
            printError(tr("merge: cannot write %1: %2").arg(written, problem));
            return CliFailed;
        }
    }
    for (const QString &photo : options.photos) {
        const QString problem = inputProblem(photo);
        if (!problem.isEmpty()) {
            printError(catalogueText("IDS_READ_FAILED"));
            printError(QStringLiteral("%1: %2").arg(photo, problem));
            return CliReadFailed;
        }
    }
    return CliDone;
}

// Why a photo that passed checkFiles did not decode.
// The line that says why a photo cannot be read, naming it.
QString decodeProblem(const QString &photo)
{
    QString problem = inputProblem(photo);
    if (!problem.isEmpty())
        return QStringLiteral("%1: %2").arg(photo, problem);
    QString readerError;
    if (!readImage(photo, &readerError).isNull())
        return QStringLiteral("%1: %2").arg(photo, tr("could not be read at the time"));
    // The reader's refusals before decoding (a stated size over the limit, a JPEG cut short) say
    // what is wrong; a decoder's failure is "PATH: its message", which says little.
    const QString decoderPrefix = photo + QStringLiteral(": ");
    if (!readerError.startsWith(decoderPrefix) || readerError.contains(QStringLiteral("megapixels")))
        return readerError;
    return QStringLiteral("%1: %2").arg(
        photo, tr("not a picture, or damaged (%1)").arg(readerError.mid(decoderPrefix.size())));
}

// A 16-bit B, G, R picture as a QImage that the PNG and TIFF writers store with 16 bits.
QImage deepImage(const cv::Mat &bgr16)
{
    if (bgr16.empty())
        return QImage();
    cv::Mat rgbx;
    cv::cvtColor(bgr16, rgbx, cv::COLOR_BGR2RGBA); // opaque: the added channel is 65535
    const QImage view(rgbx.data, rgbx.cols, rgbx.rows, int(rgbx.step), QImage::Format_RGBX64);
    return view.copy();
}

// Merges and tone-maps into picture; CliDone, else the exit code, its message printed.
int runEngine(const MergeOptions &options, IQHDREngine &engine, QImage &picture)
{
    // The engine's diagnostic lines and the library's notes are not for the user here.
    QLoggingCategory::setFilterRules("default.debug=false");
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);

    int lastRead = -1;
    engine.setProgressObserver([&](IQHDREngine::Stage stage, int index, int count) {
        if (stage == IQHDREngine::Stage::Reading)
            lastRead = index;
        if (!options.quiet)
            printError(stageText(stage, index, count, options.photos));
    });
    // A warning is no progress line: it says the picture is not what it could be, so it is
    // printed even when quiet.
    engine.setNoteObserver([&](const QString &line, bool warning) {
        if (warning)
            printError(QString("merge: %1").arg(line));
        else if (!options.quiet)
            printError(line);
    });
    engine.setGhostRemoval(options.ghosts);
    engine.setAlignment(options.align);
    // Exposure fusion blends the aligned photos; every other operator needs only the map.
    engine.setKeepFrames(options.toneMap.toneMapOperator()->usesFrames());
    engine.setFiles(options.photos);
    engine.setExposureTimes(options.times);

    int code = 0;
    try {
        code = engine.createHDR();
        if (code == IQHDREngine::Success)
            picture = options.depth == 16 ? deepImage(engine.toneMap16(options.toneMap))
                                          : engine.toneMap(options.toneMap);
    } catch (const std::bad_alloc &) {
        printError(catalogueText("IDS_NOT_ENOUGH_MEMORY"));
        return CliFailed;
    } catch (const cv::Exception &e) {
        // Short of memory inside the library is what the memory check could not foresee: said as
        // such, not as the library's allocator message.
        printError(catalogueText(e.code == cv::Error::StsNoMem ? "IDS_NOT_ENOUGH_MEMORY" : "IDS_ERROR"));
        if (e.code != cv::Error::StsNoMem)
            printError(QString::fromLocal8Bit(e.what()));
        return CliFailed;
    } catch (const std::exception &e) {
        printError(catalogueText("IDS_ERROR"));
        printError(QString::fromLocal8Bit(e.what()));
        return CliFailed;
    }
    const QString photo = options.photos.value(lastRead);
    if (code == IQHDREngine::ReadFailed) {
        printError(catalogueText("IDS_READ_FAILED"));
        // LibRaw's own reason says more of a RAW frame than a second decode through Qt would.
        const bool raw = bracketKind(options.photos) == BracketKind::Raw;
        printError(raw && !engine.readError().isEmpty() ? engine.readError() : decodeProblem(photo));
        return CliReadFailed;
    }
    if (code == IQHDREngine::SizeMismatch) {
        printError(catalogueText("IDS_SAME_SIZE"));
        printError(photo);
        return CliSizeMismatch;
    }
    if (code == IQHDREngine::NoCommonArea) {
        printError(catalogueText("IDS_NO_COMMON_AREA"));
        return CliFailed;
    }
    if (code == IQHDREngine::NotEnoughMemory) {
        printError(catalogueText("IDS_NOT_ENOUGH_MEMORY"));
        if (!engine.readError().isEmpty())
            printError(engine.readError());
        return CliFailed;
    }
    if (picture.isNull()) {
        printError(catalogueText("IDS_ERROR"));
        return CliFailed;
    }
    return CliDone;
}

// The picture, then the radiance map and the DNG; CliDone or CliFailed, its message printed.
int writeResults(const MergeOptions &options, const QImage &picture, const IQHDREngine &engine)
{
    const cv::Mat &hdr = engine.hdr();
    if (!options.quiet)
        printError(tr("Writing %1").arg(options.output));
    // 24-bit, the JPEG quality asked for, the reference photo's metadata; atomic.
    // A picture for HDR screens takes its highlights from the map, shared, not copied.
    PictureSaveOptions save = options.save;
    if (wantsHdrPicture(save, options.output))
        save.radiance = hdr;
    QString message = savePicture(options.output, picture, save);
    if (!message.isEmpty()) {
        printError(tr("merge: cannot write %1: %2").arg(options.output, message));
        return CliFailed;
    }
    if (!options.radiance.isEmpty()) {
        if (!options.quiet)
            printError(tr("Writing the radiance map %1").arg(options.radiance));
        message = writeRadiance(options.radiance, hdr);
        if (!message.isEmpty()) {
            printError(tr("merge: cannot write %1: %2").arg(options.radiance, message));
            return CliFailed;
        }
    }
    if (!options.dng.isEmpty()) {
        if (!options.quiet)
            printError(tr("Writing the linear DNG %1").arg(options.dng));
        DngMetadata meta = photoDngMetadata(engine.referencePath());
        meta.referenceWhite = engine.referenceWhite();
        meta.software = QStringLiteral("Tellvox HDR");
        if (!writeLinearDng(options.dng, hdr, meta, options.dngDepth, &message)) {
            printError(tr("merge: cannot write %1: %2").arg(options.dng, message));
            return CliFailed;
        }
    }
    return CliDone;
}

} // namespace

int runMerge(const QStringList &arguments)
{
    MergeOptions options;
    int code = parseMerge(arguments, options);
    if (code >= 0)
        return code;
    code = checkFiles(options);
    if (code != CliDone)
        return code;

    IQHDREngine engine;
    QImage picture;
    code = runEngine(options, engine, picture);
    if (code == CliDone)
        code = writeResults(options, picture, engine);
    engine.clear();
    return code;
}
