#include "CStandInServer.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "CAudioRelay.h"
#include "CCommandContext.h"
#include "CDocumentCommands.h"
#include "CFileStore.h"
#include "CJoinerState.h"
#include "CMeetingCommands.h"
#include "CConnectionAdmission.h"
#include "CParticipantCommands.h"
#include "CScreenRelay.h"
#include "CServerMessage.h"
#include "CSharingCommands.h"
#include "CVideoRelay.h"
#include "CVideoCommands.h"
#include "ServerClock.h"
#include "ServerSockets.h"
#include "ScreenRelayWire.h"
#include "ServerWire.h"
#include "WireReader.h"
#include "WireWriter.h"

// The server's life and its connections: start and stop, the accept loop,
// reading and writing frames, and each connection's loop. The requests are
// in CStandInServerRequests.cpp, the command stream in
// CStandInServerCommands.cpp, the media ports in CStandInServerAudio.cpp and
// CStandInServerVideo.cpp, the triggers and test hooks in
// CStandInServerHooks.cpp.

namespace {

const uint32_t kSendWaitMs = 5000;
const uint32_t kRawSessionWaitSeconds = 30;

} // namespace

CStandInServer::CStandInServer() : m_admission("server port", CConnectionAdmission::Limits()) {}

CStandInServer::CStandInServer(const CServerConfig& config)
    : m_config(config), m_admission("server port", CConnectionAdmission::Limits())
{}

CStandInServer::~CStandInServer() { Stop(); }

bool CStandInServer::Start(uint16_t port, bool loopbackOnly)
{
    if (m_running)
        return false;
    m_rooms.clear();
    for (const ROOM_CONFIG& config : m_config.rooms) {
        std::unique_ptr<Room> room(new Room());
        room->config = config;
        room->mode = config.mode;
        room->locked = config.locked;
        room->freeFileSending = m_config.freeFileSending;
        room->meetingState.assign(MEETING_STATE_SIZE, 0);
        WireWriter(room->meetingState.data(), 2).U16(CMD_MEETING_STATE_ALL);
        m_rooms.push_back(std::move(room));
    }
    m_listener = OpenTcpListener(port, loopbackOnly, &m_port);
    if (m_listener == INVALID_SOCKET)
        return false;
    StartAudioRelay(loopbackOnly);
    StartVideoRelay(loopbackOnly);
    m_fileStore.reset(new CFileStore());
    CFileStore::Limits storeLimits;
    storeLimits.maxConnections = m_config.maxConnections;
    storeLimits.maxPendingTotal = m_config.maxPendingTotal;
    // Twice as many from one address as the command port takes: the
    // programs of a meeting on one machine open theirs in bursts.
    storeLimits.maxPendingPerAddress = m_config.maxPendingPerAddress * 2;
    storeLimits.firstRequestWaitMs = m_config.requestWaitSeconds * 1000;
    m_fileStore->SetLimits(storeLimits);
    m_fileStore->SetLog(m_log);
    m_fileStore->SetMembers(
        [this](uint32_t roomId, uint32_t address) { return IsStoreMember(roomId, address); });
    if (!m_fileStore->Start(m_config.ftpServerPort, loopbackOnly))
        m_fileStore.reset();
    CConnectionAdmission::Limits limits;
    limits.maxConnections = m_config.maxConnections;
    limits.maxPendingTotal = m_config.maxPendingTotal;
    limits.maxPendingPerAddress = m_config.maxPendingPerAddress;
    m_admission.SetLimits(limits);
    m_admission.SetLog(m_log);
    // A client beyond the bounds is told that the server is full, whatever
    // it asked (each of its requests takes a reply of this length).
    m_admission.SetRefusalAnswer(
        Frame(CServerMessage(RESULT_SERVER_FULL, VERSION_REPLY_SIZE).Bytes()));
    m_running = true;
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

void CStandInServer::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_screenRelay)
        m_screenRelay->Stop();
    m_audioRelay.reset();
    m_videoRelay.reset();
    m_fileStore.reset();
    closesocket(m_listener);
    m_listener = INVALID_SOCKET;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& session : m_sessions) {
            shutdown(session->socket, SD_BOTH);
            std::lock_guard<std::mutex> readLock(session->readLock);
            session->closed = true;
            session->readSignal.notify_all();
        }
        threads = m_admission.TakeThreads();
    }
    for (auto& thread : threads)
        thread.join();
    std::lock_guard<std::mutex> lock(m_lock);
    m_sessions.clear();
    m_screenRelay.reset();
}

