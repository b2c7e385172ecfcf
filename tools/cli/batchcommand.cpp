#include "batchcommand.h"

#include "batchplan.h"
#include "clicommon.h"
#include "imagereading.h"
#include "iqadjustingparams.h"
#include "photoexposure.h"
#include "photoformats.h"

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
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace {

enum
{
    BatchSomeFailed = 6
};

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
    photo.sequence = QFileInfo(path).absolutePath();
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

// Photos of the inputs: files as given, folders' photos (not their hidden files nor pictures this
// command wrote). Empty with *error set when an input does not exist.
QStringList collectPhotos(const QStringList &inputs, QString *error)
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
            const QDir dir(input);
            for (const QFileInfo &entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
                if (readableSuffixes().contains(entry.suffix().toLower()) && !isOwnOutput(entry))
                    add(QDir::cleanPath(dir.filePath(entry.fileName())));
            }
        } else if (info.isFile()) {
            add(QDir::cleanPath(input));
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
        const QSize size = QImageReader(bracket.photos.first()).size();
        if (size.isValid())
            largest = std::max(
                largest, mergeMemoryEstimate(qint64(size.width()) * size.height(), bracket.photos.size()));
    }
    return largest;
}

struct ChildRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ChildRun runChild(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// What a failed child said: its last line, or for wrong usage the first (the help text follows).
QString failureReason(const QString &err, int exitCode)
{
    QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return tr("exit code %1").arg(exitCode);
    return (exitCode == CliWrongUsage ? lines.first() : lines.last()).trimmed();
}

QString clock(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// Runs the brackets, jobs at a time, each in its own hidden folder beside its output: the child
// writes there, the finished files are renamed into place, and the folder goes, so neither a
// failure nor an interruption leaves anything behind.
class Scheduler
{
public:
    Scheduler(QVector<BatchBracket> brackets, int done, int jobs, QStringList mergeOptions,
              QStringList lookOptions)
        : m_queue(std::move(brackets)), m_total(m_queue.size() + done), m_done(done), m_jobs(jobs),
          m_mergeOptions(std::move(mergeOptions)), m_lookOptions(std::move(lookOptions)),
          m_terminal(isatty(fileno(stderr)) != 0)
    {
    }

    int run()
    {
        m_clock.start();
        if (pipe(signalPipe) == 0) {
            m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
                char byte = 0;
                if (read(signalPipe[0], &byte, 1) == 1)
                    interrupt(byte);
            });
            struct sigaction action = {};
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGINT, &action, nullptr);
            sigaction(SIGTERM, &action, nullptr);
            sigaction(SIGHUP, &action, nullptr);
        }
        QTimer bar;
        if (m_terminal) {
            QObject::connect(&bar, &QTimer::timeout, [this] { drawBar(); });
            bar.start(1000);
            drawBar();
        }
        QTimer::singleShot(0, [this] { fill(); });
        const int code = QCoreApplication::exec();
        // Processes of finished brackets waiting for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (code != 0)
            return code;
        summary();
        return m_failures.isEmpty() ? int(CliDone) : int(BatchSomeFailed);
    }

