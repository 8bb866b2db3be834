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

// The command stream of logged-in participants: who gets a message, leaving
// a room, and the hand-over of each command to its topic's handlers.

CStandInServer::Targets CStandInServer::Others(const Room& room, const Session* except)
{
    Targets targets;
    for (const auto& member : room.users) {
        if (member.get() != except)
            targets.push_back(member);
    }
    return targets;
}

void CStandInServer::SendAll(const Targets& targets, const std::vector<uint8_t>& payload)
{
    for (const auto& target : targets) {
        if (uint32_t pause = m_sendPause)
            Sleep(pause);
        SendTo(*target, payload);
    }
}

std::shared_ptr<CStandInServer::Session> CStandInServer::FindUser(uint32_t userId)
{
    for (const auto& session : m_sessions) {
        if (session->userId == userId && userId != 0)
            return session;
    }
    return nullptr;
}

CStandInServer::Room* CStandInServer::FindRoom(uint32_t roomId)
{
    for (const auto& room : m_rooms) {
        if (room->config.id == roomId)
            return room.get();
    }
    return nullptr;
}

const ACCOUNT_CONFIG* CStandInServer::FindAccount(const std::string& name) const
{
    for (const ACCOUNT_CONFIG& account : m_config.accounts) {
        if (account.name == name)
            return &account;
    }
    return nullptr;
}

void CStandInServer::Leave(const std::shared_ptr<Session>& session)
{
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        room = session->room;
    }
    if (!room)
        return;
    std::lock_guard<std::recursive_mutex> order(room->order);
    Targets others;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (session->room != room)
            return;
        auto it = std::find(room->users.begin(), room->users.end(), session);
        if (it != room->users.end())
            room->users.erase(it);
        room->votes.Forget(session->userId);
        session->room = nullptr;
        others = Others(*room, nullptr);
    }
    // A broadcaster who leaves without stopping gives his relay port back,
    // the ports he received others' video on are closed, and every control
    // of a screen naming him ends.
    StopVideoFor(session->userId);
    ForgetVideoReceiver(session->userId);
    if (m_screenRelay)
        m_screenRelay->ForgetUser(room->config.id, session->userId);
    CServerMessage quit(CMD_USER_QUIT, 8);
    quit.At(4).U32(session->userId);
    SendAll(others, quit.Bytes());
}

void CStandInServer::HandleCommand(const std::shared_ptr<Session>& session,
                                   const std::vector<uint8_t>& message)
{
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        room = session->room;
    }
    if (!room)
        return;
    // Everything a command makes the server send to the room goes out in the
    // room's one order.
    std::unique_lock<std::recursive_mutex> order(room->order);
    CCommandContext c(m_config, *room, session, message);
    const uint32_t roomId = room->config.id;
    c.videoPortFor = [this, roomId](uint32_t userId) { return VideoPortFor(roomId, userId); };
    c.receiverPortFor = [this](uint32_t senderId, uint32_t receiverId) {
        return VideoReceiverPortFor(senderId, receiverId);
    };
    c.stopVideoFor = [this](uint32_t userId) { StopVideoFor(userId); };
    CScreenRelay* screens = m_screenRelay.get();
    if (screens) {
        c.screenControl = [screens, roomId](uint32_t sharer, uint32_t viewer, bool granted) {
            screens->SetControl(roomId, sharer, viewer, granted);
        };
        c.screenEnded = [screens, roomId](uint32_t sharer) {
            screens->EndControlOf(roomId, sharer);
        };
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (session->room != room)
            return;
        CParticipantCommands::Handle(c) || CMeetingCommands::Handle(c) ||
            CSharingCommands::Handle(c) || CDocumentCommands::Handle(c) ||
            CVideoCommands::Handle(c);
    }
    for (const auto& entry : c.sends)
        SendAll(entry.first, entry.second);
    order.unlock();
    // A removed participant leaves the room; his connection stays until he closes it.
    for (const auto& target : c.kicked)
        Leave(target);
}
