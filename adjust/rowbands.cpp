#include "rowbands.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tvx {

int defaultThreadCount()
{
    return std::max(1, QThread::idealThreadCount());
}

void runRowBands(int rows, int bandRows, int threadCount, const std::function<void(int, int)> &work)
{
    if (rows <= 0)
        return;
    bandRows = std::max(1, bandRows);
    if (threadCount <= 0)
        threadCount = defaultThreadCount();
    const int bands = (rows + bandRows - 1) / bandRows;
    const int threads = std::min(threadCount, bands);
    if (threads <= 1) {
        for (int first = 0; first < rows; first += bandRows)
            work(first, std::min(rows, first + bandRows));
        return;
    }

    // Bands are handed out one at a time so that a core slowed by other work takes fewer of them.
    std::atomic<int> nextBand{0};
    auto drain = [&]() {
        for (int band = nextBand.fetch_add(1); band < bands; band = nextBand.fetch_add(1)) {
            const int first = band * bandRows;
            work(first, std::min(rows, first + bandRows));
        }
    };
    // Plain threads rather than a shared pool: the caller usually runs on a pool thread itself,
    // and waiting there for tasks queued behind it could deadlock.
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(drain);
    drain();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace tvx
