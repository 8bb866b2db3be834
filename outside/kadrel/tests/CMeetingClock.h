#pragma once
#include <windows.h>

#include <string>

// The start signal of a meeting of several processes: a named block in
// which each participant counts itself ready and the test then publishes
// the measuring window, on the machine's performance clock. The window's
// end may be published again: once every participant counted itself done
// (it has what it has to judge), the test closes the window, so that a slow
// machine makes a meeting longer, never its measure shorter.
class CMeetingClock
{
public:
    enum { LONGEST_WAIT_MS = 60000 };

    CMeetingClock() = default;
    ~CMeetingClock();

    CMeetingClock(const CMeetingClock&) = delete;
    CMeetingClock& operator=(const CMeetingClock&) = delete;

    bool Create(const std::string& name);
    bool Open(const std::string& name);
    void Ready();
    long ReadyCount() const;
    // Publishes the window, or moves its end.
    void Publish(double fromMs, double toMs);
    void Done();
    long DoneCount() const;
    // False until the window is published.
    bool Window(double* fromMs, double* toMs) const;

private:
    struct Block
    {
        volatile LONG ready;
        volatile LONG done;
        // Even and non-zero once a window stands; odd while it changes.
        volatile LONG published;
        double fromMs;
        double toMs;
    };

    HANDLE m_mapping = nullptr;
    Block* m_block = nullptr;
};
