#include "RelayBudget.h"

void RelayBudget::SetLimits(size_t limit, uint32_t maxConnections)
{
    m_limit = limit;
    if (!limit) {
        m_ownPart = 0;
        m_poolLimit = 0;
        return;
    }
    const size_t parts = 2 * static_cast<size_t>(maxConnections ? maxConnections : 1);
    m_ownPart = limit / parts;
    // Every connection's own part, all of them full, and the pool stay
    // within the bound together.
    m_poolLimit = limit - m_ownPart * (parts / 2);
}

bool RelayBudget::Take(size_t queued, size_t length)
{
    if (m_limit) {
        const size_t more = Pooled(queued + length) - Pooled(queued);
        if (more) {
            // Reserved without ever passing the pool, even for a moment.
            size_t pooled = m_pooledBytes.load();
            do {
                if (more > m_poolLimit || pooled > m_poolLimit - more) {
                    ++m_refused;
                    return false;
                }
            } while (!m_pooledBytes.compare_exchange_weak(pooled, pooled + more));
        }
    }
    m_queuedBytes += length;
    return true;
}

void RelayBudget::Give(size_t queued, size_t length)
{
    if (length > queued)
        length = queued;
    if (m_limit)
        m_pooledBytes -= Pooled(queued) - Pooled(queued - length);
    m_queuedBytes -= length;
}
