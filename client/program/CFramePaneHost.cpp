#include "CFramePaneHost.h"

#include "CDlgChat.h"
#include "CDlgRoomList.h"
#include "CDocTransfer.h"
#include "IProgramPanes.h"
#include "CProgramSharing.h"
#include "CRCManager.h"
#include "CProgramSettings.h"
#include "IMeetingWindow.h"
#include "IRecorder.h"
#include "CVideoWallPane.h"
#include "ClientLog.h"
#include "MainFrameResource.h"
#include "MeetingState.h"

MEETING_STATE& CFramePaneHost::GetMeetingState() { return m_window->MeetingState(); }

bool CFramePaneHost::IsRecording() { return m_panes->IsRecording(); }

void CFramePaneHost::WriteChatLine(const char* line)
{
    IRecorder& recorder = m_panes->Recorder();
    if (line && recorder.IsRecording())
        recorder.WriteChatData(line, 0);
}

void CFramePaneHost::StartRecording()
{
    // The main window's own recording command (save dialog, recorder start).
    m_window->PostCommand(ID_RECORD);
}

void CFramePaneHost::DropLayoutControl() { m_window->DropLayoutControl(); }

void CFramePaneHost::UpdateRemoteControlButtons()
{
    if (CRCManager* screen = m_panes->Sharing().Screen())
        screen->UpdateButtons();
    else
        g_Log.Write(0, "<CFramePaneHost::UpdateRemoteControlButtons> no screen page\n");
}

void CFramePaneHost::SelectChatRecipient(uint32_t userId)
{
    if (CDlgChat* chat = m_panes->ChatPane())
        chat->SelectRecipient(userId);
    else
        g_Log.Write(0, "<CFramePaneHost::SelectChatRecipient> no chat pane: user %u not chosen\n",
                    userId);
}

bool CFramePaneHost::IsBroadcastingScreen() { return m_panes->Sharing().IsBroadcastingScreen(); }

void CFramePaneHost::EndScreenBroadcast() { m_panes->Sharing().EndScreenBroadcast(); }

uint32_t CFramePaneHost::GetRemoteControlledUser()
{
    return m_panes->Sharing().GetRemoteControlledUser();
}

void CFramePaneHost::EndRemoteControl() { m_panes->Sharing().EndRemoteControl(); }

bool CFramePaneHost::RequestRemoteControl(uint32_t userId)
{
    return m_panes->Sharing().RequestRemoteControl(userId);
}

void CFramePaneHost::StopDocumentTransfers() { CDocTransfer::Instance().Stop(); }

void CFramePaneHost::DropSharingRights() { m_panes->Sharing().DropSharingRights(); }

void CFramePaneHost::StartFileSend(uint32_t userId) { m_panes->Sharing().StartFileSend(userId); }

void CFramePaneHost::ToggleVideoPolling()
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        wall->Wall().TogglePolling();
    else
        g_Log.Write(0, "<CFramePaneHost::ToggleVideoPolling> no video wall: polling unchanged\n");
}

void CFramePaneHost::ShowRoomList(POINT anchor)
{
    CDlgRoomList* rooms = m_panes->RoomList();
    if (!rooms || !rooms->GetSafeHwnd()) {
        g_Log.Write(0, "<CFramePaneHost::ShowRoomList> no room list: nothing shown\n");
        return;
    }
    rooms->Refresh();
    CRect rect;
    rooms->GetWindowRect(&rect);
    rooms->SetWindowPos(nullptr, anchor.x - rect.Width(), anchor.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
    rooms->ShowWindow(SW_SHOW);
}

void CFramePaneHost::SelectOwnVideoDevice(int index)
{
    m_panes->Settings().Dialogs().SelectVideoDevice(index);
}

void CFramePaneHost::ShowRemoteSettings(uint32_t userId)
{
    m_panes->Settings().Dialogs().ShowRemoteSettings(userId);
}

int CFramePaneHost::GetVideoBitRate()
{
    if (CVideoWallPane* wall = m_panes->VideoWall())
        return wall->Wall().SumWindowCounters();
    g_Log.Write(0, "<CFramePaneHost::GetVideoBitRate> no video wall: the rate shows 0\n");
    return 0;
}
