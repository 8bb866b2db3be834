#include "CRecorderCalls.h"

#include "afx.h"

namespace {
typedef int(__cdecl* PFN_StartRecord)(const char* path, const char* text);
typedef int(__cdecl* PFN_NoArgs)();
typedef int(__cdecl* PFN_GetErrorMsg)(CString& out);
typedef int(__cdecl* PFN_WriteData)(const void* data, int length, uint32_t id);
typedef int(__cdecl* PFN_WriteBoardData)(const void* data, int length);
typedef int(__cdecl* PFN_WriteFile)(const char* path, uint32_t key1, uint32_t key2);
typedef int(__cdecl* PFN_WriteChatData)(const char* text, uint32_t kind);
typedef int(__cdecl* PFN_Id)(uint32_t id);
typedef int(__cdecl* PFN_IdFlag)(uint32_t id, uint8_t flag);
typedef int(__cdecl* PFN_Byte)(uint8_t value);
} // namespace

bool CRecorderCalls::StartRecord(const char* path) const
{
    PFN_StartRecord start = Get<PFN_StartRecord>(MF_RV_StartRecord);
    return start && start(path ? path : "", "") != 0;
}

void CRecorderCalls::StopRecord() const
{
    if (PFN_NoArgs stop = Get<PFN_NoArgs>(MF_RV_StopRecord))
        stop();
}

std::string CRecorderCalls::GetErrorMsg() const
{
    CString text;
    if (PFN_GetErrorMsg get = Get<PFN_GetErrorMsg>(MF_RV_GetErrorMsg))
        get(text);
    return std::string((LPCSTR)text);
}

void CRecorderCalls::WriteAudioData(const void* packet, int length, uint32_t sourceId) const
{
    if (PFN_WriteData f = Get<PFN_WriteData>(MF_RV_WriteAudioData))
        f(packet, length, sourceId);
}

void CRecorderCalls::WriteVideoData(const void* frame, int length, uint32_t videoId) const
{
    if (PFN_WriteData f = Get<PFN_WriteData>(MF_RV_WriteVideoData))
        f(frame, length, videoId);
}

void CRecorderCalls::WriteBoardData(const void* data, int length) const
{
    if (PFN_WriteBoardData f = Get<PFN_WriteBoardData>(MF_RV_WriteBoardData))
        f(data, length);
}

void CRecorderCalls::WriteFile(const char* path, uint32_t viewId, uint32_t page) const
{
    if (PFN_WriteFile f = Get<PFN_WriteFile>(MF_RV_WriteFile))
        if (path && *path)
            f(path, viewId, page);
}

void CRecorderCalls::WriteChatData(const char* text, uint32_t kind) const
{
    if (PFN_WriteChatData f = Get<PFN_WriteChatData>(MF_RV_WriteChatData))
        f(text ? text : "", kind);
}

#define RECORDER_CALL_ID(Method)                                                                   \
    void CRecorderCalls::Method(uint32_t id) const                                                 \
    {                                                                                              \
        if (PFN_Id f = Get<PFN_Id>(MF_RV_##Method))                                                \
            f(id);                                                                                 \
    }
#define RECORDER_CALL_BYTE(Method)                                                                 \
    void CRecorderCalls::Method(uint8_t value) const                                               \
    {                                                                                              \
        if (PFN_Byte f = Get<PFN_Byte>(MF_RV_##Method))                                            \
            f(value);                                                                              \
    }

RECORDER_CALL_ID(AddVideo)
RECORDER_CALL_ID(DelVideo)
RECORDER_CALL_ID(MainVideo)
RECORDER_CALL_ID(LastVideo)
RECORDER_CALL_ID(AddAudio)
RECORDER_CALL_ID(DelAudio)
RECORDER_CALL_BYTE(ShowVideoWnd)
RECORDER_CALL_BYTE(ShowBoardWnd)
RECORDER_CALL_BYTE(ShowChatWnd)
RECORDER_CALL_BYTE(SplitVideoWnd)

void CRecorderCalls::FullVideo(uint32_t videoId, uint8_t flag) const
{
    if (PFN_IdFlag f = Get<PFN_IdFlag>(MF_RV_FullVideo))
        f(videoId, flag);
}
