#include "CProgramPanes.h"
#include "IMeetingBoard.h"
#include "CProgramSharing.h"

#include "CAudioSourcesLink.h"
#include "CCameraPanelLink.h"
#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CDlgChat.h"
#include "CDlgLeft.h"
#include "CDlgLocalVideo.h"
#include "CDlgPrintProc.h"
#include "CDlgRoomList.h"
#include "CDlgVolume.h"
#include "CDlgPanTiltSettings.h"
#include "CDlgVoteList.h"
#include "CFramePaneHost.h"
#include "CFrameVideoHost.h"
#include "IMeetingWindow.h"
#include "IRecorder.h"
#include "CProgramCommandTargets.h"
#include "CProgramDocs.h"
#include "CVirtualPrinterLink.h"
#include "ProgramResource.h"
#include "CProgramSettings.h"
#include "CUserTable.h"
#include "CVideoLibraryLink.h"
#include "CVideoWallPane.h"
#include "EditionOptions.h"
#include "ClientLog.h"
#include "DispatchTargets.h"
#include "IDocumentList.h"
#include "VideoControl_Dlg.h"

namespace {
// The chat pane's height before the user moves the splitter.
const int kChatHeight = 150;

void NoPane(const char* pane, const char* why)
{
    g_Log.Write(0, "<CProgramPanes::CreatePane> no %s: %s\n", pane, why);
}
} // namespace

CProgramPanes::CProgramPanes(IMeetingWindow* window, IMeetingBoard* board, IRecorder* recorder,
                             const PANE_CONTEXT& context, std::function<void()> targetsChanged)
    : m_window(window), m_board(board), m_recorder(recorder),
      m_targetsChanged(std::move(targetsChanged)), m_ctx(context)
{
    m_paneHost.reset(new CFramePaneHost(window, this));
    m_videoHost.reset(new CFrameVideoHost(window, this));
    m_ctx.host = m_paneHost.get();
    m_videoLink.reset(new CVideoLibraryLink);
    m_audioLink.reset(new CAudioSourcesLink);
    m_settings.reset(new CProgramSettings(
        window, this, m_ctx.edition ? m_ctx.edition->audioPageBinding : nullptr));
    m_commandTargets.reset(new CProgramCommandTargets(window, this, board));
    // The video windows reach this main window from now on.
    SetVideoHost(m_videoHost.get());
    m_sharing.reset(new CProgramSharing(window, this, board, m_ctx, m_targetsChanged));
    UpdateTargets();
}

CProgramPanes::~CProgramPanes()
{
    if (GetVideoHost() == m_videoHost.get())
        SetVideoHost(nullptr);
}

CDlgLocalVideo* CProgramPanes::LocalVideo()
{
    return m_localVideo && m_localVideo->GetSafeHwnd() ? m_localVideo.get() : nullptr;
}

IPaneHost* CProgramPanes::PaneHost() { return m_paneHost.get(); }

IFrameCommandTargets& CProgramPanes::CommandTargets() { return *m_commandTargets; }

bool CProgramPanes::OwnedByFrame(FRAME_PANE pane)
{
    // The settings dialogs belong to the settings object.
    return !CProgramSettings::MakesPane(pane) && CProgramSharing::OwnedByFrame(pane);
}

bool CProgramPanes::IsRecording() const { return m_recorder->IsRecording(); }

