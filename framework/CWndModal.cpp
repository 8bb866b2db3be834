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

// Pre-translation of queued messages and the modal message loop.

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_nFlags & WF_TOOLTIPS)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        // a window of this module, else one a DLL linking the framework made
        CWnd* p = FromHandlePermanent(h);
        if (p ? p->PreTranslateMessage(pMsg) : AfxOtherModulesPreTranslate(h, pMsg))
            return TRUE;
        if (h == hWndStop)
            break;
    }
    return FALSE;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    // A pre-translation that throws has the message eaten, like a handler's.
    bool failed = false;
    MSG msg = *pMsg;
    LRESULT r = AfxCallReportingExceptions(
        msg,
        [&]() -> BOOL {
            if (CWinThread* t = AfxGetThread())
                return t->PreTranslateMessage(pMsg);
            return CWnd::WalkPreTranslateTree(NULL, pMsg);
        },
        &failed);
    return failed || r;
}

BOOL AFXAPI AfxPumpMessage()
{
    AFX_THREAD_STATE* s = AfxGetThreadState();
    MSG msg;
    if (!::GetMessageA(&msg, NULL, 0, 0))
        return FALSE;
    s->msgCur = msg;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWnd = m_hWnd;
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    for (;;) {
        if (!ContinueModal())
            break;
        // idle: show the window once, let the owner update its state
        while (bIdle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            if (!(dwFlags & MLF_NOKICKIDLE))
                SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
            bIdle = FALSE;
        }
        do {
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (!::IsWindow(hWnd)) // destroyed from inside the loop
                return m_nModalResult;
            if (bShowIdle && (AfxGetThreadState()->msgCur.message == 0x118 /* WM_SYSTIMER */ ||
                              AfxGetThreadState()->msgCur.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto done;
            UINT m = AfxGetThreadState()->msgCur.message;
            if (m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != 0x118 && m != WM_PAINT)
                bIdle = TRUE;
        } while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~WF_MODALLOOP;
    return m_nModalResult;
}
