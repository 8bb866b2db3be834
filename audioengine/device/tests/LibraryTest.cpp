#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <map>
#include <set>

#include "DsCaptureFx.h"
#include "RavoTModule.h"

namespace {
struct Counter
{
    std::atomic<int> packets{0};
    std::atomic<int> badKind{0};
    std::atomic<int> taps{0};
    std::atomic<int> refused{0};
    // Each coded packet goes back in as the stream of source 5, as a peer's
    // packets would.
    int(__cdecl* writeSource)(DWORD, uint8_t*, int) = nullptr;
    static void Packet(void* context, void*, uint8_t* packet, int length)
    {
        Counter* self = static_cast<Counter*>(context);
        if (length < 6 || (packet[0] & 0x0F) != 6)
            self->badKind++;
        if (self->writeSource && self->writeSource(5, packet, length) != 1)
            self->refused++;
        self->packets++;
    }
    static int Tap(void* context, void*, uint8_t*, int length)
    {
        static_cast<Counter*>(context)->taps++;
        return length;
    }
};

bool WaitUntil(const std::atomic<int>& value, int atLeast, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (value.load() < atLeast) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(5);
    }
    return true;
}

class RavoTLibrary : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(t.Load()); }
    void TearDown() override { t.Unload(); }
    RavoTModule t;
};
} // namespace

TEST_F(RavoTLibrary, ExportsThirtyTwoOrdinalsAndNoNames)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(t.module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    EXPECT_EQ(0u, exp->NumberOfNames);
    EXPECT_EQ(1u, exp->Base);
    EXPECT_EQ(32u, exp->NumberOfFunctions);
    auto functions = reinterpret_cast<const DWORD*>(base + exp->AddressOfFunctions);
    std::set<DWORD> distinct;
    for (DWORD i = 0; i < exp->NumberOfFunctions; ++i) {
        EXPECT_NE(0u, functions[i]) << "ordinal " << i + 1;
        distinct.insert(functions[i]);
    }
    EXPECT_EQ(32u, distinct.size());
    EXPECT_EQ(nullptr, GetProcAddress(t.module, "SONVEX_Init"));
    EXPECT_EQ(nullptr, GetProcAddress(t.module, MAKEINTRESOURCEA(33)));
}

TEST_F(RavoTLibrary, PlaysAndCapturesThroughTheEngineOnTheWaveDevices)
{
    EXPECT_EQ(0, t.GetEncodeFormatCount()); // no manager yet
    ASSERT_EQ(1, t.Init(0));
    EXPECT_EQ(5, t.GetEncodeFormatCount());
    EXPECT_EQ(5, t.GetFECModeCount());
    char name[64];
    EXPECT_EQ(13, t.GetEncodeFormatName(3, name, sizeof(name)));
    EXPECT_STREQ("G7221,24 kbps", name);
    ASSERT_GE(t.GetCapDevicesCount(), 1);
    ASSERT_GE(t.GetPlayDevicesCount(), 1);
    EXPECT_GT(t.GetCapDeviceName(0, name, sizeof(name)), 0);

    Counter c;
    ASSERT_EQ(1, t.StartPlay(-1));
    t.SetPlayCallback(&c, &Counter::Tap);
    WAVEFORMATEX f;
    memset(&f, 0, sizeof(f));
    t.GetPlayFormat(&f);
    EXPECT_EQ(8000u, f.nSamplesPerSec);
    EXPECT_EQ(16u, f.wBitsPerSample);
    EXPECT_TRUE(WaitUntil(c.taps, 3, 3000));
    EXPECT_EQ(1, t.AddSource(5));
    EXPECT_EQ(0, t.AddSource(5));
    uint8_t packet[16] = {6};
    EXPECT_EQ(0, t.WriteSource(6, packet, sizeof(packet))); // no such source

    c.writeSource = t.WriteSource;
    ASSERT_EQ(1, t.StartCapture(0, 3, &c, &Counter::Packet));
    EXPECT_TRUE(WaitUntil(c.packets, 3, 3000));
    EXPECT_EQ(0, c.badKind.load());
    EXPECT_EQ(0, c.refused.load());
    uint8_t state[64] = {0};
    EXPECT_EQ(1, t.GetNetState(5, state, nullptr));
    EXPECT_EQ(0, t.GetNetState(6, state, nullptr));
    // Echo cancelling on and off on this system keeps both directions going.
    t.SetAEC(1);
    int before = c.packets.load();
    EXPECT_TRUE(WaitUntil(c.packets, before + 3, 3000));
    t.SetAEC(0);
    EXPECT_EQ(1, t.StopCapture());
    t.StopPlay();
    EXPECT_EQ(1, t.Release());
    EXPECT_EQ(0, t.StartPlay(-1)); // released: no manager
}

