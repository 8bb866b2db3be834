#include "CRCManager.h"

#include "TextFit.h"

#include "CLanguageManager.h"
#include "TextIds.h"

#include <algorithm>
#include <cstdio>

#include "CAutoDialog.h"
#include "CDlgRCOption.h"
#include "CLogFile.h"
#include "ClientLog.h"
#include "CUserTable.h"
#include "IRCHost.h"
#include "SharingResource.h"
#include "SkinNames.h"

namespace {
const UINT BUTTON_IDS[8] = {IDC_RC_OPTIONS,  IDC_RC_FIT,       IDC_RC_ORIGINAL, IDC_RC_ZOOM_IN,
                            IDC_RC_ZOOM_OUT, IDC_RC_BROADCAST, IDC_RC_STOP,     IDC_RC_SETTINGS};
const COLORREF BAND_COLOUR = RGB(0xE2, 0xE2, 0xE2);
const COLORREF FRAME_COLOUR = RGB(0x80, 0x80, 0x80);
} // namespace

BEGIN_MESSAGE_MAP(CRCManager, CLangDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_RC_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_RC_FIT, OnFit)
    ON_BN_CLICKED(IDC_RC_ORIGINAL, OnOriginalSize)
    ON_BN_CLICKED(IDC_RC_ZOOM_IN, OnZoomIn)
    ON_BN_CLICKED(IDC_RC_ZOOM_OUT, OnZoomOut)
    ON_BN_CLICKED(IDC_RC_BROADCAST, OnBroadcastButton)
    ON_BN_CLICKED(IDC_RC_STOP, OnBroadcastButton)
    ON_BN_CLICKED(IDC_RC_SETTINGS, OnSettings)
    ON_MESSAGE(WM_RC_NOTIFY, OnNotify)
    ON_MESSAGE(WM_RC_VIEW_DRAWN, OnViewDrawn)
    ON_MESSAGE(WM_AUTODIALOG_RESULT, OnQuestionAnswer)
    ON_MESSAGE(WM_RC_CONTROL_NAMED, OnControlNamed)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CRCManager::CRCManager(const RC_SETUP& setup) : CLangDialog(IDD, "CRCManager"), m_setup(setup) {}

CRCManager::~CRCManager()
{
    EndQuestion();
    CloseBlock();
    if (m_bandBrush)
        ::DeleteObject(m_bandBrush);
}

BOOL CRCManager::CreatePage(CWnd* parent) { return Create(IDD, parent); }

void CRCManager::Log(const char* text)
{
    (m_setup.log ? *m_setup.log : g_Log).Write(1, "%s", text);
}

BOOL CRCManager::OnInitDialog()
{
    CLangDialog::OnInitDialog();
    for (int i = 0; i < 8; ++i)
        if (m_buttons[i].SubclassDlgItem(BUTTON_IDS[i], this))
            m_buttons[i].SetBitmapStrip(SKIN_STANDARD_BUTTON, TRUE);
    if (m_saveBandwidth.SubclassDlgItem(IDC_RC_SAVE_BANDWIDTH, this))
        m_saveBandwidth.SetCheck(BST_CHECKED);
    if (!m_viewHost.CreateHost(this, IDC_VIEW_HOST))
        Log("the screen view could not be made");
    // Who controls this screen, in the band after the buttons (hidden while
    // nobody does).
    if (m_controllers.Create("", WS_CHILD | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE,
                             CRect(0, 0, 0, 0), this, IDC_CONTROLLERS))
        m_controllers.SetFont(GetFont());
    else
        Log("the line of who controls this screen could not be made");
    UpdateButtons();
    OpenBlock();
    return TRUE;
}

