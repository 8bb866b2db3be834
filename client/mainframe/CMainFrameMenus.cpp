// The main window's menus (command states, popups, command routing) and the
// commands it passes on to CMainFrameCommands.
#include "CMainFrame.h"

#include "CLanguageManager.h"
#include "CMainFrameCommands.h"
#include "CUserTable.h"
#include "IFrameVideoWall.h"
#include "MainFrameResource.h"
#include "ServerWire.h"
#include "SplitCommands.h"

bool CMainFrame::GetCommandState(UINT id, bool* enabled, bool* checked)
{
    USER_INFO own = {};
    const bool haveOwn = m_users->GetUser(m_login->userId, &own);
    const bool chair = m_login->role == ROLE_HOST;
    const bool right = HasLayoutRight();
    const uint8_t split = (uint8_t)(m_layout.split & 0xFF);
    for (const SPLIT_COMMAND& c : kSplitCommands) {
        if (c.id == id) {
            *enabled = right;
            *checked = split == c.count && (m_layout.fullScreenWindow == 1) == c.fullScreen;
            return true;
        }
    }
    *checked = false;
    if (m_commands->GetCommandState(id, enabled, checked))
        return true;
    switch (id) {
    case ID_CHAIR_MODE:
        *enabled = chair;
        *checked = m_login->meetingMode == MEETING_MODE_CHAIRED;
        return true;
    case ID_MEETING_MODE_1:
        *enabled = chair;
        *checked = m_login->meetingMode == MEETING_MODE_DISCUSSION;
        return true;
    case ID_FREE_MODE:
        *enabled = chair;
        *checked = m_login->meetingMode == MEETING_MODE_FREE;
        return true;
    case ID_LOCK_MEETING:
        *enabled = chair;
        *checked = *m_meetingLocked != 0;
        return true;
    case ID_REQUEST_CONTROL:
        *enabled = haveOwn && own.role != ROLE_LISTENER && own.controlState != CONTROL_HELD;
        return true;
    case ID_RELEASE_CONTROL:
        *enabled = haveOwn && own.role != ROLE_LISTENER && own.controlState == CONTROL_HELD;
        return true;
    case ID_DATA_WINDOW:
        *enabled = haveOwn && own.controlState == CONTROL_HELD;
        return true;
    case ID_FORBID_FILES:
        *enabled = chair;
        *checked = m_meetingState.noFileTransfer != 0;
        return true;
    case ID_FORBID_PRIVATE_CHAT:
        *enabled = chair;
        *checked = m_meetingState.noPrivateChat != 0;
        return true;
    case ID_MEETING_SETTINGS:
        *enabled = chair;
        return true;
    case ID_PAGE_WHITEBOARD:
    case ID_PAGE_DOCUMENTS:
    case ID_PAGE_BROWSING:
        *enabled = right;
        *checked = m_tab.m_hWnd && m_tab.GetCurPage() == (int)(id - ID_PAGE_WHITEBOARD);
        return true;
    case ID_WINDOW_MODE_1:
    case ID_WINDOW_MODE_2:
    case ID_WINDOW_MODE_3:
    case ID_WINDOW_MODE_4:
        *enabled = right;
        return true;
    default:
        break;
    }
    if (id >= ID_LANGUAGE_FIRST && m_lang && (int)(id - ID_LANGUAGE_FIRST) < m_lang->GetCount()) {
        *enabled = true;
        *checked = (int)(id - ID_LANGUAGE_FIRST) == m_lang->GetCurrentIndex();
        return true;
    }
    return false;
}

CMenu* CMainFrame::PreparePopup(POPUP popup)
{
    CMenu* menu = GetPopup(popup);
    if (!menu)
        return nullptr;
    for (int i = 0; i < (int)menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(i);
        if (id == 0 || id == (UINT)-1)
            continue;
        bool enabled = true, checked = false;
        if (!GetCommandState(id, &enabled, &checked))
            continue;
        menu->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
        menu->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    if (popup == IMeetingWindow::POPUP_FILE) {
        // Only the file popup asks for the data control before sending a
        // file; the menu, the left pane's button and the participants list
        // send without it.
        USER_INFO own = {};
        const bool control =
            m_users->GetUser(m_login->userId, &own) && own.controlState == CONTROL_HELD;
        menu->EnableMenuItem(ID_SEND_FILE, MF_BYCOMMAND | (control ? MF_ENABLED : MF_GRAYED));
    }
    return menu;
}

POINT CMainFrame::PopupPoint()
{
    CRect client;
    GetClientRect(&client);
    POINT pt = {client.Width() / 2 - 20, client.Height() / 2 - 30};
    ClientToScreen(&pt);
    return pt;
}

CWnd* CMainFrame::PopupOwner()
{
    CWnd* owner = m_wall ? m_wall->Window() : nullptr;
    return owner && owner->GetSafeHwnd() ? owner : this;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo) {
        bool enabled = true, checked = false;
        if (GetCommandState(nID, &enabled, &checked)) {
            CCmdUI* ui = static_cast<CCmdUI*>(pExtra);
            ui->Enable(enabled ? TRUE : FALSE);
            ui->SetCheck(checked ? 1 : 0);
            return TRUE;
        }
    }
    if (nCode == CN_COMMAND && m_commands->Handles(nID))
        return pHandlerInfo ? TRUE : (m_commands->OnCommand(nID), TRUE);
    return CMainFrameBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::AskExit() { m_commands->AskExit(); }
void CMainFrame::StartRecording() { m_commands->StartRecording(); }
void CMainFrame::StopRecording() { m_commands->StopRecording(); }
bool CMainFrame::IsRecording() const { return m_commands->IsRecording(); }
void CMainFrame::CaptureScreenToFile() { m_commands->CaptureScreenToFile(); }
void CMainFrame::OpenInWhiteboard(const char* path)
{
    m_commands->OpenInWhiteboard(path ? path : "");
}
void CMainFrame::OnCloseButton() { m_commands->AskExit(); }
void CMainFrame::OnMaxRestore() { m_commands->OpenHelp(); }
