#ifndef LIBRARYSCRATCH_H
#define LIBRARYSCRATCH_H

namespace tvx {

// Keeps the memory that libraries take for themselves, out of the program's sight, to what the
// memory estimate counts (LibraryScratchBytes). Call it first thing in main(), before any thread
// starts and before any linear algebra:
// - OpenBLAS, where the system's BLAS is OpenBLAS, runs on the calling thread only: the program
//   parallelises its own pixel work, and every OpenBLAS thread would map a 128 MB scratch buffer
//   of its own;
// - with glibc, malloc keeps to two arenas: each further thread that allocates would otherwise
//   get an arena that reserves 64 MB of address space, which an address-space limit counts.
// Returns true when OpenBLAS was found and limited; without OpenBLAS, or off Linux, the thread
// limit is left out and nothing breaks.
bool limitLibraryScratch();

// Returns exitCode for main() to return, except under an address-space limit, where the process
// ends here with it once the standard streams are flushed: OpenBLAS maps a scratch buffer for each
// of its threads as they start, before main(), and a thread that could not map it retries for
// ever; the library's exit handler waits for its threads, so a normal exit would never end. Call
// it when all the program's work is done and its files are closed.
int exitCodeAfterLibraries(int exitCode);

} // namespace tvx

#endif // LIBRARYSCRATCH_H
