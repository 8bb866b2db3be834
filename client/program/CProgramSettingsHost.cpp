#include "CProgramSettingsHost.h"

#include "CDlgChat.h"
#include "IMeetingWindow.h"
#include "IRecorder.h"
#include "IProgramPanes.h"
#include "ClientLog.h"
#include "MainFrameResource.h"

void CProgramSettingsHost::AddChatNotice(const char* text) { m_window->AddSystemNotice(text); }

bool CProgramSettingsHost::IsRecording() { return m_panes->IsRecording(); }

void CProgramSettingsHost::RecordAddAudio(uint32_t user)
{
    IRecorder& recorder = m_panes->Recorder();
    if (recorder.IsRecording())
        recorder.AddAudio(user);
}

void CProgramSettingsHost::StopRecording()
{
    // The window's record command: the recording ends and the left pane's
    // record button follows.
    if (m_panes->IsRecording())
        m_window->RunCommand(ID_RECORD);
}

void CProgramSettingsHost::OpenPictureInWhiteboard(const char* path)
{
    m_window->OpenInWhiteboard(path);
}

void CProgramSettingsHost::ShowChatMessageButton(bool show)
{
    CDlgChat* chat = m_panes ? m_panes->ChatPane() : nullptr;
    if (!chat) {
        g_Log.Write(0, "<CProgramSettingsHost::ShowChatMessageButton> no chat pane\n");
        return;
    }
    chat->ShowStatusButton(show);
}
