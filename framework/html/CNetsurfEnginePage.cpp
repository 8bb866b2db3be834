// The engine's page window: keys, events for the view, scrolling, the cut band, painting, mouse.

#include "CNetsurfEngine.h"

#include "CHtmlView.h"
#include "CNetsurfEngineShared.h"
#include "CNetsurfGuard.h"
#include "CNetsurfNotices.h"
#include "CNetsurfPlotter.h"

#include <exdisp.h>

#include <string>
#include <vector>

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/content.h"
#include "netsurf/browser_window.h"
#include "netsurf/plotters.h"
#include "netsurf/types.h"
}

namespace {
const UINT WM_PAGE_EVENTS = WM_APP + 0x2E1;
const int LINE = 40;
const int BAND = 24;
} // namespace

BOOL CNetsurfEngine::PreTranslateMessage(MSG* pMsg)
{
    // the page's own keys: scrolling
    if (pMsg->message != WM_KEYDOWN || pMsg->hwnd != m_page)
        return FALSE;
    switch (pMsg->wParam) {
    case VK_UP:
        ScrollTo(m_scrollX, m_scrollY - LINE);
        return TRUE;
    case VK_DOWN:
        ScrollTo(m_scrollX, m_scrollY + LINE);
        return TRUE;
    case VK_PRIOR:
        Scroll(SB_VERT, SB_PAGEUP);
        return TRUE;
    case VK_NEXT:
    case VK_SPACE:
        Scroll(SB_VERT, SB_PAGEDOWN);
        return TRUE;
    case VK_HOME:
        ScrollTo(0, 0);
        return TRUE;
    case VK_END:
        ScrollTo(m_scrollX, m_extentY);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------- events

void CNetsurfEngine::Queue(EVENT_KIND kind, const std::string& text)
{
    m_events.push_back({kind, text});
    // raised from the page's own message, never inside the core's call
    if (!m_eventPosted && m_page) {
        m_eventPosted = true;
        PostMessageA(m_page, WM_PAGE_EVENTS, 0, 0);
    }
}

void CNetsurfEngine::RaiseEvents()
{
    m_eventPosted = false;
    std::shared_ptr<bool> alive = m_alive;
    while (*alive && m_pView && !m_events.empty()) {
        EVENT ev = m_events.front();
        m_events.pop_front();
        CHtmlView* view = m_pView;
        switch (ev.kind) {
        case EV_NAVIGATED:
            view->OnNavigateComplete2(ev.text.c_str());
            break;
        case EV_COMPLETE:
            view->OnDocumentComplete(ev.text.c_str());
            break;
        case EV_TITLE:
            view->OnTitleChange(ev.text.c_str());
            break;
        case EV_STATUS:
            view->OnStatusTextChange(ev.text.c_str());
            break;
        case EV_COMMANDS: {
            const bool live = m_bw && !CNetsurfGuard::Failed();
            view->OnCommandStateChange(CSC_NAVIGATEBACK,
                                       live && browser_window_back_available(m_bw));
            if (*alive && m_pView)
                view->OnCommandStateChange(CSC_NAVIGATEFORWARD,
                                           live && browser_window_forward_available(m_bw));
            break;
        }
        case EV_DOWNLOAD_BEGIN:
            view->OnDownloadBegin();
            break;
        case EV_DOWNLOAD_END:
            view->OnDownloadComplete();
            break;
        case EV_NEW_WINDOW: {
            LPDISPATCH disp = NULL;
            BOOL cancel = FALSE;
            view->OnNewWindow2(&disp, &cancel);
            if (!*alive || cancel || !disp)
                break;
            CNetsurfEngine* target = nullptr;
            if (SUCCEEDED(disp->QueryInterface(IID_NETSURF_ENGINE, (void**)&target)) && target)
                target->Navigate(ev.text.c_str(), 0, NULL, NULL, NULL, 0);
            else if (IWebBrowser2* browser = nullptr;
                     SUCCEEDED(disp->QueryInterface(IID_IWebBrowser2, (void**)&browser))) {
                // a view on the system's browser control
                const std::wstring wide(ev.text.begin(), ev.text.end());
                BSTR address = SysAllocString(wide.c_str());
                browser->Navigate(address, NULL, NULL, NULL, NULL);
                SysFreeString(address);
                browser->Release();
            }
            break;
        }
        }
    }
}

// ---------------------------------------------------------------- the page window

void CNetsurfEngine::UpdateExtent()
{
    int width = 0, height = 0;
    if (CNetsurfGuard::Failed() ||
        (m_bw && browser_window_get_extents(m_bw, true, &width, &height) != NSERROR_OK))
        width = height = 0;
    m_extentX = width;
    m_extentY = height;
    UpdateScrollBars();
    ScrollTo(m_scrollX, m_scrollY);
}

std::string CNetsurfEngine::GetCut() const
{
    std::string text;
    for (const std::string& line : CutLines())
        text += (text.empty() ? "" : "  ") + line;
    return text;
}

std::vector<std::string> CNetsurfEngine::CutLines() const
{
    std::vector<std::string> lines;
    if (m_cut & CUT_NESTING)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_NESTING_CUT));
    if (m_cut & CUT_FIELD)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_FIELD_CUT));
    if (m_cut & CUT_ELEMENTS)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_ELEMENTS_CUT));
    if (m_cut & CUT_STYLE)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_STYLE_CUT));
    if (m_cut & CUT_SHEET)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_SHEET_CUT));
    if (m_cut & CUT_TEXT)
        lines.push_back(CNetsurfNotices::Text(HTML_NOTICE_TEXT_CUT));
    return lines;
}