private:
    struct Job
    {
        BatchBracket bracket;
        QString folder;
        QString merged;  // the picture merge writes in the folder
        QString picture; // the finished picture in the folder
        QString radiance;
        std::unique_ptr<QProcess> process;
        bool adjusting = false;
        QElapsedTimer clock;
    };

    void fill()
    {
        while (!m_stopping && int(m_running.size()) < m_jobs && !m_queue.isEmpty())
            start(m_queue.takeFirst());
        if (m_running.empty())
            QCoreApplication::exit(0);
    }

    void start(const BatchBracket &bracket)
    {
        auto job = std::make_shared<Job>();
        job->bracket = bracket;
        job->clock.start();
        const QFileInfo output(bracket.output);
        job->folder = output.absoluteDir().filePath(
            QString(".tellvox-batch-%1-%2").arg(QCoreApplication::applicationPid()).arg(bracket.index));
        if (!QDir().mkpath(job->folder)) {
            finish(job, tr("cannot create %1").arg(job->folder));
            return;
        }
        const QDir folder(job->folder);
        job->picture = folder.filePath(output.fileName());
        job->merged = m_lookOptions.isEmpty() ? job->picture : folder.filePath("merged.png");
        QStringList arguments{"merge", "--quiet", "-o", job->merged};
        if (!bracket.radiance.isEmpty()) {
            job->radiance = folder.filePath(QFileInfo(bracket.radiance).fileName());
            arguments << "--radiance" << job->radiance;
        }
        arguments << m_mergeOptions;
        for (const QString &photo : bracket.photos)
            arguments << QFileInfo(photo).absoluteFilePath();
        m_running.push_back(job);
        launch(job, arguments);
    }

    void launch(const std::shared_ptr<Job> &job, const QStringList &arguments)
    {
        // The previous step's process may be the one whose signal got us here.
        if (job->process)
            job->process.release()->deleteLater();
        job->process = std::make_unique<QProcess>();
        QProcess *process = job->process.get();
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::errorOccurred, [this, job](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && !m_stopping)
                finish(job, tr("cannot start %1: %2")
                                .arg(QCoreApplication::applicationFilePath(), job->process->errorString()));
        });
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         [this, job](int exitCode, QProcess::ExitStatus status) {
                             if (!m_stopping)
                                 stepDone(job, exitCode, status);
                         });
        process->start(QCoreApplication::applicationFilePath(), arguments);
    }

    void stepDone(const std::shared_ptr<Job> &job, int exitCode, QProcess::ExitStatus status)
    {
        const QString err = QString::fromLocal8Bit(job->process->readAllStandardError());
        const QString step = job->adjusting ? "adjust" : "merge";
        if (status != QProcess::NormalExit) {
            finish(job, tr("%1 crashed").arg(step));
            return;
        }
        if (exitCode != 0) {
            finish(job, tr("%1 exit code %2: %3").arg(step).arg(exitCode).arg(failureReason(err, exitCode)));
            return;
        }
        if (!job->adjusting && job->merged != job->picture) {
            job->adjusting = true;
            launch(job, QStringList{"adjust"} << m_lookOptions << job->merged << job->picture);
            return;
        }
        // The radiance map first: a picture in place then always has its map.
        QString error;
        if (!job->radiance.isEmpty() && ::rename(QFile::encodeName(job->radiance).constData(),
                                                 QFile::encodeName(job->bracket.radiance).constData()) != 0)
            error = tr("cannot move the radiance map into place: %1")
                        .arg(QString::fromLocal8Bit(strerror(errno)));
        else if (::rename(QFile::encodeName(job->picture).constData(),
                          QFile::encodeName(job->bracket.output).constData()) != 0)
            error = tr("cannot move the picture into place: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        finish(job, error);
    }

    void finish(const std::shared_ptr<Job> &job, const QString &error)
    {
        // The process's connections hold the job: cut them, and let the process go once its
        // signal has returned, so that neither outlives the other.
        if (job->process) {
            QObject::disconnect(job->process.get(), nullptr, nullptr, nullptr);
            job->process.release()->deleteLater();
        }
        QDir(job->folder).removeRecursively();
        m_running.erase(std::remove(m_running.begin(), m_running.end(), job), m_running.end());
        ++m_finished;
        ++m_done;
        const QString seconds = QString::number(job->clock.elapsed() / 1000.0, 'f', 1);
        QString line;
        if (error.isEmpty()) {
            ++m_merged;
            line = tr("bracket %1/%2 done: %3 (%4 s)")
                       .arg(m_done)
                       .arg(m_total)
                       .arg(job->bracket.output, seconds);
        } else {
            m_failures.append(QString("%1: %2").arg(job->bracket.output, error));
            line =
                tr("bracket %1/%2 failed: %3: %4").arg(m_done).arg(m_total).arg(job->bracket.output, error);
        }
        if (m_terminal) {
            if (!error.isEmpty())
                printLine(line);
            drawBar();
        } else {
            printError(line);
        }
        // A child's signal handlers, if any, must not run this from inside its own slot.
        QTimer::singleShot(0, [this] { fill(); });
    }

    void interrupt(int number)
    {
        if (m_stopping)
            return;
        m_stopping = true;
        for (const std::shared_ptr<Job> &job : m_running) {
            QObject::disconnect(job->process.get(), nullptr, nullptr, nullptr);
            job->process->kill();
            job->process->waitForFinished(10000);
            job->process.reset();
            QDir(job->folder).removeRecursively();
        }
        m_running.clear();
        if (m_terminal)
            std::fprintf(stderr, "\r\033[K");
        printError(tr("batch: interrupted; %1 of %2 brackets done, run again to finish the rest")
                       .arg(m_done)
                       .arg(m_total));
        QCoreApplication::exit(128 + number);
    }

    void printLine(const QString &line) { std::fprintf(stderr, "\r\033[K%s\n", qPrintable(line)); }

    void drawBar()
    {
        constexpr int width = 30;
        const int filled = m_total > 0 ? width * m_done / m_total : width;
        QString bar(width, ' ');
        for (int i = 0; i < filled; ++i)
            bar[i] = '=';
        if (filled < width)
            bar[filled] = '>';
        const qint64 elapsed = m_clock.elapsed();
        QString left = "?";
        if (m_finished > 0)
            left = clock(elapsed * (m_total - m_done) / m_finished);
        std::fprintf(stderr, "\r[%s] %s\033[K", qPrintable(bar),
                     qPrintable(tr("%1/%2 brackets, %3 elapsed, %4 left")
                                    .arg(m_done)
                                    .arg(m_total)
                                    .arg(clock(elapsed), left)));
        std::fflush(stderr);
    }

    void summary()
    {
        if (m_terminal)
            std::fprintf(stderr, "\r\033[K");
        printError(tr("batch: %1 brackets: %2 merged, %3 already done, %4 failed; %5 elapsed")
                       .arg(m_total)
                       .arg(m_merged)
                       .arg(m_total - m_finished - int(m_queue.size()))
                       .arg(m_failures.size())
                       .arg(clock(m_clock.elapsed())));
        for (const QString &failure : m_failures)
            printError(tr("failed: %1").arg(failure));
    }

    QVector<BatchBracket> m_queue;
    std::vector<std::shared_ptr<Job>> m_running;
    const int m_total;
    int m_done;
    int m_finished = 0;
    int m_merged = 0;
    const int m_jobs;
    const QStringList m_mergeOptions;
    const QStringList m_lookOptions;
    const bool m_terminal;
    bool m_stopping = false;
    QStringList m_failures;
    QElapsedTimer m_clock;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

int runBatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Groups photos into brackets by their EXIF data and merges each bracket exactly as \"merge\" "
           "does, in a child run of this tool, several at once. The picture of each bracket is "
           "<first photo's base name>_HDR.<format>.\n"
           "Grouping (auto): by capture time within each folder; a new bracket starts after a gap longer "
           "than --gap seconds or where a photo repeats the exposure time (and bias) of the bracket's "
           "first photo. Photos without a capture time follow in file-name order, split at exposure "
           "repeats only. Groups of fewer than two photos are reported and skipped.\n"
           "A bracket whose picture is newer than all its photos is skipped (--force redoes it).\n"
           "--jobs auto runs min(cores, available memory x 0.8 / estimate) brackets at once; the "
           "estimate of a bracket is pixels x (photos x 6 + 18) bytes (3 photos of 24 megapixels: "
           "about 860 MB).\n"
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
    const QCommandLineOption qualityOption(
        "quality", tr("JPEG quality, passed to merge when this build's merge takes it."), "N");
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
    const QCommandLineOption depthOption(
        "depth", tr("Bits per channel, passed to merge: 8 (default) or 16 (with --format png)."), "BITS",
        "8");
    const QCommandLineOption alignOption(
        "align", tr("Passed to merge: auto (default), translation, features or none (tripod)."), "MODE",
        "auto");
    const QCommandLineOption exposureListOption(
        "exposure-list",
        tr("Passed to merge: a file of \"name time\" lines giving the exposure times of photos without "
           "EXIF; every photo of every bracket must be named."),
        "FILE");
    parser.addOptions({helpOption, groupOption, gapOption, outOption, formatOption, qualityOption,
                       radianceOption, forceOption, jobsOption, planOption, shardOption, depthOption,
                       alignOption, exposureListOption});

    // The look of "adjust", handed over as given; adjust itself checks the values.
    std::vector<QCommandLineOption> lookOptions;
    lookOptions.emplace_back("effect", tr("As adjust: classic, concept-art or black-white."), "STYLE");
    lookOptions.emplace_back("filter", tr("As adjust: colour filter RRGGBB."), "RRGGBB");
    for (const IQAdjustingControl &control : adjustingControls())
        lookOptions.emplace_back(QString::fromLatin1(control.name),
                                 tr("As adjust: %1, %2 to %3.")
                                     .arg(QCoreApplication::translate("IQAdjustingControl", control.label))
                                     .arg(control.minimum)
                                     .arg(control.maximum),
                                 "N");
    for (const QCommandLineOption &option : lookOptions)
        parser.addOption(option);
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
        if (!ok || groupSize < 2)
            return usageError(
                "batch", parser,
                tr("--group takes auto or a number of 2 or more, not \"%1\"").arg(parser.value(groupOption)));
    }
    bool gapOk = false;
    const double gap = parser.value(gapOption).toDouble(&gapOk);
    if (!gapOk || gap < 0)
        return usageError("batch", parser,
                          tr("--gap takes seconds, not \"%1\"").arg(parser.value(gapOption)));
    const QString format = parser.value(formatOption).toLower();
    if (!batchFormats().contains(format))
        return usageError("batch", parser,
                          tr("--format takes %1, not \"%2\"").arg(choiceList(batchFormats()), format));
    if (parser.isSet(qualityOption)) {
        bool ok = false;
        const int quality = parser.value(qualityOption).toInt(&ok);
        if (!ok || quality < 0 || quality > 100)
            return usageError("batch", parser,
                              tr("--quality takes 0 to 100, not \"%1\"").arg(parser.value(qualityOption)));
    }
    const QString depth = parser.value(depthOption);
    if (depth != QLatin1String("8") && depth != QLatin1String("16"))
        return usageError("batch", parser, tr("--depth takes 8 or 16, not \"%1\"").arg(depth));
    if (depth == QLatin1String("16") && format != "png")
        return usageError("batch", parser, tr("--depth 16 needs --format png"));
    const QString align = parser.value(alignOption);
    static const QStringList alignModes{"auto", "translation", "features", "none"};
    if (!alignModes.contains(align))
        return usageError("batch", parser,
                          tr("--align takes translation, features, auto or none, not \"%1\"").arg(align));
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

    QStringList look;
    for (const QCommandLineOption &option : lookOptions) {
        if (parser.isSet(option))
            look << "--" + option.names().first() << parser.value(option);
    }

    // Options that the children must accept: checked once here rather than failing every bracket.
    QStringList mergeOptions;
    if (depth != QLatin1String("8"))
        mergeOptions << "--depth" << depth;
    if (align != QLatin1String("auto"))
        mergeOptions << "--align" << align;
    if (parser.isSet(exposureListOption)) {
        // The children run in other folders: the list by its absolute path.
        const QFileInfo list(parser.value(exposureListOption));
        if (!list.isFile() || !list.isReadable())
            return usageError("batch", parser, tr("cannot read the exposure list %1").arg(list.filePath()));
        mergeOptions << "--exposure-list" << list.absoluteFilePath();
    }
    if (parser.isSet(qualityOption)) {
        if (runChild({"merge", "--help"}).out.contains("--quality"))
            mergeOptions << "--quality" << parser.value(qualityOption);
        else
            printError(tr("batch: this build's merge has no --quality; the pictures get its default"));
    }
    if (!look.isEmpty()) {
        // adjust reports wrong values as usage (2) before it tries to read its input (3).
        const ChildRun check = runChild(QStringList{"adjust"} << look << "/nonexistent/input.png"
                                                              << "/nonexistent/output.png");
        if (check.exitCode == CliWrongUsage) {
            printError(QString("batch: %1").arg(failureReason(check.err, CliWrongUsage)));
            std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
            return CliWrongUsage;
        }
    }

    QString error;
    const QStringList paths = collectPhotos(inputs, &error);
    if (!error.isEmpty())
        return usageError("batch", parser, error);

    // The image library's notes on damaged files (while sizes are read) are for the children to report.
    QLoggingCategory::setFilterRules("*.debug=false\ndefault.warning=false");

    QVector<BatchPhoto> photos;
    for (const QString &path : paths)
        photos.append(readPhoto(path));
    const BatchGrouping grouping = groupPhotos(photos, groupSize, gap);
    for (const QStringList &group : grouping.skipped)
        printError(tr("batch: skipped %1: a group of fewer than two photos").arg(group.join(", ")));
    const QVector<BatchBracket> plan = shardOf(
        planBrackets(grouping.brackets, outputDir, format, parser.isSet(radianceOption)), shardK, shardN);

    if (parser.isSet(planOption)) {
        for (const BatchBracket &bracket : plan)
            std::printf("%s\n", planLine(bracket).constData());
        return CliDone;
    }

    QVector<BatchBracket> todo;
    for (const BatchBracket &bracket : plan) {
        if (parser.isSet(forceOption) || !isDone(bracket))
            todo.append(bracket);
    }
    if (jobs == 0)
        jobs = automaticJobs(usableCores(), availableMemory(), largestEstimate(todo));

    Scheduler scheduler(todo, plan.size() - todo.size(), jobs, mergeOptions, look);
    return scheduler.run();
}