bool CStandInServer::StartScreenRelay(uint16_t port, bool loopbackOnly)
{
    if (!m_running || m_screenRelay)
        return false;
    // A participant's program holds a sharer and a viewer connection at most.
    CScreenRelay::Limits limits;
    limits.maxConnections = m_config.maxConnections * 2;
    limits.maxPendingTotal = m_config.maxPendingTotal;
    limits.maxPendingPerAddress = m_config.maxPendingPerAddress * 2;
    limits.helloWaitMs = m_config.requestWaitSeconds * 1000;
    limits.bodyWaitMs = limits.helloWaitMs;
    std::unique_ptr<CScreenRelay> relay(new CScreenRelay(
        [this](uint32_t roomId, uint32_t userId, const uint8_t* key) {
            return IsScreenMember(roomId, userId, key);
        },
        [this](uint32_t roomId, uint32_t userId) { return IsScreenBroadcasting(roomId, userId); },
        limits));
    relay->SetLog(m_log);
    if (!relay->Start(port, loopbackOnly))
        return false;
    m_screenRelay = std::move(relay);
    return true;
}

bool CStandInServer::IsScreenMember(uint32_t roomId, uint32_t userId, const uint8_t* key)
{
    static_assert(static_cast<size_t>(SCREEN_KEY_SIZE) == static_cast<size_t>(LOGIN_SESSION_BYTES),
                  "the hello carries the login's key");
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<Session> session = FindUser(userId);
    if (!key || !session || !session->room || session->room->config.id != roomId)
        return false;
    return SameSessionKey(key, session->sessionKey);
}

bool CStandInServer::IsStoreMember(uint32_t roomId, uint32_t address)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& session : m_sessions)
        if (session->room && session->room->config.id == roomId && session->address == address)
            return true;
    return false;
}

bool CStandInServer::SameSessionKey(const uint8_t* key, const uint8_t* own)
{
    // Only that login's own programs know the key: its login reply carried
    // it on his command connection alone. Every byte is compared.
    uint8_t differ = 0;
    for (size_t i = 0; i < LOGIN_SESSION_BYTES; ++i)
        differ |= static_cast<uint8_t>(key[i] ^ own[i]);
    return differ == 0;
}

bool CStandInServer::IsScreenBroadcasting(uint32_t roomId, uint32_t userId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<Session> session = FindUser(userId);
    return session && session->room && session->room->config.id == roomId &&
           session->screenBroadcast != 0;
}

void CStandInServer::AcceptLoop()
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
        DWORD wait = kSendWaitMs;
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
        BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                   sizeof noDelay);
        auto session = std::make_shared<Session>();
        session->socket = s;
        session->address = from.sin_addr.s_addr;
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_running) {
            closesocket(s);
            return;
        }
        // Each connection has a thread, and connections not logged in are
        // only a few from one address and not every place over the server,
        // so that idle ones cannot keep a fresh address out.
        m_admission.Admit(
            m_sessions, session, [](const Session& other) { return other.userId == 0; },
            [this, session] { SessionLoop(session); },
            [this, &session] { session->connection = m_nextConnection++; });
    }
}

bool CStandInServer::ReadFrame(Session& session, std::vector<uint8_t>& payload)
{
    // (A test that replaced the login reply drives the client by hand and
    // keeps the longer wait.)
    uint32_t seconds = session.userId ? m_config.keepAliveSeconds
                       : session.raw  ? kRawSessionWaitSeconds
                                      : m_config.requestWaitSeconds;
    // Wait for the next frame to begin. Nothing is read while reading is
    // stopped, and a client silent for longer than the keep-alive time (not
    // counting the stop) is given up.
    uint64_t deadline = seconds ? ServerNowMs() + seconds * 1000ull : 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(session.readLock);
            if (!session.reading) {
                session.readSignal.wait(lock, [&] { return session.reading || session.closed; });
                if (seconds)
                    deadline = ServerNowMs() + seconds * 1000ull;
            }
            if (session.closed)
                return false;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(session.socket, &readable);
        timeval slice = {0, 500000};
        int ready = select(0, &readable, nullptr, nullptr, &slice);
        if (ready < 0) {
            session.endReason = "waiting for its next message failed";
            session.endError = WSAGetLastError();
            return false;
        }
        if (ready > 0) {
            std::lock_guard<std::mutex> lock(session.readLock);
            if (session.reading)
                break;
            continue;
        }
        if (deadline && ServerNowMs() >= deadline) {
            session.endReason = "the client was silent for longer than the keep-alive time";
            return false;
        }
    }
    auto readExactly = [&](uint8_t* into, size_t count) {
        size_t got = 0;
        while (got < count) {
            if (seconds) {
                fd_set readable;
                FD_ZERO(&readable);
                FD_SET(session.socket, &readable);
                timeval limit = {static_cast<long>(seconds), 0};
                if (select(0, &readable, nullptr, nullptr, &limit) <= 0) {
                    session.endReason = "a message stopped arriving halfway";
                    session.endError = WSAGetLastError();
                    return false;
                }
            }
            int n = recv(session.socket, reinterpret_cast<char*>(into + got),
                         static_cast<int>(count - got), 0);
            if (n < 0) {
                session.endReason = "reading from the connection failed";
                session.endError = WSAGetLastError();
            }
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    };
    uint8_t head[6];
    if (!readExactly(head, sizeof head))
        return false;
    WireReader in(head, sizeof head);
    uint8_t marker1 = 0, unused = 0, marker2 = 0;
    uint16_t length = 0;
    in.U8(marker1);
    in.U8(unused);
    in.U16(length);
    in.U8(marker2);
    if (marker1 != 0xFF || marker2 != 0xFF || length == 0 || length > MAX_FRAME) {
        session.endReason = "a message head was not valid";
        return false;
    }
    payload.resize(length);
    return readExactly(payload.data(), length);
}

