#ifndef LARGEPAGES_H
#define LARGEPAGES_H

#include <cstddef>

namespace tvx {

// Memory for pictures and other buffers of many megabytes. A block of 2 MB or more is aligned to
// 2 MB and, on Linux, offered transparent huge pages (MADV_HUGEPAGE, which the common "madvise"
// setting of the kernel requires): first touching it then takes one page fault per 2 MB instead of
// 512. Where a 4 KB fault costs 15 µs (a virtual machine), the three 24-megapixel photos of a merge
// and its radiance map spent more time faulting in than decoding. Smaller blocks are plain aligned
// ones. Returns null when there is no memory; freeLarge takes what allocateLarge gave, or null.
void *allocateLarge(size_t bytes);
void freeLarge(void *block);

} // namespace tvx

#endif // LARGEPAGES_H
