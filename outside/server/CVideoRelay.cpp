// The relay waits on every port it holds at once: room for all of them.
#define FD_SETSIZE 1024
#include "CVideoRelay.h"

#include "ServerSockets.h"
#include "WireReader.h"

#include <windows.h>

static_assert(CVideoRelay::MAX_PORTS <= FD_SETSIZE, "the relay waits on all its ports at once");

CVideoRelay::CVideoRelay(Directory directory, bool loopbackOnly)
    : m_directory(std::move(directory)), m_loopbackOnly(loopbackOnly)
{
    m_thread = std::thread([this] { Loop(); });
}

CVideoRelay::~CVideoRelay()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
    for (auto& entry : m_senders) {
        closesocket(entry.second->socket);
        for (auto& receiver : entry.second->receivers)
            closesocket(receiver.second.socket);
    }
    for (SOCKET s : m_closing)
        closesocket(s);
}

size_t CVideoRelay::PortCount() const
{
    size_t count = 0;
    for (const auto& entry : m_senders)
        count += 1 + entry.second->receivers.size();
    return count;
}

void CVideoRelay::Close(SOCKET s) { m_closing.push_back(s); }

uint16_t CVideoRelay::StartSender(uint32_t roomId, uint32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(userId);
    if (it != m_senders.end() && it->second->roomId == roomId)
        return it->second->port;
    if (it != m_senders.end()) {
        Close(it->second->socket);
        for (auto& receiver : it->second->receivers)
            Close(receiver.second.socket);
        m_senders.erase(it);
    }
    uint16_t bound = 0;
    SOCKET s = PortCount() < MAX_PORTS ? OpenUdpSocket(0, m_loopbackOnly, RECEIVE_BUFFER, 0, &bound)
                                       : INVALID_SOCKET;
    if (s == INVALID_SOCKET) {
        ++m_counters.noPort;
        return 0;
    }
    std::unique_ptr<Sender> sender(new Sender);
    sender->roomId = roomId;
    sender->userId = userId;
    sender->socket = s;
    sender->port = bound;
    m_senders[userId] = std::move(sender);
    return bound;
}

void CVideoRelay::StopSender(uint32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(userId);
    if (it == m_senders.end())
        return;
    Close(it->second->socket);
    for (auto& receiver : it->second->receivers)
        Close(receiver.second.socket);
    m_senders.erase(it);
}

uint16_t CVideoRelay::GetSenderPort(uint32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(userId);
    return it == m_senders.end() ? 0 : it->second->port;
}

uint16_t CVideoRelay::ReceiverPort(uint32_t senderId, uint32_t receiverId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(senderId);
    if (it == m_senders.end() || receiverId == 0)
        return 0;
    auto r = it->second->receivers.find(receiverId);
    if (r != it->second->receivers.end())
        return r->second.port;
    Receiver receiver;
    receiver.socket = PortCount() < MAX_PORTS
                          ? OpenUdpSocket(0, m_loopbackOnly, REPORT_BUFFER, 0, &receiver.port)
                          : INVALID_SOCKET;
    if (receiver.socket == INVALID_SOCKET) {
        ++m_counters.noPort;
        return 0;
    }
    it->second->receivers[receiverId] = receiver;
    return receiver.port;
}

void CVideoRelay::ForgetReceiver(uint32_t receiverId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& entry : m_senders) {
        auto r = entry.second->receivers.find(receiverId);
        if (r == entry.second->receivers.end())
            continue;
        Close(r->second.socket);
        entry.second->receivers.erase(r);
    }
}

size_t CVideoRelay::GetReceiverCount(uint32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(userId);
    if (it == m_senders.end())
        return 0;
    const uint32_t now = GetTickCount();
    size_t count = 0;
    for (const auto& r : it->second->receivers)
        if (r.second.bound && now - r.second.lastReport <= RECEIVER_TIMEOUT_MS)
            ++count;
    return count;
}

size_t CVideoRelay::GetPortCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return PortCount();
}

CVideoRelay::Counters CVideoRelay::GetCounters()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_counters;
}

