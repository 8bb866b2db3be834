// The main window's title, the meeting-state record and the messages it shows.
#include "CMainFrame.h"

#include "CLanguageManager.h"
#include "CUserTable.h"
#include "ClientUtil.h"
#include "TextIds.h"

#include <cstring>
#include <string>

void CMainFrame::SetMeetingModeText(uint8_t mode)
{
    m_meetingMode = mode;
    BuildTitle();
}

std::string CMainFrame::MeetingModeText() const
{
    // Taken from the current language each time the title is built.
    if (m_meetingMode == MEETING_MODE_FREE)
        return LoadText(61652, "自由会议");
    if (m_meetingMode == MEETING_MODE_CHAIRED)
        return LoadText(61653, "主控会议");
    return std::string();
}

void CMainFrame::SetParticipantCount(int count)
{
    m_countText = std::to_string(count);
    BuildTitle();
}

void CMainFrame::SetConferenceName(const char* name)
{
    m_confName = name ? name : "";
    BuildTitle();
}

void CMainFrame::UpdateTitle()
{
    char name[sizeof m_login->roomName + 1] = {};
    memcpy(name, m_login->roomName, sizeof m_login->roomName);
    m_confName = name;
    m_countText = std::to_string(m_users->GetCount());
    SetMeetingModeText(m_login->meetingMode);
}

void CMainFrame::BuildTitle()
{
    if (m_draining) {
        m_titleDue = true;
        return;
    }
    BuildTitleNow();
}

void CMainFrame::BuildTitleNow()
{
    m_titleDue = false;
    std::string format = "%s,参与人数%s,会议模式：%s";
    if (m_lang)
        m_lang->LoadFormatStringTo(TEXT_TITLE_FORMAT, format);
    char body[512] = {};
    _snprintf(body, sizeof body - 1, format.c_str(), m_confName.c_str(), m_countText.c_str(),
              MeetingModeText().c_str());
    std::string title = std::string(kProductCaption) + body;
    const std::string bulletin = GetBulletin();
    if (!bulletin.empty())
        title += LoadText(TEXT_TITLE_BULLETIN, "，公告：") + bulletin;
    m_titleText = title;
    if (m_panes)
        m_panes->ShowHeadCount(m_users->GetCount());
    // The frame's own title updates use it too.
    SetTitle(title.c_str());
    if (m_hWnd) {
        SetWindowText(title.c_str());
        SendMessage(WM_NCPAINT, 1, 0);
    }
}

std::string CMainFrame::GetBulletin() const
{
    const char* text = m_meetingState.bulletin;
    return std::string(text, strnlen(text, sizeof m_meetingState.bulletin));
}

void CMainFrame::ReplaceMeetingState(const void* record, size_t length)
{
    // Every text is ended inside its own field: a text without terminator
    // must not run on into the next field wherever the record is shown.
    MEETING_STATE next;
    if (length != MEETING_STATE_SIZE || !CMeetingState::Read(record, length, next))
        return;
    m_meetingState = next;
    BuildTitle();
}

void CMainFrame::ShowMessage(const char* text) { ::ShowMessage(text); }

int CMainFrame::AskQuestion(const char* text) { return AskMainWindow(text); }

void CMainFrame::PostClose() { PostMessage(WM_CLOSE); }

void CMainFrame::Minimise() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }
