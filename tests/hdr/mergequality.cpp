// merge_quality RESULT PHOTO PHOTO...: prints the structure and cast of a merged picture against
// the photos it came from (mergequality.h), and where the result sits in them. A tool for
// comparing merges by hand, not a test.
#include "hdrtestdata.h"
#include "mergequality.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: merge_quality RESULT PHOTO PHOTO...\n");
        return 2;
    }
    const cv::Mat result = loadBgr(arguments.first());
    const std::vector<cv::Mat> photos = loadBgr(arguments.mid(1));
    const MergeQuality quality = measureMerge(result, photos);
    std::printf("structure %.3f cast %.3f crop %dx%d offset (%d, %d) blocks %d\n", quality.structure,
                quality.cast, quality.crop.width, quality.crop.height, quality.offset.x, quality.offset.y,
                quality.blocks);
    return 0;
}