bool CStandInServer::SendRaw(Session& session, const void* bytes, size_t length)
{
    std::unique_lock<std::mutex> lock(session.sendLock);
    const char* data = static_cast<const char*>(bytes);
    if (session.queued) {
        if (session.writerEnd)
            return false;
        bool room = session.outboxBytes + length <= MAX_OUTBOX;
        if (room) {
            std::lock_guard<std::mutex> total(m_outboxLock);
            room = m_outboxBytes + length <= MAX_OUTBOX_TOTAL;
            if (room)
                m_outboxBytes += length;
        }
        if (!room) {
            // Nothing of his is dropped in silence: he goes.
            session.endReason = "the client did not take its messages";
            session.writerEnd = true;
            session.outboxSignal.notify_all();
            shutdown(session.socket, SD_BOTH);
            return false;
        }
        session.outbox.emplace_back(data, data + length);
        session.outboxBytes += length;
        session.outboxSignal.notify_all();
        return true;
    }
    size_t sent = 0;
    while (sent < length) {
        int n = send(session.socket, data + sent, static_cast<int>(length - sent), 0);
        if (n <= 0) {
            // A client that does not take its messages is dropped.
            session.endReason = "sending to the client failed";
            session.endError = WSAGetLastError();
            shutdown(session.socket, SD_BOTH);
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool CStandInServer::StartWriter(const std::shared_ptr<Session>& session)
{
    std::lock_guard<std::mutex> lock(session->sendLock);
    try {
        session->writer = std::thread([this, session] { WriteLoop(session); });
    } catch (const std::exception& e) {
        const std::string line = "user " + std::to_string(session->userId) +
                                 ": no thread to write to him (" + e.what() +
                                 "); his messages are sent as they come";
        if (m_log)
            m_log(line);
        else
            fprintf(stderr, "%s\n", line.c_str());
        return false;
    }
    session->queued = true;
    return true;
}

bool CStandInServer::WaitWritten(Session& session, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(session.sendLock);
    return session.outboxSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return session.writerEnd || (session.outbox.empty() && !session.writing);
    });
}

void CStandInServer::StopWriter(Session& session)
{
    {
        std::lock_guard<std::mutex> lock(session.sendLock);
        session.writerEnd = true;
        session.outboxSignal.notify_all();
    }
    if (session.writer.joinable())
        session.writer.join();
    std::lock_guard<std::mutex> lock(session.sendLock);
    std::lock_guard<std::mutex> total(m_outboxLock);
    m_outboxBytes -= session.outboxBytes;
    session.outboxBytes = 0;
    session.outbox.clear();
}

void CStandInServer::WriteLoop(std::shared_ptr<Session> session)
{
    std::unique_lock<std::mutex> lock(session->sendLock);
    for (;;) {
        session->outboxSignal.wait(lock,
                                   [&] { return session->writerEnd || !session->outbox.empty(); });
        if (session->writerEnd)
            return;
        std::vector<uint8_t> bytes = std::move(session->outbox.front());
        session->outbox.pop_front();
        session->outboxBytes -= bytes.size();
        {
            std::lock_guard<std::mutex> total(m_outboxLock);
            m_outboxBytes -= bytes.size();
        }
        const SOCKET s = session->socket;
        session->writing = true;
        lock.unlock();
        size_t sent = 0;
        while (sent < bytes.size()) {
            const int n = send(s, reinterpret_cast<const char*>(bytes.data()) + sent,
                               static_cast<int>(bytes.size() - sent), 0);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        lock.lock();
        session->writing = false;
        session->outboxSignal.notify_all();
        if (sent < bytes.size()) {
            // A client that does not take its messages is dropped.
            session->endReason = "sending to the client failed";
            session->endError = WSAGetLastError();
            session->writerEnd = true;
            shutdown(s, SD_BOTH);
            return;
        }
    }
}

bool CStandInServer::SendTo(Session& session, const std::vector<uint8_t>& payload)
{
    if (payload.empty() || payload.size() > MAX_FRAME) {
        // Nothing the server makes is that long (the lists are cut, a room
        // no longer than a login reply can list): a fault of the server's.
        const std::string line =
            "a message of code " +
            std::to_string(payload.size() >= 2 ? payload[0] | payload[1] << 8 : 0) + " and " +
            std::to_string(payload.size()) + " bytes cannot be sent to connection " +
            std::to_string(session.connection) + "; it is dropped";
        if (m_log)
            m_log(line);
        else
            fprintf(stderr, "%s\n", line.c_str());
        return false;
    }
    const std::vector<uint8_t> frame = Frame(payload);
    return SendRaw(session, frame.data(), frame.size());
}

std::vector<uint8_t> CStandInServer::Frame(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame(6 + payload.size());
    WireWriter out(frame.data(), frame.size());
    out.U8(0xFF);
    out.U8(0);
    out.U16(static_cast<uint16_t>(payload.size()));
    out.U8(0xFF);
    out.U8(0);
    out.Bytes(payload.data(), payload.size());
    return frame;
}

void CStandInServer::Record(Session& session, const std::vector<uint8_t>& payload)
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    ++m_commandCount;
    if (!m_recording)
        return;
    SERVER_FRAME frame;
    frame.connection = session.connection;
    frame.userId = session.userId;
    frame.payload = payload;
    m_frames.push_back(std::move(frame));
    m_taken.push_back(false);
    m_frameSignal.notify_all();
}

bool CStandInServer::OverrideReply(Session& session, uint8_t kind)
{
    std::vector<uint8_t> reply;
    bool silent = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_replies.find(kind);
        if (it == m_replies.end())
            return false;
        reply = it->second.first;
        silent = it->second.second;
    }
    if (!silent)
        SendTo(session, reply);
    return true;
}

