#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

// A reference clock inside a test process: a thread that counts its sleeps
// of a fixed period. A loaded machine delays its wake-ups as it delays the
// threads under test, so how long something took, or how often a thread
// woke meanwhile, is judged against this count rather than the wall clock.
class CReferenceClock
{
public:
    explicit CReferenceClock(DWORD periodMs);
    ~CReferenceClock();

    CReferenceClock(const CReferenceClock&) = delete;
    CReferenceClock& operator=(const CReferenceClock&) = delete;

    uint32_t Ticks() const { return m_ticks.load(); }
    // Waits until the clock ticked count more times; false after limitMs.
    bool Pass(uint32_t count, DWORD limitMs = 60000) const;

private:
    const DWORD m_periodMs;
    HANDLE m_stop = nullptr;
    std::atomic<uint32_t> m_ticks{0};
    std::thread m_thread;
};
