#include "CScreenRelay.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

#include "CConnectionAdmission.h"
#include "ScreenRelayWire.h"
#include "ScreenRelaySockets.h"
#include "ServerClock.h"
#include "ServerSockets.h"
#include "WireReader.h"
#include "WireWriter.h"

namespace {

std::vector<uint8_t> Message(uint8_t kind, const void* body, size_t length)
{
    std::vector<uint8_t> m(sizeof(SCREEN_RELAY_HEAD) + length);
    WireWriter w(m.data(), m.size());
    w.U32(static_cast<uint32_t>(length));
    w.U8(kind);
    w.Zeros(3);
    w.Bytes(body, length);
    return m;
}

// The notice to a sharer that a viewer holds control of his screen, or not.
std::vector<uint8_t> ControlMessage(uint32_t viewerId, bool granted)
{
    SCREEN_CONTROL control = {};
    control.userId = viewerId;
    control.granted = granted ? 1 : 0;
    std::vector<uint8_t> m(sizeof(SCREEN_RELAY_HEAD) + sizeof control);
    WireWriter w(m.data(), m.size());
    w.U32(sizeof control);
    w.U8(SCREEN_RELAY_CONTROL);
    w.Zeros(3);
    w.Record(control);
    return m;
}

CConnectionAdmission::Limits AdmissionLimits(const CScreenRelay::Limits& limits)
{
    CConnectionAdmission::Limits admission;
    admission.maxConnections = limits.maxConnections;
    admission.maxPendingTotal = limits.maxPendingTotal;
    admission.maxPendingPerAddress = limits.maxPendingPerAddress;
    return admission;
}

} // namespace

CScreenRelay::CScreenRelay(Directory directory, Broadcasts broadcasts)
    : CScreenRelay(std::move(directory), std::move(broadcasts), Limits())
{}

CScreenRelay::CScreenRelay(Directory directory, Broadcasts broadcasts, const Limits& limits)
    : m_directory(std::move(directory)), m_broadcasts(std::move(broadcasts)), m_limits(limits),
      m_admission("application port", AdmissionLimits(limits))
{}

CScreenRelay::~CScreenRelay() { Stop(); }

bool CScreenRelay::Start(uint16_t port, bool loopbackOnly)
{
    m_listener = OpenTcpListener(port, loopbackOnly, &m_port);
    if (m_listener == INVALID_SOCKET)
        return false;
    m_running = true;
    m_acceptThread = std::thread(&CScreenRelay::AcceptLoop, this);
    return true;
}

void CScreenRelay::Stop()
{
    if (!m_running.exchange(false))
        return;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    closesocket(m_listener);
    m_listener = INVALID_SOCKET;
    std::vector<std::thread> readers;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& peer : m_peers)
            shutdown(peer->socket, SD_BOTH);
        readers = m_admission.TakeThreads();
    }
    for (auto& t : readers)
        if (t.joinable())
            t.join();
}

CScreenRelay::Counters CScreenRelay::GetCounters()
{
    std::lock_guard<std::mutex> guard(m_lock);
    Counters counters = m_counters;
    counters.connectionsRefused += m_admission.Refused();
    counters.displaced = m_admission.Displaced();
    return counters;
}

size_t CScreenRelay::GetViewerCount(uint32_t roomId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<size_t>(
        std::count_if(m_peers.begin(), m_peers.end(), [&](const std::shared_ptr<Peer>& p) {
            return p->roomId == roomId && p->role == SCREEN_ROLE_VIEWER;
        }));
}

void CScreenRelay::AcceptLoop()
{
    while (m_running) {
        // Bounded waits, so that a stop is seen without closing the socket
        // under a blocked accept.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_listener, &ready);
        timeval wait = {0, 100 * 1000};
        if (select(0, &ready, nullptr, nullptr, &wait) <= 0)
            continue;
        sockaddr_in from = {};
        int fromLength = sizeof from;
        SOCKET s = accept(m_listener, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (s == INVALID_SOCKET) {
            if (!m_running)
                break;
            Sleep(10);
            continue;
        }
        auto peer = std::make_shared<Peer>();
        peer->socket = s;
        peer->address = from.sin_addr.s_addr;
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_running) {
            closesocket(s);
            break;
        }
        // Those that have not said hello yet: a few from one address, and
        // not every place, so that a fresh address is always let in.
        m_admission.Admit(
            m_peers, peer, [](const Peer& other) { return other.role == 0; },
            [this, peer] { ReadLoop(peer); });
    }
}