void CRCManager::OpenBlock()
{
    m_blockName = CRCShareBlock::MakeName(::GetTickCount());
    m_mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0,
                                     RC_SHARE_MAPPING_SIZE, m_blockName.c_str());
    if (!m_mapping) {
        Log("create RC share memeory failed!");
        return;
    }
    void* view = ::MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, RC_SHARE_MAPPING_SIZE);
    if (!view) {
        Log("Get RC share memeory point failed!");
        ::CloseHandle(m_mapping);
        m_mapping = NULL;
        return;
    }
    m_block.Attach(view);
    m_block.SetWindow(RC_OFF_OWNER_WINDOW, m_hWnd);
    m_block.SetU32(RC_OFF_ROOM_ID, m_setup.roomId);
    m_block.SetU32(RC_OFF_USER_ID, m_setup.ownUserId);
    m_block.SetU16(RC_OFF_SERVER_PORT, m_setup.applicationPort);
    m_block.SetServerAddress(m_setup.serverAddress.c_str());
    m_block.SetErrorText("Unknown error");
    m_block.SetSessionKey(m_setup.sessionKey);
    m_viewHost.SetBlock(&m_block, m_blockName, m_setup.log);

    // The program's path is quoted: the program folder may hold spaces.
    const std::string line = "\"" + m_setup.programFolder + "Shell.exe\" " + m_blockName;
    const unsigned result = m_setup.host ? m_setup.host->RunHidden(line) : 0;
    if (result < 32)
        Log("execute RC client failed!");
}

void CRCManager::CloseBlock()
{
    m_viewHost.SetBlock(nullptr, std::string(), m_setup.log);
    if (m_block.IsMapped()) {
        PostCommand(RC_CMD_QUIT);
        ::UnmapViewOfFile(m_block.Data());
        m_block.Attach(nullptr);
    }
    if (m_mapping) {
        ::CloseHandle(m_mapping);
        m_mapping = NULL;
    }
}

void CRCManager::OnDestroy()
{
    ::KillTimer(m_hWnd, TIMER_LAYOUT);
    EndQuestion();
    CloseBlock();
    CLangDialog::OnDestroy();
}

void CRCManager::PostNcDestroy() { CLangDialog::PostNcDestroy(); }

LRESULT CRCManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return CLangDialog::WindowProc(message, wParam, lParam);
    } catch (...) {
        Log("screen broadcast page: a message failed");
        return 0;
    }
}

void CRCManager::PostCommand(uint32_t command)
{
    if (!m_block.IsMapped())
        return;
    HWND target = m_block.Window(RC_OFF_MESSAGE_WINDOW);
    if (!target || !::IsWindow(target))
        return;
    m_block.SetU32(RC_OFF_COMMAND, command);
    ::PostMessage(target, WM_RC_NOTIFY, 0, 0);
}

std::string CRCManager::UserName(uint32_t userId)
{
    char name[32] = {};
    if (!m_setup.users || !m_setup.users->GetUserName(userId, name))
        return std::string();
    name[sizeof name - 1] = 0;
    return name;
}

void CRCManager::SetViewFields()
{
    m_block.SetU8(RC_OFF_FIT, 1);
    m_block.SetU8(RC_OFF_SCALED, 0);
    m_block.SetU32(RC_OFF_SCALE_DEN, 1);
    m_block.SetU32(RC_OFF_SCALE_NUM, 1);
    m_block.SetU32(RC_OFF_VIEW_START, 0);
}

// --- Own broadcast ---------------------------------------------------------

void CRCManager::OnBroadcastButton()
{
    const uint32_t own = m_setup.ownUserId;
    uint8_t role = 0, control = 0;
    if (m_setup.users) {
        m_setup.users->GetRole(own, &role);
        m_setup.users->GetControlState(own, &control);
    }
    if (role == ROLE_LISTENER)
        return;
    IRCHost* host = m_setup.host;
    if (control != CONTROL_HELD) {
        if (host)
            host->ShowPlain(g_LangManager.Text(TEXT_ASK_FOR_CONTROL).c_str());
        return;
    }
    if (m_mode == MODE_CONTROLLING) {
        if (host)
            host->ShowInformation(g_LangManager.Text(TEXT_END_OTHER_CONTROL).c_str());
        return;
    }
    if (host && host->GetBroadcastFlag()) {
        host->SendBroadcastState(0);
        EndBroadcast();
    } else {
        StartBroadcast();
    }
}

