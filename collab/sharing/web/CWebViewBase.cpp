#include "CWebViewBase.h"

#include <mshtml.h>

#include <cstring>

#include "CScriptErrorSink.h"
#include "CWebFrameBase.h"

#include "CLanguageManager.h"

namespace {
// The view's texts for a refused address (string ids of the language files).
enum : UINT {
    IDS_PEER_REFUSED = 61760,
    IDS_PEER_LOCAL_FILE = 61761,
    IDS_PEER_SHARE = 61762,
    IDS_PEER_NOT_WEB = 61763,
    IDS_PEER_POST = 61764,
};

std::string Text(UINT id, const char* fallback)
{
    std::string text = fallback;
    g_LangManager.LoadStringTo(id, text);
    return text;
}

std::string Reason(CPeerAddress::VERDICT verdict)
{
    switch (verdict) {
    case CPeerAddress::LOCAL_FILE:
        return Text(IDS_PEER_LOCAL_FILE, "它指向本机的文件。");
    case CPeerAddress::NETWORK_SHARE:
        return Text(IDS_PEER_SHARE, "它指向网络共享。");
    case CPeerAddress::POST_DATA:
        return Text(IDS_PEER_POST, "它要以你的名义提交表单数据。");
    default:
        return Text(IDS_PEER_NOT_WEB, "只打开 http 和 https 网页。");
    }
}
} // namespace

CWebViewBase::CWebViewBase() { WriteBrowserSettings(); }

void CWebViewBase::WriteBrowserSettings()
{
    HKEY key = NULL;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", 0,
                          NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
        return;
    static const char yes[] = "yes", no[] = "no";
    ::RegSetValueExA(key, "Disable Script Debugger", 0, REG_SZ, reinterpret_cast<const BYTE*>(yes),
                     sizeof yes);
    ::RegSetValueExA(key, "Error Dlg Displayed On Every Error", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(no), sizeof no);
    ::RegCloseKey(key);
}

bool CWebViewBase::AcceptPeerAddress(const std::string& address, size_t postLength)
{
    const CPeerAddress::VERDICT verdict = CPeerAddress::Check(address, postLength);
    if (verdict == CPeerAddress::OPEN) {
        if (!m_refused.empty()) {
            m_refused.clear();
            ShowBrowser(!m_blank);
            if (m_hWnd)
                Invalidate();
            if (m_frame && m_tabId)
                m_frame->OnViewAccepted(this);
        }
        return true;
    }
    m_refused = CPeerAddress::Printable(address);
    m_verdict = verdict;
    if (m_frame) {
        m_frame->LogRefused(m_refused.c_str(), CPeerAddress::Name(verdict));
        if (m_tabId)
            m_frame->OnViewRefused(this);
    }
    if (m_hWnd) {
        // what the page was still loading stops; the refusal stands in its place
        Stop();
        ShowBrowser(false);
        Invalidate();
    }
    return false;
}

bool CWebViewBase::Replay(uint32_t flags, const std::string& address, const std::string& frame,
                          const std::string& headers, const std::vector<uint8_t>& post)
{
    if (!AcceptPeerAddress(address, post.size()))
        return false;
    m_address = address;
    m_target = frame;
    m_headers = headers;
    if (post.empty())
        Navigate2(m_address.c_str(), flags, m_target.c_str(), m_headers.c_str());
    else
        Navigate2(m_address.c_str(), flags, m_target.c_str(), m_headers.c_str(),
                  const_cast<uint8_t*>(post.data()), static_cast<DWORD>(post.size()));
    return true;
}

void CWebViewBase::ShowBrowser(bool show)
{
    if (!m_hWnd)
        return;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
}

void CWebViewBase::OnDraw(CDC* dc)
{
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(255, 255, 255));
    if (m_refused.empty())
        return;
    // why the peer's address is not shown
    r.DeflateRect(16, 16);
    HDC hdc = dc->GetSafeHdc();
    ::SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    const std::string lines[] = {Text(IDS_PEER_REFUSED, "未打开对方发来的地址："), m_refused,
                                 Reason(m_verdict)};
    const COLORREF colours[] = {RGB(0x80, 0, 0), RGB(0, 0, 0x80), RGB(0, 0, 0)};
    for (size_t i = 0; i < 3; ++i) {
        ::SetTextColor(hdc, colours[i]);
        RECT line = r;
        ::DrawTextA(hdc, lines[i].c_str(), -1, &line,
                    DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_CALCRECT);
        line.right = r.right;
        ::DrawTextA(hdc, lines[i].c_str(), -1, &line,
                    DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
        r.top = line.bottom + 6;
    }
    ::SelectObject(hdc, old);
}

void CWebViewBase::Release()
{
    // No longer a tab: what the empty page reports goes nowhere, and the
    // old page is not seen again: the view shows nothing until its next
    // tab's page is there.
    m_tabId = 0;
    m_address.clear();
    m_target.clear();
    m_headers.clear();
    m_lastCompleted.clear();
    m_clicked = false;
    m_refused.clear();
    m_blank = true;
    if (m_hWnd) {
        ShowBrowser(false);
        Navigate2("about:blank");
        ShowWindow(SW_HIDE);
    }
}

void CWebViewBase::OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR frame, CByteArray& post,
                                     LPCSTR headers, BOOL* cancel)
{
    if (m_frame && m_tabId) {
        NAV_FIELDS nav;
        nav.flags = flags;
        nav.address = url ? url : "";
        nav.frame = frame ? frame : "";
        nav.headers = headers ? headers : "";
        if (post.GetSize() > 0)
            nav.post.assign(post.GetData(), post.GetData() + post.GetSize());
        m_frame->OnViewNavigate(this, nav);
    }
    SetSilent(TRUE);
    if (cancel)
        *cancel = FALSE;
}

void CWebViewBase::OnNavigateComplete2(LPCSTR url)
{
    const std::string address = url ? url : "";
    if (m_blank) {
        // the empty page of a released view is no page of a tab
        if (address == "about:blank" || !m_tabId)
            return;
        m_blank = false;
        if (m_refused.empty())
            ShowBrowser(true);
    }
    if (m_tabId && address != m_lastCompleted) {
        m_lastCompleted = address;
        if (m_frame)
            m_frame->OnViewCompleted(this, address);
    }
    TidyPage();
}

void CWebViewBase::OnTitleChange(LPCSTR text)
{
    // the empty page a released view shows names no tab
    const bool empty = !text || !*text || strcmp(text, "about:blank") == 0;
    // while a refusal stands in the page's place, its tab says so
    if (!m_refused.empty())
        return;
    if (m_frame && m_tabId && text && !(m_blank && empty))
        m_frame->OnViewTitle(this, text);
}

void CWebViewBase::TidyPage()
{
    if (IDispatch* document = GetHtmlDocument()) {
        IHTMLDocument2* html = NULL;
        if (SUCCEEDED(
                document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))) &&
            html) {
            IHTMLWindow2* window = NULL;
            if (SUCCEEDED(html->get_parentWindow(&window)) && window) {
                CScriptErrorSink* sink = CScriptErrorSink::Make();
                VARIANT handler;
                ::VariantInit(&handler);
                handler.vt = VT_DISPATCH;
                handler.pdispVal = sink;
                window->put_onerror(handler);
                IHTMLWindow2* parent = NULL;
                if (SUCCEEDED(window->get_parent(&parent)) && parent) {
                    parent->put_onerror(handler);
                    parent->Release();
                }
                sink->Release();
                window->Release();
            }
            html->Release();
        }
        document->Release();
    }
    if (m_hWnd) {
        ModifyStyleEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, 0);
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}
