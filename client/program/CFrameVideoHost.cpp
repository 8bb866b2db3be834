#include "CFrameVideoHost.h"

#include "CDlgLeft.h"
#include "IMeetingWindow.h"
#include "IProgramPanes.h"
#include "CProgramSettings.h"
#include "CVideoWallPane.h"
#include "ClientLog.h"

bool CFrameVideoHost::IsRecording() { return m_panes->IsRecording(); }

bool CFrameVideoHost::GetFullScreenVideoUser(uint32_t* user)
{
    return m_window->GetFullScreenVideoUser(user);
}

void CFrameVideoHost::ShowUserFullScreen(uint32_t user, BOOL on)
{
    m_window->ShowUserFullScreen(user, on != FALSE);
}

void CFrameVideoHost::LeaveFullScreen() { m_window->LeaveFullScreen(); }

void CFrameVideoHost::SetBigVideoUser(uint32_t user) { m_window->SetBigVideoUser(user); }

void CFrameVideoHost::SetFirstVideoUser(uint32_t user) { m_window->SetFirstVideoUser(user); }

bool CFrameVideoHost::HasControlRight() { return m_window->HasLayoutRight(); }

CWnd* CFrameVideoHost::GetBigVideoWindow() { return m_window->GetBigVideoWindow(); }

CDlgLocalVideo* CFrameVideoHost::GetLocalVideo() { return m_panes->LocalVideo(); }

VideoControl_Dlg* CFrameVideoHost::GetCameraPanel() { return m_panes->CameraPanel(); }

CDlgRight* CFrameVideoHost::GetVideoWall()
{
    CVideoWallPane* wall = m_panes->VideoWall();
    return wall ? &wall->Wall() : nullptr;
}

void CFrameVideoHost::ShowDeviceDialog() { m_panes->Settings().Dialogs().ShowSystemSettings(); }

void CFrameVideoHost::ShowRemoteDeviceDialog(uint32_t user)
{
    m_panes->Settings().Dialogs().ShowRemoteSettings(user);
}

void CFrameVideoHost::RefreshUser(uint32_t user)
{
    if (CDlgLeft* left = m_panes->LeftPane())
        left->RefreshUser(user);
    else
        g_Log.Write(0, "<CFrameVideoHost::RefreshUser> no left pane: user %u not redrawn\n", user);
}
