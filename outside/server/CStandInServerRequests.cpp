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
#include "ServerRandom.h"
#include "ServerWire.h"
#include "WireReader.h"
#include "WireWriter.h"

// The synchronous requests, each answered on its own connection: the
// version, the room list, the update servers and the logins.

namespace {

std::string Field(const uint8_t* bytes, size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes),
                       strnlen(reinterpret_cast<const char*>(bytes), size));
}

// The participants one login reply lists at most: the table and its head fit
// in one frame.
const size_t kMaxReplyParticipants =
    (CStandInServer::MAX_FRAME - sizeof(LOGIN_REPLY_HEAD)) / sizeof(WIRE_USER_INFO);

} // namespace

void CStandInServer::HandleVersion(Session& session)
{
    CServerMessage reply(RESULT_OK, VERSION_REPLY_SIZE);
    std::string version = m_config.version.substr(0, 11);
    reply.At(2).Bytes(version.data(), version.size());
    SendTo(session, reply.Bytes());
}

void CStandInServer::HandleConferenceList(Session& session, const std::vector<uint8_t>& request)
{
    std::string user = Field(request.data() + 1, 21);
    std::string password = Field(request.data() + 22, 22);
    std::vector<uint8_t> reply(2, 0);
    uint16_t result = RESULT_OK;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const ACCOUNT_CONFIG* account = FindAccount(user);
        if (!m_config.accounts.empty() && account && account->password != password) {
            result = RESULT_WRONG_PASSWORD;
        } else {
            for (const auto& room : m_rooms) {
                const auto& allowed = room->config.users;
                if (!allowed.empty() &&
                    std::find(allowed.begin(), allowed.end(), user) == allowed.end())
                    continue;
                CONF_INFO info = {};
                info.roomId = room->config.id;
                strncpy(info.name, room->config.name.c_str(), sizeof info.name - 1);
                info.visits = static_cast<uint16_t>(room->users.size());
                info.online = static_cast<uint16_t>(room->users.size());
                size_t at = reply.size();
                reply.resize(at + sizeof info);
                WireWriter(reply.data() + at, sizeof info).Record(info);
            }
            if (reply.size() == 2)
                result = RESULT_NO_ROOM_FOR_USER;
        }
    }
    if (result != RESULT_OK)
        reply.resize(2);
    WireWriter(reply.data(), 2).U16(result);
    SendTo(session, reply);
}

void CStandInServer::HandleUpdateServers(Session& session)
{
    size_t count = std::min<size_t>(m_config.updateServers.size(), 255);
    CServerMessage reply(RESULT_OK, UPDATE_REPLY_HEAD_SIZE + UPDATE_ADDRESS_SIZE * count);
    reply.At(2).U16(m_config.updatePort);
    reply.At(4).U8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        std::string address = m_config.updateServers[i].substr(0, 15);
        reply.At(UPDATE_REPLY_HEAD_SIZE + UPDATE_ADDRESS_SIZE * i)
            .Bytes(address.data(), address.size());
    }
    SendTo(session, reply.Bytes());
}

