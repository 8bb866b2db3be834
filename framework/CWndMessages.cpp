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

// How a message reaches its handler in the message map, and how a
// control's notification to its parent is reflected back to the control.

namespace {
// Parameters of the colour message as reflected to the control.
struct AFX_CTLCOLOR
{
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};
} // namespace

// ---------------------------------------------------------------- routing through the message map

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }

    UINT lookup = message;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        lookup = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* found = NULL;
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !found;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nID != 0 || e->nCode != 0)
                continue; // command entries
            if (e->nMessage == lookup && lookup < 0xC000) {
                found = e;
                break;
            }
            if (e->nMessage == 0xC000 && message >= 0xC000 && *(UINT*)e->nSig == message) {
                found = e;
                break;
            }
        }
    }
    if (!found)
        return FALSE;
    if (!CallMsgHandler(found, message, wParam, lParam, &lResult))
        return FALSE;
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::CallMsgHandler(const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult)
{
    AFX_PMSG pfn = e->pfn;
    LRESULT r = 0;
    CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
    UINT_PTR sig = e->nMessage == 0xC000 ? (UINT_PTR)AfxSig_lwl : e->nSig;
#define CALL(type) (this->*reinterpret_cast<type>(pfn))
    switch (sig) {
    case AfxSig_lwl:
        r = CALL(LRESULT(CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
        break;
    case AfxSig_msg_vv:
        CALL(void(CWnd::*)())();
        break;
    case AfxSig_is:
        r = CALL(int(CWnd::*)(LPCREATESTRUCT))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_bD:
        r = CALL(BOOL(CWnd::*)(CDC*))(CDC::FromHandle((HDC)wParam));
        break;
    case AfxSig_vwii:
        CALL(void(CWnd::*)(UINT, int, int))
        ((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_vii:
        CALL(void(CWnd::*)(int, int))((short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_vwp:
        CALL(void(CWnd::*)(UINT, CPoint))((UINT)wParam, pt);
        break;
    case AfxSig_bwsp:
        r = CALL(BOOL(CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), (short)HIWORD(wParam), pt);
        break;
    case AfxSig_vw_msg:
        CALL(void(CWnd::*)(UINT))((UINT)wParam);
        break;
    case AfxSig_vwww:
        CALL(void(CWnd::*)(UINT, UINT, UINT))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwwW:
        CALL(void(CWnd::*)(UINT, UINT, CScrollBar*))
        (LOWORD(wParam), (short)HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_vww:
        CALL(void(CWnd::*)(UINT, UINT))(LOWORD(wParam), (short)HIWORD(wParam));
        break;
    case AfxSig_hDWw:
        r = (LRESULT)CALL(HBRUSH(CWnd::*)(CDC*, CWnd*, UINT))(CDC::FromHandle((HDC)wParam),
                                                              CWnd::FromHandle((HWND)lParam),
                                                              message - WM_CTLCOLORMSGBOX);
        break;
    case AfxSig_hDw: {
        AFX_CTLCOLOR* ctl = (AFX_CTLCOLOR*)lParam;
        r = (LRESULT)CALL(HBRUSH(CWnd::*)(CDC*, UINT))(CDC::FromHandle(ctl->hDC), ctl->nCtlType);
        break;
    }
    case AfxSig_vOWNER:
        CALL(void(CWnd::*)(int, LPDRAWITEMSTRUCT))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case AfxSig_vMEASURE:
        CALL(void(CWnd::*)(int, LPMEASUREITEMSTRUCT))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case AfxSig_vDRAW_R:
        CALL(void(CWnd::*)(LPDRAWITEMSTRUCT))((LPDRAWITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case AfxSig_vMEAS_R:
        CALL(void(CWnd::*)(LPMEASUREITEMSTRUCT))((LPMEASUREITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case AfxSig_vCalc:
        CALL(void(CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam);
        break;
    case AfxSig_wp:
        r = CALL(UINT(CWnd::*)(CPoint))(pt);
        break;
    case AfxSig_vwWb:
        CALL(void(CWnd::*)(UINT, CWnd*, BOOL))
        (LOWORD(wParam), CWnd::FromHandle((HWND)lParam), HIWORD(wParam));
        break;
    case AfxSig_bb:
        r = CALL(BOOL(CWnd::*)(BOOL))((BOOL)wParam);
        break;
    case AfxSig_vW:
        CALL(void(CWnd::*)(CWnd*))
        (CWnd::FromHandle((HWND)(message == WM_CAPTURECHANGED ? lParam : wParam)));
        break;
    case AfxSig_vbw:
        CALL(void(CWnd::*)(BOOL, UINT))((BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_vMMI:
        CALL(void(CWnd::*)(MINMAXINFO*))((MINMAXINFO*)lParam);
        break;
    case AfxSig_vPOS:
        CALL(void(CWnd::*)(WINDOWPOS*))((WINDOWPOS*)lParam);
        break;
    case AfxSig_vwl:
        CALL(void(CWnd::*)(UINT, LPARAM))((UINT)wParam, lParam);
        break;
    case AfxSig_vWp:
        CALL(void(CWnd::*)(CWnd*, CPoint))(CWnd::FromHandle((HWND)wParam), pt);
        break;
    case AfxSig_vMwb:
        CALL(void(CWnd::*)(CMenu*, UINT, BOOL))
        (CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwwh:
        CALL(void(CWnd::*)(UINT, UINT, HMENU))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
        break;
    case AfxSig_bWww:
        r = CALL(BOOL(CWnd::*)(CWnd*, UINT, UINT))(CWnd::FromHandle((HWND)wParam), LOWORD(lParam),
                                                   HIWORD(lParam));
        break;
    case AfxSig_iWww:
        r = CALL(int(CWnd::*)(CWnd*, UINT, UINT))(CWnd::FromHandle((HWND)wParam), LOWORD(lParam),
                                                  HIWORD(lParam));
        break;
    case AfxSig_vh:
        CALL(void(CWnd::*)(HDROP))((HDROP)wParam);
        break;
    case AfxSig_bWCDS:
        r = CALL(BOOL(CWnd::*)(CWnd*, COPYDATASTRUCT*))(CWnd::FromHandle((HWND)wParam),
                                                        (COPYDATASTRUCT*)lParam);
        break;
    case AfxSig_vb:
        CALL(void(CWnd::*)(BOOL))((BOOL)wParam);
        break;
    case AfxSig_vwSIZING:
        CALL(void(CWnd::*)(UINT, LPRECT))((UINT)wParam, (LPRECT)lParam);
        r = TRUE;
        break;
    case AfxSig_wv:
        r = CALL(UINT(CWnd::*)())();
        break;
    case AfxSig_bv_msg:
        r = CALL(BOOL(CWnd::*)())();
        break;
    case AfxSig_vbh:
        CALL(void(CWnd::*)(BOOL, DWORD))((BOOL)wParam, (DWORD)lParam);
        break;
    case AfxSig_bs:
        r = CALL(BOOL(CWnd::*)(LPCREATESTRUCT))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_vws:
        CALL(void(CWnd::*)(UINT, LPCSTR))((UINT)wParam, (LPCSTR)lParam);
        break;
    case AfxSig_bwl:
        r = CALL(BOOL(CWnd::*)(UINT, DWORD_PTR))((UINT)wParam, (DWORD_PTR)lParam);
        break;
    case AfxSig_viSTYLE:
        CALL(void(CWnd::*)(int, LPSTYLESTRUCT))((int)wParam, (LPSTYLESTRUCT)lParam);
        break;
    case AfxSig_bHELP:
        r = CALL(BOOL(CWnd::*)(HELPINFO*))((HELPINFO*)lParam);
        break;
    case AfxSig_vwW:
        CALL(void(CWnd::*)(UINT, CWnd*))((UINT)wParam, CWnd::FromHandle((HWND)lParam));
        break;
    case AfxSig_iCOMPARE:
        r = CALL(int(CWnd::*)(int, LPCOMPAREITEMSTRUCT))((int)wParam, (LPCOMPAREITEMSTRUCT)lParam);
        break;
    case AfxSig_vDELETE:
        CALL(void(CWnd::*)(int, LPDELETEITEMSTRUCT))((int)wParam, (LPDELETEITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case AfxSig_lwwM:
        r = CALL(LRESULT(CWnd::*)(UINT, UINT, CMenu*))(LOWORD(wParam), HIWORD(wParam),
                                                       CMenu::FromHandle((HMENU)lParam));
        break;
    case AfxSig_vs:
        CALL(void(CWnd::*)(LPCSTR))((LPCSTR)lParam);
        break;
    case AfxSig_iCOMP_R:
        r = CALL(int(CWnd::*)(LPCOMPAREITEMSTRUCT))((LPCOMPAREITEMSTRUCT)lParam);
        break;
    case AfxSig_vDEL_R:
        CALL(void(CWnd::*)(LPDELETEITEMSTRUCT))((LPDELETEITEMSTRUCT)lParam);
        r = TRUE;
        break;
    default:
        return FALSE;
    }
#undef CALL
    if (pResult)
        *pResult = r;
    return TRUE;
}

// ---------------------------------------------------------------- reflection

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    MSG m = AfxGetThreadState()->lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        LRESULT dummy = 0;
        AFX_NOTIFY notify = {pResult ? pResult : &dummy, pNMHDR};
        return CCmdTarget::OnCmdMsg(0, MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY),
                                    &notify, NULL);
    }
    default:
        break;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl = {(HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
        LRESULT r = 0;
        if (!OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, &r) || r == 0)
            return FALSE; // no brush: the parent decides
        if (pResult)
            *pResult = r;
        return TRUE;
    }
    return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &r))
        return (HBRUSH)r;
    return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS->CtlType == ODT_MENU) {
        if (CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDIS->hwndItem)) {
            pMenu->DrawItem(lpDIS);
            return;
        }
    } else if (ReflectLastMsg(lpDIS->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS->CtlType == ODT_MENU) {
        // Menus may share ids: the popup being opened for this window first,
        // then the window's own menu, then any menu of the thread.
        AFX_THREAD_STATE* s = AfxGetThreadState();
        CMenu* pMenu = NULL;
        if (s->hTrackingWnd == m_hWnd && ::IsMenu(s->hTrackingMenu))
            pMenu = CMenu::FindPermanentMenuWithItem(s->hTrackingMenu, lpMIS->itemID);
        if (!pMenu && ::GetMenu(m_hWnd) && !(GetStyle() & WS_CHILD))
            pMenu = CMenu::FindPermanentMenuWithItem(::GetMenu(m_hWnd), lpMIS->itemID);
        if (!pMenu)
            pMenu = CMenu::FindPermanentMenuWithItem(lpMIS->itemID);
        if (pMenu) {
            pMenu->MeasureItem(lpMIS);
            return;
        }
    } else if (HWND hCtl = ::GetDlgItem(m_hWnd, nIDCtl)) {
        if (ReflectLastMsg(hCtl))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCIS)
{
    LRESULT r = 0;
    if (ReflectLastMsg(lpCIS->hwndItem, &r))
        return (int)r;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDIS)
{
    if (ReflectLastMsg(lpDIS->hwndItem))
        return;
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

// The framework's defaults: colour, owner-draw and scroll messages reflect
// to the control, and WM_NCDESTROY detaches the object.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()