void CNetsurfEngine::SetCut(unsigned cut)
{
    if (cut == m_cut)
        return;
    m_cut = cut;
    m_band = BAND * static_cast<int>(CutLines().size());
    UpdateScrollBars();
    if (m_page)
        InvalidateRect(m_page, NULL, FALSE);
}

void CNetsurfEngine::UpdateScrollBars()
{
    if (!m_page)
        return;
    RECT rc;
    GetClientRect(m_page, &rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // The vertical bar is always there, disabled while the page fits: a
    // page laid out to the view's height (as every page is at least) would
    // otherwise show the bar, be laid out narrower, hide it, be laid out
    // wider, and so on for ever. The band under the page takes room of its
    // own at the page's end.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMax = m_extentY > 0 ? m_extentY + m_band - 1 : 0;
    si.nPage = rc.bottom;
    si.nPos = m_scrollY;
    SetScrollInfo(m_page, SB_VERT, &si, TRUE);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = m_extentX > 0 ? m_extentX - 1 : 0;
    si.nPage = rc.right;
    si.nPos = m_scrollX;
    SetScrollInfo(m_page, SB_HORZ, &si, TRUE);
}

void CNetsurfEngine::ScrollTo(int x, int y)
{
    if (!m_page)
        return;
    RECT rc;
    GetClientRect(m_page, &rc);
    const int maxX = m_extentX > rc.right ? m_extentX - rc.right : 0;
    const int maxY = m_extentY + m_band > rc.bottom ? m_extentY + m_band - rc.bottom : 0;
    x = x < 0 ? 0 : x > maxX ? maxX : x;
    y = y < 0 ? 0 : y > maxY ? maxY : y;
    if (x == m_scrollX && y == m_scrollY)
        return;
    m_scrollX = x;
    m_scrollY = y;
    UpdateScrollBars();
    InvalidateRect(m_page, NULL, FALSE);
}

void CNetsurfEngine::Scroll(int bar, int code)
{
    RECT rc;
    GetClientRect(m_page, &rc);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(m_page, bar, &si);
    int& pos = bar == SB_VERT ? m_scrollY : m_scrollX;
    const int page = bar == SB_VERT ? rc.bottom : rc.right;
    int to = pos;
    switch (code) {
    case SB_LINEUP:
        to -= LINE;
        break;
    case SB_LINEDOWN:
        to += LINE;
        break;
    case SB_PAGEUP:
        to -= page;
        break;
    case SB_PAGEDOWN:
        to += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        to = si.nTrackPos;
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        to = 0x3FFFFFFF;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        ScrollTo(m_scrollX, to);
    else
        ScrollTo(to, m_scrollY);
}

void CNetsurfEngine::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_page, &ps);
    ++m_paints;
    RECT rc;
    GetClientRect(m_page, &rc);
    if (!m_backDc || m_backSize.cx != rc.right || m_backSize.cy != rc.bottom) {
        if (m_backBitmap)
            DeleteObject(m_backBitmap);
        if (!m_backDc)
            m_backDc = CreateCompatibleDC(dc);
        m_backBitmap =
            CreateCompatibleBitmap(dc, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1);
        SelectObject(m_backDc, m_backBitmap);
        m_backSize = {rc.right, rc.bottom};
    }
    const RECT& area = ps.rcPaint;
    FillRect(m_backDc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (m_bw && !CNetsurfGuard::Failed()) {
        // the page's plotter leaves its clip, text alignment (on the
        // baseline) and colours in the DC; the band and the notice below
        // are drawn as the DC was
        const int saved = SaveDC(m_backDc);
        CNetsurfPlotter plotter(m_backDc);
        redraw_context ctx = {};
        ctx.interactive = true;
        ctx.background_images = true;
        ctx.plot = CNetsurfPlotter::Table();
        ctx.priv = &plotter;
        struct rect clip = {area.left, area.top, area.right, area.bottom};
        CNetsurfGuard::Run("drawing a page", [&] {
            browser_window_redraw(m_bw, -m_scrollX, -m_scrollY, &clip, &ctx);
        });
        if (saved)
            RestoreDC(m_backDc, saved);
        SelectClipRgn(m_backDc, NULL);
    }
    if (m_band > 0 && area.bottom > rc.bottom - m_band) {
        // what was left out, in a band along the view's foot
        RECT band = {0, rc.bottom - m_band, rc.right, rc.bottom};
        HBRUSH fill = CreateSolidBrush(RGB(0xFF, 0xF4, 0xC0));
        FillRect(m_backDc, &band, fill);
        DeleteObject(fill);
        SetBkMode(m_backDc, TRANSPARENT);
        SetTextColor(m_backDc, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(m_backDc, GetStockObject(DEFAULT_GUI_FONT));
        // each cut on a line of its own
        RECT line = {6, band.top, band.right, band.top + BAND};
        for (const std::string& text : CutLines()) {
            DrawTextA(m_backDc, text.c_str(), -1, &line,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            OffsetRect(&line, 0, BAND);
        }
        SelectObject(m_backDc, old);
    }
    if (CNetsurfGuard::Failed()) {
        FillRect(m_backDc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PaintNotice(
            m_backDc, rc, CNetsurfNotices::Text(HTML_NOTICE_STOPPED_TITLE).c_str(),
            (CNetsurfNotices::Text(HTML_NOTICE_STOPPED_TEXT) + "\r\n" + CNetsurfGuard::Failure())
                .c_str());
    }
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, m_backDc,
           area.left, area.top, SRCCOPY);
    EndPaint(m_page, &ps);
}

void CNetsurfEngine::PaintNotice(HDC dc, const RECT& box, const char* title, const char* text)
{
    RECT area = box;
    InflateRect(&area, -12, -12);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x80, 0, 0));
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT line = area;
    DrawTextA(dc, title, -1, &line, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    DrawTextA(dc, title, -1, &line, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    area.top = line.bottom + 8;
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text, -1, &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
}

void CNetsurfEngine::Mouse(UINT msg, int x, int y, WPARAM keys)
{
    if (!m_bw || CNetsurfGuard::Failed())
        return;
    x += m_scrollX;
    y += m_scrollY;
    int mods = 0;
    if (keys & MK_SHIFT)
        mods |= BROWSER_MOUSE_MOD_1;
    if (keys & MK_CONTROL)
        mods |= BROWSER_MOUSE_MOD_2;
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetFocus(m_page);
        SetCapture(m_page);
        CNetsurfGuard::Run("a click on a page", [&] {
            browser_window_mouse_click(m_bw, (browser_mouse_state)(BROWSER_MOUSE_PRESS_1 | mods), x,
                                       y);
        });
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == m_page)
            ReleaseCapture();
        CNetsurfGuard::Run("a click on a page", [&] {
            browser_window_mouse_click(m_bw, (browser_mouse_state)(BROWSER_MOUSE_CLICK_1 | mods), x,
                                       y);
        });
        break;
    case WM_MOUSEMOVE:
        CNetsurfGuard::Run("the mouse over a page", [&] {
            browser_window_mouse_track(m_bw, (browser_mouse_state)mods, x, y);
        });
        break;
    default:
        break;
    }
}

LRESULT CALLBACK CNetsurfEngine::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CNetsurfEngine* e = reinterpret_cast<CNetsurfEngine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!e)
        return DefWindowProcA(hwnd, msg, wp, lp);
    try {
        return e->OnPageMessage(msg, wp, lp);
    } catch (const std::exception& x) {
        char text[256];
        snprintf(text, sizeof text, "HTML view: message 0x%04X lost (%s)\n", msg, x.what());
        OutputDebugStringA(text);
    } catch (...) {
        char text[128];
        snprintf(text, sizeof text, "HTML view: message 0x%04X lost\n", msg);
        OutputDebugStringA(text);
    }
    return 0;
}

