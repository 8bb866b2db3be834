#pragma once
#include "afxwin.h"

#include <atomic>
#include <thread>

// How a thread answers its messages while it does other work (a page
// loading, say): from a thread of its own, the probe sends a message to a
// window of the thread that made it, again and again, and keeps how long
// the longest one waited for its answer. A sent message is answered as soon
// as the thread looks at its queue again, so the longest wait is the
// longest the thread kept its messages waiting.
class CAnswerProbe
{
public:
    // Makes the window of the calling thread and starts sending.
    CAnswerProbe();
    // Stops sending (a message being sent is waited for).
    ~CAnswerProbe();
    CAnswerProbe(const CAnswerProbe&) = delete;
    CAnswerProbe& operator=(const CAnswerProbe&) = delete;

    // Messages answered so far.
    int Answered() const { return m_answered; }
    // The longest wait for an answer so far, ms (the wait still going on
    // included).
    DWORD LongestGap() const;
    // The processor time the probed thread spent during the answered wait
    // in which it spent the most, ms (in the steps the system counts). On a
    // busy machine a wait grows while the thread waits for a processor; this
    // is the work that kept the messages waiting, whatever the load.
    DWORD LongestBusy() const { return m_longestBusy; }

private:
    void Send();
    // The probed thread's processor time so far, ms.
    unsigned long long ThreadMs() const;

    HWND m_hwnd = NULL;
    HANDLE m_thread = NULL;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_answered{0};
    std::atomic<DWORD> m_longestGap{0};
    std::atomic<DWORD> m_longestBusy{0};
    std::atomic<DWORD> m_sending{0}; // when the message waiting now was sent (0: none)
    std::thread m_sender;
};
