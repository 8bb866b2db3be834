#pragma once
// The one compiler intrinsic the measured code uses: the processor's string
// move of 32-bit words, the same instruction as on Windows.
#include <cstddef>

inline void __movsd(unsigned long* to, const unsigned long* from, size_t count)
{
    __asm__ __volatile__("rep movsl" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
}