void CRCManager::StartBroadcast()
{
    // The options' defaults, without showing them.
    m_fit = true;
    m_block.SetU8(RC_OFF_COMPRESS8, 0);
    m_block.SetU32(RC_OFF_SHARE_KIND, 2);
    m_block.SetWindow(RC_OFF_SHARED_WINDOW, ::GetDesktopWindow());
    if (m_mode == MODE_CONTROLLED) {
        if (m_setup.host)
            m_setup.host->SendControlAnswer(m_asker, 0);
        PostCommand(RC_CMD_STOP);
    } else if (m_mode == MODE_CONTROLLING) {
        if (m_setup.host)
            m_setup.host->SendControlRequest(m_controlledPeer, 0);
        PostCommand(RC_CMD_STOP);
    }
    m_mode = MODE_BROADCASTING;
    // A new broadcast starts with nobody let control it.
    m_block.SetU32(RC_OFF_CONTROLLER, 0);
    SetBroadcastGrants({});
    PostCommand(RC_CMD_SHARE);
}

void CRCManager::ApplyOptions(bool fit, bool compress8, HWND shared)
{
    m_fit = fit;
    m_block.SetU8(RC_OFF_COMPRESS8, compress8 ? 1 : 0);
    m_block.SetU32(RC_OFF_SHARE_KIND, 2);
    m_block.SetWindow(RC_OFF_SHARED_WINDOW, shared);
    PostCommand(RC_CMD_APPLY_OPTIONS);
}

void CRCManager::OnOptions()
{
    if (m_mode != MODE_BROADCASTING)
        return;
    CDlgRCOption dlg(this);
    if (dlg.DoModal() == IDOK)
        ApplyOptions(dlg.GetFit(), dlg.GetCompress8(), dlg.GetChosenWindow());
}

void CRCManager::OnSettings()
{
    if (m_setup.host)
        m_setup.host->OpenScreenSettings();
}

void CRCManager::EndBroadcast()
{
    if (m_mode != MODE_BROADCASTING)
        return;
    PostCommand(RC_CMD_STOP);
    SetBroadcastGrants({});
    if (m_setup.host)
        m_setup.host->RepaintTabArea();
    UpdateButtons();
}

// --- Watching ----------------------------------------------------------------

void CRCManager::StartReceiving(uint32_t userId)
{
    if (m_mode == MODE_CONTROLLED) {
        if (m_setup.host)
            m_setup.host->SendControlAnswer(m_asker, 0);
        PostCommand(RC_CMD_STOP);
    } else if (m_mode == MODE_CONTROLLING) {
        if (m_setup.host)
            m_setup.host->SendControlRequest(m_controlledPeer, 0);
        PostCommand(RC_CMD_STOP);
    }
    m_mode = MODE_WATCHING;
    SetViewFields();
    // The program shows that participant's pictures, nobody else's.
    Watch(userId);
    PostCommand(RC_CMD_VIEW);
}

void CRCManager::EndReceiving()
{
    if (m_mode != MODE_WATCHING)
        return;
    PostCommand(RC_CMD_STOP);
    if (m_setup.host)
        m_setup.host->RepaintTabArea();
}

void CRCManager::OnScreenControlGrant(uint8_t granted)
{
    if (m_mode != MODE_WATCHING)
        return;
    PostCommand(granted ? RC_CMD_CONTROL_GRANTED : RC_CMD_CONTROL_REVOKED);
}

// --- Being controlled --------------------------------------------------------

