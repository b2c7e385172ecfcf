#include "largepages.h"

#include <algorithm>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tvx {

namespace {

constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t SmallAlignment = 64; // a cache line, and enough for every vector load

} // namespace

void *allocateLarge(size_t bytes)
{
    const size_t alignment = bytes >= HugePage ? HugePage : SmallAlignment;
    if (bytes > ~size_t(0) - alignment)
        return nullptr;
    // aligned_alloc takes whole multiples of the alignment.
    const size_t rounded = std::max((bytes + alignment - 1) / alignment * alignment, alignment);
    void *block = std::aligned_alloc(alignment, rounded);
#ifdef __linux__
    if (block != nullptr && alignment == HugePage)
        madvise(block, rounded, MADV_HUGEPAGE); // only advice: without it the block is still good
#endif
    return block;
}

void freeLarge(void *block)
{
    std::free(block);
}

} // namespace tvx
