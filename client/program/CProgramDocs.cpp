#include "CProgramDocs.h"

#include <cstring>
#include <memory>
#include <utility>

#include "CBoardDocList.h"
#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CDlgDocProperties.h"
#include "CDlgNetDisk.h"
#include "CDocListPair.h"
#include "CDocTransfer.h"
#include "CFileDialog.h"
#include "IBoardDocuments.h"
#include "IMeetingWindow.h"
#include "CPassLibrary.h"
#include "CUserTable.h"
#include "CWBClientTransferHost.h"
#include "CWBFrame.h"
#include "CWBTransferList.h"
#include "CWebShareFrame.h"
#include "ClientLog.h"
#include "CLogText.h"
#include "ClientUtil.h"
#include "DispatchTargets.h"
#include "MeetingState.h"
#include "WireReader.h"

namespace {
// The whiteboard document file downloaded from the meeting folder.
const uint32_t kDownloadDocumentId = 1000;
} // namespace

CProgramDocs::CProgramDocs(IMeetingWindow* window, IBoardDocuments* board,
                           const PANE_CONTEXT& context,
                           std::function<CWebShareFrame*()> presentation)
    : m_window(window), m_board(board), m_ctx(context), m_presentation(std::move(presentation))
{
    m_downloadHost.reset(new CWBClientTransferHost(nullptr));
    m_downloads.reset(new CWBTransferList(m_downloadHost.get()));
    CDocTransfer::Instance().SetHost(this);
}

CProgramDocs::~CProgramDocs()
{
    CDocTransfer::Instance().Stop();
    CDocTransfer::Instance().SetHost(nullptr);
    m_downloads.reset();
}

CWnd* CProgramDocs::CreatePage(CWnd* parent)
{
    std::unique_ptr<CDlgNetDisk> page(new CDlgNetDisk(this, &CDocTransfer::Instance()));
    if (!page->CreatePage(parent))
        return nullptr;
    m_page = page.release();
    if (!CreateBoardList())
        g_Log.Write(0, "<CProgramDocs::CreatePage> no whiteboard: no online documents' list\n");
    m_documents.reset(new CDocListPair(&m_page->Documents(), m_boardList.get()));
    return m_page;
}

void CProgramDocs::FillTargets(DISPATCH_TARGETS& targets)
{
    if (!m_page)
        return;
    targets.meetingDocs = &m_page->MeetingDocuments();
    targets.files = &m_page->Files();
    targets.diskDocs = m_documents.get();
    targets.netDisk = this;
}

IDocumentList* CProgramDocs::MeetingDocuments()
{
    return m_page ? &m_page->MeetingDocuments() : nullptr;
}

bool CProgramDocs::CreateBoardList()
{
    CWnd* parent = m_board ? m_board->ListParent() : nullptr;
    if (!parent)
        return false;
    std::unique_ptr<CBoardDocList> list(new CBoardDocList(this));
    if (!list->CreateList(parent, CWBFrame::ONLINE_LIST_ID, CRect(0, 0, 10, 10)))
        return false;
    // Used as the page's lists are: with the meeting control.
    list->EnableWindow(FALSE);
    m_board->ShowOnlineList(list.get());
    m_boardList = std::move(list);
    return true;
}

void CProgramDocs::EnableControls(bool enable)
{
    if (m_page)
        m_page->EnableControls(enable);
    if (m_boardList && m_boardList->GetSafeHwnd())
        m_boardList->EnableWindow(enable ? TRUE : FALSE);
}

void CProgramDocs::StopDocumentUpload()
{
    if (m_page)
        m_page->StopDocumentUpload();
}

bool CProgramDocs::HasControlRight()
{
    uint8_t state = 0;
    return m_ctx.users && m_ctx.login &&
           m_ctx.users->GetControlState(m_ctx.login->userId, &state) && state == CONTROL_HELD;
}

bool CProgramDocs::RoomForbidsUpload() { return m_window->MeetingState().noFileTransfer != 0; }

void CProgramDocs::SendDocumentDelete(uint32_t id, uint8_t docClass)
{
    if (m_ctx.commands)
        m_ctx.commands->SendDocumentDelete(id, docClass);
}

