// bench_tonemap: every registered tone-mapping operator at its defaults on a real radiance map
// scaled to 24 megapixels (6000x4000) and to 1600x1000, median of 5 runs each (an operator that
// blends photos, exposure fusion, gets three 8-bit photos of the map two stops apart, as a camera
// would have taken them; bench_fusion sets it beside enfuse and the library's), and Debian's
// pfstmo programs on the same 24-megapixel map when they are installed (pfsin, pfstmo_<name>,
// pfsout, one pipeline each, files and decoding included).
//
// Usage: bench_tonemap [--look DIR] [--runs N] [--peer-runs N] [map.hdr]
//   map.hdr      a Radiance map (default: radiance/CS_Warwick.hdr of the sample photos)
//   --look       also write each operator's 8-bit picture of the map at its own size into DIR
//   --runs       runs per operator and size (default 5)
//   --peer-runs  runs per pfstmo program (default 1: some take minutes; 0 leaves them out)

#include "rowbands.h"
#include "tonemapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The map and, for an operator that blends photos, three photos of it: the map's mean at middle
// grey in the middle one, the others two stops under and over, gamma 2.2, clipped to 8 bits.
ToneMapSource sourceFor(const ToneMapOperator &op, const cv::Mat &hdr)
{
    ToneMapSource source{hdr, {}};
    if (!op.usesFrames())
        return source;
    const cv::Scalar mean = cv::mean(hdr);
    const double middle = 0.18 * 3.0 / std::max(1e-9, mean[0] + mean[1] + mean[2]);
    for (const double stops : {-2.0, 0.0, 2.0}) {
        cv::Mat frame;
        cv::pow(hdr * (middle * std::pow(2.0, stops)), 1.0 / 2.2, frame);
        frame.convertTo(frame, CV_8UC3, 255.0);
        source.frames.push_back(frame);
    }
    return source;
}

double timeOperator(const ToneMapOperator &op, const cv::Mat &hdr, int runs)
{
    const ToneMapSource source = sourceFor(op, hdr);
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const cv::Mat picture = op.process(source, op.defaultValues(), CV_8U);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        if (picture.empty())
            qFatal("%s gave no picture", qPrintable(op.id()));
    }
    return median(seconds);
}

