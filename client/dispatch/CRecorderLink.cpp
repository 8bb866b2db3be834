#include "CRecorderLink.h"

#include "CRecorderCalls.h"

bool CRecorderLink::IsRecording() { return m_recording && *m_recording != 0; }

void CRecorderLink::WriteChatData(const char* text, uint32_t kind)
{
    CRecorderCalls().WriteChatData(text, kind);
}

void CRecorderLink::WriteBoardData(const void* data, size_t length)
{
    CRecorderCalls().WriteBoardData(data, static_cast<int>(length));
}

void CRecorderLink::AddAudio(uint32_t userId) { CRecorderCalls().AddAudio(userId); }

void CRecorderLink::DelAudio(uint32_t userId) { CRecorderCalls().DelAudio(userId); }
