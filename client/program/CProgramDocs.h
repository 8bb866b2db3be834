#pragma once
#include "IDocShareHost.h"
#include "INetDiskPage.h"
#include "PaneContext.h"

#include <functional>
#include <memory>

class IMeetingWindow;
class CWnd;
class IDocumentList;
struct DISPATCH_TARGETS;
class CBoardDocList;
class CDlgNetDisk;
class CDocListPair;
class CWBClientTransferHost;
class CWBTransferList;
class IBoardDocuments;
class CWebShareFrame;

// The shared documents in the running client: the network-disk page with
// its three lists and the whiteboard's online documents as the dispatcher's
// targets, and what they reach of the rest of the program (the connection,
// the user's rights, the tab strip, the presentation board and the
// whiteboard). The main window owns the page; the online list is the
// whiteboard's child and shows what the page's document list shows.
class CProgramDocs : public IDocShareHost, public INetDiskPage
{
public:
    // board: the whiteboard page (null: none); presentation: the
    // presentation board while it exists, else null.
    CProgramDocs(IMeetingWindow* window, IBoardDocuments* board, const PANE_CONTEXT& context,
                 std::function<CWebShareFrame*()> presentation);
    ~CProgramDocs() override;

    // Makes the page as a child of the tab strip, and the whiteboard's
    // online list when there is a whiteboard; null when the page cannot be made.
    CWnd* CreatePage(CWnd* parent);
    // The page and its lists as the dispatcher's targets, once the page exists.
    void FillTargets(DISPATCH_TARGETS& targets);
    // The page's meeting-document list; null before the page exists.
    IDocumentList* MeetingDocuments();

    // INetDiskPage: the page's and the online list's.
    void EnableControls(bool enable) override;
    void StopDocumentUpload() override;

    bool HasControlRight() override;
    bool RoomForbidsUpload() override;
    void SendDocumentDelete(uint32_t id, uint8_t docClass) override;
    void RequestDocumentList() override;
    bool AnnounceDocumentCategory(uint32_t folderId, const char* name, const char* second,
                                  const char* third) override;
    CPassLibrary& Pass() override;
    std::string ServerAddress() override;
    uint16_t FileTransferPort() override;
    uint32_t RoomId() override;
    std::string ProgramFolder() override;
    void ShowDataPage(int page) override;
    void OpenOnBoard(const char* address) override;
    void OpenInWhiteboard(const SHARED_DOC_RECORD& record) override;
    bool StartDocumentDownload(const char* storedPath, const char* targetPath) override;
    void UploadWhiteboardDocument(uint32_t folderId) override;
    void UploadWhiteboardFile() override;
    void ShowInfo(const char* text) override;
    void ShowPlainMessage(const char* text) override;
    bool ChooseSavePath(const char* title, const char* extension, std::string* path) override;
    bool ChooseDocument(std::string* path, std::string* fileName) override;

private:
    // The whiteboard's online list in its pane; false without a whiteboard.
    bool CreateBoardList();

    IMeetingWindow* m_window;
    IBoardDocuments* m_board;
    PANE_CONTEXT m_ctx;
    std::function<CWebShareFrame*()> m_presentation;
    CDlgNetDisk* m_page = nullptr;
    std::unique_ptr<CBoardDocList> m_boardList;
    std::unique_ptr<CDocListPair> m_documents;
    std::unique_ptr<CWBClientTransferHost> m_downloadHost;
    std::unique_ptr<CWBTransferList> m_downloads;
};
