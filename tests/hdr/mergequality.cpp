// merge_quality [--offset X,Y] RESULT PHOTO PHOTO...: prints the structure and cast of a merged picture
// against the photos it came from (mergequality.h), and where the result sits in them. A tool for comparing
// merges by hand, not a test.
#include "mergequality.h"
#include "hdrtestdata.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    cv::Point offset;
    const bool known = arguments.size() > 1 && arguments.first() == "--offset";
    if (known) {
        const QStringList xy = arguments.at(1).split(',');
        offset = cv::Point(xy.value(0).toInt(), xy.value(1).toInt());
        arguments = arguments.mid(2);
    }
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: merge_quality [--offset X,Y] RESULT PHOTO PHOTO...\n");
        return 2;
    }
    const cv::Mat result = loadBgr(arguments.first());
    const std::vector<cv::Mat> photos = loadBgr(arguments.mid(1));
    const MergeQuality quality = measureMerge(result, photos, known ? &offset : nullptr);
    std::printf("structure %.3f cast %.3f crop %dx%d offset (%d, %d) blocks %d\n", quality.structure,
                quality.cast, quality.crop.width, quality.crop.height, quality.offset.x, quality.offset.y,
                quality.blocks);
    return 0;
}
