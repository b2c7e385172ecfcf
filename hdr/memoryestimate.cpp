#include "memoryestimate.h"

#include "featurealignment.h"
#include "ghostremoval.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

std::mutex sourceMutex;
std::function<qint64()> memorySource;

#ifdef Q_OS_LINUX
// A /proc file read through a plain QFile: these are small and never block.
QByteArray procFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(64 * 1024);
}

qint64 memAvailable()
{
    const QByteArray meminfo = procFile("/proc/meminfo");
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

// What the address-space limit still leaves: the limit less the mappings the process has.
qint64 addressSpaceLeft()
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    bool ok = false;
    const qint64 pages = procFile("/proc/self/statm").split(' ').value(0).toLongLong(&ok);
    const qint64 used = ok ? pages * sysconf(_SC_PAGESIZE) : 0;
    const qint64 cap = limit.rlim_cur > rlim_t(std::numeric_limits<qint64>::max())
                           ? std::numeric_limits<qint64>::max()
                           : qint64(limit.rlim_cur);
    return qMax<qint64>(0, cap - used);
}
#endif

qint64 systemAvailable()
{
#if defined(Q_OS_LINUX)
    const qint64 physical = memAvailable();
    const qint64 address = addressSpaceLeft();
    if (physical < 0)
        return address;
    return address < 0 ? physical : qMin(physical, address);
#elif defined(Q_OS_WIN)
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return -1;
    // Allocations fail against the commit limit, not the free physical memory.
    return qint64(qMin(status.ullAvailPageFile, status.ullAvailVirtual));
#else
    return -1;
#endif
}

} // namespace

qint64 estimateMergeBytes(int frames, const QSize &size, bool rawFrames)
{
    if (frames <= 0 || size.width() <= 0 || size.height() <= 0)
        return 0;
    const qint64 pixels = qint64(size.width()) * size.height();
    const qint64 once = 12 /* radiance map */ + 12 /* tone mapping's float copy */ + 3 /* 8-bit */ +
                        3 /* picture */ + 2 /* ghost regions' photo and share */;

    // Feature alignment: the warped 8-bit copies, and for each picture being detected its grey copy
    // at full size and the detector's working pictures at the working scale.
    const double workScale = std::min(1.0, double(FeatureWorkSide) / std::max(size.width(), size.height()));
    // Rounded as the library's resize rounds the scaled size.
    const qint64 workPixels =
        qint64(std::lround(size.width() * workScale)) * std::lround(size.height() * workScale);
    const qint64 featureWork = pixels * frames * 3 /* warped */ +
                               FeaturesDetectedAtOnce * (pixels * 1 + workPixels * FeatureBytesPerWorkPixel) +
                               qint64(frames) * FeatureBytesPerFrame;
    // Ghost search: per frame its log radiance, noise (floats) and well-exposed mask, and the
    // search's masks and labels, on the scaled-down frames.
    const qint64 ghostPixels = std::min(pixels, qint64(GhostWorkPixels));
    const qint64 ghostWork = ghostPixels * (frames * 9 + 24);

    if (rawFrames) {
        const qint64 perFrame = 6 /* developed */ + 6 /* shifted or warped */ + 3 /* proxy */ +
                                3 /* its shift */ + 1 /* clip peaks */;
        const qint64 developing = pixels * 2 * (2 /* mosaic */ + 8 /* LibRaw's image */ + 6 /* bitmap */);
        return pixels * (frames * perFrame + once) + std::max({developing, featureWork, ghostWork}) +
               LibraryScratchBytes;
    }
    const qint64 perFrame = 3 /* decoded */ + 3 /* aligned */;
    return pixels * (frames * perFrame + once) + std::max(featureWork, ghostWork) + LibraryScratchBytes;
}

qint64 availableMemoryBytes()
{
    {
        std::lock_guard<std::mutex> lock(sourceMutex);
        if (memorySource)
            return memorySource();
    }
    return systemAvailable();
}

void setAvailableMemorySource(std::function<qint64()> source)
{
    std::lock_guard<std::mutex> lock(sourceMutex);
    memorySource = std::move(source);
}

bool mergeFitsInMemory(int frames, const QSize &size, bool rawFrames)
{
    const qint64 available = availableMemoryBytes();
    return available < 0 || estimateMergeBytes(frames, size, rawFrames) <= available;
}

bool libraryScratchFits()
{
#ifdef Q_OS_LINUX
    // Not written to, so not backed by memory: only the address-space limit can refuse it.
    void *trial = mmap(nullptr, size_t(BlasScratchBytes), PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (trial == MAP_FAILED)
        return false;
    munmap(trial, size_t(BlasScratchBytes));
#endif
    return true;
}
