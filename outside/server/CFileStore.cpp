#include "CFileStore.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "CConnectionAdmission.h"
#include "CStoreHttp.h"
#include "CStoreSocket.h"
#include "PassStoreWire.h"
#include "ServerRandom.h"
#include "ServerSockets.h"

namespace {

// A client silent this long between requests, or in the middle of one, is
// given up.
const uint32_t kIdleMs = 60000;
// A part moves in pieces of this size (a scripted fault cuts or stalls it
// between two); each piece takes as few system calls as the socket allows.
const uint32_t kChunk = 262144;

// An item's HTTP key: 128 random bits as hex.
std::string NewHttpKey()
{
    uint8_t bytes[16] = {};
    ServerRandomBytes(bytes, sizeof bytes);
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    for (uint8_t b : bytes) {
        key += kHex[b >> 4];
        key += kHex[b & 15];
    }
    return key;
}

// Every byte compared, whatever the first difference.
bool SameKey(const std::string& given, const std::string& own)
{
    if (given.size() != own.size() || own.empty())
        return false;
    uint8_t differ = 0;
    for (size_t i = 0; i < own.size(); ++i)
        differ |= static_cast<uint8_t>(given[i] ^ own[i]);
    return differ == 0;
}

} // namespace

CFileStore::CFileStore() : m_admission("file store", CConnectionAdmission::Limits()) {}

CFileStore::~CFileStore() { Stop(); }

bool CFileStore::Start(uint16_t port, bool loopbackOnly)
{
    if (m_running)
        return false;
    if (!m_members) {
        CConnectionAdmission::Report(m_log, "file store: not started, nobody said who may use it");
        return false;
    }
    m_listener = OpenTcpListener(port, loopbackOnly, &m_port);
    if (m_listener == INVALID_SOCKET)
        return false;
    CConnectionAdmission::Limits limits;
    limits.maxConnections = m_limits.maxConnections;
    limits.maxPendingTotal = m_limits.maxPendingTotal;
    limits.maxPendingPerAddress = m_limits.maxPendingPerAddress;
    m_admission.SetLimits(limits);
    m_running = true;
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void CFileStore::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    closesocket(m_listener);
    m_listener = INVALID_SOCKET;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const std::shared_ptr<OPEN>& open : m_open)
            shutdown(open->socket, SD_BOTH);
        m_resume = true;
        m_changed.notify_all();
        threads = m_admission.TakeThreads();
    }
    for (auto& thread : threads)
        thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_items.clear();
    m_itemsFrom.clear();
    m_storedBytes = 0;
}

void CFileStore::AcceptLoop()
{
    for (;;) {
        sockaddr_in from = {};
        int fromLength = sizeof from;
        SOCKET s = accept(m_listener, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (s == INVALID_SOCKET) {
            if (!m_running)
                return;
            Sleep(10);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_running) {
            closesocket(s);
            return;
        }
        // Those without a request yet: a few from one address, and not
        // every place, so that a fresh address is always let in.
        auto open = std::make_shared<OPEN>();
        open->socket = s;
        open->address = from.sin_addr.s_addr;
        m_admission.Admit(
            m_open, open, [](const OPEN& other) { return !other.known; },
            [this, open] { ConnectionLoop(open, open->connection); },
            [this, &open] { open->connection = m_nextConnection++; });
    }
}

void CFileStore::ScriptFault(const STORE_FAULT& fault)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_fault = fault;
    m_stalled = false;
    m_resume = false;
}

void CFileStore::Resume()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_resume = true;
    m_changed.notify_all();
}

bool CFileStore::WaitForStall(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_stalled; });
}

size_t CFileStore::GetItemCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_items.size();
}

uint64_t CFileStore::GetStoredBytes()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_storedBytes;
}

CFileStore::Counters CFileStore::GetCounters()
{
    std::lock_guard<std::mutex> lock(m_lock);
    Counters counters = m_counters;
    counters.refused = m_admission.Refused();
    counters.displaced = m_admission.Displaced();
    return counters;
}

int CFileStore::GetCompleteParts(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_items.find(name);
    if (it == m_items.end())
        return -1;
    return static_cast<int>(std::count_if(it->second.parts.begin(), it->second.parts.end(),
                                          [](const PART& p) { return p.complete; }));
}

