#include "CWebRelayLink.h"

#include "CCommandManager.h"
#include "IRecorder.h"

bool CWebRelayLink::SendRelay(const void* data, uint16_t length)
{
    const bool sent = m_commands && m_commands->SendWhiteboardData(data, length);
    // The recording keeps what this page showed, whether the others got it
    // or not.
    if (m_recorder && data && length > 0 && m_recorder->IsRecording())
        m_recorder->WriteBoardData(data, length);
    return sent;
}
