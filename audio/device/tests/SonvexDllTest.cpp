#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "DeviceTestSupport.h"
#include "SonvexCallbacks.h"

using namespace SonvexDevice;

// Sonvex.dll as callers load it, on the machine's own devices (under Wine:
// one waveIn and one waveOut device on a null sound card).
namespace {
struct Api
{
    int(__cdecl* Init)(int, int);
    int(__cdecl* Release)();
    int(__cdecl* GetCapDevicesCount)();
    int(__cdecl* GetCapDeviceName)(int, char*, int);
    int(__cdecl* GetPlayDevicesCount)();
    int(__cdecl* GetPlayDeviceName)(int, char*, int);
    int(__cdecl* StartCapture)(int, SONVEX_CAPTURE_CALLBACK, void*);
    void(__cdecl* StopCapture)();
    int(__cdecl* StartPlay)(int, SONVEX_PLAY_CALLBACK, void*);
    void(__cdecl* StopPlay)();
    void(__cdecl* SetAEC)(int);
    void(__cdecl* SetVolumeControl)(int);
};

template <typename T>
void Bind(HMODULE dll, int ordinal, const char* name, T& out)
{
    FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(ordinal));
    ASSERT_NE(nullptr, byOrdinal) << ordinal;
    ASSERT_EQ(byOrdinal, GetProcAddress(dll, name)) << name;
    out = reinterpret_cast<T>(reinterpret_cast<void*>(byOrdinal));
}

class SonvexDll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dll = LoadLibraryA("Sonvex.dll");
        ASSERT_NE(nullptr, dll);
        Bind(dll, 1, "SONVEX_Init", api.Init);
        Bind(dll, 2, "SONVEX_Release", api.Release);
        Bind(dll, 3, "SONVEX_GetCapDevicesCount", api.GetCapDevicesCount);
        Bind(dll, 4, "SONVEX_GetCapDeviceName", api.GetCapDeviceName);
        Bind(dll, 5, "SONVEX_GetPlayDevicesCount", api.GetPlayDevicesCount);
        Bind(dll, 6, "SONVEX_GetPlayDeviceName", api.GetPlayDeviceName);
        Bind(dll, 7, "SONVEX_StartCapture", api.StartCapture);
        Bind(dll, 8, "SONVEX_StopCapture", api.StopCapture);
        Bind(dll, 9, "SONVEX_StartPlay", api.StartPlay);
        Bind(dll, 10, "SONVEX_StopPlay", api.StopPlay);
        Bind(dll, 11, "SONVEX_SetAEC", api.SetAEC);
        Bind(dll, 12, "SONVEX_SetVolumeControl", api.SetVolumeControl);
    }
    void TearDown() override
    {
        if (dll && api.Release)
            api.Release();
        if (dll)
            FreeLibrary(dll);
    }
    HMODULE dll = nullptr;
    Api api = {};
    CallerProbe caller;
};
} // namespace

