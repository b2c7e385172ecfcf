// bench_stages: where the time of one merge goes. Three 24-megapixel JPEGs are merged as the
// command-line tool merges them (EXIF times, --align auto, Reinhard, JPEG at quality 95 with the
// photos' metadata), and every stage prints its wall time, its CPU time and the share of the
// cores it kept busy (CPU time / wall time; 200 % is both cores of this machine). Beside them, in
// the same run: the decode floor (the three photos decoded one after another, as the engine
// decodes each), the tool's whole run in a process of its own, and luminance-hdr-cli on the same
// photos when it is installed. Each figure is the median of the runs. Other photos than the
// default three (a bracket of nine, say) can be given on the command line.
//
// Usage: bench_stages [--runs N] [--threads N] [--work DIR] [--cli PATH] [--no-peer] [PHOTO...]
//   --runs     runs of each measurement (default 5)
//   --threads  the engine's threads, as the tool's --threads (default: the cores)
//   --work     where the photos are made and the results written (default /tmp/tellvox-bench-stages)
//   --cli      the tool to time (default: the one of this build); another build's gives a before/after
//   --no-peer  leave luminance-hdr-cli out (it takes about four times as long as a run of ours)
// Without photos, the ghost sample set is scaled to 6000 x 4000 with ImageMagick (EXIF kept).

#include "imageconversion.h"
#include "imagereading.h"
#include "iqhdrengine.h"
#include "photometadata.h"
#include "rowbands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall and CPU time since the last mark.
class Meter
{
public:
    explicit Meter(int who = RUSAGE_SELF) : m_who(who) { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuSeconds(m_who);
    }
    // {wall, cpu} since the last mark; then marks now.
    std::pair<double, double> lap()
    {
        const std::pair<double, double> taken{m_wall.nsecsElapsed() / 1e9, cpuSeconds(m_who) - m_cpu};
        restart();
        return taken;
    }

private:
    int m_who;
    QElapsedTimer m_wall;
    double m_cpu = 0.0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

QString loadAverage()
{
    QFile file("/proc/loadavg");
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

// Every measured line's walls and CPU times over the runs, in the order first measured.
class Table
{
public:
    void add(const std::string &line, std::pair<double, double> taken)
    {
        if (!m_rows.count(line))
            m_order.push_back(line);
        m_rows[line].first.push_back(taken.first);
        m_rows[line].second.push_back(taken.second);
    }
    void print() const
    {
        std::printf("%-44s %9s %9s %7s\n", "median of each", "wall (s)", "CPU (s)", "CPU %");
        for (const std::string &line : m_order) {
            const auto &row = m_rows.at(line);
            const double wall = median(row.first), cpu = median(row.second);
            std::printf("%-44s %9.3f %9.3f %6.0f%%\n", line.c_str(), wall, cpu,
                        wall > 0 ? 100.0 * cpu / wall : 0.0);
        }
    }
    double wall(const std::string &line) const
    {
        return m_rows.count(line) ? median(m_rows.at(line).first) : 0.0;
    }

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> m_rows;
};

QStringList makePhotos(const QString &testData, const QString &folder)
{
    QStringList files;
    for (const char *name : {"IMG_0959.JPG", "IMG_0960.JPG", "IMG_0961.JPG"}) {
        const QString target = QDir(folder).filePath(name);
        files << target;
        if (QFileInfo(target).size() > 0)
            continue;
        // ImageMagick keeps the Exif segment, so the set is merged in EXIF mode with calibration.
        const int code =
            QProcess::execute("convert", {QDir(testData).filePath(QStringLiteral("brackets/ghost/") + name),
                                          "-resize", "6000x4000!", "-quality", "92", target});
        if (code != 0)
            qFatal("convert failed on %s (ImageMagick installed? TELLVOX_TESTDATA set?)", name);
    }
    return files;
}

void decodeFloor(const QStringList &photos, Table &table)
{
    Meter meter;
    for (const QString &photo : photos) {
        const cv::Mat image = qImageToBgr(readImage(photo));
        if (image.empty())
            qFatal("cannot decode %s", qPrintable(photo));
    }
    table.add("decode floor (the photos, one after another)", meter.lap());
}

const char *stageName(IQHDREngine::Stage stage)
{
    switch (stage) {
    case IQHDREngine::Stage::Reading:
        return "engine: read (EXIF, decode, order)";
    case IQHDREngine::Stage::Aligning:
        return "engine: align";
    case IQHDREngine::Stage::Calibrating:
        return "engine: calibrate";
    case IQHDREngine::Stage::Merging:
        return "engine: merge";
    case IQHDREngine::Stage::ToneMapping:
        return "engine: tone map";
    }
    return "?";
}

void engineStages(const QStringList &photos, const QString &output, Table &table)
{
    IQHDREngine engine;
    Meter meter, whole;
    // The stage that runs until the next report; reading starts with the call.
    std::string current = stageName(IQHDREngine::Stage::Reading);
    engine.setProgressObserver([&](IQHDREngine::Stage stage, int index, int) {
        if (stage == IQHDREngine::Stage::Reading && index > 0)
            return;
        const std::string next = stageName(stage);
        if (next == current)
            return;
        table.add(current, meter.lap());
        current = next;
    });
    engine.setFiles(photos);
    if (engine.createHDR() != IQHDREngine::Success)
        qFatal("the merge failed");
    table.add(current, meter.lap());
    const QImage picture = engine.toneMap(DefaultToneMapping);
    table.add(stageName(IQHDREngine::Stage::ToneMapping), meter.lap());
    PictureSaveOptions save;
    save.photos = QStringList{engine.referencePath()};
    save.stampTime = false;
    const QString problem = savePicture(output, picture, save);
    if (!problem.isEmpty())
        qFatal("cannot write %s: %s", qPrintable(output), qPrintable(problem));
    table.add("engine: write (JPEG with metadata)", meter.lap());
    table.add("engine: all stages", whole.lap());
    engine.clear();
}

void runProcess(const std::string &line, const QString &program, const QStringList &arguments, Table &table)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    Meter meter(RUSAGE_CHILDREN);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAll().constData());
    table.add(line, meter.lap());
}

} // namespace