CWnd* CProgramPanes::CreatePane(FRAME_PANE pane, CWnd* parent)
{
    if (CProgramSettings::MakesPane(pane)) {
        CWnd* dialog = m_settings->CreatePane(pane, parent);
        UpdateTargets();
        return dialog;
    }
    bool sharing = false;
    CWnd* shared = m_sharing->CreatePane(pane, parent, &sharing);
    if (sharing)
        return shared;
    switch (pane) {
    case PANE_CHAT: {
        std::unique_ptr<CDlgChat> chat(new CDlgChat(m_ctx));
        if (!chat->CreatePane(parent))
            return nullptr;
        CRect rect;
        chat->GetWindowRect(&rect);
        chat->SetWindowPos(nullptr, 0, 0, rect.Width(), kChatHeight, SWP_NOMOVE | SWP_NOZORDER);
        chat->ShowWindow(SW_SHOW);
        m_chat = chat.release();
        UpdateTargets();
        return m_chat;
    }
    case PANE_LEFT: {
        std::unique_ptr<CDlgLeft> left(new CDlgLeft(m_ctx));
        if (!left->CreatePane(parent))
            return nullptr;
        // The own video window sits in the pane, above its buttons.
        m_localVideo.reset(new CDlgLocalVideo);
        if (m_localVideo->Create(left.get()))
            left->SetLocalVideo(m_localVideo.get());
        else
            m_localVideo.reset();
        // Its volume popup, hidden, with the main window as parent.
        m_volume.reset(new CDlgVolume);
        if (!m_volume->CreatePopup(m_window->Owner())) {
            g_Log.Write(0, "<CProgramPanes::CreatePane> the volume popup was not created\n");
            m_volume.reset();
        }
        left->ShowWindow(SW_SHOW);
        m_left = left.release();
        UpdateTargets();
        return m_left;
    }
    case PANE_PAGE_VOTES: {
        std::unique_ptr<CDlgVoteList> votes(new CDlgVoteList(m_ctx));
        if (!votes->CreatePane(parent))
            return nullptr;
        m_votes = votes.release();
        UpdateTargets();
        return m_votes;
    }
    case PANE_CAMERA: {
        // Without parent and hidden; it makes its controller when created.
        std::unique_ptr<VideoControl_Dlg> camera(new VideoControl_Dlg);
        camera->SetCreateController(TRUE);
        if (!camera->Create(nullptr))
            return nullptr;
        camera->ShowWindow(SW_HIDE);
        m_camera = camera.release();
        m_cameraLink.reset(new CCameraPanelLink(m_camera));
        UpdateTargets();
        return m_camera;
    }
    case PANE_PAN_TILT: {
        std::unique_ptr<CDlgPanTiltSettings> settings(new CDlgPanTiltSettings);
        if (!settings->Create(parent))
            return nullptr;
        settings->ShowWindow(SW_HIDE);
        m_panTilt = settings.release();
        return m_panTilt;
    }
    case PANE_PAGE_NET_DISK: {
        // The shared documents: the page and its lists become the dispatcher's targets.
        CProgramSharing* sharing = m_sharing.get();
        m_docs.reset(new CProgramDocs(m_window, m_board, m_ctx,
                                      [sharing] { return sharing->Presentation(); }));
        CWnd* page = m_docs->CreatePage(parent);
        UpdateTargets();
        return page;
    }
    case PANE_PRINT_PROGRESS: {
        // Hidden, without parent: the print processor finds it by its caption.
        std::unique_ptr<CDlgPrintProc> report(new CDlgPrintProc(&CVirtualPrinterLink::Instance()));
        if (!report->CreateHidden()) {
            NoPane("print report window", "it could not be created");
            return nullptr;
        }
        return report.release();
    }
    case PANE_ROOM_LIST: {
        // Hidden, without parent, until the users tab's room button shows it.
        std::unique_ptr<CDlgRoomList> rooms(new CDlgRoomList);
        if (!rooms->Create(IDD_ROOM_LIST, nullptr)) {
            NoPane("room list", "it could not be created");
            return nullptr;
        }
        rooms->ShowWindow(SW_HIDE);
        m_roomList = rooms.release();
        return m_roomList;
    }
    case PANE_SCREEN_DIALOG:
        // The screen broadcast's dialog is the screen page itself
        // (PANE_PAGE_SCREEN, on the same tab strip): nothing separate.
        return nullptr;
    case PANE_PAGE_WHITEBOARD:
        // The composition makes this page and gives it to the window;
        // asked here, the window was not given it.
        NoPane("whiteboard page", "the window makes it from the page it is given");
        return nullptr;
    case PANE_DEVICE:
    case PANE_DEVICE_REMOTE:
    case PANE_RECORD_TIMER:
    case PANE_PAGE_PRESENTATION:
    case PANE_PAGE_BROWSING:
    case PANE_PAGE_SCREEN:
    case PANE_SCREEN_CONFIG:
        // Made by the settings and the sharing above.
        return nullptr;
    case PANE_COUNT:
        break;
    }
    return nullptr;
}

void CProgramPanes::ShowHeadCount(int count)
{
    if (m_left)
        m_left->SetHeadCount(count);
    else
        g_Log.Write(0, "<CProgramPanes::ShowHeadCount> no left pane: the count %d not shown\n",
                    count);
}

IFrameVideoWall* CProgramPanes::CreateVideoWall(CWnd* parent)
{
    std::unique_ptr<CVideoWallPane> wall(
        new CVideoWallPane(m_ctx.edition && m_ctx.edition->deviceCommandAsksParticipant));
    if (!wall->Create(parent))
        return nullptr;
    m_wall = wall.release();
    UpdateTargets();
    return m_wall;
}

void CProgramPanes::UpdateTargets()
{
    if (m_targetsChanged)
        m_targetsChanged();
    else
        g_Log.Write(0, "<CProgramPanes::UpdateTargets> nobody gathers the dispatcher's targets\n");
}

void CProgramPanes::FillTargets(DISPATCH_TARGETS& targets)
{
    targets.chat = m_chat;
    targets.leftPane = m_left;
    targets.votes = m_votes;
    targets.videoWall = m_wall;
    targets.video = m_videoLink.get();
    targets.audio = m_audioLink.get();
    targets.device = m_settings->HasDialogs() ? &m_settings->Dialogs() : nullptr;
    targets.remoteDevice = targets.device ? &m_settings->Dialogs() : nullptr;
    targets.camera = m_cameraLink.get();
    m_sharing->FillTargets(targets);
    if (m_docs)
        m_docs->FillTargets(targets);
}

void CProgramPanes::AddSystemNotice(const char* text)
{
    if (m_chat)
        m_chat->AddSystemNotice(text);
    else
        g_Log.Write(1, "<CProgramPanes::AddSystemNotice> %s\n", text);
}

void CProgramPanes::ReloadMeetingDocuments()
{
    if (IDocumentList* docs = m_docs ? m_docs->MeetingDocuments() : nullptr)
        docs->Reload();
    else
        g_Log.Write(0,
                    "<CProgramPanes::ReloadMeetingDocuments> no meeting-document list to load\n");
}

void CProgramPanes::InitDevices()
{
    // The settings dialog opens the saved devices and reports them.
    if (!m_settings->InitDevices())
        g_Log.Write(0,
                    "<CProgramPanes::InitDevices> no settings dialog: the devices stay closed\n");
}

void CProgramPanes::StartOwnPreview()
{
    CDlgLocalVideo* local = LocalVideo();
    if (!local) {
        g_Log.Write(0, "<CProgramPanes::StartOwnPreview> no own video window: no preview\n");
        return;
    }
    // Once running (or stopped by the user), it stays as it is.
    if (local->GetUserId() != 0 || local->IsStartStopChecked())
        return;
    if (!local->StartOwnVideo())
        g_Log.Write(0, "<CProgramPanes::StartOwnPreview> the own preview did not start\n");
    if (m_left && m_ctx.login)
        m_left->RefreshUser(m_ctx.login->userId);
}
