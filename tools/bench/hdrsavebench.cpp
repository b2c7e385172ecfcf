// Writing a 24-megapixel merge for HDR screens: the JPEG with a gain map, AVIF and JPEG XL, each
// beside the plain JPEG at quality 95 in the same run (medians of several writes), with the sizes.
// The merge is the room bracket's (its lamp is the highlight the HDR picture restores), its map
// enlarged to 6000 x 4000 and tone-mapped as the program does by default.
// Usage: tvx-bench-hdr-save [runs] [folder for the files] [kind: jpg, gainmap, avif or jxl]
// (default 3 runs, a temporary folder, every kind; the plain JPEG is always written first).
#include "imageconversion.h"
#include "iqhdrengine.h"
#include "photometadata.h"
#include "tonemapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString sample(const QString &relative)
{
    const QString root = qEnvironmentVariable("TELLVOX_TESTDATA", QStringLiteral(TELLVOX_TESTDATA_DEFAULT));
    return QDir(root).filePath(relative);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double loadAverage()
{
    double load = 0.0;
    if (FILE *file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0.0;
        std::fclose(file);
    }
    return load;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QDir().mkpath(folder);

    QStringList photos;
    for (int i = 0; i < 7; ++i)
        photos << sample(QStringLiteral("brackets/room/stack_room_exp_%1.jpg").arg(i));
    IQHDREngine engine;
    engine.setFiles(photos);
    if (engine.createHDR() != IQHDREngine::Success) {
        std::fprintf(stderr, "the room bracket did not merge: set TELLVOX_TESTDATA\n");
        return 1;
    }
    cv::Mat map;
    cv::resize(engine.hdr(), map, cv::Size(6000, 4000), 0, 0, cv::INTER_CUBIC);
    cv::max(map, 0.0f, map);
    const QImage picture = matToQImage(applyToneMapping(map, DefaultToneMapping, CV_8U));
    std::printf("picture %d x %d (%.1f megapixels), %d cores, %d runs, load before %.2f\n", picture.width(),
                picture.height(), picture.width() * picture.height() / 1e6, QThread::idealThreadCount(), runs,
                loadAverage());

    struct Kind
    {
        const char *name;
        const char *suffix;
        bool gainMap;
    };
    const Kind kinds[] = {{"JPEG q95 (plain)", "jpg", false},
                          {"JPEG q95 with gain map", "jpg", true},
                          {"AVIF (HDR, PQ, 10-bit)", "avif", false},
                          {"JPEG XL (HDR, PQ)", "jxl", false}};
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    double plain = 0.0;
    for (const Kind &kind : kinds) {
        const QString id = kind.gainMap ? QStringLiteral("gainmap") : QLatin1String(kind.suffix);
        if (plain != 0.0 && !only.isEmpty() && id != only)
            continue;
        PictureSaveOptions options;
        options.photos = photos;
        options.stampTime = false;
        if (kind.gainMap || QLatin1String(kind.suffix) != QLatin1String("jpg")) {
            options.radiance = map;
            options.gainMap = kind.gainMap;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("%1%2.%3")
                                                       .arg(QLatin1String("picture"))
                                                       .arg(kind.gainMap ? "-gainmap" : "")
                                                       .arg(QLatin1String(kind.suffix)));
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            const QString error = savePicture(path, picture, options);
            times.push_back(clock.nsecsElapsed() / 1e9);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", kind.name, qPrintable(error));
                return 1;
            }
        }
        const double time = median(times);
        if (plain == 0.0)
            plain = time;
        std::printf("%-26s %6.2f s (median; %.2f x the plain JPEG)  %6.1f MB\n", kind.name, time,
                    time / plain, QFileInfo(path).size() / 1e6);
        std::fflush(stdout);
    }
    std::printf("load after %.2f\n", loadAverage());
    return 0;
}
