#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

// What the whole server may hold, shared by its connections: the bytes
// queued for sending on all of them and the number of open connections
// (each runs at most two threads).
//
// Queued bytes are charged to the connection that holds them. Each
// connection owns an equal part of the bound (the bound over twice the most
// connections there may be), which nobody else can take; only bytes beyond
// that part come out of a pool that all connections share. A connection
// that reads too slowly for its own part is thus the one that finds the
// pool empty, and peers that keep up, in its conference or another, are
// never charged for it.
class RelayBudget
{
public:
    // limit 0: no bound on the bytes. maxConnections: as the server admits.
    void SetLimits(size_t limit, uint32_t maxConnections);

    // A connection holding queued bytes takes length more. False, and
    // nothing taken, when the bytes beyond its own part do not fit the pool.
    bool Take(size_t queued, size_t length);
    // A connection holding queued bytes (these included) gives length back.
    void Give(size_t queued, size_t length);

    size_t GetQueuedBytes() const { return m_queuedBytes.load(); }
    size_t GetPooledBytes() const { return m_pooledBytes.load(); }
    size_t GetOwnPart() const { return m_ownPart; }
    // Sends that a connection's pool share could not take (each dropped it).
    uint32_t GetRefusedCount() const { return m_refused.load(); }

    std::atomic<uint32_t> connections{0};

private:
    // The bytes of a holding beyond the connection's own part.
    size_t Pooled(size_t queued) const { return queued > m_ownPart ? queued - m_ownPart : 0; }

    size_t m_limit = 0;
    size_t m_ownPart = 0;
    size_t m_poolLimit = 0;
    std::atomic<size_t> m_queuedBytes{0};
    std::atomic<size_t> m_pooledBytes{0};
    std::atomic<uint32_t> m_refused{0};
};
