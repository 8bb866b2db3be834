#include "CMainFrameCommands.h"

#include "SplitCommands.h"
#include "TextIds.h"
#include "CKeyNoticeHook.h"
#include "CLanguageManager.h"
#include "IFrameCommandTargets.h"
#include "IFrameSenders.h"
#include "IMeetingWindow.h"
#include "afxwin.h"
#include "CMeetingRecording.h"
#include "CUserTable.h"
#include "ClientLog.h"
#include "ClientUtil.h"
#include "IProcessLauncher.h"
#include "MainFrameMessages.h"
#include "MainFrameResource.h"
#include "MeetingState.h"
#include "WindowLayout.h"
#include "WireReader.h"
#include "WireWriter.h"

#include <cstring>

namespace {

// The window-mode popup's items as layout codes: videos, data window, videos
// over the screen, data only over the screen.
struct WindowModeCommand
{
    UINT id;
    unsigned code;
};
const WindowModeCommand kWindowModes[] = {
    {ID_WINDOW_MODE_1, 4}, {ID_WINDOW_MODE_2, 0}, {ID_WINDOW_MODE_3, 10}, {ID_WINDOW_MODE_4, 3}};

const UINT kHandled[] = {
    ID_MINIMIZE_BUTTON,     ID_SEND_FILE,
    ID_OPEN_RECEIVE_FOLDER, ID_CHAIR_MODE,
    ID_MEETING_MODE_1,      ID_FREE_MODE,
    ID_REQUEST_CONTROL,     ID_RELEASE_CONTROL,
    ID_STOP_CONTROLLED,     ID_RECORD,
    ID_LOCK_MEETING,        ID_EXIT,
    ID_SYSTEM_SETTINGS,     ID_PAGE_WHITEBOARD,
    ID_PAGE_DOCUMENTS,      ID_PAGE_BROWSING,
    ID_WB_SCREEN_CAPTURE,   ID_ABOUT,
    ID_OPEN_PLAYER,         ID_RECORDINGS_FOLDER,
    ID_ONLINE_HELP,         ID_PAN_TILT_SETTINGS,
    ID_SCREEN_SETTINGS,     ID_MEETING_SETTINGS,
    ID_FORBID_FILES,        ID_FORBID_PRIVATE_CHAT,
    ID_LANGUAGE_DIALOG,     ID_DATA_WINDOW,
};

// The camera keys: arrows left, right, up, down, then T and W (zoom in, out).
int CameraCommand(UINT key)
{
    switch (key) {
    case VK_LEFT:
        return 1;
    case VK_RIGHT:
        return 2;
    case VK_UP:
        return 3;
    case VK_DOWN:
        return 4;
    case 'T':
        return 5;
    case 'W':
        return 6;
    default:
        return 0;
    }
}

// A text of the language file with its "%s" and "%lu" put in, without
// handing the file's text to a formatting function.
std::string Filled(std::string text, const std::string& path, unsigned long number)
{
    const size_t s = text.find("%s");
    if (s != std::string::npos)
        text.replace(s, 2, path);
    const size_t n = text.find("%lu", s == std::string::npos ? 0 : s + path.size());
    if (n != std::string::npos)
        text.replace(n, 3, std::to_string(number));
    return text;
}

// A quoted argument; a folder loses its trailing backslash, which would
// otherwise escape the closing quote.
std::string Quoted(std::string path)
{
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return "\"" + path + "\"";
}
} // namespace

const char* const CMainFrameCommands::kHelpAddress = "http://help.halvern.example/";
const char* const CMainFrameCommands::kPlayerProgram = "Ovrant.exe";

CMainFrameCommands::CMainFrameCommands(const FRAME_COMMAND_CONTEXT& context,
                                       const FRAME_COMMAND_SERVICES& services)
    : m_ctx(context), m_senders(services.senders), m_targets(services.targets),
      m_recording(services.recording)
{
    m_altHeld = [] { return (::GetKeyState(VK_MENU) & 0x8000) != 0; };
    if (!m_ctx.programFolder.empty() && m_ctx.programFolder.back() != '\\')
        m_ctx.programFolder += '\\';
}

CMainFrameCommands::~CMainFrameCommands() { Detach(); }

void CMainFrameCommands::Attach()
{
    if (!m_keyHook)
        m_keyHook.reset(new CKeyNoticeHook);
    if (!m_keyHook->Start(m_ctx.host->Owner()->GetSafeHwnd()))
        g_Log.Write(0, "<CMainFrameCommands::Attach> no key notices: %lu\n", ::GetLastError());
}