void CRCManager::OnControlRequest(uint32_t askerId, uint8_t request)
{
    if (!request) {
        // The controller ended it (or withdrew the question).
        if (m_mode == MODE_CONTROLLED && askerId == m_asker)
            EndControlled();
        return;
    }
    if (m_mode == MODE_CONTROLLED && askerId == m_asker)
        return;
    if (m_mode != MODE_IDLE) {
        if (m_setup.host)
            m_setup.host->SendControlAnswer(askerId, 0);
        return;
    }
    if (!m_setup.users || !m_setup.users->FindUser(askerId))
        return;
    if (m_refusals.Holds(askerId, ::GetTickCount())) {
        // Refused a moment ago: refused again without asking the user.
        char text[160];
        snprintf(text, sizeof text,
                 "remote control request of user %u refused: the user refused him lately", askerId);
        Log(text);
        if (m_setup.host)
            m_setup.host->SendControlAnswer(askerId, 0);
        return;
    }
    m_mode = MODE_CONTROLLED;
    m_asker = askerId;
    if (!Ask(QUESTION_CONTROL, TEXT_REMOTE_CONTROL_ASK, askerId, CONTROL_QUESTION_SECONDS)) {
        // No question can be asked: treated as a refusal.
        m_mode = MODE_IDLE;
        if (m_setup.host)
            m_setup.host->SendControlAnswer(askerId, 0);
    }
}

bool CRCManager::Ask(uint32_t kind, unsigned textId, uint32_t userId, int seconds)
{
    char text[160];
    snprintf(text, sizeof text, g_LangManager.Format(textId).c_str(), UserName(userId).c_str());
    EndQuestion();
    m_question = new CAutoDialog(seconds, text, this);
    m_questionKind = kind;
    m_questionUser = userId;
    if (m_question->Create(CAutoDialog::IDD, NULL))
        return true;
    EndQuestion();
    return false;
}

LRESULT CRCManager::OnQuestionAnswer(WPARAM answer, LPARAM)
{
    const uint32_t kind = m_questionKind, user = m_questionUser;
    // The question has done its work whatever the mode is now.
    EndQuestion();
    if (answer != CAutoDialog::RESULT_OK && user)
        m_refusals.Refused(user, ::GetTickCount());
    if (kind == QUESTION_BROADCAST) {
        if (answer == CAutoDialog::RESULT_OK && m_mode == MODE_BROADCASTING) {
            std::vector<uint32_t> grants = m_broadcastGrants;
            if (std::find(grants.begin(), grants.end(), user) == grants.end())
                grants.push_back(user);
            SetBroadcastGrants(grants);
        }
        return 0;
    }
    if (m_mode != MODE_CONTROLLED)
        return 0;
    if (answer == CAutoDialog::RESULT_OK) {
        // The sharing program takes input from the accepted asker alone.
        m_block.SetU32(RC_OFF_CONTROLLER, m_asker);
        PostCommand(RC_CMD_SHARE);
    } else {
        m_mode = MODE_IDLE;
        if (m_setup.host)
            m_setup.host->SendControlAnswer(m_asker, 0);
    }
    return 0;
}

void CRCManager::EndQuestion()
{
    m_questionKind = 0;
    m_questionUser = 0;
    if (!m_question)
        return;
    CAutoDialog* question = m_question;
    m_question = nullptr;
    if (question->m_hWnd && ::IsWindow(question->m_hWnd))
        question->DestroyWindow();
    delete question;
}

void CRCManager::EndControlled()
{
    if (m_mode != MODE_CONTROLLED)
        return;
    PostCommand(RC_CMD_STOP);
    EndQuestion();
    // Over for this computer at once, whether or not the sharing program
    // reports it.
    m_mode = MODE_IDLE;
    m_asker = 0;
    ShowControlled(false);
    UpdateButtons();
}

void CRCManager::ShowControlled(bool controlled)
{
    if (m_controlledShown == controlled)
        return;
    m_controlledShown = controlled;
    if (m_setup.host)
        m_setup.host->ShowControlled(controlled);
    ShowControllers();
}

// --- Control of the own broadcast ----------------------------------------------

