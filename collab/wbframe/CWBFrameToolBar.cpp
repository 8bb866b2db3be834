// The tool bar and the top bar: pages, zoom, the drawing tools, the edit
// right and the commands of the frame's buttons.
#include "CWBFrame.h"

#include "CPeerFileName.h"
#include "TextIds.h"
#include "WbFrameResource.h"
#include "afxdlgs.h"

#include <string>

namespace {
struct ToolCommand
{
    UINT id;
    int tool;
};
const ToolCommand kToolCommands[] = {
    {ID_WB_ERASER, 1},     {ID_WB_SELECT, 2},        {IDC_WB_T_ICON, 3},  {IDC_WB_T_LINE, 4},
    {ID_WB_LINE, 4},       {ID_WB_ARROW, 5},         {ID_WB_RECT, 6},     {ID_WB_RECTFILL, 7},
    {ID_WB_ROUNDRECT, 8},  {ID_WB_ROUNDRECTFILL, 9}, {ID_WB_ELLIPSE, 10}, {ID_WB_ELLIPSEFILL, 11},
    {ID_WB_TEXT, 12},      {IDC_WB_T_POLY, 13},      {IDC_WB_T_PEN, 14},  {ID_WB_PEN, 14},
    {IDC_WB_T_PENCIL, 15},
};
const int kZoomValues[] = {0, 50, 100, 150, 200, 400};

// The name a board is proposed to be saved under: its title (a peer's, for a
// board a peer opened) made a file name of its own, with the board's
// extension; none when nothing fit is left of it.
std::string SaveName(CWBView* view)
{
    std::string name;
    if (!CPeerFileName::Make((LPCSTR)view->GetTitle(), &name))
        return std::string();
    return name + ".kqf";
}
} // namespace

void CWBFrame::UpdatePageTexts()
{
    if (!m_topBar.m_hWnd)
        return;
    CWBView* view = ActiveView();
    if (view)
        m_topBar.SetPageTexts(view->GetCurrentPage() + 1, view->GetPageCount());
    else
        m_topBar.SetPageTexts(0, 0);
}

BOOL CWBFrame::GotoPage(int index)
{
    CWBView* view = ActiveView();
    if (!m_bEditRight || !view)
        return FALSE;
    if (index < 0 || index >= view->GetPageCount() || index == view->GetCurrentPage())
        return FALSE;
    if (!view->SetCurrentPage(index))
        return FALSE;
    UpdatePageTexts();
    SendPageChange(view);
    return TRUE;
}

void CWBFrame::SelectZoomItem(int value)
{
    for (int i = 0; i < (int)(sizeof kZoomValues / sizeof kZoomValues[0]); ++i)
        if (kZoomValues[i] == value) {
            m_nZoomIndex = i;
            if (m_toolPanel.ZoomList().m_hWnd)
                m_toolPanel.ZoomList().SetCurSel(i);
            return;
        }
}

LRESULT CWBFrame::OnGotoPage(WPARAM wParam, LPARAM)
{
    GotoPage((int)wParam - 1);
    return 0;
}

LRESULT CWBFrame::OnSetZoom(WPARAM wParam, LPARAM lParam)
{
    if (!m_bEditRight || (int)wParam < 0 || (int)lParam < 0)
        return 0;
    m_nZoomIndex = (int)wParam;
    m_settings.zoomNum = (int)lParam;
    m_settings.zoomDen = 100;
    if (m_pViews)
        m_pViews->RescaleAll();
    SendZoom(m_settings.zoomNum, 100);
    return 0;
}

LRESULT CWBFrame::OnSetColour(WPARAM wParam, LPARAM)
{
    m_settings.color = (COLORREF)wParam;
    return 0;
}

LRESULT CWBFrame::OnSetWidth(WPARAM wParam, LPARAM)
{
    m_settings.width = (BYTE)wParam;
    return 0;
}

LRESULT CWBFrame::OnSetStyle(WPARAM, LPARAM)
{
    // New objects keep the solid style; the list only shows the choice.
    return 0;
}

LRESULT CWBFrame::OnSetFill(WPARAM wParam, LPARAM)
{
    m_settings.fill = (BYTE)wParam;
    return 0;
}

LRESULT CWBFrame::OnScrolled(WPARAM wParam, LPARAM)
{
    m_settings.nScrollPos = (int)wParam;
    SendScrollPos((int)wParam);
    return 0;
}

