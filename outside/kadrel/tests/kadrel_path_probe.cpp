// A program whose audio manager lies in another folder than itself, as the
// installed client has it: loads Kadrel.dll from the folder given by its
// full path and starts it on tone devices (it loads the engine Ravo.dll
// then), and prints the full path of the Ravo.dll it took (nothing when it
// took none).
//   kadrel_path_probe.exe <media folder>
// Exit 0; 2 when Kadrel.dll or its start could not be had.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string media = argv[1];
    if (!media.empty() && media.back() != '\\')
        media += '\\';
    // Tone devices: the test needs no sound card.
    SetEnvironmentVariableA("KADREL_TEST_TONE", "440,8000");
    HMODULE kadrel =
        LoadLibraryExA((media + "Kadrel.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!kadrel)
        return 2;
    typedef int(__cdecl * Init)(int, int);
    typedef int(__cdecl * Release)();
    Init init =
        reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(kadrel, "AUDIO_MGR_Init")));
    Release release = reinterpret_cast<Release>(
        reinterpret_cast<void*>(GetProcAddress(kadrel, "AUDIO_MGR_Release")));
    if (!init || !release)
        return 2;
    const int started = init(0, 8000);
    char engine[MAX_PATH] = {};
    HMODULE ravo = GetModuleHandleA("Ravo.dll");
    if (ravo && GetModuleFileNameA(ravo, engine, MAX_PATH))
        printf("%s\n", engine);
    fflush(stdout);
    if (started)
        release();
    return started ? 0 : 2;
}
