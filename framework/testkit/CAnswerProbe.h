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

private:
    void Send();

    HWND m_hwnd = NULL;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_answered{0};
    std::atomic<DWORD> m_longestGap{0};
    std::atomic<DWORD> m_sending{0}; // when the message waiting now was sent (0: none)
    std::thread m_sender;
};