bool CScreenRelay::Hello(Peer& peer)
{
    uint8_t head[sizeof(SCREEN_RELAY_HEAD) + sizeof(SCREEN_HELLO)];
    // A connection that says nothing is closed after the wait.
    const uint64_t deadline = ServerNowMs() + m_limits.helloWaitMs;
    bool late = false;
    if (!ScreenReceiveAll(peer.socket, head, sizeof head, [this, deadline, &late] {
            late = ServerNowMs() >= deadline;
            return !m_running || late;
        })) {
        if (late) {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_counters.silent;
        }
        return false;
    }
    WireReader r(head, sizeof head);
    uint32_t length = 0;
    uint8_t kind = 0;
    SCREEN_HELLO hello = {};
    r.U32(length);
    r.U8(kind);
    r.Skip(3);
    r.U32(hello.roomId);
    r.U32(hello.userId);
    r.U8(hello.role);
    r.Skip(3);
    r.Bytes(hello.key, sizeof hello.key);
    r.Skip(1);
    r.U32(hello.watchedId);
    // A viewer names whom it watches: somebody else.
    const bool watches = hello.role == SCREEN_ROLE_SHARER ||
                         (hello.role == SCREEN_ROLE_VIEWER && hello.watchedId != 0 &&
                          hello.watchedId != hello.userId);
    const bool ok = r.Ok() && kind == SCREEN_RELAY_HELLO && length == sizeof(SCREEN_HELLO) &&
                    watches && m_directory && m_directory(hello.roomId, hello.userId, hello.key);
    bool admitted = ok;
    if (ok) {
        // Taken at once, so that one login's hellos at one moment are
        // counted against its bound together.
        std::lock_guard<std::mutex> guard(m_lock);
        const size_t held = static_cast<size_t>(
            std::count_if(m_peers.begin(), m_peers.end(), [&](const std::shared_ptr<Peer>& p) {
                return p->role != 0 && p->roomId == hello.roomId && p->userId == hello.userId;
            }));
        if (held >= m_limits.maxPerLogin) {
            admitted = false;
            ++m_counters.overLogin;
        } else {
            peer.roomId = hello.roomId;
            peer.userId = hello.userId;
            peer.role = hello.role;
        }
    }
    const std::vector<uint8_t> answer =
        Message(admitted ? SCREEN_RELAY_WELCOME : SCREEN_RELAY_REFUSED, nullptr, 0);
    if (!admitted) {
        // Counted before the answer goes: whoever reads the answer finds the
        // refusal counted.
        if (!ok) {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_counters.refused;
        }
        ScreenSendAll(peer.socket, answer.data(), answer.size());
        return false;
    }
    if (!ScreenSendAll(peer.socket, answer.data(), answer.size()))
        return false;
    // What the system holds for a program that does not read stays small;
    // beyond it the program's queue here (bounded) takes over.
    const int sendBuffer = SEND_BUFFER_BYTES;
    setsockopt(peer.socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer),
               sizeof sendBuffer);
    std::lock_guard<std::mutex> guard(m_lock);
    static_assert(sizeof peer.key >= sizeof hello.key, "a peer keeps its hello's key");
    memcpy(peer.key, hello.key, sizeof hello.key);
    peer.watchedId = hello.role == SCREEN_ROLE_VIEWER ? hello.watchedId : 0;
    // A sharer that connects again learns who holds control of his screen.
    if (peer.role == SCREEN_ROLE_SHARER)
        for (const Grant& g : m_grants)
            if (g.roomId == peer.roomId && g.sharerId == peer.userId) {
                std::lock_guard<std::mutex> peerGuard(peer.lock);
                peer.inputs.push_back(ControlMessage(g.viewerId, true));
            }
    return true;
}

void CScreenRelay::ReadLoop(std::shared_ptr<Peer> peer)
{
    // The connection goes also when an error ends its reading (the
    // admission logs the error).
    struct Dropper
    {
        CScreenRelay& relay;
        const std::shared_ptr<Peer>& peer;
        ~Dropper() { relay.Drop(peer); }
    } dropper{*this, peer};
    bool started = false;
    if (Hello(*peer)) {
        try {
            peer->writer = std::thread(&CScreenRelay::WriteLoop, this, peer);
            started = true;
        } catch (const std::exception&) {
            // No thread to write to it: the connection goes.
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_counters.connectionsRefused;
        }
    }
    if (started) {
        for (;;) {
            uint8_t head[sizeof(SCREEN_RELAY_HEAD)];
            if (!ScreenReceiveAll(peer->socket, head, sizeof head, [this] { return !m_running; }))
                break;
            WireReader r(head, sizeof head);
            uint32_t length = 0;
            uint8_t kind = 0;
            r.U32(length);
            r.U8(kind);
            const bool picture = kind == SCREEN_RELAY_PICTURE && peer->role == SCREEN_ROLE_SHARER &&
                                 length >= sizeof(SCREEN_PICTURE) &&
                                 length <= SCREEN_RELAY_MAX_BODY;
            const bool input = kind == SCREEN_RELAY_INPUT && peer->role == SCREEN_ROLE_VIEWER &&
                               length == sizeof(SCREEN_INPUT);
            if (!picture && !input) {
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_counters.refused;
                break;
            }
            std::vector<uint8_t> message(head, head + sizeof head);
            if (!ReadBody(*peer, message, length))
                break;
            Forward(*peer, kind, message);
        }
    }
}

