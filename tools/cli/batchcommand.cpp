#include "batchcommand.h"

#include "batchplan.h"
#include "batchrecord.h"
#include "batchscheduler.h"
#include "clicommon.h"
#include "commandoptions.h"
#include "imagereading.h"
#include "iqadjustingparams.h"
#include "memoryestimate.h"
#include "photoexposure.h"
#include "photoformats.h"
#include "photometadata.h"
#include "rawdevelop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("batch", text);
}

bool isOwnOutput(const QFileInfo &file)
{
    static const QRegularExpression pattern(QStringLiteral("_HDR(-\\d+)?$"));
    return pattern.match(file.completeBaseName()).hasMatch();
}

BatchPhoto readPhoto(const QString &path)
{
    BatchPhoto photo;
    photo.path = path;
    // A camera that writes RAW and JPEG files of each shot gives two brackets of one scene: RAW
    // frames are merged as light and cannot share a bracket with developed pictures.
    const PhotoFormat *format = photoFormatOfFile(path);
    photo.sequence =
        QFileInfo(path).absolutePath() + (format && format->raw ? QStringLiteral(" (RAW)") : QString());
    // Regular files only: a named pipe called x.jpg in a folder would block the whole batch.
    QFile file(path);
    if (!openRegularFile(file))
        return photo;
    const PhotoExposure exif = readPhotoExposure(file, path);
    if (exif.result != IQExifRecord::Success)
        return photo;
    photo.exposure = exif.time;
    photo.hasBias = exif.hasBias;
    photo.bias = exif.bias;
    photo.timeMs = captureTimeMs(exif.dateTimeOriginal, exif.subSecTimeOriginal, exif.offsetTimeOriginal,
                                 &photo.hasTime);
    return photo;
}

// Photos in a folder whose names Qt cannot represent (bytes that are not valid in the system's
// encoding): QDir lists them under a name that does not exist, so they are found by their bytes.
QStringList unrepresentablePhotos(const QString &folder)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        const QString name = QFile::decodeName(raw);
        if (raw.startsWith('.') || QFile::encodeName(name) == raw)
            continue;
        if (readableSuffixes().contains(QFileInfo(name).suffix().toLower()))
            names << QDir(folder).filePath(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// Photos of the inputs: files as given, folders' photos (not their hidden files nor pictures this
// command wrote). Empty with *error set when an input does not exist. Photos of the folders that
// cannot be named go to *unnamed.
QStringList collectPhotos(const QStringList &inputs, QString *error, QStringList *unnamed)
{
    QStringList photos;
    QSet<QString> seen;
    auto add = [&](const QString &path) {
        const QString key = QFileInfo(path).absoluteFilePath();
        if (!seen.contains(key)) {
            seen.insert(key);
            photos.append(path);
        }
    };
    for (const QString &input : inputs) {
        const QFileInfo info(input);
        if (info.isDir()) {
            *unnamed += unrepresentablePhotos(input);
            const QDir dir(input);
            for (const QFileInfo &entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
                // A link to a device or a pipe is listed too: regular files only.
                if (entry.isFile() && readableSuffixes().contains(entry.suffix().toLower()) &&
                    !isOwnOutput(entry))
                    add(QDir::cleanPath(dir.filePath(entry.fileName())));
            }
        } else if (info.isFile()) {
            add(QDir::cleanPath(input));
        } else if (!isRepresentable(input)) {
            *unnamed << input;
        } else {
            *error = tr("no such file or folder: %1").arg(input);
            return {};
        }
    }
    return photos;
}

// Done when the picture (and the radiance map, when kept) is newer than every photo.
bool isDone(const BatchBracket &bracket)
{
    QDateTime newestPhoto;
    for (const QString &photo : bracket.photos)
        newestPhoto = std::max(newestPhoto, QFileInfo(photo).lastModified());
    for (const QString &file : {bracket.output, bracket.radiance}) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (!info.exists() || !(info.lastModified() > newestPhoto))
            return false;
    }
    return true;
}

int usableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(sysconf(_SC_NPROCESSORS_ONLN)));
}

qint64 readNumber(const QString &path, const QByteArray &key = QByteArray())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (key.isEmpty() || line.startsWith(key)) {
            bool ok = false;
            const qint64 value = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

// MemAvailable, lowered to what the control group (a Slurm job or a container) still allows.
qint64 availableMemory()
{
    qint64 available = readNumber("/proc/meminfo", "MemAvailable:");
    available = available > 0 ? available * 1024 : 0;
    const qint64 limit = readNumber("/sys/fs/cgroup/memory.max");
    const qint64 used = readNumber("/sys/fs/cgroup/memory.current");
    if (limit > 0 && used >= 0)
        available = available > 0 ? std::min(available, limit - used) : limit - used;
    return std::max<qint64>(available, 0);
}

qint64 largestEstimate(const QVector<BatchBracket> &brackets)
{
    qint64 largest = 0;
    for (const BatchBracket &bracket : brackets) {
        // A RAW bracket's frames are developed to 16 bits: the header's own size, not a preview's.
        const bool raw = bracketKind(bracket.photos) == BracketKind::Raw;
        const QSize size =
            raw ? rawFrameSize(bracket.photos.first()) : QImageReader(bracket.photos.first()).size();
        if (size.isValid())
            largest = std::max(largest, estimateMergeBytes(bracket.photos.size(), size, raw));
    }
    return largest;
}

} // namespace

int runBatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(tr(
        "Groups photos into brackets by their EXIF data and merges each bracket exactly as \"merge\" "
        "does, in a child run of this tool, several at once. The picture of each bracket is "
        "<first photo's base name>_HDR.<format>.\n"
        "Grouping (auto): by capture time within each folder; a new bracket starts after a gap longer "
        "than --gap seconds or where a photo repeats the exposure time (and bias) of the bracket's "
        "first photo. Photos without a capture time follow in file-name order, split at exposure "
        "repeats only. Groups of fewer than three photos (the fewest merge takes) are reported and skipped.\n"
        "A bracket whose picture is newer than all its photos is skipped (--force redoes it).\n"
        "--jobs auto runs min(cores, available memory x 0.8 / estimate) brackets at once; the "
        "estimate of a bracket is the merge's own, pixels x (photos x 6 + 30) bytes (3 photos of 24 "
        "megapixels: about 1,150 MB).\n"
        "Each child merge runs on max(1, cores / jobs) threads (merge --threads), so that brackets "
        "merged at once share the cores rather than compete for all of them.\n"
        "Exit codes: 0 every bracket merged or already done, 2 wrong usage, 6 some brackets failed."));
    const QCommandLineOption helpOption({"h", "help"}, tr("Displays help on this command."));
    const QCommandLineOption groupOption(
        "group", tr("auto (by capture time, the default) or N: every N photos of a folder in name order."),
        "auto|N", "auto");
    const QCommandLineOption gapOption(
        "gap", tr("Seconds between photos that start a new bracket (default 2)."), "SECONDS", "2");
    const QCommandLineOption outOption("out",
                                       tr("The folder for the pictures (default: beside each "
                                          "bracket's first photo)."),
                                       "DIR");
    const QCommandLineOption formatOption(
        "format", tr("%1 (default %2).").arg(choiceList(batchFormats()), batchFormats().first()), "FORMAT",
        batchFormats().first());
    const QCommandLineOption qualityOption("quality", tr("JPEG quality, 1 to 100 (default 95)."), "N");
    const QCommandLineOption radianceOption("radiance",
                                            tr("Also keep each radiance map as <base name>_HDR.hdr."));
    const QCommandLineOption forceOption("force", tr("Merge brackets whose picture is already there too."));
    const QCommandLineOption jobsOption("jobs", tr("Brackets merged at once: a number or auto (default)."),
                                        "N|auto", "auto");
    const QCommandLineOption planOption(
        "plan",
        tr("Print the brackets as JSON lines {\"index\", \"output\", \"photos\"} and merge nothing."));
    const QCommandLineOption shardOption(
        "shard",
        tr("Only brackets K, K+N, K+2N, ... (K from 0), e.g. $SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT "
           "or $JOB_COMPLETION_INDEX/N."),
        "K/N");
    const QCommandLineOption bitsOption = depthOption();
    const QCommandLineOption alignmentOption = alignOption();
    const QCommandLineOption exposureListOption(
        "exposure-list",
        tr("Passed to merge: a file of \"name time\" lines giving the exposure times of photos without "
           "EXIF; every photo of every bracket must be named."),
        "FILE");
    parser.addOptions({helpOption, groupOption, gapOption, outOption, formatOption, qualityOption,
                       radianceOption, forceOption, jobsOption, planOption, shardOption, bitsOption,
                       alignmentOption, exposureListOption});

    // The tone mapping of "merge" and the look of "adjust", checked here as they check them and
    // handed over as given.
    const ToneMapOptions toneMapOptions = addToneMapOptions(parser);
    const LookOptions lookOptions = addLookOptions(parser);
    const HdrOptions hdrOptions = addHdrOptions(parser);
    parser.addPositionalArgument("batch", tr("The command."), "batch");
    parser.addPositionalArgument("inputs", tr("Photos and folders of photos."), "INPUT...");

    if (!parser.parse(arguments))
        return usageError("batch", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);

    const QStringList inputs = parser.positionalArguments().mid(1);
    if (inputs.isEmpty())
        return usageError("batch", parser, tr("no photos or folders given"));

    int groupSize = 0;
    if (parser.value(groupOption) != QLatin1String("auto")) {
        bool ok = false;
        groupSize = parser.value(groupOption).toInt(&ok);
        if (!ok || groupSize < MinBracketPhotos)
            return usageError(
                "batch", parser,
                tr("--group takes auto or a number of 3 or more, not \"%1\"").arg(parser.value(groupOption)));
    }
    bool gapOk = false;
    const double gap = parser.value(gapOption).toDouble(&gapOk);
    if (!gapOk || !std::isfinite(gap) || gap < 0)
        return usageError("batch", parser,
                          tr("--gap takes seconds, not \"%1\"").arg(parser.value(gapOption)));
    const QString format = parser.value(formatOption).toLower();
    if (!batchFormats().contains(format))
        return usageError("batch", parser,
                          tr("--format takes %1, not \"%2\"").arg(choiceList(batchFormats()), format));
    if (parser.isSet(qualityOption)) {
        int quality = 0;
        const QString problem = readQuality(parser.value(qualityOption), &quality);
        if (!problem.isEmpty())
            return usageError("batch", parser, problem);
    }
    int depth = 8;
    QString problem = readDepth(parser, bitsOption, &depth);
    if (!problem.isEmpty())
        return usageError("batch", parser, problem);
    if (depth == 16 && !writesDepth("picture." + format, 16))
        return usageError("batch", parser, tr("--depth 16 needs --format png"));
    PictureSaveOptions checkedSave;
    problem = readHdrOptions(parser, hdrOptions, "picture." + format, checkedSave);
    if (!problem.isEmpty())
        return usageError("batch", parser, problem);
    AlignMode align = AlignMode::Auto;
    problem = readAlign(parser, alignmentOption, &align);
    if (!problem.isEmpty())
        return usageError("batch", parser, problem);
    ToneMapSettings checkedToneMap;
    problem = readToneMapOptions(parser, toneMapOptions, &checkedToneMap);
    if (!problem.isEmpty())
        return usageError("batch", parser, problem);
    IQAdjustingParams checkedLook;
    problem = readLookOptions(parser, lookOptions, checkedLook);
    if (!problem.isEmpty())
        return usageError("batch", parser, problem);
    int jobs = 0;
    if (parser.value(jobsOption) != QLatin1String("auto")) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || jobs < 1)
            return usageError(
                "batch", parser,
                tr("--jobs takes auto or a number of 1 or more, not \"%1\"").arg(parser.value(jobsOption)));
    }
    int shardK = 0, shardN = 1;
    if (parser.isSet(shardOption) && !parseShard(parser.value(shardOption), &shardK, &shardN))
        return usageError("batch", parser,
                          tr("--shard takes K/N with 0 <= K < N, not \"%1\"").arg(parser.value(shardOption)));
    const QString outputDir = parser.value(outOption);
    if (!outputDir.isEmpty() && !QDir().mkpath(outputDir))
        return usageError("batch", parser, tr("cannot create the folder %1").arg(outputDir));

    const QStringList look = givenLookArguments(parser, lookOptions);

    // What the children are told, as given.
    QStringList mergeOptions = givenToneMapArguments(parser, toneMapOptions);
    if (depth != 8)
        mergeOptions << "--depth" << parser.value(bitsOption);
    if (align != AlignMode::Auto)
        mergeOptions << "--align" << parser.value(alignmentOption);
    if (parser.isSet(exposureListOption)) {
        // The children run in other folders: the list by its absolute path.
        const QFileInfo list(parser.value(exposureListOption));
        if (!list.isFile() || !list.isReadable())
            return usageError("batch", parser, tr("cannot read the exposure list %1").arg(list.filePath()));
        mergeOptions << "--exposure-list" << list.absoluteFilePath();
    }
    if (parser.isSet(qualityOption))
        mergeOptions << "--quality" << parser.value(qualityOption);

    QString error;
    QStringList unnamed;
    const QStringList paths = collectPhotos(inputs, &error, &unnamed);
    if (!error.isEmpty())
        return usageError("batch", parser, error);
    // As merge: named (in the form Qt can give) with the reason; they fail the run.
    for (const QString &photo : unnamed)
        printError(tr("batch: cannot read %1: %2").arg(photo, unrepresentableName()));

    // The image library's notes on damaged files (while sizes are read) are for the children to report.
    QLoggingCategory::setFilterRules("*.debug=false\ndefault.warning=false");

    QVector<BatchPhoto> photos;
    for (const QString &path : paths)
        photos.append(readPhoto(path));
    const BatchGrouping grouping = groupPhotos(photos, groupSize, gap);
    for (const QStringList &group : grouping.skipped)
        printError(tr("batch: skipped %1: a group of fewer than three photos").arg(group.join(", ")));
    const QVector<BatchBracket> plan =
        shardOf(planBrackets(grouping.brackets, outputDir, format, parser.isSet(radianceOption), mayWriteFor),
                shardK, shardN);

    if (parser.isSet(planOption)) {
        for (const BatchBracket &bracket : plan)
            std::printf("%s\n", planLine(bracket).constData());
        return CliDone;
    }

    removeStaleWorkFolders(plan);
    QVector<BatchBracket> todo;
    for (const BatchBracket &bracket : plan) {
        if (parser.isSet(forceOption) || !isDone(bracket))
            todo.append(bracket);
    }
    // A number given is a most: no more brackets at once than the memory holds, as with auto.
    jobs = automaticJobs(jobs == 0 ? usableCores() : jobs, availableMemory(), largestEstimate(todo));
    const QString threads = QString::number(threadsPerJob(usableCores(), jobs));
    mergeOptions << "--threads" << threads;
    QStringList lookArguments = look;
    if (!lookArguments.isEmpty())
        lookArguments << "--threads" << threads;

    const int code = runBrackets(todo, plan.size() - todo.size(), jobs, mergeOptions, lookArguments,
                                 givenHdrArguments(parser, hdrOptions));
    if (!unnamed.isEmpty()) {
        printError(tr("batch: %1 photos not read: their names are not valid in the system's encoding")
                       .arg(unnamed.size()));
        return code == CliDone ? BatchSomeFailed : code;
    }
    return code;
}
