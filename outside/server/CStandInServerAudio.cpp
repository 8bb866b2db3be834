// The stand-in server's audio port: the relay asks who is in a room.
#include "CStandInServer.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "AudioRelayWire.h"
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

void CStandInServer::StartAudioRelay(bool loopbackOnly)
{
    static_assert(static_cast<size_t>(AUDIO_RELAY_KEY_SIZE) ==
                      static_cast<size_t>(LOGIN_SESSION_BYTES),
                  "an audio join carries the login's key");
    m_audioRelay.reset(new CAudioRelay([this](uint32_t roomId, uint32_t userId, const uint8_t* key,
                                              uint8_t* speakState, std::vector<uint32_t>* others) {
        return LookUpAudioMember(roomId, userId, key, speakState, others);
    }));
    if (m_audioRelay->Start(m_config.audioPort, loopbackOnly))
        m_config.audioPort = m_audioRelay->GetPort(); // the free port taken for 0
    else
        m_audioRelay.reset();
}

bool CStandInServer::LookUpAudioMember(uint32_t roomId, uint32_t userId, const uint8_t* key,
                                       uint8_t* speakState, std::vector<uint32_t>* others)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Room* room = FindRoom(roomId);
    if (!room || userId == 0)
        return false;
    bool member = false;
    for (const auto& user : room->users) {
        if (user->userId == userId) {
            member = !key || SameSessionKey(key, user->sessionKey);
            *speakState = user->info.speakState;
        } else {
            others->push_back(user->userId);
        }
    }
    return member;
}
