#include "CBufferedRecordSource.h"

#include <algorithm>
#include <cstring>

CBufferedRecordSource::CBufferedRecordSource(IRecordSource& source, uint32_t window)
    : m_source(source), m_window(window ? window : DEFAULT_WINDOW)
{}

bool CBufferedRecordSource::ReadAt(uint64_t offset, void* data, uint32_t length)
{
    const uint64_t size = m_source.Size();
    if (offset > size || length > size - offset)
        return false;
    if (length == 0)
        return true;
    const bool inside = offset >= m_start && offset - m_start <= m_bytes.size() &&
                        length <= m_bytes.size() - (offset - m_start);
    if (inside) {
        memcpy(data, m_bytes.data() + (offset - m_start), length);
        return true;
    }
    // Longer than the window: straight from the source, the window stays.
    if (length > m_window) {
        ++m_reads;
        return m_source.ReadAt(offset, data, length);
    }
    const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(m_window, size - offset));
    m_bytes.resize(take);
    ++m_reads;
    if (!m_source.ReadAt(offset, m_bytes.data(), take)) {
        m_bytes.clear();
        return false;
    }
    m_start = offset;
    memcpy(data, m_bytes.data(), length);
    return true;
}
