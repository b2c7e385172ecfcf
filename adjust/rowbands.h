#ifndef ROWBANDS_H
#define ROWBANDS_H

#include <functional>

namespace tvx {

// The one place where the adjustment routines meet threads. Calls work(firstRow, endRow) for
// consecutive bands of at most bandRows rows covering [0, rows), spread over threadCount threads
// (the calling thread is one of them). Which thread takes which band depends on timing, so the
// work must not depend on it; every routine here computes a row from that row alone, which makes
// the result the same for any thread count. threadCount <= 0 means defaultThreadCount().
void runRowBands(int rows, int bandRows, int threadCount, const std::function<void(int, int)> &work);

// The number of cores.
int defaultThreadCount();

} // namespace tvx

#endif // ROWBANDS_H