// Seconds of one shell pipeline; negative when it fails.
double timePipeline(const QString &pipeline)
{
    QProcess shell;
    // The programs' progress lines would drown the figures.
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    shell.start("/bin/sh", {"-c", pipeline});
    shell.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0 ? seconds : -1.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments = app.arguments();
    const QString testData = qEnvironmentVariable("TELLVOX_TESTDATA", TELLVOX_TESTDATA_DEFAULT);
    QString mapFile = QDir(testData).filePath("radiance/CS_Warwick.hdr");
    QString look;
    int runs = 5, peerRuns = 1;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == "--look" && i + 1 < arguments.size())
            look = arguments.at(++i);
        else if (a == "--runs" && i + 1 < arguments.size())
            runs = std::max(1, arguments.at(++i).toInt());
        else if (a == "--peer-runs" && i + 1 < arguments.size())
            peerRuns = std::max(0, arguments.at(++i).toInt());
        else
            mapFile = a;
    }

    const cv::Mat original = cv::imread(mapFile.toStdString(), cv::IMREAD_UNCHANGED);
    if (original.type() != CV_32FC3)
        qFatal("cannot read %s as a float B, G, R map (set TELLVOX_TESTDATA or give a .hdr)",
               qPrintable(mapFile));
    std::printf("bench_tonemap: %s (%dx%d), %d threads, median of %d runs\n", qPrintable(mapFile),
                original.cols, original.rows, tvx::defaultThreadCount(), runs);

    if (!look.isEmpty()) {
        QDir().mkpath(look);
        for (const ToneMapOperator *op : toneMapOperators()) {
            const QString file = QDir(look).filePath(op->id() + ".png");
            if (!cv::imwrite(file.toStdString(),
                             op->process(sourceFor(*op, original), op->defaultValues(), CV_8U)))
                qFatal("cannot write %s", qPrintable(file));
            std::printf("  wrote %s\n", qPrintable(file));
        }
    }

    cv::Mat large, small;
    cv::resize(original, large, cv::Size(6000, 4000), 0, 0, cv::INTER_LINEAR);
    cv::resize(original, small, cv::Size(1600, 1000), 0, 0, cv::INTER_AREA);
    std::map<QString, double> ours;
    std::printf("\n  %-12s %16s %16s\n", "operator", "6000x4000 (s)", "1600x1000 (ms)");
    for (const ToneMapOperator *op : toneMapOperators()) {
        const double largeSeconds = timeOperator(*op, large, runs);
        const double smallSeconds = timeOperator(*op, small, runs);
        ours[op->id()] = largeSeconds;
        std::printf("  %-12s %16.3f %16.1f\n", qPrintable(op->id()), largeSeconds, smallSeconds * 1e3);
    }

    if (peerRuns == 0)
        return 0;
    // enfuse on the photos our fusion blended, TIFF in and out.
    const QString enfuse = QStandardPaths::findExecutable("enfuse");
    const ToneMapOperator *fusion = findToneMapOperator("fusion");
    if (enfuse.isEmpty() || !fusion) {
        std::printf("\n  enfuse is not installed: no comparison\n");
    } else {
        const ToneMapSource photos = sourceFor(*fusion, large);
        QStringList inputs;
        for (size_t i = 0; i < photos.frames.size(); ++i) {
            inputs << QDir::temp().filePath(QString("benchtonemap-photo%1.tif").arg(i));
            if (!cv::imwrite(inputs.back().toStdString(), photos.frames[i]))
                qFatal("cannot write %s", qPrintable(inputs.back()));
        }
        const QString fused = QDir::temp().filePath("benchtonemap-fused.tif");
        std::vector<double> seconds;
        for (int run = 0; run < peerRuns; ++run)
            seconds.push_back(
                timePipeline(QString("'%1' -o '%2' '%3'").arg(enfuse, fused, inputs.join("' '"))));
        const double peer = median(seconds);
        if (peer < 0.0)
            std::printf("\n  enfuse failed\n");
        else
            std::printf("\n  %-20s %8.3f s   %6.1fx our fusion (the same three 6000x4000 photos)\n", "enfuse",
                        peer, peer / ours["fusion"]);
        for (const QString &file : inputs + QStringList{fused})
            QFile::remove(file);
    }

    const QString pfsin = QStandardPaths::findExecutable("pfsin");
    const QString pfsout = QStandardPaths::findExecutable("pfsout");
    if (pfsin.isEmpty() || pfsout.isEmpty()) {
        std::printf("\n  pfstools are not installed: no comparison\n");
        return 0;
    }
    const QString in = QDir::temp().filePath("benchtonemap-24mp.hdr");
    const QString out = QDir::temp().filePath("benchtonemap-24mp.png");
    if (!cv::imwrite(in.toStdString(), large))
        qFatal("cannot write %s", qPrintable(in));
    std::printf("\n  pfstmo on the same 6000x4000 map (%s), pfsin | pfstmo_X | pfsout, %d run(s):\n",
                qPrintable(in), peerRuns);
    auto peerSeconds = [&](const QString &middle) {
        std::vector<double> seconds;
        for (int run = 0; run < peerRuns; ++run)
            seconds.push_back(
                timePipeline(QString("%1 '%2' |%3 %4 '%5'").arg(pfsin, in, middle, pfsout, out)));
        return median(seconds);
    };
    const double io = peerSeconds("");
    std::printf("  %-20s %8.3f s   (reading and writing alone)\n", "pfsin | pfsout", io);
    // Each program beside the operator of ours that does the same kind of work.
    const std::vector<std::pair<QString, QString>> peers{
        {"durand02", "local"}, {"drago03", "drago"}, {"mantiuk06", "local"}, {"fattal02", "local"}};
    for (const auto &[name, counterpart] : peers) {
        const QString program = QStandardPaths::findExecutable("pfstmo_" + name);
        if (program.isEmpty()) {
            std::printf("  pfstmo_%-13s not installed\n", qPrintable(name));
            continue;
        }
        const double seconds = peerSeconds(QString(" %1 |").arg(program));
        if (seconds < 0.0) {
            std::printf("  pfstmo_%-13s failed\n", qPrintable(name));
            continue;
        }
        const auto ourSeconds = ours.find(counterpart);
        if (ourSeconds == ours.end()) {
            std::printf("  pfstmo_%-13s %8.3f s\n", qPrintable(name), seconds);
            continue;
        }
        // The pipeline's reading and writing alone varies by seconds from run to run: a program
        // that adds less than that is shown without a ratio of its own work.
        const double beyond = seconds - io;
        const QString own = beyond > 0.1 * io
                                ? QString("%1x ours").arg(beyond / ourSeconds->second, 0, 'f', 1)
                                : QString("within the noise of reading and writing");
        std::printf("  pfstmo_%-13s %8.3f s   %6.1fx our %s; beyond reading and writing %7.3f s, %s\n",
                    qPrintable(name), seconds, seconds / ourSeconds->second, qPrintable(counterpart), beyond,
                    qPrintable(own));
    }
    QFile::remove(in);
    QFile::remove(out);
    return 0;
}