LRESULT CNetsurfEngine::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // laid out again only for a new size (a scroll bar shown or hidden
        // by the page's own extent changes no width: see UpdateScrollBars)
        if (m_bw && (LOWORD(lp) != m_laidSize.cx || HIWORD(lp) != m_laidSize.cy)) {
            m_laidSize = {LOWORD(lp), HIWORD(lp)};
            CNetsurfGuard::Run("sizing a page", [&] { browser_window_schedule_reformat(m_bw); });
        }
        UpdateScrollBars();
        ScrollTo(m_scrollX, m_scrollY);
        return 0;
    case WM_VSCROLL:
        Scroll(SB_VERT, LOWORD(wp));
        return 0;
    case WM_HSCROLL:
        Scroll(SB_HORZ, LOWORD(wp));
        return 0;
    case WM_MOUSEWHEEL:
        ScrollTo(m_scrollX, m_scrollY - GET_WHEEL_DELTA_WPARAM(wp) * LINE / WHEEL_DELTA);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        Mouse(msg, (short)LOWORD(lp), (short)HIWORD(lp), wp);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lp) == HTCLIENT) {
            SetCursor(m_cursor);
            return TRUE;
        }
        break;
    case WM_PAGE_EVENTS:
        RaiseEvents();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(m_page, msg, wp, lp);
}