bool CScreenRelay::ReadBody(Peer& peer, std::vector<uint8_t>& message, uint32_t length)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        uint64_t byLogin = 0;
        for (const auto& p : m_peers)
            if (p->roomId == peer.roomId && p->userId == peer.userId)
                byLogin += p->receiving;
        if (byLogin + length > m_limits.maxReceivingPerLogin ||
            m_receiving + length > m_limits.maxReceiving) {
            ++m_counters.overBytes;
            return false;
        }
        peer.receiving = length;
        m_receiving += length;
    }
    // The body comes in pieces, each within the body wait; what is held
    // grows with what came.
    struct Release
    {
        CScreenRelay& relay;
        Peer& peer;
        ~Release()
        {
            std::lock_guard<std::mutex> guard(relay.m_lock);
            relay.m_receiving -= peer.receiving;
            peer.receiving = 0;
        }
    } release{*this, peer};
    const size_t piece = 64 * 1024;
    bool whole = true, stalled = false;
    for (uint32_t done = 0; whole && done < length;) {
        const size_t count = std::min<size_t>(piece, length - done);
        const uint64_t deadline = ServerNowMs() + m_limits.bodyWaitMs;
        message.resize(message.size() + count);
        whole = ScreenReceiveAll(peer.socket, message.data() + message.size() - count, count,
                                 [this, deadline, &stalled] {
                                     stalled = ServerNowMs() >= deadline;
                                     return !m_running || stalled;
                                 });
        done += static_cast<uint32_t>(count);
    }
    if (stalled) {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_counters.stalled;
    }
    return whole;
}

void CScreenRelay::Forward(const Peer& from, uint8_t kind, std::vector<uint8_t>& message)
{
    std::vector<std::shared_ptr<Peer>> targets;
    if (kind == SCREEN_RELAY_PICTURE) {
        // Asked before the relay's lock: the server takes its own lock, and
        // holds it while it tells the relay of a grant.
        const bool broadcasting = m_broadcasts && m_broadcasts(from.roomId, from.userId);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Only viewers that watch this sharer, and while his broadcast
            // runs or he let that viewer control his screen.
            for (auto& p : m_peers)
                if (p.get() != &from && p->roomId == from.roomId && p->role == SCREEN_ROLE_VIEWER &&
                    p->userId != from.userId && p->watchedId == from.userId &&
                    (broadcasting || Granted(from.roomId, from.userId, p->userId)))
                    targets.push_back(p);
        }
        // A viewer who has left the room since his hello sees no more.
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [this](const std::shared_ptr<Peer>& p) {
                                         return !m_directory ||
                                                !m_directory(p->roomId, p->userId, p->key);
                                     }),
                      targets.end());
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_counters.pictures;
            m_counters.relayed += targets.size();
            if (!broadcasting && targets.empty())
                ++m_counters.withheld;
        }
        // The sharer's id, as the server knows it.
        WireWriter w(message.data(), message.size());
        w.Seek(sizeof(SCREEN_RELAY_HEAD));
        w.U32(from.userId);
        auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(message));
        for (auto& t : targets) {
            std::lock_guard<std::mutex> guard(t->lock);
            t->picture = shared;
            t->signal.notify_one();
        }
        return;
    }

    // Input goes only to the sharers that granted this viewer control, with
    // his id put in front of it.
    SCREEN_INPUT_FROM stamped = {};
    stamped.senderId = from.userId;
    WireReader r(message.data() + sizeof(SCREEN_RELAY_HEAD),
                 message.size() - sizeof(SCREEN_RELAY_HEAD));
    r.Record(stamped.input);
    std::vector<uint8_t> out(sizeof(SCREEN_RELAY_HEAD) + sizeof stamped);
    WireWriter w(out.data(), out.size());
    w.U32(sizeof stamped);
    w.U8(SCREEN_RELAY_INPUT_FROM);
    w.Zeros(3);
    w.Record(stamped);
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& p : m_peers)
        if (p->role == SCREEN_ROLE_SHARER && p->roomId == from.roomId &&
            Granted(from.roomId, p->userId, from.userId))
            targets.push_back(p);
    size_t delivered = 0, overflowed = 0;
    for (auto& t : targets) {
        std::lock_guard<std::mutex> peerGuard(t->lock);
        // A sharer's program that does not read holds no more than this.
        if (t->inputs.size() < MAX_QUEUED_INPUTS) {
            t->inputs.push_back(out);
            ++delivered;
        } else {
            ++overflowed;
        }
        t->signal.notify_one();
    }
    m_counters.inputs += delivered;
    m_counters.inputsOverflowed += overflowed;
    if (targets.empty())
        ++m_counters.inputsDropped;
}

