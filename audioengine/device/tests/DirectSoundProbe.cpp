// Runs RavoT.dll as a caller does, on a system that reports Windows XP (the
// test sets that for this program), and asks for echo cancelling while
// playback and capture run. The library must then rebuild its devices on
// DirectSound's full-duplex object with the capture buffer's echo canceller
// and noise suppressor asked for, and keep both directions moving.
//
// The probe watches the calls it cares about without changing them: it
// loads dsound.dll first and points the export the library binds by name,
// DirectSoundFullDuplexCreate, at a pass-through that notes the capture
// buffer's description and then watches that buffer's GetObjectInPath the
// same way.
//
// Writes "name value" lines to the file named by its argument and exits 0
// when the run went through, 7 when the system does not report NT 5.1, and
// another number naming the step that failed.
#include <cstdio>
#include <cstring>

#include "DsCaptureFx.h"
#include "RavoTModule.h"

using namespace RavoTDevice;

namespace {
volatile LONG g_packets = 0;
volatile LONG g_taps = 0;
void Packet(void*, void*, uint8_t*, int) { InterlockedIncrement(&g_packets); }
int Tap(void*, void*, uint8_t*, int length)
{
    InterlockedIncrement(&g_taps);
    return length;
}

bool WaitMore(volatile LONG& counter, LONG more)
{
    const LONG target = counter + more;
    // Bounded: a minute, reached at once on a machine that keeps up.
    for (int i = 0; i < 3000 && counter < target; ++i)
        Sleep(20);
    return counter >= target;
}

// What the library asked of DirectSound.
struct Seen
{
    LONG fullDuplexCalls = 0;
    HRESULT fullDuplexResult = E_FAIL;
    DWORD captureFlags = 0;
    DWORD effectCount = 0;
    bool echoEffectListed = false;
    bool noiseEffectListed = false;
    LONG echoPathAsked = 0;
    HRESULT echoPathResult = S_OK;
} g_seen;

DsFullDuplexCreateFn g_realFullDuplexCreate = nullptr;
typedef HRESULT(STDMETHODCALLTYPE* GetObjectInPathFn)(IDirectSoundCaptureBuffer8*, REFGUID, DWORD,
                                                      REFGUID, LPVOID*);
GetObjectInPathFn g_realGetObjectInPath = nullptr;
// IUnknown (3), GetCaps, GetCurrentPosition, GetFormat, GetStatus,
// Initialize, Lock, Start, Stop, Unlock, then GetObjectInPath.
constexpr int kGetObjectInPathSlot = 12;

bool WriteWord(void** at, void* value)
{
    DWORD old = 0;
    if (!VirtualProtect(at, sizeof(void*), PAGE_EXECUTE_READWRITE, &old))
        return false;
    *at = value;
    VirtualProtect(at, sizeof(void*), old, &old);
    return true;
}

HRESULT STDMETHODCALLTYPE WatchGetObjectInPath(IDirectSoundCaptureBuffer8* self, REFGUID object,
                                               DWORD index, REFGUID iid, LPVOID* out)
{
    HRESULT hr = g_realGetObjectInPath(self, object, index, iid, out);
    if (IsEqualGUID(object, kGUID_DSCFX_CLASS_AEC)) {
        InterlockedIncrement(&g_seen.echoPathAsked);
        g_seen.echoPathResult = hr;
    }
    return hr;
}

HRESULT WINAPI WatchFullDuplexCreate(LPCGUID captureDevice, LPCGUID renderDevice,
                                     LPCDSCBUFFERDESC captureDesc, LPCDSBUFFERDESC renderDesc,
                                     HWND window, DWORD level, IDirectSoundFullDuplex** duplex,
                                     IDirectSoundCaptureBuffer8** captureBuffer,
                                     IDirectSoundBuffer8** renderBuffer, LPUNKNOWN outer)
{
    InterlockedIncrement(&g_seen.fullDuplexCalls);
    if (captureDesc) {
        g_seen.captureFlags = captureDesc->dwFlags;
        g_seen.effectCount = captureDesc->dwFXCount;
        for (DWORD i = 0; captureDesc->lpDSCFXDesc && i < captureDesc->dwFXCount; ++i) {
            g_seen.echoEffectListed |=
                IsEqualGUID(captureDesc->lpDSCFXDesc[i].guidDSCFXClass, kGUID_DSCFX_CLASS_AEC) != 0;
            g_seen.noiseEffectListed |=
                IsEqualGUID(captureDesc->lpDSCFXDesc[i].guidDSCFXClass, kGUID_DSCFX_CLASS_NS) != 0;
        }
    }
    HRESULT hr = g_realFullDuplexCreate(captureDevice, renderDevice, captureDesc, renderDesc,
                                        window, level, duplex, captureBuffer, renderBuffer, outer);
    g_seen.fullDuplexResult = hr;
    if (SUCCEEDED(hr) && captureBuffer && *captureBuffer) {
        void** table = *reinterpret_cast<void***>(*captureBuffer);
        if (table[kGetObjectInPathSlot] != reinterpret_cast<void*>(&WatchGetObjectInPath)) {
            g_realGetObjectInPath =
                reinterpret_cast<GetObjectInPathFn>(table[kGetObjectInPathSlot]);
            WriteWord(&table[kGetObjectInPathSlot], reinterpret_cast<void*>(&WatchGetObjectInPath));
        }
    }
    return hr;
}

// Points the named export of the module at another function of this
// process (addresses of a 32-bit process: the offset wraps round).
bool RedirectExport(HMODULE module, const char* name, void* to, void** real)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    auto ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    auto functions = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (strcmp(reinterpret_cast<const char*>(base + names[i]), name) != 0)
            continue;
        DWORD* slot = &functions[ordinals[i]];
        *real = base + *slot;
        DWORD old = 0;
        if (!VirtualProtect(slot, sizeof(DWORD), PAGE_READWRITE, &old))
            return false;
        *slot =
            static_cast<DWORD>(reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(base));
        VirtualProtect(slot, sizeof(DWORD), old, &old);
        return reinterpret_cast<void*>(GetProcAddress(module, name)) == to;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    FILE* out = fopen(argv[1], "w");
    if (!out)
        return 2;
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info) || info.dwMajorVersion != 5 || info.dwMinorVersion != 1)
        return 7;

    RavoTModule t;
    if (!t.Load() || !t.Init(0))
        return 3;
    // Echo cancelling off: the wave devices, and no DirectSound.
    if (!t.StartPlay(-1) || !t.StartCapture(0, 3, nullptr, &Packet))
        return 4;
    t.SetPlayCallback(nullptr, &Tap);
    if (!WaitMore(g_packets, 3) || !WaitMore(g_taps, 3))
        return 5;
    fprintf(out, "dsound_before %d\n", GetModuleHandleA("dsound.dll") != nullptr ? 1 : 0);

    HMODULE dsound = LoadLibraryA("dsound.dll");
    void* real = nullptr;
    if (!dsound || !RedirectExport(dsound, "DirectSoundFullDuplexCreate",
                                   reinterpret_cast<void*>(&WatchFullDuplexCreate), &real))
        return 6;
    g_realFullDuplexCreate = reinterpret_cast<DsFullDuplexCreateFn>(real);

    t.SetAEC(1);
    fprintf(out, "full_duplex_calls %ld\n", g_seen.fullDuplexCalls);
    fprintf(out, "full_duplex_result %08lx\n", static_cast<unsigned long>(g_seen.fullDuplexResult));
    fprintf(out, "capture_flags %08lx\n", g_seen.captureFlags);
    fprintf(out, "effect_count %lu\n", g_seen.effectCount);
    fprintf(out, "echo_effect_listed %d\n", g_seen.echoEffectListed ? 1 : 0);
    fprintf(out, "noise_effect_listed %d\n", g_seen.noiseEffectListed ? 1 : 0);
    fprintf(out, "echo_path_asked %ld\n", g_seen.echoPathAsked);
    fprintf(out, "echo_path_result %08lx\n", static_cast<unsigned long>(g_seen.echoPathResult));
    // Both directions run again on DirectSound.
    fprintf(out, "packets_after %d\n", WaitMore(g_packets, 3) ? 1 : 0);
    fprintf(out, "taps_after %d\n", WaitMore(g_taps, 3) ? 1 : 0);
    // Echo cancelling off again: back on the wave devices, still moving.
    t.SetAEC(0);
    fprintf(out, "packets_off %d\n", WaitMore(g_packets, 3) ? 1 : 0);
    t.StopCapture();
    t.StopPlay();
    t.Release();
    t.Unload();
    fclose(out);
    FreeLibrary(dsound);
    return 0;
}
