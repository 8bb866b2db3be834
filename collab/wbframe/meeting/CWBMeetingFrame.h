#pragma once
#include "CWBFrame.h"
#include "CWBMeetingHost.h"
#include "IMeetingBoard.h"
#include "IWBTransfers.h"

// The whiteboard frame as the main window's whiteboard page. Made before
// the main window, its window is created among the window's pages; its
// maker keeps it and frees it after the window is gone.
class CWBMeetingFrame : public CWBFrame, public IMeetingBoard
{
public:
    // The maker of the page's transfer list, asked when its window is
    // created (none: documents travel without their page pictures).
    void SetTransfersMaker(WB_TRANSFERS_FACTORY maker) { m_makeTransfers = maker; }
    CWnd* CreatePageWindow(CWnd* parent) override;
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
    CWnd* ListParent() override { return GetSafeHwnd() ? this : nullptr; }
    void ShowOnlineList(CWnd* list) override
    {
        CWBFrame::SetOnlineList(list ? list->GetSafeHwnd() : NULL);
    }
    void OpenMeetingDocument(int folderId) override { CWBFrame::OpenMeetingDocument(folderId); }
    void UploadLocalFile() override { CWBFrame::UploadLocalFile(); }
    bool OpenStoredBoardDocument(uint32_t storedId, uint8_t uploadFlag, int pages, int pageWidth,
                                 int pageHeight, const char* title, const char* server,
                                 const char* stored) override;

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
    WB_TRANSFERS_FACTORY m_makeTransfers = nullptr;
};