// Unloading with the devices running leaves the library loaded and working;
// after SONVEX_Release it goes.
class RavoTUnload : public ::testing::TestWithParam<const char*>
{};

namespace {
// Makes Wine report NT 5.1 to the named program while the object lives (the
// setting of this test's own prefix).
class ProbeAsXp
{
public:
    explicit ProbeAsXp(const char* program = "ravot_unload_probe.exe")
        : m_key(std::string("Software\\Wine\\AppDefaults\\") + program)
    {
        m_ok = RegCreateKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                               nullptr, &m_handle, nullptr) == ERROR_SUCCESS &&
               RegSetValueExA(m_handle, "Version", 0, REG_SZ,
                              reinterpret_cast<const BYTE*>("winxp"), 6) == ERROR_SUCCESS;
    }
    ~ProbeAsXp()
    {
        if (m_handle)
            RegCloseKey(m_handle);
        RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str());
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_key;
    HKEY m_handle = nullptr;
    bool m_ok = false;
};

// Runs a program of the test's folder with its arguments and returns its
// exit code: 98 when it did not start, 99 when it did not end in time.
DWORD RunProgram(const std::string& commandLine, DWORD timeoutMs)
{
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return 98;
    DWORD wait = WaitForSingleObject(pi.hProcess, timeoutMs);
    if (wait != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}
} // namespace

TEST_P(RavoTUnload, UnloadIsSafeWithOrWithoutRelease)
{
    std::unique_ptr<ProbeAsXp> xp;
    if (strcmp(GetParam(), "rebuilt") == 0) {
        xp.reset(new ProbeAsXp());
        ASSERT_TRUE(xp->Ok());
    }
    const DWORD code = RunProgram(std::string("ravot_unload_probe.exe ") + GetParam(), 20000);
    ASSERT_NE(98u, code) << "the probe did not start";
    ASSERT_NE(99u, code) << "the probe did not end";
    if (code == 7)
        GTEST_SKIP() << "the probe does not run as NT 5.1 here";
    EXPECT_EQ(0u, code);
}

INSTANTIATE_TEST_SUITE_P(Ways, RavoTUnload,
                         ::testing::Values("release", "running", "rebuilt", "late"));

namespace {
std::map<std::string, std::string> ReadNotes(const std::string& path)
{
    std::map<std::string, std::string> notes;
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return notes;
    char row[256];
    while (fgets(row, sizeof row, f)) {
        std::string line = row;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const size_t blank = line.find(' ');
        if (blank != std::string::npos)
            notes[line.substr(0, blank)] = line.substr(blank + 1);
    }
    fclose(f);
    return notes;
}
} // namespace