LRESULT CRCManager::OnControlNamed(WPARAM viewerId, LPARAM granted)
{
    const uint32_t viewer = static_cast<uint32_t>(viewerId);
    char text[200];
    if (m_mode != MODE_BROADCASTING) {
        // Under remote control the user accepted his controller already.
        return 0;
    }
    if (!granted) {
        std::vector<uint32_t> grants = m_broadcastGrants;
        grants.erase(std::remove(grants.begin(), grants.end(), viewer), grants.end());
        SetBroadcastGrants(grants);
        if (m_question && m_questionKind == QUESTION_BROADCAST && m_questionUser == viewer)
            EndQuestion();
        return 0;
    }
    // The server's word is a request: the user says whether that watcher
    // may control his screen.
    const char* why = nullptr;
    if (std::find(m_broadcastGrants.begin(), m_broadcastGrants.end(), viewer) !=
        m_broadcastGrants.end())
        return 0;
    if (viewer == 0 || viewer == m_setup.ownUserId || !m_setup.users ||
        !m_setup.users->FindUser(viewer))
        why = "no other participant";
    else if (m_question)
        why = "another question is open";
    else if (m_broadcastGrants.size() >= RC_MAX_BROADCAST_GRANTS)
        why = "as many watchers control it as may";
    else if (m_refusals.Holds(viewer, ::GetTickCount()))
        why = "the user refused him lately";
    else if (!Ask(QUESTION_BROADCAST, TEXT_BROADCAST_CONTROL_ASK, viewer,
                  BROADCAST_QUESTION_SECONDS))
        why = "no question could be shown";
    if (why) {
        snprintf(text, sizeof text,
                 "control of the broadcast screen the server granted user %u not given: %s", viewer,
                 why);
        Log(text);
    }
    return 0;
}

void CRCManager::SetBroadcastGrants(const std::vector<uint32_t>& grants)
{
    m_broadcastGrants = grants;
    m_block.SetBroadcastGrants(grants.data(), grants.size());
    ShowControllers();
}

std::string CRCManager::GetControllersText() const
{
    std::vector<uint32_t> who = m_broadcastGrants;
    if (m_mode == MODE_CONTROLLED && m_controlledShown && m_asker)
        who.push_back(m_asker);
    std::string names;
    for (uint32_t id : who) {
        char name[32] = {};
        if (!m_setup.users || !m_setup.users->GetUserName(id, name))
            snprintf(name, sizeof name, "%u", id);
        name[sizeof name - 1] = 0;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (names.empty())
        return std::string();
    char text[300];
    snprintf(text, sizeof text, g_LangManager.Format(TEXT_BROADCAST_CONTROLLERS).c_str(),
             names.c_str());
    return text;
}

void CRCManager::ShowControllers()
{
    if (!m_controllers.m_hWnd)
        return;
    const std::string text = GetControllersText();
    m_controllers.SetWindowText(text.c_str());
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
    }
    m_controllers.ShowWindow(text.empty() ? SW_HIDE : SW_SHOWNA);
}

HBRUSH CRCManager::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (wnd && wnd->m_hWnd == m_controllers.m_hWnd) {
        // On the band's grey.
        if (!m_bandBrush)
            m_bandBrush = ::CreateSolidBrush(BAND_COLOUR);
        dc->SetBkColor(BAND_COLOUR);
        return m_bandBrush;
    }
    return CLangDialog::OnCtlColor(dc, wnd, type);
}

// --- Controlling another computer --------------------------------------------

bool CRCManager::RequestControl(uint32_t userId)
{
    char text[160];
    if (m_mode != MODE_IDLE || userId == m_setup.ownUserId || !m_setup.users ||
        !m_setup.users->FindUser(userId)) {
        snprintf(text, sizeof text,
                 "remote control of user %u not asked: mode %u, or no such other participant",
                 userId, m_mode);
        Log(text);
        return false;
    }
    if (!m_setup.host || !m_setup.host->SendControlRequest(userId, 1)) {
        Log("remote control request could not be sent");
        return false;
    }
    m_askedPeer = userId;
    return true;
}

