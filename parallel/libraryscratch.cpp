/*
 * Limits the per-thread memory of libraries and chooses how the process ends.
 */
#include "libraryscratch.h"

#include <cstdio>
#include <cstdlib>

#if defined(__linux__)
#include <dlfcn.h>
#include <sys/resource.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tvx {

bool limitLibraryScratch()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
#if defined(__linux__)
    // Looked up rather than linked: the program runs with any BLAS, or none.
    using SetThreads = void (*)(int);
    // Single-threaded OpenBLAS when it is loaded; false when the symbol is absent.
    const auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
    if (!setThreads)
        return false;
    setThreads(1);
    return true;
#else
    return false;
#endif
}

int exitCodeAfterLibraries(int exitCode)
{
#if defined(__linux__)
    struct rlimit limit;
    // With a finite address-space limit, stdio is flushed and the process ends at once, skipping
    // atexit handlers and static destructors.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
#endif
    return exitCode;
}

} // namespace tvx
