#include "CWBMeetingFrame.h"

#include "CVirtualPrinterLink.h"
#include "ClientLog.h"
#include "WbFrameResource.h"

CWnd* CWBMeetingFrame::CreatePageWindow(CWnd* parent)
{
    try {
        IWBTransfers* transfers = m_makeTransfers ? m_makeTransfers(this, this) : nullptr;
        if (!CreateFrame(parent, 0, &m_host, transfers, &CVirtualPrinterLink::Instance()))
            return nullptr;
        // The maker frees the page after the main window is gone.
        SetDeleteWithWindow(FALSE);
        return this;
    } catch (...) {
        g_Log.Write(0, "<CWBMeetingFrame::CreatePageWindow> the whiteboard page failed\n");
        return nullptr;
    }
}

bool CWBMeetingFrame::OpenStoredBoardDocument(uint32_t storedId, uint8_t uploadFlag, int pages,
                                              int pageWidth, int pageHeight, const char* title,
                                              const char* server, const char* stored)
{
    const SIZE size = {pageWidth, pageHeight};
    return CWBFrame::OpenStoredDocument(storedId, uploadFlag, pages, size, title, server, stored) !=
           FALSE;
}

BOOL CWBMeetingFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WB_T_CAPTURE && lParam == 0) {
        if (CWnd* top = GetTopLevelParent())
            if (top != this)
                top->SendMessage(WM_COMMAND, IDC_WB_T_CAPTURE, 0);
        return TRUE;
    }
    return CWBFrame::OnCommand(wParam, lParam);
}

void CWBMeetingFrame::SendThunk(const void* data, size_t length, void* context)
{
    CWBMeetingFrame* self = static_cast<CWBMeetingFrame*>(context);
    if (self && self->m_outlet)
        self->m_outlet->SendRecord(data, length);
}

void CWBMeetingFrame::ShownThunk(void* context, CWBView* view, int page, LPCTSTR file)
{
    CWBMeetingFrame* self = static_cast<CWBMeetingFrame*>(context);
    if (self && self->m_outlet && view && file && page >= 0)
        self->m_outlet->Shown(file, view->GetDocId(), static_cast<uint32_t>(page));
}