void CRCManager::OnControlReply(uint32_t userId, uint8_t answer)
{
    const bool accepted = answer != 0 && answer != 2;
    // The computer this one controls ended the control: it ends here too.
    if (m_mode == MODE_CONTROLLING && userId != 0 && userId == m_controlledPeer) {
        if (!accepted) {
            Log("remote control ended by the controlled participant");
            EndControlling();
        }
        return;
    }
    // Only the participant this computer asked answers; an answer nobody
    // asked for changes nothing.
    if (userId == 0 || userId != m_askedPeer) {
        char text[160];
        snprintf(text, sizeof text,
                 "remote control answer %u from user %u ignored: it was not asked for", answer,
                 userId);
        Log(text);
        return;
    }
    m_askedPeer = 0;
    if (m_mode != MODE_IDLE) {
        if (accepted && m_setup.host)
            m_setup.host->SendControlRequest(userId, 0);
        return;
    }
    if (!m_setup.users || !m_setup.users->FindUser(userId))
        return;
    if (!accepted) {
        char text[160];
        snprintf(text, sizeof text, g_LangManager.Format(TEXT_REMOTE_CONTROL_REFUSED).c_str(),
                 UserName(userId).c_str());
        if (m_setup.host)
            m_setup.host->ShowInformation(text);
        return;
    }
    m_mode = MODE_CONTROLLING;
    m_controlledPeer = userId;
    SetViewFields();
    Watch(userId);
    PostCommand(RC_CMD_VIEW);
}