LRESULT CWBFrame::OnLanguageChanged(WPARAM, LPARAM)
{
    UpdatePageTexts();
    UpdatePictureNotices();
    if (m_pViews && m_pViews->m_hWnd)
        m_pViews->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (m_docsOpen.m_hWnd)
        m_docsOpen.SetWindowText(Text(TEXT_OPEN_ONLINE_DOCS, "打开在线文档").c_str());
    if (m_docsClose.m_hWnd)
        m_docsClose.SetWindowText(Text(TEXT_CLOSE_ONLINE_DOCS, "关闭在线文档").c_str());
    CComboBox& zoom = m_toolPanel.ZoomList();
    if (!zoom.m_hWnd || zoom.GetCount() == 0)
        return 0;
    const std::string text = Text(61637, "自适应");
    zoom.DeleteString(0);
    zoom.InsertString(0, text.c_str());
    zoom.SetItemData(0, 0);
    zoom.SetCurSel(m_nZoomIndex);
    return 0;
}

// ---------------------------------------------------------------- edit right, commands

void CWBFrame::SetEditRight(BOOL bRight)
{
    bRight = bRight ? TRUE : FALSE;
    if (bRight == m_bEditRight)
        return;
    m_bEditRight = bRight;
    if (m_pViews)
        m_pViews->SetEditRight(bRight);
    if (m_toolPanel.m_hWnd)
        m_toolPanel.EnableTools(bRight);
    if (m_topBar.m_hWnd)
        m_topBar.EnableBar(bRight);
    if (bRight && m_pViews && m_pViews->GetViewCount() == 0)
        NewBlankDocument();
}

int CWBFrame::ToolOfCommand(UINT id)
{
    for (const ToolCommand& t : kToolCommands)
        if (t.id == id)
            return t.tool;
    return -1;
}

BOOL CWBFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    try {
        const int tool = ToolOfCommand(id);
        if (tool >= 0) {
            if (m_bEditRight && tool != m_settings.tool) {
                m_settings.tool = tool;
                if (m_pViews)
                    m_pViews->CancelToolActions();
                m_toolPanel.ShowTool(tool);
            }
            return TRUE;
        }
        switch (id) {
        case ID_WB_NEW:
            NewBlankDocument();
            return TRUE;
        case ID_WB_OPEN: {
            std::string path;
            if (m_bEditRight && m_pHost &&
                m_pHost->ChooseFile(false, NULL, "All Files (*.*)|*.*||", &path))
                OpenFile(path.c_str(), TRUE);
            return TRUE;
        }
        case ID_WB_SAVE: {
            CWBView* view = ActiveView();
            std::string path;
            if (view && m_pHost &&
                m_pHost->ChooseFile(true, SaveName(view).c_str(), "WB Files (*.kqf)|*.kqf||",
                                    &path))
                view->SaveDocument(path.c_str());
            return TRUE;
        }
        case ID_WB_NEXT:
        case ID_WB_PREV:
            if (CWBView* view = ActiveView())
                GotoPage(view->GetCurrentPage() + (id == ID_WB_NEXT ? 1 : -1));
            return TRUE;
        case ID_WB_FONT: {
            CFontDialog dlg(&m_settings.font);
            if (dlg.DoModal() == IDOK)
                dlg.GetCurrentFont(&m_settings.font);
            return TRUE;
        }
        case IDC_WB_T_RULER:
            m_settings.bRuler = m_toolPanel.IsDlgButtonChecked(IDC_WB_T_RULER) == BST_CHECKED;
            if (CWBView* view = ActiveView())
                view->Invalidate(FALSE);
            return TRUE;
        case IDC_WB_DOCS_OPEN:
        case IDC_WB_DOCS_CLOSE:
            m_bOnlinePane = id == IDC_WB_DOCS_OPEN;
            {
                CRect rc;
                GetClientRect(&rc);
                OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
            }
            return TRUE;
        case ID_WB_DRAWING:
            return TRUE;
        default:
            break;
        }
    } catch (...) {
        LogLine("command %u failed and was not carried out", id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CWBFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* hdr = (const NMHDR*)lParam;
    if (!hdr || hdr->idFrom != IDC_WB_TABS)
        return CWnd::OnNotify(wParam, lParam, pResult);
    if (!m_bEditRight) {
        *pResult = -1;
        return TRUE;
    }
    *pResult = 0;
    switch ((int)hdr->code) {
    case (int)TCN_SELCHANGE: {
        CWBView* view = m_pViews ? m_pViews->FindById(m_tabs.GetCurTabId()) : NULL;
        if (view && view != ActiveView()) {
            m_pViews->Activate(view->GetDocId());
            UpdatePageTexts();
            SendDocumentActivated(view);
        }
        break;
    }
    case TABN_CLOSING: {
        CWBView* view = m_pViews ? m_pViews->FindById(m_tabs.GetCurTabId()) : NULL;
        if (view) {
            const DWORD doc = view->GetDocId();
            CloseDocument(view);
            SendDocumentClosed(doc);
        }
        break;
    }
    default:
        break;
    }
    return TRUE;
}
