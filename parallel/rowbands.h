#ifndef ROWBANDS_H
#define ROWBANDS_H

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace tvx {

// The one place where pixel routines meet threads. Rows [0, rows) are cut into consecutive bands
// of bandRows rows (the last may be shorter); work(band, firstRow, endRow) runs once per band,
// spread over threadCount threads, the calling thread being one of them. Which thread takes which
// band depends on timing, so the work must not: a routine that computes a row from that row
// alone, or that keeps one partial result per band and combines them in band order, gives the same
// result for any thread count. threadCount <= 0 means defaultThreadCount(); a count given is held
// to the one set with setThreadCount, when there is one.
void forEachRowBand(int rows, int bandRows, const std::function<void(int, int, int)> &work,
                    int threadCount = 0);

// The number of bands forEachRowBand cuts rows into.
inline int rowBandCount(int rows, int bandRows)
{
    return rows <= 0 ? 0 : (rows + (bandRows < 1 ? 1 : bandRows) - 1) / (bandRows < 1 ? 1 : bandRows);
}

// Sums of N values over all rows: work(firstRow, endRow, partial) adds a band's share into a zeroed
// partial of its own, and the partials are added up in band order, so the sum does not depend on
// the number of threads even where the addition is not associative.
template <class T, size_t N, class Work>
std::array<T, N> sumOverRowBands(int rows, int bandRows, Work &&work, int threadCount = 0)
{
    std::vector<std::array<T, N>> partial(size_t(rowBandCount(rows, bandRows)), std::array<T, N>{});
    forEachRowBand(
        rows, bandRows,
        [&](int band, int firstRow, int endRow) { work(firstRow, endRow, partial[size_t(band)]); },
        threadCount);
    std::array<T, N> total{};
    for (const std::array<T, N> &band : partial)
        for (size_t i = 0; i < N; ++i)
            total[i] += band[i];
    return total;
}

// The threads of the process's pixel work: the number set with setThreadCount, else the cores.
int defaultThreadCount();
// The cores of the machine.
int coreCount();
// Limits every row-band split of the process to count threads (a batch runs several merges at
// once, each on its share of the cores); 0 gives back the default of one thread per core. The
// library's own threads are set apart (cv::setNumThreads), by the caller: this layer knows no
// OpenCV.
void setThreadCount(int count);

} // namespace tvx

#endif // ROWBANDS_H
