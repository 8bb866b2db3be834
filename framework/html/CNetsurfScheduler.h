#pragma once
#include <windows.h>

#include <vector>

// The HTML engine's timed callbacks (the core's "schedule" call), run on the
// thread that made the scheduler from a message-only window: the thread's
// message loop drives them. Work due now runs in turns of at most BUDGET_MS;
// the next turn follows at once when the thread has nothing else to do, and
// after the window's input and painting when it has. One per process, as
// the core is.
class CNetsurfScheduler
{
public:
    typedef void (*CALLBACK_FN)(void* p);
    // The longest one turn of due callbacks runs before the thread's own
    // messages are let through (a single callback is not cut).
    enum : DWORD { BUDGET_MS = 40 };

    static CNetsurfScheduler& Get();

    // Runs callback(p) after ms milliseconds, replacing the same pair's
    // earlier turn; a negative ms only removes it.
    void Schedule(int ms, CALLBACK_FN callback, void* p);
    // Runs what is due now, for one turn (also called by the window).
    void RunDue();
    size_t Pending() const { return m_entries.size(); }
    // Turns run so far (tests count them).
    unsigned Turns() const { return m_turns; }

private:
    CNetsurfScheduler();
    void Rearm();
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    struct ENTRY
    {
        CALLBACK_FN callback;
        void* p;
        DWORD due;
    };
    std::vector<ENTRY> m_entries;
    HWND m_hwnd = NULL;
    bool m_running = false;
    bool m_posted = false;
    unsigned m_turns = 0;
};
