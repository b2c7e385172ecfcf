// bench_deghost: what ghost removal and feature alignment add to a merge, on the photos given
// (e.g. three 24-megapixel JPEGs). Each stage is timed on its own, the best of --runs runs, so the
// figures say what the stage costs rather than how busy the machine was.
//
// Usage: bench_deghost [--runs N] PHOTO PHOTO PHOTO...  (in any order; sorted by brightness)

#include "exposurealignment.h"
#include "featurealignment.h"
#include "ghostremoval.h"
#include "hdrmerge.h"
#include "imageconversion.h"
#include "imagereading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double best(int runs, const std::function<void()> &work)
{
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 3;
    if (args.size() >= 2 && args.first() == "--runs") {
        runs = std::max(1, args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_deghost [--runs N] PHOTO PHOTO...\n");
        return 2;
    }
    std::vector<cv::Mat> images;
    for (const QString &path : args) {
        const cv::Mat picture = qImageToBgr(readImage(path));
        if (picture.empty()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        images.push_back(picture);
    }
    // Mean brightness stands for the exposure time: only the ratios matter here.
    std::vector<float> times;
    for (const cv::Mat &image : images)
        times.push_back(float(cv::mean(image)[0] + cv::mean(image)[1] + cv::mean(image)[2]) + 1.0f);
    std::vector<size_t> order(images.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    std::vector<cv::Mat> sorted;
    std::vector<float> sortedTimes;
    for (size_t i : order) {
        sorted.push_back(images[i]);
        sortedTimes.push_back(times[i] / times[order.front()]);
    }
    const int reference = -1;
    std::printf("%zu photos of %d x %d, best of %d runs\n", sorted.size(), sorted.front().cols,
                sorted.front().rows, runs);

    std::vector<cv::Mat> aligned;
    std::vector<FrameShift> shifts;
    const double mtb = best(runs, [&] { alignExposures(sorted, reference, aligned, shifts); });
    std::vector<FeatureTransform> transforms;
    const double features = best(runs, [&] { transforms = estimateFeatureTransforms(sorted, reference); });
    std::vector<cv::Mat> warped;
    cv::Rect crop;
    // Every photo but the reference warped, as in a handheld set, whatever the features found.
    std::vector<FeatureTransform> forced = transforms;
    const int middle = int(sorted.size()) / 2;
    for (size_t i = 0; i < forced.size(); ++i) {
        if (int(i) == middle)
            continue;
        forced[i].identity = false;
        forced[i].toReference(0, 2) += 0.3;
    }
    const double warp = best(runs, [&] { warpToReference(sorted, forced, warped, &crop); });

    cv::Mat hdr;
    const double merge = best(runs, [&] { mergeDebevecFused(aligned, sortedTimes, cv::Mat(), hdr); });
    FrameChoice choice;
    std::vector<GhostRegion> regions;
    const double find = best(runs, [&] {
        findGhosts(aligned, sortedTimes, cv::Mat(), reference, GhostStrength::Medium, choice, &regions);
    });
    const double chosenMerge = best(runs, [&] {
        mergeDebevecFused(aligned, sortedTimes, cv::Mat(), hdr, ClippedPhotos::Weighted,
                          choice.frame.empty() ? nullptr : &choice);
    });

    std::printf("MTB alignment                 %.3f s\n", mtb);
    std::printf("feature transforms (ORB)      %.3f s\n", features);
    std::printf("warp + crop of the others     %.3f s (crop %d x %d)\n", warp, crop.width, crop.height);
    std::printf("merge                         %.3f s\n", merge);
    std::printf("ghost search                  %.3f s (%zu regions)\n", find, regions.size());
    std::printf("merge with the regions        %.3f s\n", chosenMerge);
    std::printf("ghost removal adds            %.3f s = %.0f %% of the merge\n", find + chosenMerge - merge,
                100.0 * (find + chosenMerge - merge) / merge);
    std::printf("feature alignment adds        %.3f s (estimate + warp of all but the reference)\n",
                features + warp);
    return 0;
}
