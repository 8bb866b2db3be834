// The fake video library of the program's panes tests.
#include "ProgramPanesFixture.h"

#include <cstring>

namespace program_panes_test {

VIDEO_CALLS g_calls;

namespace {

int __cdecl FakeTakeDevices(CStringList* list)
{
    list->RemoveAll();
    list->AddTail("Test camera");
    list->AddTail("Second camera");
    return 2;
}
int __cdecl FakeEnable(int) { return 1; }
void __cdecl FakeVoidInt(int) {}
int __cdecl FakeStartCapture(int device, int, int, int, int width, int height)
{
    ++g_calls.captures;
    g_calls.captureSizes.push_back(std::to_string(device) + " " + std::to_string(width) + " " +
                                   std::to_string(height));
    return g_calls.captureResult;
}
int __cdecl FakeStartPreview(WPARAM, HWND window, UINT)
{
    g_calls.ownPreviews.push_back(window);
    return 1;
}
void __cdecl FakeSetPreviewPos(RECT) {}
void __cdecl FakeVoid() {}
int __cdecl FakeZero() { return 0; }
void __cdecl FakeSetRecord(int, void*, void*) {}
int __cdecl FakeStartSend(uint32_t id, const char* address, int port)
{
    g_calls.sends.push_back(std::to_string(id) + " " + address + " " + std::to_string(port));
    return 1;
}
int g_receiver;
void* __cdecl FakeReceiver(WPARAM, HWND, UINT)
{
    ++g_calls.receivers;
    return &g_receiver;
}
int __cdecl FakeBind(void*, uint32_t, uint32_t, uint32_t, uint16_t*) { return 1; }
void __cdecl FakeReceiverPos(void*, RECT) {}
void __cdecl FakeStopReceiver(void** handle) { *handle = nullptr; }
void __cdecl FakeReceiverRecord(void*, int, void*, void*) {}
void __cdecl FakeReceiverErase(void*) {}
int __cdecl FakeSendTo(void*, const char* address, int port)
{
    g_calls.targets.push_back(std::string(address) + " " + std::to_string(port));
    return 1;
}

// The audio manager: one microphone, one speaker, one format.
int __cdecl FakeOneDevice() { return 1; }
int __cdecl FakeDeviceName(int index, char* name, int size)
{
    if (index != 0 || size < 16)
        return 0;
    strcpy(name, "Test audio");
    return 1;
}
int __cdecl FakeFormatName(int index, unsigned char* code, char* name, int size)
{
    if (index != 0 || size < 16)
        return 0;
    *code = 7;
    strcpy(name, "Test format");
    return 1;
}
int __cdecl FakeAudioCapture(int) { return g_calls.audioCaptureResult; }
int __cdecl FakeAudioOk() { return 1; }
int __cdecl FakeAudioInt(int) { return 1; }
int __cdecl FakeGetParam(int, int* value)
{
    *value = 3;
    return 1;
}
int __cdecl FakeSetParam(int, const void*) { return 1; }
int __cdecl FakeAddSource(uint32_t) { return 1; }

// The recorder.
int __cdecl FakeStartRecord(const char* path, const char*)
{
    g_calls.recorder.push_back(std::string("start ") + (path ? path : ""));
    return 1;
}
int __cdecl FakeStopRecord()
{
    g_calls.recorder.push_back("stop");
    return 1;
}
int __cdecl FakeWriteChat(const char* text, uint32_t kind)
{
    g_calls.recorder.push_back("chat " + std::to_string(kind) + " " + text);
    return 1;
}
void __cdecl FakeSetAudioRecord(int, void*, void*) {}

} // namespace

void BindFakeVideo()
{
    FARPROC* e = g_MediaFunctions.entries;
    e[MF_AUDIO_MGR_GetCapDevicesCount] = (FARPROC)&FakeOneDevice;
    e[MF_AUDIO_MGR_GetPlayDevicesCount] = (FARPROC)&FakeOneDevice;
    e[MF_AUDIO_MGR_GetCapDeviceName] = (FARPROC)&FakeDeviceName;
    e[MF_AUDIO_MGR_GetPlayDeviceName] = (FARPROC)&FakeDeviceName;
    e[MF_AUDIO_MGR_GetEncodeFormatCount] = (FARPROC)&FakeOneDevice;
    e[MF_AUDIO_MGR_GetEncodeFormatName] = (FARPROC)&FakeFormatName;
    e[MF_AUDIO_MGR_StartCapture] = (FARPROC)&FakeAudioCapture;
    e[MF_AUDIO_MGR_StartPlay] = (FARPROC)&FakeAudioInt;
    e[MF_AUDIO_MGR_StopCapture] = (FARPROC)&FakeAudioOk;
    e[MF_AUDIO_MGR_StopPlay] = (FARPROC)&FakeAudioOk;
    e[MF_AUDIO_MGR_SetAEC] = (FARPROC)&FakeAudioInt;
    e[MF_AUDIO_MGR_AutoSetFEC] = (FARPROC)&FakeAudioInt;
    e[MF_AUDIO_MGR_SetVolumeControl] = (FARPROC)&FakeAudioInt;
    e[MF_AUDIO_MGR_SetPlayLocal] = (FARPROC)&FakeAudioInt;
    e[MF_AUDIO_MGR_Processer_GetParam] = (FARPROC)&FakeGetParam;
    e[MF_AUDIO_MGR_Processer_SetParam] = (FARPROC)&FakeSetParam;
    e[MF_AUDIO_MGR_AddSource] = (FARPROC)&FakeAddSource;
    e[MF_AUDIO_MGR_SetRecord] = (FARPROC)&FakeSetAudioRecord;
    e[MF_RV_StartRecord] = (FARPROC)&FakeStartRecord;
    e[MF_RV_StopRecord] = (FARPROC)&FakeStopRecord;
    e[MF_RV_WriteChatData] = (FARPROC)&FakeWriteChat;
    e[MF_T_TAKEDevices] = (FARPROC)&FakeTakeDevices;
    e[MF_T_EnablePostProc] = (FARPROC)&FakeEnable;
    e[MF_T_EnableOverlay] = (FARPROC)&FakeVoidInt;
    e[MF_T_S_SetBitRate] = (FARPROC)&FakeVoidInt;
    e[MF_T_S_StartCapture] = (FARPROC)&FakeStartCapture;
    e[MF_T_S_StartPreview] = (FARPROC)&FakeStartPreview;
    e[MF_T_S_SetPreviewPos] = (FARPROC)&FakeSetPreviewPos;
    e[MF_T_S_StopPreview] = (FARPROC)&FakeVoid;
    e[MF_T_S_OnEraseBk] = (FARPROC)&FakeZero;
    e[MF_T_S_SetRecord] = (FARPROC)&FakeSetRecord;
    e[MF_T_S_StartSend] = (FARPROC)&FakeStartSend;
    e[MF_T_R_StartPreview] = (FARPROC)&FakeReceiver;
    e[MF_T_R_BindLocalPort] = (FARPROC)&FakeBind;
    e[MF_T_R_SetPreviewPos] = (FARPROC)&FakeReceiverPos;
    e[MF_T_R_StopPreview] = (FARPROC)&FakeStopReceiver;
    e[MF_T_R_SetRecord] = (FARPROC)&FakeReceiverRecord;
    e[MF_T_R_OnEraseBk] = (FARPROC)&FakeReceiverErase;
    e[MF_T_R_SendTo] = (FARPROC)&FakeSendTo;
}

} // namespace program_panes_test
