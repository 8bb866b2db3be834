#include "CInjectedPointer.h"

#include <cstdint>

namespace {

// The block starts as zero, which stands for no point: a point is kept as
// its two coordinates with their top bits flipped, and no screen point
// gives zero.
LONG64 Pack(POINT at)
{
    const uint64_t packed =
        static_cast<uint64_t>(static_cast<uint32_t>(at.x)) << 32 | static_cast<uint32_t>(at.y);
    return static_cast<LONG64>(packed ^ 0x8000000080000000ULL);
}

} // namespace

const char* const CInjectedPointer::BLOCK_NAME = "HalvernShellInjectedPointer";

CInjectedPointer::~CInjectedPointer()
{
    if (m_cell)
        ::UnmapViewOfFile(const_cast<LONG64*>(m_cell));
    if (m_mapping)
        ::CloseHandle(m_mapping);
}

bool CInjectedPointer::Open(const char* name)
{
    if (m_cell)
        return true;
    m_mapping =
        ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(LONG64), name);
    if (!m_mapping)
        return false;
    m_cell = static_cast<volatile LONG64*>(
        ::MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG64)));
    if (!m_cell) {
        ::CloseHandle(m_mapping);
        m_mapping = NULL;
        return false;
    }
    return true;
}

void CInjectedPointer::Set(POINT at)
{
    if (m_cell)
        ::InterlockedExchange64(m_cell, Pack(at));
}

bool CInjectedPointer::IsAt(POINT at) const
{
    if (!m_cell)
        return false;
    return ::InterlockedCompareExchange64(m_cell, 0, 0) == Pack(at);
}
