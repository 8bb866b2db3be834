// Each of the eight libraries exports its interface and nothing more: the
// names and ordinals its callers bind, read from the export directory the
// loader uses.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CModuleExports.h"

namespace {

enum class Binding {
    ByName,          // names; the ordinals are the linker's
    ByNameAtOrdinal, // names at ordinals 1, 2, ... in the table's order
    ByOrdinalOnly,   // ordinals 1, 2, ... in the table's order, no names
};

struct Library
{
    const char* file;
    Binding binding;
    std::vector<const char*> exports;
};

const Library kLibraries[] = {
    {"Dravom.dll",
     Binding::ByNameAtOrdinal,
     {"T_EnableOverlay",   "T_EnablePostProc",     "T_GetDefImgProcSetting",
      "T_R_BindLocalPort", "T_R_OnEraseBk",        "T_R_SavePicture",
      "T_R_SendTo",        "T_R_SetPreviewPos",    "T_R_SetRecord",
      "T_R_SetRender",     "T_R_StartPreview",     "T_R_StopPreview",
      "T_R_StopReceive",   "T_S_GetVideoSource",   "T_S_OnEraseBk",
      "T_S_SavePicture",   "T_S_SetBitRate",       "T_S_SetPreviewPos",
      "T_S_SetRecord",     "T_S_SetRender",        "T_S_SetVideoSourceIndex",
      "T_S_SetVideoWidth", "T_S_ShowPropertyPage", "T_S_StartCapture",
      "T_S_StartPreview",  "T_S_StartSend",        "T_S_StopCapture",
      "T_S_StopPreview",   "T_S_StopSend",         "T_SetImgProcSetting",
      "T_TAKEDevices",     "T_TAKEEncoders"}},
    {"SonvexFilter.dll",
     Binding::ByName,
     {"AUDIO_MIX_16",
      "AUDIO_MIX_8",
      "Sonvex_SourceGroup_Create",
      "Sonvex_SourceGroup_SourceIsExist",
      "Sonvex_SourceGroup_AddSource",
      "Sonvex_SourceGroup_RemoveSource",
      "Sonvex_SourceGroup_WriteSource",
      "Sonvex_SourceGroup_SetSourceVolume",
      "Sonvex_SourceGroup_GetSourceVolume",
      "Sonvex_SourceGroup_EnableSourceCalEnergy",
      "Sonvex_SourceGroup_GetSourceEnergy",
      "Sonvex_SourceGroup_ReadData",
      "Sonvex_SourceGroup_GetEnergy",
      "Sonvex_SourceGroup_EnableCalEnergy",
      "Sonvex_SourceGroup_EnableLocal",
      "Sonvex_SourceGroup_Destroy",
      "Sonvex_SourceGroup_GetNetState",
      "Sonvex_Processer_Create",
      "Sonvex_Processer_SetParam",
      "Sonvex_Processer_GetParam",
      "Sonvex_Processer_Process",
      "Sonvex_Processer_Destroy",
      "Sonvex_GetEncodeFormatCount",
      "Sonvex_GetEncodeFormatName",
      "Sonvex_GetEncodeFormatIn",
      "Sonvex_GetEncodeBlockSize"}},
    {"Sonvex.dll",
     Binding::ByNameAtOrdinal,
     {"SONVEX_Init", "SONVEX_Release", "SONVEX_GetCapDevicesCount", "SONVEX_GetCapDeviceName",
      "SONVEX_GetPlayDevicesCount", "SONVEX_GetPlayDeviceName", "SONVEX_StartCapture",
      "SONVEX_StopCapture", "SONVEX_StartPlay", "SONVEX_StopPlay", "SONVEX_SetAEC",
      "SONVEX_SetVolumeControl"}},
    {"Ravo.dll",
     Binding::ByOrdinalOnly,
     {"AUDIO_MIX_16",
      "AUDIO_MIX_8",
      "Sonvex_Source_Create",
      "Sonvex_Source_WriteData",
      "Sonvex_Source_ReadData",
      "Sonvex_Source_SetVolume",
      "Sonvex_Source_GetVolume",
      "Sonvex_Source_EnableCalEnergy",
      "Sonvex_Source_GetEnergy",
      "Sonvex_Source_Destroy",
      "Sonvex_SourceGroup_Create",
      "Sonvex_SourceGroup_SourceIsExist",
      "Sonvex_SourceGroup_AddSource",
      "Sonvex_SourceGroup_RemoveSource",
      "Sonvex_SourceGroup_WriteSource",
      "Sonvex_SourceGroup_SetSourceVolume",
      "Sonvex_SourceGroup_GetSourceVolume",
      "Sonvex_SourceGroup_EnableSourceCalEnergy",
      "Sonvex_SourceGroup_GetSourceEnergy",
      "Sonvex_SourceGroup_WriteLocal",
      "Sonvex_SourceGroup_ReadData",
      "Sonvex_SourceGroup_GetEnergy",
      "Sonvex_SourceGroup_EnableCalEnergy",
      "Sonvex_SourceGroup_EnableLocal",
      "Sonvex_SourceGroup_Destroy",
      "Sonvex_SourceGroup_GetNetState",
      "Sonvex_Processer_Create",
      "Sonvex_Processer_SetDenoise",
      "Sonvex_Processer_SetAGC",
      "Sonvex_Processer_EnableSilenceDetect",
      "Sonvex_Processer_SetFECMode",
      "Sonvex_GetFECModeCount",
      "Sonvex_Processer_SetDenoiseChain",
      "Sonvex_Processer_EnableCalEnergy",
      "Sonvex_Processer_GetEnergy",
      "Sonvex_Processer_Process",
      "Sonvex_Processer_Destroy",
      "Sonvex_GetEncodeFormatCount",
      "Sonvex_GetEncodeFormatName",
      "Sonvex_GetEncodeFormatIn",
      "Sonvex_GetEncodeBlockSize"}},
    {"RavoT.dll",
     Binding::ByOrdinalOnly,
     {"SONVEX_Init",
      "SONVEX_Release",
      "SONVEX_GetCapDevicesCount",
      "SONVEX_GetCapDeviceName",
      "SONVEX_GetPlayDevicesCount",
      "SONVEX_GetPlayDeviceName",
      "SONVEX_GetEncodeFormatCount",
      "SONVEX_GetEncodeFormatName",
      "SONVEX_StartCapture",
      "SONVEX_SetDenoise",
      "SONVEX_EnableSilenceDetect",
      "SONVEX_SetFECMode",
      "SONVEX_GetFECModeCount",
      "SONVEX_SetDenoiseChain",
      "SONVEX_SetAEC",
      "SONVEX_SetAGC",
      "SONVEX_GetCapEnergy",
      "SONVEX_StopCapture",
      "SONVEX_StartPlay",
      "SONVEX_SetPlayLocal",
      "SONVEX_GetPlayEnergy",
      "SONVEX_StopPlay",
      "SONVEX_SourceIsExist",
      "SONVEX_AddSource",
      "SONVEX_RemoveSource",
      "SONVEX_WriteSource",
      "SONVEX_GetSourceVolume",
      "SONVEX_SetSourceVolume",
      "SONVEX_GetSourceEnergy",
      "SONVEX_GetNetState",
      "SONVEX_SetPlayCallback",
      "SONVEX_GetPlayFormat"}},
    {"Orvane.dll", Binding::ByName, {"Zeltor_StartServer", "Zeltor_CloseServer"}},
    {"Caskel.dll",
     Binding::ByNameAtOrdinal,
     {"RV_StartRecord",      "RV_WriteAudioData", "RV_WriteVideoData",
      "RV_WriteBoardData",   "RV_WriteFile",      "RV_WriteCommadnData",
      "RV_WriteChatData",    "RV_StopRecord",     "RV_AddVideo",
      "RV_DelVideo",         "RV_FloatVideo",     "RV_FullVideo",
      "RV_MainVideo",        "RV_LastVideo",      "RV_SwapVideo",
      "RV_ShowVideoWnd",     "RV_ShowBoardWnd",   "RV_ShowChatWnd",
      "RV_SplitVideoWnd",    "RV_GetErrorMsg",    "RV_ResetError",
      "RV_AddAudio",         "RV_DelAudio",       "PV_StartPlay",
      "PV_GetMeetingName",   "PV_GetMeetingDate", "PV_GetTotalTime",
      "PV_GetCurTime",       "PV_SetCurTime",     "PV_Pause",
      "PV_Resume",           "PV_StopPlay",       "PV_SetWindowRect",
      "PV_GetFileTotalTime", "PV_StartConvert",   "PV_StopConvert"}},
    {"Wendra.dll",
     Binding::ByName,
     {"QNT_Install", "QNT_UnInstall", "QNT_Init", "QNT_Print", "QNT_GetStatus", "QNT_GetPages",
      "QNT_GetFileName", "QNT_GetBmpSize", "QNT_SetBmpSize", "QNT_Release"}},
};

// One line per export as the library's table binds it: "@ordinal name",
// "@ordinal" or "name".
std::string Line(Binding binding, DWORD ordinal, const std::string& name)
{
    if (binding == Binding::ByName)
        return name.empty() ? "@" + std::to_string(ordinal) + " without a name" : name;
    return "@" + std::to_string(ordinal) + (name.empty() ? "" : " " + name);
}

std::vector<std::string> Expected(const Library& lib)
{
    std::vector<std::string> lines;
    DWORD ordinal = 1;
    for (const char* name : lib.exports) {
        lines.push_back(
            Line(lib.binding, ordinal, lib.binding == Binding::ByOrdinalOnly ? "" : name));
        ++ordinal;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Actual(const Library& lib,
                                const std::vector<CModuleExports::Entry>& entries)
{
    std::vector<std::string> lines;
    for (const CModuleExports::Entry& e : entries)
        lines.push_back(Line(lib.binding, e.ordinal, e.name));
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(LibraryExports, EachLibraryExportsItsTableAndNothingMore)
{
    for (const Library& lib : kLibraries) {
        SCOPED_TRACE(lib.file);
        std::vector<CModuleExports::Entry> entries;
        ASSERT_TRUE(CModuleExports::ReadFile(lib.file, entries)) << GetLastError();
        EXPECT_EQ(Expected(lib), Actual(lib, entries));
    }
}

// The loader finds a named export at its ordinal and by its name alike.
TEST(LibraryExports, NamesAndOrdinalsReachTheSameFunction)
{
    for (const Library& lib : kLibraries) {
        if (lib.binding != Binding::ByNameAtOrdinal)
            continue;
        SCOPED_TRACE(lib.file);
        HMODULE module = LoadLibraryExA(lib.file, nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(nullptr, module) << GetLastError();
        WORD ordinal = 1;
        for (const char* name : lib.exports) {
            FARPROC byName = GetProcAddress(module, name);
            EXPECT_NE(nullptr, byName) << name;
            EXPECT_EQ(byName, GetProcAddress(module, MAKEINTRESOURCEA(ordinal))) << name;
            ++ordinal;
        }
        FreeLibrary(module);
    }
}