void CScreenRelay::NotifySharer(uint32_t roomId, uint32_t sharerId, uint32_t viewerId, bool granted)
{
    const std::vector<uint8_t> m = ControlMessage(viewerId, granted);
    for (auto& p : m_peers)
        if (p->role == SCREEN_ROLE_SHARER && p->roomId == roomId && p->userId == sharerId) {
            std::lock_guard<std::mutex> peerGuard(p->lock);
            if (p->inputs.size() < 2 * MAX_QUEUED_INPUTS) {
                p->inputs.push_back(m);
                p->signal.notify_one();
            } else {
                // A notice is never dropped: a program that reads nothing
                // is cut off, and learns the grants that stand when it
                // connects again.
                shutdown(p->socket, SD_BOTH);
            }
        }
}

bool CScreenRelay::Granted(uint32_t roomId, uint32_t sharerId, uint32_t viewerId) const
{
    return std::any_of(m_grants.begin(), m_grants.end(), [&](const Grant& g) {
        return g.roomId == roomId && g.sharerId == sharerId && g.viewerId == viewerId;
    });
}

void CScreenRelay::SetControl(uint32_t roomId, uint32_t sharerId, uint32_t viewerId, bool granted)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto same = [&](const Grant& g) {
        return g.roomId == roomId && g.sharerId == sharerId && g.viewerId == viewerId;
    };
    const bool held = std::any_of(m_grants.begin(), m_grants.end(), same);
    if (granted && !held)
        m_grants.push_back({roomId, sharerId, viewerId});
    else if (!granted)
        m_grants.erase(std::remove_if(m_grants.begin(), m_grants.end(), same), m_grants.end());
    NotifySharer(roomId, sharerId, viewerId, granted);
}

void CScreenRelay::EndControlOf(uint32_t roomId, uint32_t sharerId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_grants.begin(); it != m_grants.end();) {
        if (it->roomId == roomId && it->sharerId == sharerId) {
            NotifySharer(roomId, sharerId, it->viewerId, false);
            it = m_grants.erase(it);
        } else {
            ++it;
        }
    }
}

void CScreenRelay::ForgetUser(uint32_t roomId, uint32_t userId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_grants.begin(); it != m_grants.end();) {
        if (it->roomId == roomId && (it->sharerId == userId || it->viewerId == userId)) {
            NotifySharer(roomId, it->sharerId, it->viewerId, false);
            it = m_grants.erase(it);
        } else {
            ++it;
        }
    }
}

bool CScreenRelay::HasControl(uint32_t roomId, uint32_t sharerId, uint32_t viewerId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Granted(roomId, sharerId, viewerId);
}

void CScreenRelay::WriteLoop(std::shared_ptr<Peer> peer)
{
    for (;;) {
        std::shared_ptr<const std::vector<uint8_t>> picture;
        std::vector<std::vector<uint8_t>> inputs;
        {
            std::unique_lock<std::mutex> guard(peer->lock);
            peer->signal.wait(
                guard, [&] { return peer->closing || peer->picture || !peer->inputs.empty(); });
            if (peer->closing)
                return;
            picture.swap(peer->picture);
            inputs.swap(peer->inputs);
        }
        for (const auto& m : inputs)
            if (!ScreenSendAll(peer->socket, m.data(), m.size()))
                return;
        if (picture && !ScreenSendAll(peer->socket, picture->data(), picture->size()))
            return;
    }
}

void CScreenRelay::Drop(const std::shared_ptr<Peer>& peer)
{
    {
        std::lock_guard<std::mutex> guard(peer->lock);
        peer->closing = true;
        peer->signal.notify_one();
    }
    shutdown(peer->socket, SD_BOTH);
    if (peer->writer.joinable())
        peer->writer.join();
    std::lock_guard<std::mutex> guard(m_lock);
    m_peers.erase(std::remove(m_peers.begin(), m_peers.end(), peer), m_peers.end());
    closesocket(peer->socket);
    peer->socket = INVALID_SOCKET;
}
