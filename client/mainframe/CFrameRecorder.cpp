#include "CFrameRecorder.h"

#include "CRecorderCalls.h"
#include "MediaFunctionList.h"

bool CFrameRecorder::StartRecord(const char* path) { return CRecorderCalls().StartRecord(path); }

void CFrameRecorder::StopRecord() { CRecorderCalls().StopRecord(); }

std::string CFrameRecorder::GetErrorMsg() { return CRecorderCalls().GetErrorMsg(); }

void CFrameRecorder::WriteAudioData(const void* packet, unsigned long length,
                                    unsigned long sourceId)
{
    CRecorderCalls().WriteAudioData(packet, static_cast<int>(length),
                                    static_cast<uint32_t>(sourceId));
}

void CFrameRecorder::WriteChatData(const char* text, uint32_t kind)
{
    CRecorderCalls().WriteChatData(text, kind);
}

void CFrameRecorder::WriteBoardData(const void* data, unsigned long length)
{
    CRecorderCalls().WriteBoardData(data, static_cast<int>(length));
}

void CFrameRecorder::WriteFile(const char* path, uint32_t viewId, uint32_t page)
{
    CRecorderCalls().WriteFile(path, viewId, page);
}

void CFrameRecorder::AddAudio(uint32_t userId) { CRecorderCalls().AddAudio(userId); }
void CFrameRecorder::DelAudio(uint32_t userId) { CRecorderCalls().DelAudio(userId); }
void CFrameRecorder::ShowVideoWnd(uint8_t show) { CRecorderCalls().ShowVideoWnd(show); }
void CFrameRecorder::ShowBoardWnd(uint8_t show) { CRecorderCalls().ShowBoardWnd(show); }
void CFrameRecorder::ShowChatWnd(uint8_t show) { CRecorderCalls().ShowChatWnd(show); }
void CFrameRecorder::SplitVideoWnd(uint8_t count) { CRecorderCalls().SplitVideoWnd(count); }

void CFrameRecorder::SetAudioRecord(bool on, AUDIO_RECORD_CALLBACK callback, void* context)
{
    if (PFN_AUDIO_MGR_SetRecord f =
            g_MediaFunctions.Get<PFN_AUDIO_MGR_SetRecord>(MF_AUDIO_MGR_SetRecord))
        f(on ? 1 : 0, callback, context);
}
