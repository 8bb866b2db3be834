// The stand-in server's video relay: each broadcasting participant's port.
#include "CStandInServer.h"

#include "CVideoRelay.h"

#include <string>

void CStandInServer::StartVideoRelay(bool loopbackOnly)
{
    m_videoRelay.reset(new CVideoRelay(
        [this](uint32_t roomId, uint32_t userId) {
            uint8_t speak = 0;
            std::vector<uint32_t> others;
            return LookUpAudioMember(roomId, userId, nullptr, &speak, &others);
        },
        loopbackOnly));
}

uint16_t CStandInServer::VideoPortFor(uint32_t roomId, uint32_t userId)
{
    uint16_t port = m_videoRelay ? m_videoRelay->StartSender(roomId, userId) : 0;
    return port ? port : (uint16_t)m_config.videoPort;
}

uint16_t CStandInServer::VideoReceiverPortFor(uint32_t senderId, uint32_t receiverId)
{
    if (!m_videoRelay)
        return 0;
    const uint16_t port = m_videoRelay->ReceiverPort(senderId, receiverId);
    if (port == 0)
        CConnectionAdmission::Report(m_log, "video relay: no port for " +
                                                std::to_string(receiverId) + " to receive " +
                                                std::to_string(senderId) + "; told he cannot");
    return port;
}

void CStandInServer::StopVideoFor(uint32_t userId)
{
    if (m_videoRelay)
        m_videoRelay->StopSender(userId);
}

void CStandInServer::ForgetVideoReceiver(uint32_t userId)
{
    if (m_videoRelay)
        m_videoRelay->ForgetReceiver(userId);
}
