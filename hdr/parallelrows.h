#ifndef PARALLELROWS_H
#define PARALLELROWS_H

#include <opencv2/core/utility.hpp>

#include <algorithm>

// Runs fn(band, rowBegin, rowEnd) for consecutive bands of bandRows rows on OpenCV's thread
// pool. The bands are fixed by the row count alone, so results combined per band do not depend
// on the number of threads.
inline int rowBandCount(int rows, int bandRows)
{
    return rows <= 0 ? 0 : (rows + bandRows - 1) / bandRows;
}

template <class Fn> void forEachRowBand(int rows, int bandRows, Fn &&fn)
{
    const int bands = rowBandCount(rows, bandRows);
    if (bands == 0)
        return;
    if (bands == 1) {
        fn(0, 0, rows);
        return;
    }
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range &range) {
        for (int band = range.start; band < range.end; ++band)
            fn(band, band * bandRows, std::min(rows, (band + 1) * bandRows));
    });
}

#endif // PARALLELROWS_H
