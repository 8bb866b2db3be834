#include "CProgramCommandTargets.h"

#include "CCommandManager.h"
#include "CDlgLeft.h"
#include "CDlgMeetingSettings.h"
#include "IProgramPanes.h"
#include "CProgramSettings.h"
#include "CProgramSharing.h"
#include "CSettingsDialogs.h"
#include "CVideoWallPane.h"
#include "ClientLog.h"
#include "IBoardCommands.h"
#include "IMeetingWindow.h"
#include "MeetingState.h"
#include "afxdlgs.h"
#include "afxwin.h"

namespace {
// The about command the application answers.
const UINT kAppAboutCommand = 0xE140;

void Missing(const char* call, const char* part)
{
    g_Log.Write(0, "<CProgramCommandTargets::%s> no %s: nothing done\n", call, part);
}
} // namespace

CProgramCommandTargets::CProgramCommandTargets(IMeetingWindow* window, IProgramPanes* panes,
                                               IBoardCommands* board)
    : m_window(window), m_board(board), m_panes(panes)
{}

// ---------------------------------------------------------------- recording

bool CProgramCommandTargets::AskRecordingPath(CWnd* owner, const std::string& defaultName,
                                              std::string* path)
{
    CFileDialog dlg(FALSE, "Pellrund", defaultName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Record Files (*.Pellrund)|*.Pellrund||", owner);
    if (dlg.DoModal() != IDOK)
        return false;
    *path = (LPCSTR)dlg.GetPathName();
    return !path->empty();
}

void CProgramCommandTargets::StartRecordTimer(const std::string& path)
{
    m_panes->Settings().Dialogs().StartRecordTimer(path);
}

void CProgramCommandTargets::HideRecordTimer() { m_panes->Settings().Dialogs().HideRecordTimer(); }

void CProgramCommandTargets::RecordVideos(bool on)
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().RecordVideos(on ? TRUE : FALSE);
    else
        Missing("RecordVideos", "video wall");
}

void CProgramCommandTargets::RecordSharedPages(IRecorder& recorder)
{
    m_panes->Sharing().RecordPages(recorder);
}

void CProgramCommandTargets::RedrawRecordButton()
{
    if (CDlgLeft* left = m_panes->LeftPane())
        left->ShowRecordState();
    else
        Missing("RedrawRecordButton", "left pane");
}

// ---------------------------------------------------------------- sharing

void CProgramCommandTargets::StartFileSend() { m_panes->Sharing().StartFileSend(0); }

void CProgramCommandTargets::OpenReceiveFolder() { m_panes->Sharing().OpenReceiveFolder(); }

uint32_t CProgramCommandTargets::GetControllingUser()
{
    return m_panes->Sharing().GetControllingUser();
}

void CProgramCommandTargets::EndControlled() { m_panes->Sharing().EndControlled(); }

void CProgramCommandTargets::ShowScreenConfig() { m_panes->Sharing().ShowScreenConfig(); }

// ---------------------------------------------------------------- meeting control

void CProgramCommandTargets::RequestControl()
{
    // The left pane's own button: it asks while the own user has nothing and
    // withdraws a pending request.
    if (CDlgLeft* left = m_panes->LeftPane())
        left->OnMeetingControl();
    else
        Missing("RequestControl", "left pane");
}

void CProgramCommandTargets::ReleaseControl()
{
    // The same button: giving up ends what the control carried first.
    if (CDlgLeft* left = m_panes->LeftPane())
        left->OnMeetingControl();
    else
        Missing("ReleaseControl", "left pane");
}

// ---------------------------------------------------------------- dialogs

bool CProgramCommandTargets::IsDeviceDialogShown()
{
    CSettingsDialogs& dialogs = m_panes->Settings().Dialogs();
    return dialogs.Device().GetSafeHwnd() && dialogs.Device().IsShown();
}

void CProgramCommandTargets::ShowDeviceDialog(bool show)
{
    CSettingsDialogs& dialogs = m_panes->Settings().Dialogs();
    if (!dialogs.Device().GetSafeHwnd()) {
        Missing("ShowDeviceDialog", "settings dialog");
        return;
    }
    if (show != IsDeviceDialogShown())
        dialogs.ToggleSystemSettings();
}

void CProgramCommandTargets::ShowAbout()
{
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(kAppAboutCommand, CN_COMMAND, nullptr, nullptr);
    else
        Missing("ShowAbout", "application");
}

void CProgramCommandTargets::ShowPanTiltSettings()
{
    // The dialog lives hidden as long as the main window; the command only
    // brings it up, centred.
    CWnd* settings = m_panes->PanTiltSettings();
    if (!settings || !settings->GetSafeHwnd()) {
        Missing("ShowPanTiltSettings", "pan-tilt dialog");
        return;
    }
    settings->CenterWindow();
    settings->ShowWindow(SW_SHOW);
}

void CProgramCommandTargets::ShowMeetingSettings(MEETING_STATE& record, CWnd* owner)
{
    CDlgMeetingSettings dlg(record, &g_CmdManager, owner);
    dlg.DoModal();
}

void CProgramCommandTargets::ShowLanguageDialog(CWnd* owner)
{
    m_panes->Settings().Dialogs().RunLanguageDialog(owner);
}

void CProgramCommandTargets::TrackPopup(CMenu* menu, POINT screen, CWnd* owner)
{
    if (!menu) {
        Missing("TrackPopup", "menu");
        return;
    }
    // The popup belongs to its owner (the video wall), but its items are the
    // main window's commands, which the wall's dialog does not pass on: the
    // chosen one goes to the main window itself.
    const UINT id =
        (UINT)menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x,
                                   screen.y, owner ? owner : m_window->Owner());
    if (id != 0)
        m_window->RunCommand(id);
}

// ---------------------------------------------------------------- video wall

void CProgramCommandTargets::PopupVideoMenu(POINT screen)
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().PopupVideoMenu(CPoint(screen));
    else
        Missing("PopupVideoMenu", "video wall");
}

void CProgramCommandTargets::SendCameraCommand(int command)
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().SendCameraCommand(command);
    else
        Missing("SendCameraCommand", "video wall");
}

void CProgramCommandTargets::StopCamera()
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().ShowCameraPanel(0);
    else
        Missing("StopCamera", "video wall");
}

void CProgramCommandTargets::ClearVideos()
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().ClearVideos();
    else
        Missing("ClearVideos", "video wall");
}

// ---------------------------------------------------------------- whiteboard

void CProgramCommandTargets::StopTransfers()
{
    if (m_board)
        m_board->StopAllTransfers();
    else
        Missing("StopTransfers", "whiteboard");
}

bool CProgramCommandTargets::CaptureScreenRegion(const std::string& path)
{
    return m_panes->Settings().Dialogs().CaptureRegion(path);
}

void CProgramCommandTargets::OpenWhiteboardDocument(const std::string& path)
{
    if (!m_board || !m_board->OpenDocument(path.c_str()))
        g_Log.Write(0, "<CProgramCommandTargets::OpenWhiteboardDocument> \"%s\" was not opened\n",
                    path.c_str());
}