void CProgramDocs::RequestDocumentList()
{
    if (m_ctx.commands)
        m_ctx.commands->SendDocumentListRequest(0xFFFFFFFFu, 1);
}

bool CProgramDocs::AnnounceDocumentCategory(uint32_t folderId, const char* name, const char* second,
                                            const char* third)
{
    if (!m_ctx.commands ||
        !m_ctx.commands->SendDocumentCategory(2, folderId, 2, name, second, third)) {
        g_Log.Write(0, "<CProgramDocs::AnnounceDocumentCategory> %s was not announced\n", name);
        return false;
    }
    return true;
}

CPassLibrary& CProgramDocs::Pass() { return CPassLibrary::Client(); }

std::string CProgramDocs::ServerAddress()
{
    if (!m_ctx.login)
        return std::string();
    return std::string(m_ctx.login->serverAddress,
                       strnlen(m_ctx.login->serverAddress, sizeof m_ctx.login->serverAddress));
}

uint16_t CProgramDocs::FileTransferPort()
{
    return static_cast<uint16_t>(g_Settings.ftpServerPort);
}

uint32_t CProgramDocs::RoomId() { return m_ctx.login ? m_ctx.login->roomId : 0; }

std::string CProgramDocs::ProgramFolder() { return GetAppDirectory(); }

void CProgramDocs::ShowDataPage(int page)
{
    // Switched as the tab's own click switches it: the layout goes to the
    // others, whose windows then show the same page.
    m_window->ShowDataPage(page);
    if (m_window->GetDisplayMode() == 0)
        m_window->ShowDataWindow();
}

void CProgramDocs::OpenOnBoard(const char* address)
{
    if (CWebShareFrame* board = m_presentation ? m_presentation() : nullptr)
        board->OpenDocument(address);
    else
        g_Log.Write(0, "<CProgramDocs::OpenOnBoard> no presentation board for %s\n",
                    CLogText::Printable(address ? address : "").c_str());
}

void CProgramDocs::OpenInWhiteboard(const SHARED_DOC_RECORD& r)
{
    if (!m_board) {
        g_Log.Write(0, "<CProgramDocs::OpenInWhiteboard> no whiteboard for %s\n",
                    CLogText::Printable(r.name).c_str());
        return;
    }
    m_board->OpenStoredBoardDocument(r.id, r.flag, r.value, static_cast<int>(r.valueA),
                                     static_cast<int>(r.valueB), r.name.c_str(),
                                     r.secondName.c_str(), r.path.c_str());
}

bool CProgramDocs::StartDocumentDownload(const char* storedPath, const char* targetPath)
{
    const LPCSTR paths[1] = {targetPath};
    const std::string server = ServerAddress();
    return m_downloads->StartDownload(server.c_str(), kDownloadDocumentId, 0, 1, paths, 1,
                                      storedPath) != FALSE;
}

void CProgramDocs::UploadWhiteboardDocument(uint32_t folderId)
{
    if (m_board)
        m_board->OpenMeetingDocument(static_cast<int>(folderId));
}

void CProgramDocs::UploadWhiteboardFile()
{
    if (m_board)
        m_board->UploadLocalFile();
}

void CProgramDocs::ShowInfo(const char* text) { ::ShowMessage(text); }

void CProgramDocs::ShowPlainMessage(const char* text) { AfxMessageBox(text, MB_OK); }

bool CProgramDocs::ChooseSavePath(const char* title, const char* extension, std::string* path)
{
    CFileDialog dialog(FALSE, extension && *extension ? extension : NULL, title,
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, NULL, m_window->Owner());
    if (dialog.DoModal() != IDOK)
        return false;
    *path = (LPCSTR)dialog.GetPathName();
    return true;
}

bool CProgramDocs::ChooseDocument(std::string* path, std::string* fileName)
{
    CDlgDocProperties dialog(m_window->Owner());
    if (dialog.DoModal() != IDOK)
        return false;
    *path = dialog.m_path;
    *fileName = dialog.m_name;
    return true;
}
