#pragma once
// The play engine driven from a test: a clock the test moves (or that jumps
// to the end of every wait), a fake set of windows that keeps what it is
// handed, an owner window counting the end and error messages, recordings
// built block by block, and a whole replay of a file.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "CRecordPlayer.h"
#include "PlayerMessages.h"
#include "RecordingFixture.h"

// A clock that moves only when the test says so (manual), or that jumps
// straight to the end of every wait (instant).
class TestClock : public IPlayClock
{
public:
    explicit TestClock(bool instant) : m_instant(instant)
    {
        m_tick = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    ~TestClock() override { CloseHandle(m_tick); }
    uint32_t Now() override { return m_now.load(); }
    DWORD Wait(DWORD count, const HANDLE* events, uint32_t ms) override
    {
        ++m_waits;
        if (m_instant) {
            DWORD r = WaitForMultipleObjects(count, events, FALSE, 0);
            if (r < WAIT_OBJECT_0 + count)
                return r - WAIT_OBJECT_0;
            m_now += ms;
            return WAIT_TIMEOUT;
        }
        HANDLE all[4];
        for (DWORD i = 0; i < count; ++i)
            all[i] = events[i];
        all[count] = m_tick;
        DWORD r = WaitForMultipleObjects(count + 1, all, FALSE, 5000);
        if (r < WAIT_OBJECT_0 + count)
            return r - WAIT_OBJECT_0;
        return WAIT_TIMEOUT;
    }
    void Advance(uint32_t ms)
    {
        m_now += ms;
        SetEvent(m_tick);
    }
    int Waits() const { return m_waits.load(); }

private:
    bool m_instant;
    std::atomic<uint32_t> m_now{1000000};
    std::atomic<int> m_waits{0};
    HANDLE m_tick;
};

struct Dispatched
{
    uint32_t kind;
    uint32_t at; // the clock when it was handed over
    Bytes bytes;
};

class FakeSink : public IPlayerSink
{
public:
    explicit FakeSink(TestClock& clock) : m_clock(clock) {}
    int Build(HWND) override
    {
        ++built;
        return buildResult;
    }
    void DestroyChildren() override { ++destroyed; }
    int SetLayoutRect(int l, int t, int r, int b) override
    {
        layout = {l, t, r, b};
        return 1;
    }
    void Clear() override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_seen.push_back(Dispatched{0, m_clock.Now(), {}});
        ++clears;
    }
    void ShowNotice(const char* text) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        notices.push_back(text);
    }
    std::vector<std::string> Notices()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return notices;
    }
    void ShowScanProgress(uint32_t percent) override
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            progress.push_back(percent);
            // The thread the windows are told on: the play thread, never
            // the caller's.
            progressThreads.push_back(GetCurrentThreadId());
        }
        // Held at the start of the search until the test lets it go.
        if (holdScan && percent == 0) {
            held = true;
            if (WaitForSingleObject(holdScan, 20000) != WAIT_OBJECT_0)
                heldTooLong = true;
        }
    }
    HANDLE holdScan = nullptr;
    std::atomic<bool> held{false};
    std::atomic<bool> heldTooLong{false};
    std::vector<uint32_t> Progress()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return progress;
    }
    std::vector<DWORD> ProgressThreads()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return progressThreads;
    }
    void SetPlaybackTap(bool on) override { tap = on; }
    int OnAudioRecord(const unsigned char* p, uint32_t n) override { return Add(1, p, n); }
    int OnVideoRecord(const unsigned char* p, uint32_t n) override { return Add(2, p, n); }
    int OnBoardRecord(const unsigned char* p, uint32_t n) override { return Add(3, p, n); }
    int OnCommandRecord(const unsigned char* p, uint32_t n) override { return Add(4, p, n); }
    int OnChatRecord(const unsigned char* p, uint32_t n) override { return Add(5, p, n); }

    std::vector<Dispatched> Seen()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_seen;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_seen.size();
    }

    std::atomic<int> built{0}, destroyed{0}, clears{0};
    std::vector<std::string> notices;
    std::vector<uint32_t> progress;
    std::vector<DWORD> progressThreads;
    std::atomic<bool> tap{false};
    int buildResult = 1;
    std::atomic<uint32_t> refuseKind{0};
    RECT layout = {};

private:
    int Add(uint32_t kind, const unsigned char* p, uint32_t n)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_seen.push_back(Dispatched{kind, m_clock.Now(), Bytes(p, p + n)});
        return refuseKind.load() == kind ? 0 : 1;
    }
    TestClock& m_clock;
    std::mutex m_mutex;
    std::vector<Dispatched> m_seen;
};

// A message-only window counting the player's end and error messages.
class Owner
{
public:
    Owner()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PlayerTestOwner";
        RegisterClassA(&wc);
        hwnd = CreateWindowA("PlayerTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Owner() { DestroyWindow(hwnd); }
    // Pumps until pred holds, at most ms.
    template <typename Pred>
    bool PumpUntil(Pred pred, DWORD ms = 5000)
    {
        DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (pred())
                return true;
            if (GetTickCount() - start > ms)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    void PumpFor(DWORD ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    HWND hwnd;
    int errors = 0;
    int finished = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        Owner* self = reinterpret_cast<Owner*>(GetWindowLongPtrA(h, GWLP_USERDATA));
        if (self && m == WM_PLAY_ERROR)
            ++self->errors;
        if (self && m == WM_PLAY_FINISHED)
            ++self->finished;
        return DefWindowProcA(h, m, w, l);
    }
};

inline Bytes Text(const char* s) { return Bytes(s, s + strlen(s) + 1); }

// A recording written record by record: each stream's records go into one
// block per call of Block, and Finish indexes them all.
class Recording
{
public:
    explicit Recording(uint32_t total) { PutWord(file.bytes, REC_TOTAL_TIME_OFFSET, total); }
    void Block(uint32_t kind, const std::vector<std::pair<uint32_t, Bytes>>& records,
               uint32_t prefix = 7)
    {
        Bytes block;
        for (const auto& r : records)
            FileBuilder::AddRecord(block, r.first, r.second,
                                   RecStreamHasPrefix(kind) ? &prefix : nullptr);
        entries.push_back(file.AddBlock(kind, records.front().first, block));
    }
    std::string Save(TempFolder& dir, const char* name = "play.Pellrund")
    {
        if (!entries.empty())
            PutWord(file.bytes, REC_BLOCK_CHAIN_OFFSET, file.AddChunk(entries));
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteWholeFile(path, file.bytes));
        return path;
    }
    FileBuilder file;
    std::vector<REC_BLOCK_ENTRY> entries;
};

struct Engine
{
    explicit Engine(bool instant) : clock(instant), sink(clock), player(&sink, &clock) {}
    TestClock clock;
    FakeSink sink;
    Owner owner;
    CRecordPlayer player;
};

// A whole replay of a recording at once (the clock jumps over every wait).
struct PlayOutcome
{
    bool started = false;
    bool finished = false;  // the owner got the end message
    bool failed = false;    // the owner got the error message
    bool ended = false;     // one of the two came in time
    std::string error;      // why the start or the replay failed
    uint32_t total = 0;     // the total time the player took
    size_t records[6] = {}; // by stream kind
    size_t Records() const
    {
        return records[1] + records[2] + records[3] + records[4] + records[5];
    }
    std::vector<Dispatched> seen;
    std::vector<std::string> notices;
    std::vector<REC_BLOCK_ENTRY> recovered;
    std::vector<uint32_t> progress; // percentages the windows were shown
};
PlayOutcome PlayThrough(const std::string& path, DWORD limitMs = 20000);