TEST(SonvexImports, DirectSoundOrdinalsNameTheFunctions)
{
    HMODULE dsound = LoadLibraryA("dsound.dll");
    ASSERT_NE(nullptr, dsound);
    struct Case
    {
        int ordinal;
        const char* name;
    } cases[] = {{2, "DirectSoundEnumerateA"},
                 {6, "DirectSoundCaptureCreate"},
                 {7, "DirectSoundCaptureEnumerateA"},
                 {11, "DirectSoundCreate8"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetProcAddress(dsound, c.name),
                  GetProcAddress(dsound, MAKEINTRESOURCEA(c.ordinal)))
            << c.name;
    FreeLibrary(dsound);
}

TEST_F(SonvexDll, WaveDevicesOpenRunAndStop)
{
    // Under user-mode emulation the library's wave capture through Wine's
    // one device does not start reliably (no block within the wait, and
    // unloading waits on the capture thread): the devices are checked where
    // 32-bit code runs natively.
    if (getenv("HALVERN_EMULATED"))
        GTEST_SKIP() << "wave capture through the library is not reliable under emulation";
    ASSERT_EQ(1, api.Init(0, 16000));
    ASSERT_GE(api.GetCapDevicesCount(), 1);
    ASSERT_GE(api.GetPlayDevicesCount(), 1);
    char name[64];
    EXPECT_GT(api.GetCapDeviceName(0, name, sizeof(name)), 0);
    api.SetAEC(1);
    ASSERT_EQ(1, api.StartPlay(0, &CallerProbe::Play, &caller));
    ASSERT_EQ(1, api.StartCapture(0, &CallerProbe::Capture, &caller));
    EXPECT_TRUE(caller.WaitFor(5, 5, 20000))
        << caller.Captured() << " captured, " << caller.PlayRequests() << " played";
    api.StopCapture();
    api.StopPlay();
    for (int length : caller.CapturedLengths())
        EXPECT_EQ(640, length);
    EXPECT_EQ(1, api.Release());
}

// The test environment gives Wine one sound device (tools/wine-env.sh), which
// DirectSound lists twice in each direction: as the primary device and under
// its own name. Blocks reach the caller only from the device threads, which
// wake on the buffers' position notifications: counted blocks prove that
// the devices were opened and their buffers moved.
TEST_F(SonvexDll, DirectSoundDevicesOpenAndMoveBlocks)
{
    ASSERT_EQ(1, api.Init(1, 16000));
    const int players = api.GetPlayDevicesCount(), recorders = api.GetCapDevicesCount();
    printf("DirectSound: %d play and %d capture devices\n", players, recorders);
    ASSERT_GE(players, 1) << "DirectSound lists no playback device here (tools/wine-env.sh)";
    ASSERT_GE(recorders, 1) << "DirectSound lists no capture device here (tools/wine-env.sh)";
    char name[256];
    EXPECT_GT(api.GetPlayDeviceName(0, name, sizeof(name)), 0);
    EXPECT_GT(api.GetCapDeviceName(0, name, sizeof(name)), 0);

    ASSERT_EQ(1, api.StartPlay(0, &CallerProbe::Play, &caller));
    EXPECT_TRUE(caller.WaitFor(0, 10, 60000)) << caller.PlayRequests() << " blocks played";
    // Capture on the first device, then on the first number past the list,
    // which opens the default device.
    for (int device : {0, recorders}) {
        CallerProbe probe;
        ASSERT_EQ(1, api.StartCapture(device, &CallerProbe::Capture, &probe)) << device;
        EXPECT_TRUE(probe.WaitFor(10, 0, 60000))
            << "device " << device << ": " << probe.Captured() << " blocks captured";
        api.StopCapture();
        for (int length : probe.CapturedLengths())
            EXPECT_EQ(640, length);
        // The first capture after the start: its blocks in the order taken.
        // (A later one may first get near blocks that the echo canceller
        // still held from the capture before, stamped then.)
        if (device != 0)
            continue;
        const std::vector<uint32_t> sequences = probe.CapturedSequences();
        for (size_t i = 1; i < sequences.size(); ++i)
            ASSERT_LT(sequences[i - 1], sequences[i]) << "block " << i;
    }
    // Playback went on while capture started and stopped.
    const int played = caller.PlayRequests();
    EXPECT_TRUE(caller.WaitFor(0, played + 5, 60000)) << caller.PlayRequests() << " blocks played";
    api.StopPlay();
    EXPECT_EQ(1, api.Release());
}

namespace {
DWORD WINAPI FreeProc(void* module)
{
    FreeLibrary(static_cast<HMODULE>(module));
    return 0;
}
} // namespace

// Unloading while devices run must not stop device threads under the loader
// lock: the library stays loaded until its manager is released.
TEST_F(SonvexDll, UnloadWithRunningDevicesNeverHangs)
{
    // Under user-mode emulation the library's wave capture through Wine's
    // one device does not start reliably (no block within the wait, and
    // unloading waits on the capture thread): the devices are checked where
    // 32-bit code runs natively.
    if (getenv("HALVERN_EMULATED"))
        GTEST_SKIP() << "wave capture through the library is not reliable under emulation";
    ASSERT_EQ(1, api.Init(0, 16000));
    ASSERT_EQ(1, api.StartPlay(0, &CallerProbe::Play, &caller));
    ASSERT_EQ(1, api.StartCapture(0, &CallerProbe::Capture, &caller));
    HANDLE thread = CreateThread(nullptr, 0, &FreeProc, dll, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    CloseHandle(thread);
    HMODULE still = GetModuleHandleA("Sonvex.dll");
    ASSERT_EQ(dll, still);
    dll = nullptr; // our reference is gone
    EXPECT_EQ(1, api.Release());
    api.Release = nullptr;
    // The library's own reference goes, and the library with it.
    const DWORD start = GetTickCount();
    while (GetModuleHandleA("Sonvex.dll") && GetTickCount() - start < 3000)
        Sleep(5);
    EXPECT_EQ(nullptr, GetModuleHandleA("Sonvex.dll"));
}