void CVideoRelay::Loop()
{
    std::vector<uint8_t> buffer(MAX_DATAGRAM + 1);
    while (m_running) {
        // The sockets to wait on; only this thread closes sockets, so they
        // stay valid while it reads them without the lock.
        std::vector<Waiting> sockets;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (SOCKET s : m_closing)
                closesocket(s);
            m_closing.clear();
            for (auto& entry : m_senders) {
                sockets.push_back({entry.first, 0, entry.second->socket});
                for (auto& receiver : entry.second->receivers)
                    sockets.push_back({entry.first, receiver.first, receiver.second.socket});
            }
        }
        if (sockets.empty()) {
            Sleep(WAIT_MS);
            continue;
        }
        fd_set readable;
        FD_ZERO(&readable);
        for (const Waiting& w : sockets)
            FD_SET(w.socket, &readable);
        timeval wait = {0, WAIT_MS * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            continue;
        for (const Waiting& w : sockets) {
            if (!FD_ISSET(w.socket, &readable))
                continue;
            // Everything that waits on this port, so that one busy sender
            // costs one round, not one round a datagram.
            u_long pending = 1;
            for (int n = 0; n < DRAIN_LIMIT && pending > 0; ++n) {
                sockaddr_in from = {};
                int fromLength = sizeof from;
                int got =
                    recvfrom(w.socket, reinterpret_cast<char*>(buffer.data()), (int)buffer.size(),
                             0, reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (got > 0) // else an error, or a datagram larger than any video packet
                    Handle(w, buffer.data(), (size_t)got, from);
                if (ioctlsocket(w.socket, FIONREAD, &pending) != 0)
                    pending = 0;
            }
        }
    }
}

bool CVideoRelay::ReadReport(const uint8_t* data, size_t length, uint32_t* roomId, uint32_t* userId)
{
    if (length != REPORT_LENGTH || (data[0] & 0x10) != 0)
        return false;
    WireReader in(data, length);
    in.Seek(HEAD_LENGTH);
    return in.U32(*roomId) && in.U32(*userId);
}

bool CVideoRelay::CarriesStreamId(const uint8_t* data, size_t length, uint32_t userId)
{
    WireReader in(data, length);
    uint32_t stream = 0;
    if ((data[0] & 0x10) == 0) {
        in.Seek(HEAD_LENGTH);
        return in.U32(stream) && stream == userId;
    }
    uint16_t index = 0xFFFF;
    in.Seek(HEAD_LENGTH + 10);
    if (!in.U16(index) || index != 0)
        return false;
    return in.U32(stream) && stream == userId;
}

void CVideoRelay::HandleReport(const Waiting& at, const uint8_t* data, size_t length,
                               const sockaddr_in& from)
{
    uint32_t roomId = 0, reporter = 0, senderRoom = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_senders.find(at.senderId);
        if (it == m_senders.end())
            return;
        senderRoom = it->second->roomId;
    }
    // A receiver's port takes only its own receiver's reports for the
    // sender's room.
    if (!ReadReport(data, length, &roomId, &reporter) || roomId != senderRoom ||
        reporter != at.receiverId) {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_counters.refused;
        return;
    }
    // The directory takes the server's own lock: never under the relay's.
    const bool member = m_directory && m_directory(roomId, reporter);

    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(at.senderId);
    if (it == m_senders.end())
        return;
    auto r = it->second->receivers.find(at.receiverId);
    if (r == it->second->receivers.end() || r->second.socket != at.socket)
        return;
    if (!member) {
        ++m_counters.refused;
        return;
    }
    // The latest report's source is where the video goes: a receiver whose
    // library opened its endpoint again moves there.
    r->second.bound = true;
    r->second.endpoint = {from.sin_addr.s_addr, from.sin_port};
    r->second.lastReport = GetTickCount();
    ++m_counters.reports;
}

void CVideoRelay::Handle(const Waiting& at, const uint8_t* data, size_t length,
                         const sockaddr_in& from)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_counters.received;
        if (length < HEAD_LENGTH || length > MAX_DATAGRAM || (data[0] & 0xC0) != 0x80) {
            ++m_counters.malformed;
            return;
        }
    }
    if (at.receiverId != 0) {
        HandleReport(at, data, length, from);
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_senders.find(at.senderId);
    if (it == m_senders.end() || it->second->socket != at.socket)
        return;
    Sender& sender = *it->second;
    const Endpoint source = {from.sin_addr.s_addr, from.sin_port};
    if (!sender.senderKnown) {
        if (!CarriesStreamId(data, length, sender.userId)) {
            ++m_counters.refused;
            return;
        }
        sender.senderKnown = true;
        sender.sender = source;
    } else if (!(sender.sender == source)) {
        ++m_counters.refused;
        return;
    }
    Relay(sender, data, length);
}

void CVideoRelay::Relay(Sender& sender, const uint8_t* data, size_t length)
{
    const uint32_t now = GetTickCount();
    for (auto& entry : sender.receivers) {
        const Receiver& r = entry.second;
        if (!r.bound || now - r.lastReport > RECEIVER_TIMEOUT_MS)
            continue;
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = r.endpoint.address;
        to.sin_port = r.endpoint.port;
        // From the receiver's own port, where his reports go: his library
        // takes frames from there only.
        sendto(r.socket, reinterpret_cast<const char*>(data), (int)length, 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ++m_counters.relayed;
    }
}
