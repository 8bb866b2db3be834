#pragma once
// The C library's own malloc.h, and the Windows run-time library's aligned
// blocks, which the echo canceller's lattice keeps its band vectors in (its
// four-lane path loads them 16 bytes at a time).
#include_next <malloc.h>

#include <cstddef>
#include <cstdlib>

// As on Windows: the alignment must be a power of two, else nothing is
// allocated. Any power of two is taken, even one below a pointer's size.
inline void* _aligned_malloc(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* block = nullptr;
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}
inline void _aligned_free(void* block) { free(block); }
