#include "rowbands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tvx {

namespace {

std::atomic<int> setCount{0};

} // namespace

int coreCount()
{
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int defaultThreadCount()
{
    const int count = setCount.load(std::memory_order_relaxed);
    return count > 0 ? count : coreCount();
}

void setThreadCount(int count)
{
    setCount.store(std::max(0, count), std::memory_order_relaxed);
}

void forEachRowBand(int rows, int bandRows, const std::function<void(int, int, int)> &work, int threadCount)
{
    if (rows <= 0)
        return;
    bandRows = std::max(1, bandRows);
    const int limit = setCount.load(std::memory_order_relaxed);
    if (threadCount <= 0)
        threadCount = defaultThreadCount();
    else if (limit > 0)
        threadCount = std::min(threadCount, limit);
    const int bands = rowBandCount(rows, bandRows);
    auto runBand = [&](int band) {
        const int first = band * bandRows;
        work(band, first, std::min(rows, first + bandRows));
    };
    const int threads = std::min(threadCount, bands);
    if (threads <= 1) {
        for (int band = 0; band < bands; ++band)
            runBand(band);
        return;
    }

    // Bands are handed out one at a time so that a core slowed by other work takes fewer of them.
    std::atomic<int> nextBand{0};
    auto drain = [&]() {
        for (int band = nextBand.fetch_add(1); band < bands; band = nextBand.fetch_add(1))
            runBand(band);
    };
    // Plain threads rather than a shared pool: the caller often runs on a pool thread itself, and
    // waiting there for tasks queued behind it could deadlock.
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(drain);
    drain();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace tvx
