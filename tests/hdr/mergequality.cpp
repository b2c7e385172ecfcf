// merge_quality [--offset X,Y] [--failed OUT.png] RESULT PHOTO PHOTO...: prints the structure and cast of a
// merged picture against the photos it came from (mergequality.h), and where the result sits in them;
// with --failed, how many blocks fail against each photo, and the result (at the measured scale) with
// those blocks outlined in red. A tool for comparing merges by hand, not a test.
#include "mergequality.h"
#include "hdrtestdata.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    cv::Point offset;
    bool known = false;
    QString failedPath;
    while (arguments.size() > 1 && (arguments.first() == "--offset" || arguments.first() == "--failed")) {
        if (arguments.first() == "--offset") {
            const QStringList xy = arguments.at(1).split(',');
            offset = cv::Point(xy.value(0).toInt(), xy.value(1).toInt());
            known = true;
        } else {
            failedPath = arguments.at(1);
        }
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 2) {
        std::fprintf(stderr,
                     "usage: merge_quality [--offset X,Y] [--failed OUT.png] RESULT PHOTO PHOTO...\n");
        return 2;
    }
    const cv::Mat result = loadBgr(arguments.first());
    const std::vector<cv::Mat> photos = loadBgr(arguments.mid(1));
    const MergeQuality quality = measureMerge(result, photos, known ? &offset : nullptr);
    std::printf("structure %.3f cast %.3f crop %dx%d offset (%d, %d) blocks %d\n", quality.structure,
                quality.cast, quality.crop.width, quality.crop.height, quality.offset.x, quality.offset.y,
                quality.blocks);
    if (!failedPath.isEmpty()) {
        std::vector<int> perPhoto(photos.size(), 0);
        const double factor = std::min(1.0, double(mergequality::Width) / photos[0].cols);
        cv::Mat shown = mergequality::scaled(result, factor).clone();
        for (const auto &[block, photo] : quality.failed) {
            ++perPhoto[size_t(photo)];
            cv::rectangle(shown, block, cv::Scalar(0, 0, 255), 1);
        }
        for (size_t i = 0; i < photos.size(); ++i)
            std::printf("failed against photo %zu: %d\n", i + 1, perPhoto[i]);
        cv::Mat rgb;
        cv::cvtColor(shown, rgb, cv::COLOR_BGR2RGB);
        QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888).save(failedPath);
    }
    return 0;
}
