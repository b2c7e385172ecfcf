#ifndef LARGEPAGES_H
#define LARGEPAGES_H

#include <cstddef>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace tvx {

// Memory for pictures and other buffers of many megabytes. A block of 2 MB or more is aligned to
// 2 MB and, on Linux, offered transparent huge pages (MADV_HUGEPAGE, which the common "madvise"
// setting of the kernel requires): first touching it then takes one page fault per 2 MB instead of
// 512. Where a 4 KB fault costs 15 µs (a virtual machine), the three 24-megapixel photos of a merge
// and its radiance map spent more time faulting in than decoding. Smaller blocks are plain aligned
// ones. Returns null when there is no memory; freeLarge takes what allocateLarge gave, or null.
void *allocateLarge(size_t bytes);
void freeLarge(void *block);

// A standard allocator on that memory. An element it constructs without a value is left
// uninitialised where its type allows, so that resize() touches no page: for buffers written whole
// (on many threads) before anything reads them.
template <class T> struct LargeBufferAllocator
{
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U> LargeBufferAllocator(const LargeBufferAllocator<U> &) {}

    T *allocate(size_t n)
    {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        void *block = allocateLarge(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T *>(block);
    }
    void deallocate(T *block, size_t) { freeLarge(block); }

    template <class U> void construct(U *at) { ::new (static_cast<void *>(at)) U; }
    template <class U, class... Args> void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const LargeBufferAllocator &, const LargeBufferAllocator &) { return true; }
    friend bool operator!=(const LargeBufferAllocator &, const LargeBufferAllocator &) { return false; }
};

template <class T> using LargeBuffer = std::vector<T, LargeBufferAllocator<T>>;

} // namespace tvx

#endif // LARGEPAGES_H