STORE_FAULT CFileStore::TakeFault(uint16_t op, bool raw, uint32_t partBytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    STORE_FAULT fault;
    if (m_fault.kind == STORE_FAULT::NONE || m_fault.op != op)
        return fault;
    bool applies = raw ? m_fault.kind == STORE_FAULT::RAW_REPLY
                       : m_fault.kind != STORE_FAULT::RAW_REPLY && partBytes > m_fault.afterBytes;
    if (applies) {
        fault = m_fault;
        m_fault = STORE_FAULT();
    }
    return fault;
}

bool CFileStore::Stall()
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_stalled = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_resume || !m_running; });
    return false;
}

void CFileStore::EndOwned(uint32_t connection)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_items) {
        ITEM& item = entry.second;
        if (item.owner != connection)
            continue;
        bool whole = std::all_of(item.parts.begin(), item.parts.end(),
                                 [](const PART& p) { return p.complete; });
        if (!whole)
            item.failed = true;
        item.owner = 0;
    }
    m_changed.notify_all();
}

void CFileStore::ServeHttp(CStoreSocket& socket, SOCKET s)
{
    // The head, up to its blank line.
    std::string head;
    char c = 0;
    bool whole = false;
    while (head.size() < CStoreHttp::MAX_HEAD && socket.RecvAll(&c, 1)) {
        head += c;
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0) {
            whole = true;
            break;
        }
    }
    uint32_t roomId = 0;
    std::string name;
    std::string body, type = "text/html";
    int status = 200;
    if (!whole && head.size() < CStoreHttp::MAX_HEAD && !CStoreHttp::IsMethodOtherThanGet(head)) {
        // It ended or fell silent before its head did: nobody to answer.
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_counters.silent;
        return;
    }
    if (CStoreHttp::IsMethodOtherThanGet(head)) {
        status = 405;
        body = "<html><body><h1>Method not allowed</h1></body></html>";
    } else if (!whole || !CStoreHttp::ParseRequest(head, &roomId, &name)) {
        status = 400;
        body = "<html><body><h1>Bad request</h1></body></html>";
    } else {
        // The address names the item and its key: "<stored name>.<key>".
        const size_t dot = name.find('.');
        const std::string key = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        name = name.substr(0, dot);
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_items.find(name);
        const bool keyed = it != m_items.end() && SameKey(key, it->second.httpKey);
        if (it != m_items.end() && !keyed)
            ++m_counters.strangers;
        if (!keyed || it->second.roomId != roomId || it->second.parts.empty() ||
            !it->second.parts[0].complete) {
            status = 404;
            body = "<html><body><h1>No such document</h1></body></html>";
        } else {
            const std::vector<uint8_t>& data = it->second.parts[0].data;
            body.assign(data.begin(), data.end());
            type = CStoreHttp::ContentType(it->second.fileName);
        }
    }
    const std::string answer = CStoreHttp::ResponseHead(status, type, body.size());
    if (socket.SendAll(answer.data(), answer.size()))
        socket.SendAll(body.data(), body.size());
    // What the client sent beyond the head is read away before the close,
    // which would otherwise reset the connection and could lose the answer.
    shutdown(s, SD_SEND);
    char drain[4096];
    uint32_t drained = 0;
    for (int waits = 0; waits < 10 && drained < (1u << 20); ++waits) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval slice = {0, 100 * 1000};
        if (select(0, &readable, nullptr, nullptr, &slice) <= 0)
            continue;
        const int n = recv(s, drain, sizeof drain, 0);
        if (n <= 0)
            break;
        drained += static_cast<uint32_t>(n);
    }
}

bool CFileStore::FromMember(const OPEN& open, uint32_t roomId, uint16_t op)
{
    if (m_members(roomId, open.address))
        return true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_counters.strangers;
    }
    const uint8_t* a = reinterpret_cast<const uint8_t*>(&open.address);
    CConnectionAdmission::Report(
        m_log, "file store: request " + std::to_string(op) + " for room " + std::to_string(roomId) +
                   " from " + std::to_string(a[0]) + "." + std::to_string(a[1]) + "." +
                   std::to_string(a[2]) + "." + std::to_string(a[3]) +
                   ", where nobody of that room logged in: refused");
    return false;
}

