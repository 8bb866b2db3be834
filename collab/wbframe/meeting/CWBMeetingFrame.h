#pragma once
#include "CWBFrame.h"
#include "CWBMeetingHost.h"
#include "IFrameWhiteboard.h"

// The whiteboard frame as the main window's whiteboard page.
class CWBMeetingFrame : public CWBFrame, public IFrameWhiteboard
{
public:
    CWnd* GetPageWindow() override { return this; }
    void SetOutlet(IBoardOutlet* outlet) override
    {
        m_outlet = outlet;
        CWBFrame::SetSendCallback(outlet ? &CWBMeetingFrame::SendThunk : nullptr, this);
        CWBFrame::SetShownCallback(outlet ? &CWBMeetingFrame::ShownThunk : nullptr, this);
    }
    void AnnounceShownDocuments() override { CWBFrame::AnnounceShownDocuments(); }
    void WriteBoardState(FRAME_WHITEBOARD_SEND fn, void* context) override
    {
        CWBFrame::WriteBoardState(fn, context);
    }
    void StopAllTransfers() override { CWBFrame::StopAllTransfers(); }
    size_t OnPeerData(const unsigned char* data, size_t length) override
    {
        return CWBFrame::OnPeerData(data, length);
    }
    void SetEditRight(bool allowed) override { CWBFrame::SetEditRight(allowed ? TRUE : FALSE); }
    void SendPageSync() override { CWBFrame::SendPageSync(); }
    bool OpenDocument(const char* path) override { return path && OpenDocumentFile(path) != FALSE; }
    CWBFrame* DocumentFrame() override { return this; }

    CWBMeetingHost& Host() { return m_host; }

protected:
    // The tool panel's screen-capture button goes to the main window, which
    // puts the captured region into this board.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static void SendThunk(const void* data, size_t length, void* context);
    static void ShownThunk(void* context, CWBView* view, int page, LPCTSTR file);

    CWBMeetingHost m_host;
    IBoardOutlet* m_outlet = nullptr;
};
