#pragma once
#include <windows.h>

#include <vector>

// The HTML engine's timed callbacks (the core's "schedule" call), run on the
// thread that made the scheduler, from a message-only window's timer: the
// thread's message loop drives them. One per process, as the core is.
class CNetsurfScheduler
{
public:
    typedef void (*CALLBACK_FN)(void* p);

    static CNetsurfScheduler& Get();

    // Runs callback(p) after ms milliseconds, replacing the same pair's
    // earlier turn; a negative ms only removes it.
    void Schedule(int ms, CALLBACK_FN callback, void* p);
    // Runs what is due now (also called by the timer).
    void RunDue();
    size_t Pending() const { return m_entries.size(); }

private:
    CNetsurfScheduler();
    void Rearm();
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    struct ENTRY
    {
        CALLBACK_FN callback;
        void* p;
        DWORD due;
        unsigned round; // the run it was scheduled in
    };
    std::vector<ENTRY> m_entries;
    HWND m_hwnd = NULL;
    bool m_running = false;
    unsigned m_round = 0;
};