std::string CFileStore::NewStoredName()
{
    // Below 2^31, as transfer ids are kept as signed numbers by some
    // clients; never 0, which names no transfer.
    for (int attempt = 0; attempt < 64; ++attempt) {
        uint32_t id = 0;
        ServerRandomBytes(reinterpret_cast<uint8_t*>(&id), sizeof id);
        id &= 0x7FFFFFFFu;
        if (id == 0)
            continue;
        std::string name = std::to_string(id);
        if (m_items.find(name) == m_items.end())
            return name;
    }
    return std::string();
}

void CFileStore::ConnectionLoop(std::shared_ptr<OPEN> open, uint32_t connection)
{
    // What the connection held is let go also when an error ends its work
    // (the admission logs the error).
    struct Release
    {
        CFileStore& store;
        const std::shared_ptr<OPEN>& open;
        uint32_t connection;
        ~Release()
        {
            store.EndOwned(connection);
            std::lock_guard<std::mutex> lock(store.m_lock);
            store.m_open.erase(std::remove(store.m_open.begin(), store.m_open.end(), open),
                               store.m_open.end());
        }
    } release{*this, open, connection};
    ServeRequests(*open, connection);
}

void CFileStore::ServeRequests(OPEN& open, uint32_t connection)
{
    const SOCKET s = open.socket;
    CStoreSocket socket(s);
    // Until its first request, a connection has only the first wait.
    socket.SetStallTimeout(m_limits.firstRequestWaitMs);
    char first[4] = {};
    const bool spoke = socket.Peek(first, sizeof first);
    uint32_t magic = 0;
    memcpy(&magic, first, sizeof magic);
    if (!spoke) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!open.displaced)
            ++m_counters.silent;
    } else if (magic != STORE_REQUEST_MAGIC) {
        // Not the store's own protocol: HTTP, answered with its status.
        ServeHttp(socket, s);
    } else {
        for (;;) {
            if (!m_running)
                break;
            STORE_REQUEST request = {};
            std::string name;
            if (!socket.ReadRequest(request, name))
                break;
            if (!open.known) {
                std::lock_guard<std::mutex> lock(m_lock);
                open.known = true;
                socket.SetStallTimeout(kIdleMs);
            }
            // Every request proves its room by the address of a login in it
            // (the directory takes the server's lock: never under the store's).
            if (!FromMember(open, request.roomId, request.op)) {
                socket.SendReply(STORE_REFUSED, 0, 0, std::string());
                break;
            }
            STORE_FAULT fault = TakeFault(request.op, true);
            if (fault.kind == STORE_FAULT::RAW_REPLY) {
                socket.SendAll(fault.raw.data(), fault.raw.size());
                break;
            }

            if (request.op == STORE_OP_CREATE) {
                if (request.value == 0 || request.value > STORE_MAX_PARTS || request.size != 0) {
                    socket.SendReply(STORE_BAD_REQUEST, 0, 0, std::string());
                    break;
                }
                std::string stored, key;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    uint32_t& fromAddress = m_itemsFrom[open.address];
                    if (m_items.size() < m_limits.maxItems &&
                        fromAddress < m_limits.maxItemsPerAddress) {
                        key = NewHttpKey();
                        stored = NewStoredName();
                    }
                    if (stored.empty()) {
                        ++m_counters.full;
                    } else {
                        ++fromAddress;
                        ITEM& item = m_items[stored];
                        item.roomId = request.roomId;
                        item.owner = connection;
                        item.address = open.address;
                        item.fileName = name;
                        item.httpKey = key;
                        item.parts.resize(request.value);
                    }
                }
                if (stored.empty()) {
                    socket.SendReply(STORE_REFUSED, 0, 0, std::string());
                    break;
                }
                // The item's HTTP key follows the stored name, for the creator alone.
                if (!socket.SendReply(STORE_OK, static_cast<uint32_t>(std::stoul(stored)),
                                      static_cast<uint32_t>(key.size()), stored) ||
                    !socket.SendAll(key.data(), key.size()))
                    break;
                continue;
            }

            if (request.op == STORE_OP_PUT) {
                uint16_t status = STORE_OK;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    auto it = m_items.find(name);
                    if (it == m_items.end() || it->second.roomId != request.roomId)
                        status = STORE_NOT_FOUND;
                    else if (it->second.owner != connection)
                        status = STORE_REFUSED;
                    else if (request.value >= it->second.parts.size() ||
                             it->second.parts[request.value].complete)
                        status = STORE_BAD_REQUEST;
                    else if (request.size > STORE_MAX_PART_BYTES ||
                             m_storedBytes + m_puttingBytes + request.size > m_maxBytes) {
                        status = STORE_REFUSED;
                        ++m_counters.full;
                    } else {
                        // Held for this part until it is stored or given up.
                        m_puttingBytes += request.size;
                    }
                }
                if (status != STORE_OK) {
                    socket.SendReply(status, 0, 0, std::string());
                    break;
                }
                struct Announced
                {
                    CFileStore& store;
                    uint64_t bytes;
                    ~Announced()
                    {
                        std::lock_guard<std::mutex> lock(store.m_lock);
                        store.m_puttingBytes -= bytes;
                    }
                } announced{*this, request.size};
                fault = TakeFault(STORE_OP_PUT, false, request.size);
                // The part grows as its bytes come: an announced size alone
                // holds nothing.
                std::vector<uint8_t> data;
                bool ok = true;
                for (uint32_t done = 0; ok && done < request.size;) {
                    uint32_t chunk = std::min(kChunk, request.size - done);
                    if (fault.kind != STORE_FAULT::NONE && done + chunk > fault.afterBytes) {
                        chunk = fault.afterBytes > done ? fault.afterBytes - done : 0;
                        if (chunk == 0) {
                            ok = fault.kind == STORE_FAULT::STALL ? Stall() : false;
                            break;
                        }
                    }
                    data.resize(done + chunk);
                    ok = socket.RecvAll(data.data() + done, chunk);
                    done += chunk;
                }
                if (!ok)
                    break;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    auto it = m_items.find(name);
                    if (it == m_items.end())
                        break;
                    PART& part = it->second.parts[request.value];
                    m_storedBytes += data.size();
                    part.data.swap(data);
                    part.complete = true;
                    m_changed.notify_all();
                }
                if (!socket.SendReply(STORE_OK, request.value, 0, std::string()))
                    break;
                continue;
            }

            if (request.op == STORE_OP_GET) {
                const std::vector<uint8_t>* data = nullptr;
                uint16_t status = STORE_OK;
                bool sendFailed = false;
                std::unique_lock<std::mutex> lock(m_lock);
                for (;;) {
                    auto it = m_items.find(name);
                    if (it == m_items.end() || it->second.roomId != request.roomId) {
                        status = STORE_NOT_FOUND;
                        break;
                    }
                    if (request.value >= it->second.parts.size()) {
                        status = STORE_BAD_REQUEST;
                        break;
                    }
                    const PART& part = it->second.parts[request.value];
                    if (part.complete) {
                        data = &part.data; // complete parts never change until Stop
                        break;
                    }
                    if (it->second.failed) {
                        status = STORE_FAILED;
                        break;
                    }
                    if (!m_running) {
                        status = STORE_FAILED;
                        break;
                    }
                    if (!m_changed.wait_for(lock, std::chrono::milliseconds(500), [&] {
                            return part.complete || it->second.failed || !m_running;
                        })) {
                        lock.unlock();
                        sendFailed =
                            !socket.SendReply(STORE_WAITING, request.value, 0, std::string());
                        lock.lock();
                        if (sendFailed)
                            break;
                    }
                }
                lock.unlock();
                if (sendFailed)
                    break;
                if (status != STORE_OK) {
                    socket.SendReply(status, request.value, 0, std::string());
                    if (status == STORE_BAD_REQUEST)
                        break;
                    continue;
                }
                uint32_t size = static_cast<uint32_t>(data->size());
                fault = TakeFault(STORE_OP_GET, false, size);
                if (!socket.SendReply(STORE_OK, request.value, size, std::string()))
                    break;
                bool ok = true;
                for (uint32_t done = 0; ok && done < size;) {
                    uint32_t chunk = std::min(kChunk, size - done);
                    if (fault.kind != STORE_FAULT::NONE && done + chunk > fault.afterBytes) {
                        chunk = fault.afterBytes > done ? fault.afterBytes - done : 0;
                        if (chunk == 0) {
                            ok = fault.kind == STORE_FAULT::STALL ? Stall() : false;
                            break;
                        }
                    }
                    ok = socket.SendAll(data->data() + done, chunk);
                    done += chunk;
                }
                if (!ok)
                    break;
                continue;
            }

            socket.SendReply(STORE_BAD_REQUEST, 0, 0, std::string());
            break;
        }
    }
}