void CMainFrameCommands::Detach()
{
    if (m_keyHook)
        m_keyHook->Stop();
}

// ---------------------------------------------------------------- state

bool CMainFrameCommands::OwnRecord(USER_INFO* own)
{
    return m_ctx.users->GetUser(m_ctx.login->userId, own);
}

bool CMainFrameCommands::IsChair() const { return m_ctx.login->role == ROLE_HOST; }

void CMainFrameCommands::ToggleSwitch(uint32_t MEETING_STATE::*meetingSwitch)
{
    MEETING_STATE& state = m_ctx.host->MeetingState();
    state.*meetingSwitch = state.*meetingSwitch ? 0 : 1;
    unsigned char record[MEETING_STATE_SIZE];
    if (CMeetingState::Write(state, record, sizeof record))
        m_senders->SendMeetingState(record);
}

bool CMainFrameCommands::GetCommandState(UINT id, bool* enabled, bool* checked)
{
    switch (id) {
    case ID_RECORD:
        *enabled = true;
        *checked = IsRecording();
        return true;
    case ID_SYSTEM_SETTINGS:
        *enabled = true;
        *checked = m_targets->IsDeviceDialogShown();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- commands

bool CMainFrameCommands::Handles(UINT id) const
{
    for (UINT h : kHandled)
        if (h == id)
            return true;
    for (const SPLIT_COMMAND& c : kSplitCommands)
        if (c.id == id)
            return true;
    for (const WindowModeCommand& c : kWindowModes)
        if (c.id == id)
            return true;
    return id >= ID_LANGUAGE_FIRST && id < ID_LANGUAGE_DIALOG && m_ctx.language &&
           (int)(id - ID_LANGUAGE_FIRST) < m_ctx.language->GetCount();
}

void CMainFrameCommands::SetMeetingMode(uint8_t mode)
{
    if (mode == MEETING_MODE_CHAIRED) {
        m_senders->SendMeetingMode(MEETING_MODE_CHAIRED);
        // Another participant holding the meeting control keeps the layout.
        bool otherHolds = false;
        USER_INFO user = {};
        for (int i = 0; m_ctx.users->GetUserAt(i, &user); ++i)
            if (user.userId != m_ctx.login->userId && user.controlState == CONTROL_HELD)
                otherHolds = true;
        m_ctx.login->meetingMode = MEETING_MODE_CHAIRED;
        if (!otherHolds)
            m_ctx.host->TakeLayoutControl();
        return;
    }
    m_ctx.host->DropLayoutControl();
    m_senders->SendMeetingMode(mode);
}

bool CMainFrameCommands::OnCommand(UINT id)
{
    if (!Handles(id))
        return false;
    IMeetingWindow* host = m_ctx.host;
    const bool right = host->HasLayoutRight();
    for (const SPLIT_COMMAND& c : kSplitCommands) {
        if (c.id != id)
            continue;
        if (right) {
            host->SetSplitMode(c.count);
            if (c.fullScreen)
                host->EnterFullScreen();
        }
        return true;
    }
    for (const WindowModeCommand& c : kWindowModes) {
        if (c.id == id && right)
            host->ApplyLayoutCode(c.code);
        if (c.id == id)
            return true;
    }
    if (id >= ID_LANGUAGE_FIRST && id < ID_LANGUAGE_DIALOG) {
        m_ctx.language->Select((int)(id - ID_LANGUAGE_FIRST));
        BroadcastToThreadWindows(WM_LANGUAGE_CHANGED, 0, 0);
        return true;
    }
    switch (id) {
    case ID_MINIMIZE_BUTTON:
        host->Minimise();
        break;
    case ID_SEND_FILE:
        if (host->MeetingState().noFileTransfer == 0)
            m_targets->StartFileSend();
        else
            host->ShowMessage(Text(TEXT_NO_FILE_SENDING, "会议禁止发送文件!").c_str());
        break;
    case ID_OPEN_RECEIVE_FOLDER:
        m_targets->OpenReceiveFolder();
        break;
    case ID_CHAIR_MODE:
        if (IsChair())
            SetMeetingMode(MEETING_MODE_CHAIRED);
        break;
    case ID_MEETING_MODE_1:
    case ID_FREE_MODE:
        if (IsChair())
            SetMeetingMode(id == ID_FREE_MODE ? MEETING_MODE_FREE : MEETING_MODE_DISCUSSION);
        break;
    case ID_REQUEST_CONTROL:
        m_targets->RequestControl();
        break;
    case ID_RELEASE_CONTROL:
        m_targets->ReleaseControl();
        break;
    case ID_STOP_CONTROLLED:
        if (const uint32_t controller = m_targets->GetControllingUser()) {
            m_senders->SendRemoteControlEnd(controller, 0);
            m_targets->EndControlled();
        }
        break;
    case ID_RECORD:
        if (IsRecording())
            StopRecording();
        else
            StartRecording();
        m_targets->RedrawRecordButton();
        break;
    case ID_LOCK_MEETING:
        if (IsChair())
            m_senders->SendLockMeeting(host->IsMeetingLocked() ? 0 : 1);
        break;
    case ID_EXIT:
        AskExit();
        break;
    case ID_SYSTEM_SETTINGS:
        m_targets->ShowDeviceDialog(!m_targets->IsDeviceDialogShown());
        break;
    case ID_DATA_WINDOW: {
        // Back to the data window, for the holder of the meeting control
        // (whose layout the others follow).
        USER_INFO own = {};
        if (OwnRecord(&own) && own.controlState == CONTROL_HELD)
            host->ShowDataWindow();
        break;
    }
    case ID_PAGE_WHITEBOARD:
    case ID_PAGE_DOCUMENTS:
    case ID_PAGE_BROWSING:
        if (right && host->GetDataPage() != (int)(id - ID_PAGE_WHITEBOARD))
            host->ShowDataPage((int)(id - ID_PAGE_WHITEBOARD));
        break;
    case ID_WB_SCREEN_CAPTURE:
        CaptureScreenToFile();
        break;
    case ID_ABOUT:
        m_targets->ShowAbout();
        break;
    case ID_OPEN_PLAYER:
        OpenPlayer();
        break;
    case ID_RECORDINGS_FOLDER:
        OpenRecordingsFolder();
        break;
    case ID_ONLINE_HELP:
        OpenHelp();
        break;
    case ID_PAN_TILT_SETTINGS:
        m_targets->ShowPanTiltSettings();
        break;
    case ID_SCREEN_SETTINGS:
        m_targets->ShowScreenConfig();
        break;
    case ID_MEETING_SETTINGS:
        if (IsChair())
            m_targets->ShowMeetingSettings(host->MeetingState(), host->Owner());
        break;
    case ID_FORBID_FILES:
        if (IsChair())
            ToggleSwitch(&MEETING_STATE::noFileTransfer);
        break;
    case ID_FORBID_PRIVATE_CHAT:
        if (IsChair())
            ToggleSwitch(&MEETING_STATE::noPrivateChat);
        break;
    case ID_LANGUAGE_DIALOG:
        m_targets->ShowLanguageDialog(host->Owner());
        break;
    default:
        return false;
    }
    return true;
}

std::string CMainFrameCommands::Text(unsigned id, const char* fallback) const
{
    std::string text = fallback;
    if (m_ctx.language)
        m_ctx.language->LoadStringTo(id, text);
    return text;
}

void CMainFrameCommands::AskExit()
{
    if (AskMainWindow(Text(61560, "是否真的要退出会议室?").c_str()) == IDOK)
        m_ctx.host->PostClose();
}

void CMainFrameCommands::OpenHelp() { m_ctx.launcher->ShellOpen(kHelpAddress); }

void CMainFrameCommands::Complain(uint32_t textId, const char* fallback, const std::string& path,
                                  unsigned long error)
{
    const std::string text = Filled(Text(textId, fallback), path, error);
    g_Log.Write(0, "<CMainFrameCommands> %s\n", text.c_str());
    m_ctx.host->ShowMessage(text.c_str());
}

void CMainFrameCommands::OpenPlayer()
{
    const std::string player = m_ctx.programFolder + kPlayerProgram;
    if (m_ctx.launcher->Start(nullptr, Quoted(player)))
        return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        Complain(TEXT_PLAYER_MISSING, "找不到录像播放程序 %s,请重新安装。", player, error);
    else
        Complain(TEXT_PLAYER_FAILED, "无法启动录像播放程序 %s (系统错误 %lu)。", player, error);
}

std::string CMainFrameCommands::RecordingsFolder() { return m_recording->RecordingsFolder(); }

void CMainFrameCommands::OpenRecordingsFolder()
{
    const std::string folder = RecordingsFolder();
    if (folder.empty()) {
        Complain(TEXT_RECORD_FOLDER_MISSING, "无法建立录像文件夹 %s (系统错误 %lu)。",
                 m_ctx.programFolder + "Record\\", ::GetLastError());
        return;
    }
    if (m_ctx.launcher->OpenFolder(folder))
        g_Log.Write(0, "<CMainFrameCommands> the file browser was started on %s\n", folder.c_str());
    else
        Complain(TEXT_RECORD_FOLDER_FAILED, "无法打开录像文件夹 %s (系统错误 %lu)。", folder,
                 ::GetLastError());
}

// ---------------------------------------------------------------- keys

void CMainFrameCommands::ShowPopup(int popup)
{
    CMenu* menu = m_ctx.host->PreparePopup((IMeetingWindow::POPUP)popup);
    if (!menu)
        return;
    if (popup == IMeetingWindow::POPUP_SPLIT) {
        // The check follows the split count alone here.
        const uint8_t split = (uint8_t)(m_ctx.host->GetLayout().split & 0xFF);
        for (const SPLIT_COMMAND& c : kSplitCommands)
            if (!c.fullScreen)
                menu->CheckMenuItem(c.id,
                                    MF_BYCOMMAND | (split == c.count ? MF_CHECKED : MF_UNCHECKED));
    }
    m_targets->TrackPopup(menu, m_ctx.host->PopupPoint(), m_ctx.host->PopupOwner());
}

bool CMainFrameCommands::OnFunctionKey(UINT key)
{
    USER_INFO own = {};
    switch (key) {
    case VK_F1:
        AskExit();
        return true;
    case VK_F2:
        ShowPopup(IMeetingWindow::POPUP_WINDOW_MODE);
        return true;
    case VK_F3:
        ShowPopup(IMeetingWindow::POPUP_SPLIT);
        return true;
    case VK_F4:
        OnCommand(ID_SYSTEM_SETTINGS);
        return true;
    case VK_F5:
        if (OwnRecord(&own) && own.role != ROLE_LISTENER)
            ShowPopup(IMeetingWindow::POPUP_REQUEST);
        return true;
    case VK_F6:
        ShowPopup(IMeetingWindow::POPUP_MEETING_MODE);
        return true;
    case VK_F7:
        OnCommand(ID_RECORD);
        return true;
    case VK_F8:
        if (m_ctx.host->HasLayoutRight()) {
            POINT pt = {};
            ::GetCursorPos(&pt);
            m_targets->PopupVideoMenu(pt);
        }
        return true;
    case VK_F9:
        ShowPopup(IMeetingWindow::POPUP_DATA_WINDOW);
        return true;
    case VK_F10:
        ShowPopup(IMeetingWindow::POPUP_FILE);
        return true;
    case VK_F11:
        OnCommand(ID_LOCK_MEETING);
        return true;
    default:
        return false;
    }
}

LRESULT CMainFrameCommands::OnKeyNotice(WPARAM key, LPARAM flags)
{
    const LONG state = (LONG)flags;
    if (state < 0 && OnFunctionKey((UINT)key))
        return 1;
    if (const int command = CameraCommand((UINT)key)) {
        if (state > 0) {
            if (m_altHeld && m_altHeld())
                m_targets->SendCameraCommand(command);
        } else {
            m_targets->StopCamera();
        }
    }
    return 1;
}

// ---------------------------------------------------------------- recording

void CMainFrameCommands::StartRecording() { m_recording->StartRecording(); }
void CMainFrameCommands::StopRecording() { m_recording->StopRecording(); }
bool CMainFrameCommands::IsRecording() const { return m_recording->IsRecording(); }
IRecorder& CMainFrameCommands::Recorder() { return m_recording->Recorder(); }

// ---------------------------------------------------------------- close

void CMainFrameCommands::BeforeConnectionCloses()
{
    Detach();
    StopRecording();
}

void CMainFrameCommands::AfterConnectionClosed()
{
    m_targets->ClearVideos();
    m_targets->StopTransfers();
}

// ---------------------------------------------------------------- whiteboard

std::string CMainFrameCommands::CapturePicturePath() const
{
    const std::string folder =
        m_ctx.programFolder.empty() ? GetAppDirectory() : m_ctx.programFolder;
    return folder + "Temp\\CapturePicture.bmp";
}

void CMainFrameCommands::CaptureScreenToFile()
{
    const std::string path = CapturePicturePath();
    if (m_targets->CaptureScreenRegion(path))
        OpenInWhiteboard(path);
}

void CMainFrameCommands::OpenInWhiteboard(const std::string& path)
{
    USER_INFO own = {};
    if (!OwnRecord(&own) || own.controlState != CONTROL_HELD)
        return;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    m_targets->OpenWhiteboardDocument(path);
}