int main(int argc, char *argv[])
{
    holdMatricesOnLargePages(); // as the tool and the program do
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("default.debug=false");
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);

    int runs = 5;
    int threads = 0;
    bool peer = true;
    QString work = "/tmp/tellvox-bench-stages";
    QString cli = QDir(app.applicationDirPath()).filePath("../../cli/tellvox-hdr-cli");
    QStringList photos;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == "--runs" && i + 1 < arguments.size())
            runs = std::max(1, arguments.at(++i).toInt());
        else if (a == "--threads" && i + 1 < arguments.size())
            threads = std::max(0, arguments.at(++i).toInt());
        else if (a == "--work" && i + 1 < arguments.size())
            work = arguments.at(++i);
        else if (a == "--cli" && i + 1 < arguments.size())
            cli = arguments.at(++i);
        else if (a == "--no-peer")
            peer = false;
        else if (a.startsWith("--"))
            qFatal("unknown option %s", qPrintable(a));
        else
            photos << a;
    }
    QDir().mkpath(work);
    if (photos.isEmpty())
        photos = makePhotos(qEnvironmentVariable("TELLVOX_TESTDATA", TELLVOX_TESTDATA_DEFAULT), work);
    if (threads > 0) {
        tvx::setThreadCount(threads);
        cv::setNumThreads(threads);
    }
    const QString luminance = peer ? QStandardPaths::findExecutable("luminance-hdr-cli") : QString();
    QStringList cliArguments{"merge", "--quiet", "-o", QDir(work).filePath("cli.jpg")};
    if (threads > 0)
        cliArguments << "--threads" << QString::number(threads);
    cliArguments += photos;

    std::printf("bench_stages: %d photos (%s ...), %d runs, %d threads of %d cores; load %s\n",
                int(photos.size()), qPrintable(QFileInfo(photos.first()).fileName()), runs,
                tvx::defaultThreadCount(), tvx::coreCount(), qPrintable(loadAverage()));
    std::fflush(stdout);
    Table table;
    for (int run = 0; run < runs; ++run) {
        // In turns, so that a spell of load from elsewhere falls on all of them alike.
        decodeFloor(photos, table);
        engineStages(photos, QDir(work).filePath("engine.jpg"), table);
        runProcess("tellvox-hdr-cli merge (own process)", cli, cliArguments, table);
        if (!luminance.isEmpty())
            runProcess("luminance-hdr-cli (MTB, Debevec, Reinhard 02)", luminance,
                       QStringList{"-a", "MTB", "--hdrModel", "debevec", "--tmo", "reinhard02", "-o",
                                   QDir(work).filePath("luminance.jpg")} +
                           photos,
                       table);
        std::fprintf(stderr, "run %d of %d done; load %s\n", run + 1, runs, qPrintable(loadAverage()));
    }
    table.print();
    const double floor = table.wall("decode floor (the photos, one after another)");
    const double ours = table.wall("tellvox-hdr-cli merge (own process)");
    std::printf("tool / decode floor: %.2f\n", floor > 0 ? ours / floor : 0.0);
    if (luminance.isEmpty())
        std::printf("luminance-hdr-cli: %s\n", peer ? "not installed" : "left out (--no-peer)");
    else
        std::printf("tool / luminance-hdr-cli: %.3f\n",
                    ours / std::max(1e-9, table.wall("luminance-hdr-cli (MTB, Debevec, Reinhard 02)")));
    std::printf("load at the end: %s\n", qPrintable(loadAverage()));
    return 0;
}