void CRCManager::EndControlling()
{
    if (m_mode != MODE_CONTROLLING)
        return;
    PostCommand(RC_CMD_STOP);
    // The control is over whether or not the sharing program reports it.
    m_mode = MODE_IDLE;
    m_controlledPeer = 0;
    if (m_setup.host)
        m_setup.host->RepaintTabArea();
    UpdateButtons();
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

// --- Statuses of the sharing program ------------------------------------------

LRESULT CRCManager::OnNotify(WPARAM, LPARAM)
{
    if (m_block.IsMapped())
        OnStatus(m_block.U32(RC_OFF_STATUS));
    return 0;
}

LRESULT CRCManager::OnViewDrawn(WPARAM, LPARAM)
{
    m_viewHost.OnViewDrawn();
    return 0;
}

void CRCManager::Watch(uint32_t userId)
{
    m_block.SetU32(RC_OFF_WATCHED, userId);
    m_viewHost.Clear();
    ShowViewHost();
}

void CRCManager::ShowViewHost()
{
    if (!m_viewHost.m_hWnd)
        return;
    const bool viewing = m_mode == MODE_WATCHING || m_mode == MODE_CONTROLLING;
    if (viewing)
        LayoutView();
    m_viewHost.ShowWindow(viewing ? SW_SHOWNA : SW_HIDE);
}

void CRCManager::OnStatus(uint32_t status)
{
    IRCHost* host = m_setup.host;
    switch (status) {
    case RC_STATUS_STARTED:
        if (m_mode == MODE_BROADCASTING) {
            if (host) {
                host->SendBroadcastState(1);
                host->SetBroadcastFlag(true);
            }
            Log("broadcast screen success!\n");
            if (host && host->HasControlRight())
                host->ShowScreenPage();
            HWND shared = m_block.Window(RC_OFF_SHARED_WINDOW);
            HWND main = host ? host->GetMainWindow() : NULL;
            if (shared && shared != main && shared != ::GetDesktopWindow() && ::IsWindow(shared)) {
                ::PostMessage(shared, WM_SYSCOMMAND, SC_RESTORE, 0);
                ::SetForegroundWindow(shared);
            }
        } else if (m_mode == MODE_CONTROLLED) {
            if (host)
                host->SendControlAnswer(m_asker, 1);
            ShowControlled(true);
        }
        break;
    case RC_STATUS_SHARE_FAILED:
        if (m_mode == MODE_BROADCASTING) {
            if (host) {
                host->ShowInformation(g_LangManager.Text(TEXT_SCREEN_BROADCAST_FAILED).c_str());
                host->SetBroadcastFlag(false);
            }
            Log("broadcast screen failed!\n");
        } else if (m_mode == MODE_CONTROLLED) {
            if (host)
                host->SendControlAnswer(m_asker, 0);
        }
        m_mode = MODE_IDLE;
        break;
    case RC_STATUS_VIEW_READY: {
        // The program's view window loses its caption and sizing border and
        // is kept (hidden) where the page shows its view: the page draws
        // what the program draws of it, since a window of another process
        // shows nothing inside this one on every platform.
        HWND view = m_block.Window(RC_OFF_VIEW_WINDOW);
        if (view && ::IsWindow(view)) {
            LONG style = ::GetWindowLong(view, GWL_STYLE);
            style &= ~(WS_CAPTION | WS_THICKFRAME | WS_CHILD);
            style |= WS_POPUP;
            ::SetWindowLong(view, GWL_STYLE, style);
            ::SetWindowPos(view, NULL, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED |
                               SWP_NOACTIVATE);
            LayoutView();
            if (host)
                host->ShowScreenPage();
        }
        if (m_mode == MODE_CONTROLLING)
            PostCommand(RC_CMD_CONTROL_GRANTED);
        ::SetTimer(m_hWnd, TIMER_LAYOUT, 1000, NULL);
        break;
    }
    case RC_STATUS_VIEW_FAILED:
        if (m_mode == MODE_WATCHING) {
            if (host)
                host->ShowInformation(g_LangManager.Text(TEXT_SCREEN_RECEIVE_FAILED).c_str());
        } else if (m_mode == MODE_CONTROLLING) {
            if (host) {
                host->SendControlRequest(m_controlledPeer, 0);
                host->ShowInformation(g_LangManager.Text(TEXT_REMOTE_CONTROL_FAILED).c_str());
            }
        }
        m_mode = MODE_IDLE;
        break;
    case RC_STATUS_ENDED:
    case RC_STATUS_ENDED2:
        if (m_mode == MODE_BROADCASTING && host) {
            host->SendBroadcastState(0);
            host->SetBroadcastFlag(false);
        }
        SetBroadcastGrants({});
        if (host)
            host->RepaintTabArea();
        m_mode = MODE_IDLE;
        break;
    default:
        break;
    }
    UpdateButtons();
    ShowViewHost();
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CRCManager::UpdateButtons()
{
    if (m_mode != MODE_CONTROLLED)
        ShowControlled(false);
    if (!m_hWnd || m_mode == MODE_CONTROLLED)
        return;
    const bool viewing = m_mode == MODE_WATCHING || m_mode == MODE_CONTROLLING;
    auto enable = [this](UINT id, bool on) {
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_RC_OPTIONS, m_mode == MODE_BROADCASTING);
    enable(IDC_RC_STOP, m_mode == MODE_BROADCASTING);
    enable(IDC_RC_BROADCAST, m_mode == MODE_IDLE);
    enable(IDC_RC_FIT, viewing);
    enable(IDC_RC_ORIGINAL, viewing);
    enable(IDC_RC_ZOOM_IN, viewing);
    enable(IDC_RC_ZOOM_OUT, viewing);
}

// --- View controls -------------------------------------------------------------

void CRCManager::OnFit()
{
    if (m_mode != MODE_WATCHING && m_mode != MODE_CONTROLLING)
        return;
    m_block.SetU8(RC_OFF_FIT, 1);
    PostCommand(RC_CMD_APPLY_OPTIONS);
}

void CRCManager::OnOriginalSize()
{
    if (m_mode != MODE_WATCHING && m_mode != MODE_CONTROLLING)
        return;
    m_block.SetU8(RC_OFF_FIT, 0);
    m_block.SetU8(RC_OFF_SCALED, 0);
    m_block.SetU32(RC_OFF_SCALE_DEN, 1);
    m_block.SetU32(RC_OFF_SCALE_NUM, 1);
    PostCommand(RC_CMD_APPLY_OPTIONS);
}

void CRCManager::OnZoomIn()
{
    if (m_mode != MODE_WATCHING && m_mode != MODE_CONTROLLING)
        return;
    if (m_zoom > 0.2)
        m_zoom *= 0.8333333333333334;
    ApplyZoom();
}

void CRCManager::OnZoomOut()
{
    if (m_mode != MODE_WATCHING && m_mode != MODE_CONTROLLING)
        return;
    if (m_zoom < 5.0)
        m_zoom *= 1.2;
    ApplyZoom();
}

void CRCManager::ApplyZoom()
{
    m_block.SetU8(RC_OFF_FIT, 0);
    m_block.SetU8(RC_OFF_SCALED, 1);
    m_block.SetU32(RC_OFF_SCALE_DEN, 10);
    m_block.SetU32(RC_OFF_SCALE_NUM, static_cast<uint32_t>(10.0 / m_zoom));
    PostCommand(RC_CMD_APPLY_OPTIONS);
}

// --- Layout and painting ----------------------------------------------------------

void CRCManager::LayoutView()
{
    if (!m_hWnd || !m_viewHost.m_hWnd)
        return;
    RECT r;
    ::GetClientRect(m_hWnd, &r);
    r.top += BAND_HEIGHT;
    ::InflateRect(&r, -1, -1);
    m_viewHost.MoveWindow(r.left, r.top, r.right > r.left ? r.right - r.left : 0,
                          r.bottom > r.top ? r.bottom - r.top : 0, TRUE);
    m_viewHost.PlaceProgramView();
}

void CRCManager::TranslateTexts(BOOL apply)
{
    CLangDialog::TranslateTexts(apply);
    if (apply && m_hWnd) {
        CRect client;
        GetClientRect(&client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
    }
}

void CRCManager::OnSize(UINT type, int cx, int cy)
{
    CLangDialog::OnSize(type, cx, cy);
    // Each button as wide as its text in the current language needs, at
    // least as the template made it.
    int x = 2;
    for (int i = 0; i < 8; ++i) {
        if (!m_buttons[i].m_hWnd)
            continue;
        if (!m_templateWidths[i]) {
            RECT r;
            m_buttons[i].GetWindowRect(&r);
            m_templateWidths[i] = r.right - r.left;
        }
        RECT r;
        m_buttons[i].GetWindowRect(&r);
        const int w = WidthForText(&m_buttons[i], m_templateWidths[i], TEXT_MARGIN);
        m_buttons[i].SetWindowPos(NULL, x, 2, w, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        x += w + 2;
    }
    if (m_saveBandwidth.m_hWnd) {
        RECT r;
        m_saveBandwidth.GetWindowRect(&r);
        // The box and its gap beside the text.
        const int w = WidthForText(&m_saveBandwidth, r.right - r.left, CHECK_MARGIN);
        m_saveBandwidth.SetWindowPos(NULL, x + 4, 4, w, r.bottom - r.top,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        x += 4 + w;
    }
    if (m_controllers.m_hWnd) {
        const int w = WidthForText(&m_controllers, 0, 0);
        m_controllers.SetWindowPos(NULL, x + 8, 2, w, BAND_HEIGHT - 4,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayoutView();
}

BOOL CRCManager::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC hdc = dc->GetSafeHdc();
    RECT band = client;
    band.bottom = band.top + BAND_HEIGHT;
    HBRUSH brush = ::CreateSolidBrush(BAND_COLOUR);
    ::FillRect(hdc, &band, brush);
    ::DeleteObject(brush);
    RECT rest = client;
    rest.top = band.bottom;
    if (m_mode == MODE_WATCHING || m_mode == MODE_CONTROLLING) {
        ::FillRect(hdc, &rest, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HBRUSH frame = ::CreateSolidBrush(FRAME_COLOUR);
        ::FrameRect(hdc, &rest, frame);
        ::DeleteObject(frame);
    } else {
        ::FillRect(hdc, &rest, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    return TRUE;
}

void CRCManager::OnTimer(UINT id)
{
    if (id == TIMER_LAYOUT) {
        ::KillTimer(m_hWnd, TIMER_LAYOUT);
        LayoutView();
        return;
    }
    CLangDialog::OnTimer(id);
}
