#include "CStandInServer.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "CAudioRelay.h"
#include "CCommandContext.h"
#include "CDocumentCommands.h"
#include "CFileStore.h"
#include "CJoinerState.h"
#include "CMeetingCommands.h"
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

// What tests and the console make the server do that no client command
// does (the triggers), and the tests' hooks into its replies, frames and
// connections.

// --- Triggers ----------------------------------------------------------------

bool CStandInServer::ForceLeave(uint32_t userId, uint16_t resultCode)
{
    std::shared_ptr<Session> session;
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
        room = session ? session->room : nullptr;
    }
    if (!room)
        return false;
    std::lock_guard<std::recursive_mutex> order(room->order);
    CServerMessage notice(CMD_FORCED_LEAVE, 4);
    notice.At(2).U16(resultCode);
    SendTo(*session, notice.Bytes());
    Leave(session);
    return true;
}

bool CStandInServer::GrantScreenControl(uint32_t userId, uint8_t granted)
{
    std::shared_ptr<Session> session;
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
        room = session ? session->room : nullptr;
    }
    if (!room)
        return false;
    std::lock_guard<std::recursive_mutex> order(room->order);
    CServerMessage grant(CMD_SCREEN_CONTROL_GRANT, 12);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& member : room->users) {
            if (member->screenBroadcast && member != session) {
                grant.At(4).U32(member->userId);
                // The application port lets this viewer's input through to
                // the broadcaster's screen, or stops it, from now on.
                if (m_screenRelay)
                    m_screenRelay->SetControl(room->config.id, member->userId, userId,
                                              granted != 0);
            }
        }
    }
    grant.At(8).U8(granted);
    return SendTo(*session, grant.Bytes());
}

bool CStandInServer::SetFreeFileSending(uint32_t roomId, uint8_t allowed)
{
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        room = FindRoom(roomId);
    }
    if (!room)
        return false;
    std::lock_guard<std::recursive_mutex> order(room->order);
    Targets targets;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        room->freeFileSending = allowed;
        targets = room->users;
    }
    CServerMessage notice(CMD_FREE_FILE_SENDING, 4);
    notice.At(2).U8(allowed);
    SendAll(targets, notice.Bytes());
    return true;
}

uint64_t CStandInServer::GetRefusedCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_admission.Refused();
}

uint64_t CStandInServer::GetDisplacedCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_admission.Displaced();
}

// --- Hooks -------------------------------------------------------------------

void CStandInServer::SetRequestReply(uint8_t kind, const std::vector<uint8_t>& payload, bool silent)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies[kind] = std::make_pair(payload, silent);
}

void CStandInServer::ClearRequestReplies()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replies.clear();
}

bool CStandInServer::InjectFrame(uint32_t userId, const std::vector<uint8_t>& payload)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
    }
    return session && SendTo(*session, payload);
}

bool CStandInServer::InjectRaw(uint32_t userId, const std::vector<uint8_t>& bytes)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
    }
    return session && SendRaw(*session, bytes.data(), bytes.size());
}

bool CStandInServer::CloseMidFrame(uint32_t userId, uint16_t length, uint16_t partBytes)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
    }
    if (!session)
        return false;
    std::vector<uint8_t> bytes(6 + std::min(length, partBytes), 0x5A);
    WireWriter out(bytes.data(), 6);
    out.U8(0xFF);
    out.U8(0);
    out.U16(length);
    out.U8(0xFF);
    out.U8(0);
    SendRaw(*session, bytes.data(), bytes.size());
    WaitWritten(*session, 5000);
    shutdown(session->socket, SD_BOTH);
    return true;
}

bool CStandInServer::Disconnect(uint32_t userId)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        session = FindUser(userId);
    }
    if (!session)
        return false;
    // What was sent to him before goes out first, as on a socket of its own.
    WaitWritten(*session, 5000);
    shutdown(session->socket, SD_BOTH);
    std::lock_guard<std::mutex> readLock(session->readLock);
    session->closed = true;
    session->readSignal.notify_all();
    return true;
}

bool CStandInServer::SetReading(uint32_t userId, bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::shared_ptr<Session> session = FindUser(userId);
    if (!session)
        return false;
    std::lock_guard<std::mutex> readLock(session->readLock);
    session->reading = on;
    session->readSignal.notify_all();
    return true;
}

std::vector<SERVER_FRAME> CStandInServer::GetFrames()
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    return m_frames;
}

void CStandInServer::ClearFrames()
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_frames.clear();
    m_taken.clear();
}

void CStandInServer::SetRecording(bool on)
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_recording = on;
}

bool CStandInServer::WaitForFrame(uint16_t code, uint32_t userId, uint32_t timeoutMs,
                                  SERVER_FRAME* out)
{
    std::unique_lock<std::mutex> lock(m_frameLock);
    size_t found = 0;
    bool ok = m_frameSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (size_t i = 0; i < m_frames.size(); ++i) {
            if (!m_taken[i] && m_frames[i].Code() == code &&
                (userId == 0 || m_frames[i].userId == userId)) {
                found = i;
                return true;
            }
        }
        return false;
    });
    if (!ok)
        return false;
    m_taken[found] = true;
    if (out)
        *out = m_frames[found];
    return true;
}

std::vector<uint32_t> CStandInServer::GetRoomUsers(uint32_t roomId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<uint32_t> ids;
    if (Room* room = FindRoom(roomId)) {
        for (const auto& member : room->users)
            ids.push_back(member->userId);
    }
    return ids;
}

bool CStandInServer::WaitForRoomCount(uint32_t roomId, size_t count, uint32_t timeoutMs)
{
    uint64_t end = ServerNowMs() + timeoutMs;
    for (;;) {
        if (GetRoomUsers(roomId).size() == count)
            return true;
        if (ServerNowMs() >= end)
            return false;
        Sleep(5);
    }
}

uint64_t CStandInServer::GetCommandCount()
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    return m_commandCount;
}
