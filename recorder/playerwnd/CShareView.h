#pragma once
#include "afxhtml.h"

#include <string>

#include "CPeerAddress.h"

class CLogFile;

// A presentation-board or co-browsing page of the player: it shows and
// navigates, nothing more. Navigation asked for from another thread is
// posted to the view's own thread. The addresses come from a recording
// file: one that a peer's navigation could not open in the meeting (a
// file of this computer, a network share, ...) is not opened here either;
// the view says why in place of the page, and the log has it.
class CShareView : public CHtmlView
{
public:
    CShareView() = default;

    BOOL CreateView(CWnd* parent, UINT id);
    // The log that hears of refused addresses (none: the debugger).
    void SetLog(CLogFile* log) { m_log = log; }
    // Any thread: the view navigates to the address on its own thread.
    void PostNavigate(const char* address);
    // The address the view was last sent to, opened or not.
    std::string GetLastAddress() const { return m_lastAddress; }
    // The recorded address refused last, while the view shows the refusal
    // (empty: the view shows its page).
    const std::string& GetRefused() const { return m_refused; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc) override;

protected:
    afx_msg LRESULT OnNavigateMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Open(const std::string& address);

    std::string m_lastAddress;
    std::string m_refused;
    CPeerAddress::VERDICT m_verdict = CPeerAddress::OPEN;
    CLogFile* m_log = nullptr;
};
