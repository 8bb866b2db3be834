#include "CWnd.h"
#include "AfxState.h"
#include "CCmdUI.h"
#include "CDC.h"
#include "CFont.h"
#include "CMenu.h"
#include "CRgn.h"
#include "CScrollBar.h"
#include "CWinApp.h"
#include "CControlBar.h"

// The window object: its thread state, the map from handles to objects,
// creation and the window procedure. How a message reaches its handler is in
// CWndMessages.cpp, commands in CWndCommands.cpp, the modal loop in
// CWndModal.cpp and the thin helpers over the handle in CWndHelpers.cpp.

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {
const char kOldProcProp[] = "AfxOldWndProc";

bool IsImeWindow(HWND hWnd)
{
    char name[32];
    if (!GetClassNameA(hWnd, name, sizeof(name)))
        return false;
    return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "Default IME") == 0 ||
           strncmp(name, "MSCTFIME", 8) == 0;
}
} // namespace

// ---------------------------------------------------------------- state

AFX_THREAD_STATE::~AFX_THREAD_STATE()
{
    wndMap.DeleteTemporaries([](CWnd* p) { p->m_hWnd = NULL; });
}

AFX_THREAD_STATE* AfxGetThreadState()
{
    static thread_local AFX_THREAD_STATE state;
    return &state;
}

HWND CWnd::GetSafeHwnd() const
{
    const CWnd* volatile self = this;
    return self ? self->m_hWnd : NULL;
}

CWnd::operator HWND() const { return GetSafeHwnd(); }

// ---------------------------------------------------------------- handle maps

CWnd::CWnd() : m_hWnd(NULL), m_nFlags(0), m_pfnSuper(NULL), m_hWndOwner(NULL), m_nModalResult(0) {}

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    return AfxGetThreadState()->wndMap.FromHandle(hWnd, [](HWND h) {
        CWnd* p = new CWnd;
        p->m_hWnd = h;
        return p;
    });
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    return AfxGetThreadState()->wndMap.LookupPermanent(hWnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxGetThreadState()->wndMap.DeleteTemporaries([](CWnd* p) { p->m_hWnd = NULL; });
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    AFX_THREAD_STATE* s = AfxGetThreadState();
    if (s->wndMap.LookupPermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    s->wndMap.permanent[hWndNew] = this;
    AfxRegisterModule(); // so that the program's loop reaches a DLL's windows
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h)
        AfxGetThreadState()->wndMap.RemovePermanent(h, this);
    m_hWnd = NULL;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc) {
        m_pfnSuper = old;
        SetPropA(hWnd, kOldProcProp, (HANDLE)(UINT_PTR)old);
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return h != NULL && SubclassWindow(h);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        RemovePropA(m_hWnd, kOldProcProp);
        m_pfnSuper = NULL;
    }
    return Detach();
}

