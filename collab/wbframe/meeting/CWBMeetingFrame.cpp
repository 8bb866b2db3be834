#include "CWBMeetingFrame.h"

#include "WbFrameResource.h"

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
