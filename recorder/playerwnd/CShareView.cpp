#include "CShareView.h"

#include <cstdio>
#include <cstring>

#include "CLogFile.h"
#include "CRefusalNote.h"

namespace {
const UINT WM_SHAREVIEW_NAVIGATE = WM_USER + 620;
// The player has no language files: its texts are its own.
const char kRefusedHeading[] = "未打开录像中的地址：";
} // namespace

BEGIN_MESSAGE_MAP(CShareView, CHtmlView)
    ON_MESSAGE(WM_SHAREVIEW_NAVIGATE, OnNavigateMessage)
END_MESSAGE_MAP()

BOOL CShareView::CreateView(CWnd* parent, UINT id)
{
    RECT rc = {0, 0, 0, 0};
    return CWnd::Create(NULL, NULL, WS_CHILD, rc, parent, id, NULL);
}

void CShareView::PostNavigate(const char* address)
{
    if (!m_hWnd || !address)
        return;
    char* copy = _strdup(address);
    if (copy && !::PostMessageA(m_hWnd, WM_SHAREVIEW_NAVIGATE, 0, reinterpret_cast<LPARAM>(copy)))
        free(copy);
}

LRESULT CShareView::OnNavigateMessage(WPARAM, LPARAM lParam)
{
    char* address = reinterpret_cast<char*>(lParam);
    if (address) {
        m_lastAddress = address;
        free(address);
        Open(m_lastAddress);
    }
    return 0;
}

void CShareView::Open(const std::string& address)
{
    const CPeerAddress::VERDICT verdict = CPeerAddress::Check(address, 0);
    if (verdict == CPeerAddress::OPEN) {
        if (!m_refused.empty()) {
            m_refused.clear();
            CRefusalNote::ShowPage(m_hWnd, true);
            Invalidate();
        }
        Navigate2(address.c_str());
        return;
    }
    m_refused = CPeerAddress::Printable(address);
    m_verdict = verdict;
    const char* why = CPeerAddress::Name(verdict);
    if (m_log) {
        m_log->Write(0, "player: a recorded address was not opened (%s): %s\n", why,
                     m_refused.c_str());
    } else {
        char line[512];
        snprintf(line, sizeof line, "player: a recorded address was not opened (%s): %s\n", why,
                 m_refused.c_str());
        OutputDebugStringA(line);
    }
    // the page before is not seen again; the refusal stands in its place
    Stop();
    Navigate2("about:blank");
    CRefusalNote::ShowPage(m_hWnd, false);
    Invalidate();
}

void CShareView::OnDraw(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    CRefusalNote::Paint(dc->GetSafeHdc(), r, kRefusedHeading, m_refused,
                        CRefusalNote::OwnText(CRefusalNote::ReasonId(m_verdict)));
}

BOOL CShareView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONUP ||
        msg->message == WM_RBUTTONDBLCLK)
        return TRUE;
    return CHtmlView::PreTranslateMessage(msg);
}