// Windows XP with DirectSound: echo cancelling asked for while playback and
// capture run rebuilds the devices on DirectSound's full-duplex object with
// the capture buffer's echo canceller and noise suppressor, and asks the
// buffer for the echo canceller. Under Wine the full-duplex object opens on
// the environment's sound device and the effect is not there: the devices
// run without it.
TEST(RavoTOnXp, EchoCancellingTakesTheCaptureEffectPathOfDirectSound)
{
    ProbeAsXp xp("ravot_directsound_probe.exe");
    ASSERT_TRUE(xp.Ok());
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string notesPath =
        std::string(temp) + "ravot_ds_" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(notesPath.c_str());
    const DWORD code = RunProgram("ravot_directsound_probe.exe \"" + notesPath + "\"", 120000);
    const std::map<std::string, std::string> notes = ReadNotes(notesPath);
    DeleteFileA(notesPath.c_str());
    ASSERT_NE(7u, code) << "the probe does not run as Windows XP";
    ASSERT_EQ(0u, code) << "the probe stopped at its step " << code;
    auto note = [&](const char* name) {
        auto it = notes.find(name);
        return it == notes.end() ? std::string("(none)") : it->second;
    };
    // The wave devices ran without DirectSound.
    EXPECT_EQ("0", note("dsound_before"));
    // Once for playback, and again when capture starts on another codec row
    // than the device was made with.
    const int devices = atoi(note("full_duplex_calls").c_str());
    EXPECT_GE(devices, 1);
    EXPECT_EQ("00000000", note("full_duplex_result"));
    const unsigned long flags = strtoul(note("capture_flags").c_str(), nullptr, 16);
    EXPECT_EQ(static_cast<unsigned long>(DSCBCAPS_CTRLFX), flags & DSCBCAPS_CTRLFX)
        << note("capture_flags");
    EXPECT_EQ("2", note("effect_count"));
    EXPECT_EQ("1", note("echo_effect_listed"));
    EXPECT_EQ("1", note("noise_effect_listed"));
    // Every device made asks its capture buffer for the echo canceller.
    EXPECT_EQ(std::to_string(devices), note("echo_path_asked"));
    const HRESULT answer =
        static_cast<HRESULT>(strtoul(note("echo_path_result").c_str(), nullptr, 16));
    printf("The capture buffer's echo canceller: %08lx %s\n", static_cast<unsigned long>(answer),
           RavoTDevice::DsErrorText(answer));
    EXPECT_EQ("1", note("packets_after"));
    EXPECT_EQ("1", note("taps_after"));
    EXPECT_EQ("1", note("packets_off"));
}

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// The media libraries lie in another folder than the program that loads
// them, as installed: each loads what lies beside it (RavoT the engine, the
// engine its plug-in) by its full path, never a library of that name in the
// current folder, where a peer's file may have been saved.
TEST(RavoTLibraryPaths, TheEngineAndItsPlugInComeFromBesideThemNeverTheCurrentFolder)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string base =
        std::string(temp) + "libpaths_" + std::to_string(GetCurrentProcessId());
    const std::string program = base + "_program\\", media = base + "_media\\",
                      current = base + "_current\\";
    for (const std::string& folder : {program, media, current})
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS)
            << folder;
    const std::string bin = ProgramFolder();
    ASSERT_TRUE(CopyFileA((bin + "library_path_probe.exe").c_str(),
                          (program + "library_path_probe.exe").c_str(), FALSE));
    for (const char* name : {"RavoT.dll", "Ravo.dll", "Tamsel.dll"})
        ASSERT_TRUE(CopyFileA((bin + name).c_str(), (media + name).c_str(), FALSE)) << name;
    // Planted where the program runs: libraries of the same names.
    ASSERT_TRUE(CopyFileA((bin + "Ravo.dll").c_str(), (current + "Ravo.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((bin + "Tamsel.dll").c_str(), (current + "Tamsel.DLL").c_str(), FALSE));

    const std::string out = base + "_modules.txt";
    DeleteFileA(out.c_str());
    // The folder without its last backslash, which would escape the quote.
    std::string command = "\"" + program + "library_path_probe.exe\" \"" +
                          media.substr(0, media.size() - 1) + "\" \"" + out + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               current.c_str(), &si, &pi));
    const DWORD wait = WaitForSingleObject(pi.hProcess, 30000);
    if (wait != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    ASSERT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), wait);
    ASSERT_EQ(0u, code);

    std::vector<std::string> loaded;
    FILE* f = fopen(out.c_str(), "r");
    ASSERT_NE(nullptr, f);
    char row[MAX_PATH + 2];
    while (fgets(row, sizeof row, f)) {
        std::string path = row;
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
            path.pop_back();
        loaded.push_back(Lower(path));
    }
    fclose(f);
    const std::vector<std::string> expected = {Lower(media + "Ravo.dll"),
                                               Lower(media + "Tamsel.dll")};
    for (const std::string& e : expected)
        EXPECT_NE(loaded.end(), std::find(loaded.begin(), loaded.end(), e)) << e;
    EXPECT_EQ(2u, loaded.size());
    for (const std::string& path : loaded)
        EXPECT_NE(0u, path.find(Lower(current))) << path << " was taken from the current folder";

    for (const char* name : {"RavoT.dll", "Ravo.dll", "Tamsel.dll"})
        DeleteFileA((media + name).c_str());
    DeleteFileA((current + "Ravo.dll").c_str());
    DeleteFileA((current + "Tamsel.DLL").c_str());
    DeleteFileA((program + "library_path_probe.exe").c_str());
    DeleteFileA(out.c_str());
    for (const std::string& folder : {program, media, current})
        RemoveDirectoryA(folder.c_str());
}
