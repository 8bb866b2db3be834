#pragma once
#include <windows.h>

// How a thread answers its messages while it does other work (a page
// loading, say): a message-only window of the thread is sent a message each
// time it answered the last one. The loop that pumps the thread's messages
// calls Poke; the probe counts the answers and the longest wait for one.
class CAnswerProbe
{
public:
    // Makes the window of the calling thread; the first wait starts now.
    CAnswerProbe();
    ~CAnswerProbe();
    CAnswerProbe(const CAnswerProbe&) = delete;
    CAnswerProbe& operator=(const CAnswerProbe&) = delete;

    // Sends the next message once the last one was answered.
    void Poke();
    // Messages answered so far.
    int Answered() const { return m_answered; }
    // The longest wait for an answer so far, the wait since the last
    // answer included, in ms.
    DWORD LongestGap() const;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    HWND m_hwnd = NULL;
    int m_sent = 0;
    int m_answered = 0;
    DWORD m_lastAnswer = 0;
    DWORD m_longestGap = 0;
};
