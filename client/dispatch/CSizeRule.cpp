#include "CSizeRule.h"

#include "WireReader.h"

bool CSizeRule::Fits(const unsigned char* message, size_t length) const
{
    switch (m_form) {
    case EXACT:
        return length == m_size;
    case AT_LEAST:
        return length >= m_size;
    case COUNTED:
        break;
    }
    if (length < m_size)
        return false;
    WireReader head(message, m_size);
    size_t tail = 0;
    for (size_t i = 0; i < m_counts; ++i) {
        head.Seek(m_count.field[i].offset);
        if (m_count.field[i].width == 1) {
            uint8_t count = 0;
            head.U8(count);
            tail += count;
        } else {
            uint16_t count = 0;
            head.U16(count);
            tail += count;
        }
    }
    return head.Ok() && tail >= m_leastTail && length == m_size + tail;
}