bool CStandInServer::HandleLogin(const std::shared_ptr<Session>& session,
                                 const std::vector<uint8_t>& request)
{
    WireReader in(request.data(), request.size());
    uint8_t kind = 0;
    uint32_t roomId = 0;
    in.U8(kind);
    in.Seek(4);
    in.U32(roomId);
    std::string user = Field(request.data() + 8, 21);
    std::string password = Field(request.data() + 29, 23);

    uint16_t result = RESULT_OK;
    uint16_t minutes = 0;
    std::vector<uint8_t> reply;
    Targets others;
    std::vector<std::vector<uint8_t>> state;
    CServerMessage joined(CMD_USER_JOINED, 32);
    // The rooms stay for the server's life; the room's order is taken before
    // the server lock, so that the new participant's reply, his state and his
    // arrival fall in one place among the room's other messages.
    Room* room = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        room = FindRoom(roomId);
    }
    std::unique_lock<std::recursive_mutex> order;
    if (room)
        order = std::unique_lock<std::recursive_mutex>(room->order);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const ACCOUNT_CONFIG* account = FindAccount(user);
        uint8_t role = 2;
        if (!room) {
            result = kind == REQ_LOGIN_OTHER ? 2064 : RESULT_NO_SUCH_ROOM;
        } else if (kind == REQ_LOGIN_MODE1) {
            // A nickname, no account needed.
            if (!room->config.nicknames || user.empty())
                result = RESULT_NO_NICKNAME_LOGIN;
        } else if (!account) {
            result = RESULT_NO_SUCH_USER;
        } else if (account->password != password) {
            result = RESULT_WRONG_PASSWORD;
        } else if (!room->config.users.empty() &&
                   std::find(room->config.users.begin(), room->config.users.end(), user) ==
                       room->config.users.end()) {
            result = 261;
        } else {
            role = account->role;
        }
        if (result == RESULT_OK) {
            auto ban = room->bans.find(user);
            uint64_t now = ServerNowMs();
            if (ban != room->bans.end() && ban->second > now) {
                result = RESULT_KICKED;
                minutes = static_cast<uint16_t>((ban->second - now + 59999) / 60000);
            } else if (room->locked && role != 1) {
                result = RESULT_ROOM_LOCKED;
            } else if (room->users.size() >= room->config.capacity ||
                       room->users.size() >= kMaxReplyParticipants) {
                // Beyond what one login reply can list the room is full too.
                result = RESULT_ROOM_FULL;
            } else {
                for (const auto& other : room->users) {
                    if (user == other->info.name)
                        result = RESULT_SAME_NAME;
                }
            }
        }
        if (result == RESULT_OK) {
            session->userId = m_nextUserId++;
            session->room = room;
            WIRE_USER_INFO& info = session->info;
            info = WIRE_USER_INFO();
            info.userId = session->userId;
            strncpy(info.name, user.c_str(), sizeof info.name - 1);
            info.role = role;
            info.allowWhiteboard = role == 1;
            info.allowRecord = 1;
            info.allowTextChat = 1;
            info.allowFileUpload = role == 1;
            others = Others(*room, nullptr);
            room->users.push_back(session);

            LOGIN_REPLY_HEAD head = {};
            // A new key for every login: the relay of the sharing programs
            // takes a connection only with it.
            ServerRandomBytes(session->sessionKey, sizeof session->sessionKey);
            memcpy(head.sessionBytes, session->sessionKey, sizeof head.sessionBytes);
            head.meetingMode = room->mode;
            head.userId = session->userId;
            head.role = role;
            head.audioPort = m_config.audioPort;
            head.audioPort2 = m_config.audioPort2;
            head.freeFileSending = room->freeFileSending;
            reply.resize(sizeof head + sizeof(WIRE_USER_INFO) * room->users.size());
            WireWriter out(reply.data(), reply.size());
            out.Record(head);
            for (const auto& member : room->users)
                out.Record(member->info);

            joined.At(4).U32(session->userId);
            joined.At(8).Bytes(info.name, strnlen(info.name, 20));
            joined.At(29).U8(role);
            const uint32_t joinerId = session->userId;
            state = CJoinerState::Messages(*room, m_config, *session,
                                           [this, joinerId](uint32_t senderId) {
                                               return VideoReceiverPortFor(senderId, joinerId);
                                           });
        }
    }
    if (result != RESULT_OK) {
        CServerMessage refusal(result, result == RESULT_KICKED ? 4 : 2);
        if (result == RESULT_KICKED)
            refusal.At(2).U16(minutes);
        SendTo(*session, refusal.Bytes());
        return false;
    }
    // From here the participant's messages wait in his outbox, in order.
    StartWriter(session);
    SendTo(*session, reply);
    SendAll(others, joined.Bytes());
    for (const auto& message : state)
        SendTo(*session, message);
    return true;
}