// ---------------------------------------------------------------- creation

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    if (code == HCBT_CREATEWND && s->pWndInit && !IsImeWindow((HWND)wParam)) {
        CWnd* pWnd = s->pWndInit;
        s->pWndInit = NULL;
        MSG msg = {(HWND)wParam, WM_NULL, 0, 0, 0, {0, 0}};
        // a window made by Create is subclassed like any other
        AfxCallReportingExceptions(msg, [&] { return pWnd->SubclassWindow((HWND)wParam); });
    }
    return CallNextHookEx(s->hHookOldCbtFilter, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    if (!s->hHookOldCbtFilter)
        s->hHookOldCbtFilter =
            SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, NULL, GetCurrentThreadId());
    s->pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    if (s->hHookOldCbtFilter) {
        UnhookWindowsHookEx(s->hHookOldCbtFilter);
        s->hHookOldCbtFilter = NULL;
    }
    if (s->pWndInit) {
        s->pWndInit = NULL;
        return FALSE; // the window was never created
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(NULL, IDC_ARROW));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    CREATESTRUCTA cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                          cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // creation failed before the window existed
    return hWnd != NULL;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CWnd* perm = FromHandlePermanent(m_hWnd);
    HWND h = m_hWnd;
    BOOL r = ::DestroyWindow(h);
    if (perm != this && m_hWnd == h)
        Detach(); // a temporary or unattached object: only forget the handle
    return r;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT)
{
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

// ---------------------------------------------------------------- window procedure

static void FinishNcDestroy(CWnd* pWnd, HWND hWnd)
{
    WNDPROC cur = (WNDPROC)GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    if (pWnd->m_pfnSuper && cur == AfxWndProc)
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
    RemovePropA(hWnd, kOldProcProp);
    pWnd->Detach();
    pWnd->PostNcDestroy(); // may delete the object
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) {
        WNDPROC old = (WNDPROC)(UINT_PTR)GetPropA(hWnd, kOldProcProp);
        return old ? CallWindowProcA(old, hWnd, nMsg, wParam, lParam)
                   : ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    if (nMsg == WM_INITMENUPOPUP) {
        // the menu about to be measured and drawn, whoever handles the message
        s->hTrackingMenu = (HMENU)wParam;
        s->hTrackingWnd = hWnd;
    } else if (nMsg == WM_EXITMENULOOP && s->hTrackingWnd == hWnd) {
        s->hTrackingMenu = NULL;
        s->hTrackingWnd = NULL;
    }
    MSG saved = s->lastSentMsg;
    s->lastSentMsg.hwnd = hWnd;
    s->lastSentMsg.message = nMsg;
    s->lastSentMsg.wParam = wParam;
    s->lastSentMsg.lParam = lParam;
    LRESULT r = AfxCallReportingExceptions(s->lastSentMsg,
                                           [&] { return pWnd->WindowProc(nMsg, wParam, lParam); });
    if (nMsg == WM_NCDESTROY) {
        // Cleanup for a class whose handler did not call the base.
        if (CWnd* still = CWnd::FromHandlePermanent(hWnd))
            FinishNcDestroy(still, hWnd);
    }
    s->lastSentMsg = saved;
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = 0;
    if (OnWndMsg(message, wParam, lParam, &r))
        return r;
    if (message == WM_PRINTCLIENT && PrintClientThroughPaint((HDC)wParam))
        return 0;
    return DefWindowProc(message, wParam, lParam);
}

// A window drawn by its WM_PAINT handler prints its client area by running
// that handler on the printing DC (see CPaintDC).
BOOL CWnd::PrintClientThroughPaint(HDC hDC)
{
    // the thread's printing state and the DC are restored however the
    // handler ends
    struct Printing
    {
        AFX_THREAD_STATE* s;
        HWND savedWnd;
        HDC savedDC, hDC;
        MSG savedMsg;
        int dcState;
        ~Printing()
        {
            ::RestoreDC(hDC, dcState);
            s->hPrintWnd = savedWnd;
            s->hPrintDC = savedDC;
            s->lastSentMsg = savedMsg;
        }
    };
    AFX_THREAD_STATE* s = AfxGetThreadState();
    Printing printing = {s, s->hPrintWnd, s->hPrintDC, hDC, s->lastSentMsg, ::SaveDC(hDC)};
    s->hPrintWnd = m_hWnd;
    s->hPrintDC = hDC;
    s->lastSentMsg.message = WM_PAINT;
    s->lastSentMsg.wParam = 0;
    s->lastSentMsg.lParam = 0;
    LRESULT r = 0;
    return OnWndMsg(WM_PAINT, 0, 0, &r);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& m = AfxGetThreadState()->lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    s->lastSentMsg.time = ::GetMessageTime();
    DWORD pos = ::GetMessagePos();
    s->lastSentMsg.pt.x = (short)LOWORD(pos);
    s->lastSentMsg.pt.y = (short)HIWORD(pos);
    return &s->lastSentMsg;
}

void CWnd::OnNcDestroy()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->m_pMainWnd == this) {
        if ((CWinThread*)AfxGetApp() == pThread)
            AfxPostQuitMessage(0);
        pThread->m_pMainWnd = NULL;
    }
    AFX_THREAD_STATE* s = AfxGetThreadState();
    if (s->pLastHit == this) {
        s->pLastHit = NULL;
        s->nLastHit = -1;
    }
    HWND h = m_hWnd;
    Default();
    if (FromHandlePermanent(h) == this)
        FinishNcDestroy(this, h);
}
