// The whiteboard's records on their way to the server and the recording.
#include "CMainFrame.h"

#include "CMainFrameCommands.h"
#include "CMeetingRecording.h"
#include "IFrameLink.h"

void CMainFrame::OnWhiteboardSend(const void* data, size_t length, void* context)
{
    CMainFrame* frame = static_cast<CMainFrame*>(context);
    if (!frame || !data || length == 0 || length > 0xFFFF)
        return;
    frame->m_link->SendWhiteboardData(data, (uint16_t)length);
    frame->m_commands->Recording().RecordBoardData(data, length);
}

void CMainFrame::OnWhiteboardShown(const char* path, uint32_t viewId, uint32_t page, void* context)
{
    CMainFrame* frame = static_cast<CMainFrame*>(context);
    if (frame && path)
        frame->m_commands->Recording().RecordDocument(path, viewId, page);
}
