#include "CRefusalHold.h"

void CRefusalHold::Refused(uint32_t userId, uint32_t now) { m_refusedAt[userId] = now; }

bool CRefusalHold::Holds(uint32_t userId, uint32_t now)
{
    auto at = m_refusedAt.find(userId);
    if (at == m_refusedAt.end())
        return false;
    // Unsigned difference: right across the tick count's wrap.
    if (now - at->second < HOLD_MS)
        return true;
    m_refusedAt.erase(at);
    return false;
}
