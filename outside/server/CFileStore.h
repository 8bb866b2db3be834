#pragma once
#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CConnectionAdmission.h"

class CStoreSocket;

// A fault the store plays once, for tests and the console: cut the
// connection or stall it after so many bytes of the next part put or
// fetched that is longer than that, or answer the next request of a kind
// with raw bytes of the test's choice.
struct STORE_FAULT
{
    enum Kind { NONE, CUT, STALL, RAW_REPLY } kind = NONE;
    uint16_t op = 0;          // STORE_OP_PUT, STORE_OP_GET, STORE_OP_CREATE
    uint32_t afterBytes = 0;  // CUT, STALL: part bytes moved first
    std::vector<uint8_t> raw; // RAW_REPLY: sent in place of the reply, then closed
};

// The file store of the stand-in conference server: the file-transfer
// library puts files, whiteboard page files and documents here and
// participants of the same room fetch them by their stored names, or read
// an item by its address over HTTP on the same port (CStoreHttp). Items are
// kept in memory until the server stops; each connection has a thread.
// Connections are bounded, all together and those that have not yet made
// a first request (CConnectionAdmission); one that makes none within the first
// wait is closed, and a request of neither protocol is answered over HTTP
// with its status.
class CFileStore
{
public:
    struct Limits
    {
        uint32_t maxConnections = 64;
        uint32_t maxPendingTotal = 32;
        uint32_t maxPendingPerAddress = 8;
        uint32_t firstRequestWaitMs = 5000;
        // Items kept at once, in all and created from one address; a create
        // beyond either is refused (the store keeps its items until it stops).
        uint32_t maxItems = 4096;
        uint32_t maxItemsPerAddress = 1024;
    };

    // True when a participant logged in to roomId connected from address
    // (IPv4, network byte order): the store's requests carry no more than a
    // room, so the requester's address must be one of that room's logins.
    typedef std::function<bool(uint32_t roomId, uint32_t address)> Members;

    CFileStore();
    ~CFileStore();
    CFileStore(const CFileStore&) = delete;
    CFileStore& operator=(const CFileStore&) = delete;

    // Port 0 takes a free one. Winsock must be started. False (and logged)
    // without the room's members (SetMembers).
    bool Start(uint16_t port, bool loopbackOnly);
    // Before Start: who may make requests for a room.
    void SetMembers(Members members) { m_members = std::move(members); }
    // Before Start.
    void SetLimits(const Limits& limits) { m_limits = limits; }
    // Before Start: where a line goes when a connection cannot be served
    // (the standard error without it), and how its thread is started.
    void SetLog(CConnectionAdmission::Log log)
    {
        m_log = log;
        m_admission.SetLog(std::move(log));
    }
    void SetThreadStarter(CConnectionAdmission::ThreadStarter start)
    {
        m_admission.SetThreadStarter(std::move(start));
    }
    void Stop();
    uint16_t GetPort() const { return m_port; }

    // Bytes the store keeps at most, the parts being put counted at their
    // announced size; a part beyond it is refused.
    void SetMaxBytes(uint64_t bytes) { m_maxBytes = bytes; }

    void ScriptFault(const STORE_FAULT& fault);
    // Lets a stalled connection go (it is then closed).
    void Resume();
    // Waits until a stall was reached.
    bool WaitForStall(uint32_t timeoutMs);

    size_t GetItemCount();
    uint64_t GetStoredBytes();
    // Parts of an item complete so far; -1 for no such item.
    int GetCompleteParts(const std::string& name);

    struct Counters
    {
        uint64_t refused = 0;   // beyond the bounds, or no thread for them
        uint64_t displaced = 0; // no request yet, closed to make room for another address
        uint64_t silent = 0;    // no request within the first wait
        uint64_t full = 0;      // creates and parts refused beyond the bounds
        uint64_t strangers = 0; // requests from no login of their room, HTTP without the key
    };
    Counters GetCounters();

private:
    struct PART
    {
        std::vector<uint8_t> data;
        bool complete = false;
    };
    struct ITEM
    {
        uint32_t roomId = 0;
        uint32_t owner = 0;   // the connection that created it
        uint32_t address = 0; // where it was created from (IPv4, network byte order)
        std::string fileName;
        // Its HTTP address names it with this key after a dot: random,
        // told to the creator alone, who hands the address to his room.
        std::string httpKey;
        std::vector<PART> parts;
        bool failed = false;
    };

    // One open connection, under m_lock.
    struct OPEN
    {
        SOCKET socket = INVALID_SOCKET;
        uint32_t address = 0;    // IPv4, network byte order
        uint32_t connection = 0; // its number, given once it is let in
        bool known = false;      // its first request of the store's own was read
        bool displaced = false;
    };

    void AcceptLoop();
    // Serves the connection's requests, then lets go of what it held.
    void ConnectionLoop(std::shared_ptr<OPEN> open, uint32_t connection);
    void ServeRequests(OPEN& open, uint32_t connection);
    // A new item's stored name: a number nobody can foretell, not yet in
    // use (under m_lock); empty when the system gives no random bytes.
    std::string NewStoredName();
    // True when the request's room holds a login from the connection's
    // address; counted and logged otherwise.
    bool FromMember(const OPEN& open, uint32_t roomId, uint16_t op);
    // A connection that asks over HTTP: one item's first part, or the
    // status of a request that is none, then closed.
    void ServeHttp(CStoreSocket& socket, SOCKET s);
    // The scripted fault, taken when it applies: a raw reply to the next
    // request of its kind, a cut or stall to the next part of that kind
    // longer than its byte count. NONE otherwise.
    STORE_FAULT TakeFault(uint16_t op, bool raw, uint32_t partBytes = 0);
    bool Stall(); // waits for Resume or Stop; always false (the connection ends)
    void EndOwned(uint32_t connection);

    SOCKET m_listener = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_acceptThread;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::string, ITEM> m_items;
    uint64_t m_storedBytes = 0;
    uint64_t m_puttingBytes = 0;              // announced by the parts being put
    std::map<uint32_t, uint32_t> m_itemsFrom; // address -> items created from it
    uint64_t m_maxBytes = 256ull * 1024 * 1024;
    STORE_FAULT m_fault;
    bool m_stalled = false;
    bool m_resume = false;
    uint32_t m_nextConnection = 1;
    CConnectionAdmission m_admission;
    std::vector<std::shared_ptr<OPEN>> m_open;
    Limits m_limits;
    Counters m_counters;
    Members m_members;
    CConnectionAdmission::Log m_log;
};
