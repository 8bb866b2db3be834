#include "CServerText.h"

#include <cstring>

size_t CServerText::Length(const char* field, size_t size)
{
    if (!field)
        return 0;
    const size_t end = strnlen(field, size);
    size_t n = 0;
    while (n < end) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(field[n])) ? 2 : 1;
        if (n + step > end)
            break;
        n += step;
    }
    return n;
}

std::string CServerText::Take(const char* field, size_t size)
{
    return field ? std::string(field, Length(field, size)) : std::string();
}

void CServerText::Terminate(char* field, size_t size)
{
    if (!field || size == 0)
        return;
    const size_t n = Length(field, size - 1);
    memset(field + n, 0, size - n);
}
