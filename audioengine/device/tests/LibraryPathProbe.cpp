// A program whose media libraries lie in another folder than itself, as the
// installed client has them: loads RavoT.dll from the folder given, by its
// full path, starts it (it loads the engine Ravo.dll beside itself), then
// makes the engine build a source group of stereo output (it loads the
// voice-enhancement plug-in Tamsel.dll beside itself). Prints the full path
// of every module named Ravo.dll or Tamsel.dll in the process, one a line,
// into the file given.
//   library_path_probe.exe <media folder> <output file>
// Exit 0, 2 when RavoT.dll or its start could not be had.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintModules(FILE* out)
{
    typedef BOOL(WINAPI * Enum)(HANDLE, HMODULE*, DWORD, DWORD*);
    Enum enumerate = reinterpret_cast<Enum>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32EnumProcessModules")));
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!enumerate || !enumerate(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return;
    for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
        char path[MAX_PATH] = {};
        if (!GetModuleFileNameA(modules[i], path, MAX_PATH))
            continue;
        const char* slash = strrchr(path, '\\');
        const char* base = slash ? slash + 1 : path;
        if (_stricmp(base, "Ravo.dll") == 0 || _stricmp(base, "Tamsel.dll") == 0)
            fprintf(out, "%s\n", path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    std::string media = argv[1];
    if (!media.empty() && media.back() != '\\')
        media += '\\';
    HMODULE ravot =
        LoadLibraryExA((media + "RavoT.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!ravot)
        return 2;
    typedef int(__cdecl * Init)(int);
    Init init =
        reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(ravot, MAKEINTRESOURCEA(1))));
    if (!init)
        return 2;
    init(0);
    // The engine by its full path (the one RavoT took, when it took that).
    HMODULE ravo =
        LoadLibraryExA((media + "Ravo.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    typedef void*(__cdecl * GroupCreate)(const WAVEFORMATEX*);
    GroupCreate create = ravo ? reinterpret_cast<GroupCreate>(reinterpret_cast<void*>(
                                    GetProcAddress(ravo, MAKEINTRESOURCEA(11))))
                              : nullptr;
    if (create) {
        WAVEFORMATEX stereo = {};
        stereo.wFormatTag = WAVE_FORMAT_PCM;
        stereo.nChannels = 2;
        stereo.nSamplesPerSec = 16000;
        stereo.wBitsPerSample = 16;
        stereo.nBlockAlign = 4;
        stereo.nAvgBytesPerSec = 64000;
        create(&stereo);
    }
    FILE* out = fopen(argv[2], "w");
    if (!out)
        return 2;
    PrintModules(out);
    fclose(out);
    return 0;
}
