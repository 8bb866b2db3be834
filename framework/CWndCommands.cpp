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

// Commands and notifications from menus, accelerators and controls, and the
// update of dialog controls through their command handlers.

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // A menu item or accelerator: refuse it when its update handler
        // has disabled it meanwhile.
        if (nID == 0)
            return FALSE;
        struct Probe : CCmdUI
        {
            BOOL enabled = TRUE;
            void Enable(BOOL bOn) override
            {
                enabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetRadio(BOOL) override {}
            void SetText(LPCSTR) override {}
        } state;
        state.m_nID = nID;
        state.DoUpdate(this, FALSE);
        if (!state.enabled)
            return FALSE;
        nCode = CN_COMMAND;
    } else {
        if (ReflectLastMsg(hWndCtrl))
            return TRUE; // the control handled it itself
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    int nCode = (int)pNMHDR->code;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        state.m_nID = (UINT)::GetDlgCtrlID(h);
        if (state.m_nID == 0 || state.m_nID == (UINT)-1 || state.m_nID == (UINT)IDC_STATIC)
            continue;
        CWnd tmp;
        tmp.m_hWnd = h;
        state.m_pOther = &tmp;
        // auto buttons keep their own check state; never disable plain labels
        BOOL disable = bDisableIfNoHndler;
        char cls[16];
        if (GetClassNameA(h, cls, sizeof(cls)) && lstrcmpiA(cls, "Button") == 0) {
            UINT type = (UINT)::GetWindowLongA(h, GWL_STYLE) & 0x0F;
            if (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON ||
                type == BS_GROUPBOX)
                disable = FALSE;
        } else {
            disable = FALSE;
        }
        state.DoUpdate(pTarget, disable);
        tmp.m_hWnd = NULL;
    }
}