void CStandInServer::SessionLoop(std::shared_ptr<Session> session)
{
    std::vector<uint8_t> request;
    if (ReadFrame(*session, request)) {
        Record(*session, request);
        uint8_t kind = request[0];
        bool meeting = false;
        if (OverrideReply(*session, kind)) {
            // Frames that follow a replaced login reply are only recorded.
            session->raw = kind == REQ_LOGIN || kind == REQ_LOGIN_MODE1 || kind == REQ_LOGIN_OTHER;
            meeting = session->raw;
        } else if (kind == REQ_SERVER_VERSION && request.size() == 1) {
            HandleVersion(*session);
        } else if (kind == REQ_CONFERENCE_LIST && request.size() == CONF_LIST_REQUEST_SIZE) {
            HandleConferenceList(*session, request);
        } else if (kind == REQ_UPDATE_SERVERS && request.size() == 1) {
            HandleUpdateServers(*session);
        } else if ((kind == REQ_LOGIN || kind == REQ_LOGIN_MODE1 || kind == REQ_LOGIN_OTHER) &&
                   request.size() == sizeof(LOGIN_REQUEST)) {
            meeting = HandleLogin(session, request);
        }
        if (meeting) {
            std::vector<uint8_t> message;
            try {
                while (ReadFrame(*session, message)) {
                    Record(*session, message);
                    if (!session->raw && message.size() >= 2)
                        HandleCommand(session, message);
                }
            } catch (const std::exception& e) {
                // This participant's connection ends; the meeting goes on.
                session->endReason = "an error ended the handling of its message";
                const std::string line =
                    "user " + std::to_string(session->userId) + ": a message of code " +
                    std::to_string(message.size() >= 2 ? message[0] | message[1] << 8 : 0) +
                    " is dropped (" + e.what() + ")";
                if (m_log)
                    m_log(line);
                else
                    fprintf(stderr, "%s\n", line.c_str());
            }
            const uint32_t userId = session->userId;
            Leave(session);
            if (m_log && userId) {
                std::string text =
                    "user " + std::to_string(userId) + " left the meeting: " + session->endReason;
                if (session->endError)
                    text += " (socket error " + std::to_string(session->endError) + ")";
                m_log(text);
            }
        } else if (kind != REQ_LOGIN && kind != REQ_LOGIN_MODE1 && kind != REQ_LOGIN_OTHER) {
            // A request connection ends when the client has read its reply.
            std::vector<uint8_t> rest;
            ReadFrame(*session, rest);
        }
    }
    shutdown(session->socket, SD_BOTH);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = std::find(m_sessions.begin(), m_sessions.end(), session);
        if (it != m_sessions.end())
            m_sessions.erase(it);
    }
    StopWriter(*session);
    {
        std::lock_guard<std::mutex> sendLock(session->sendLock);
        closesocket(session->socket);
        session->socket = INVALID_SOCKET;
    }
}
