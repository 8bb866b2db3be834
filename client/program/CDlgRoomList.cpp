#include "CDlgRoomList.h"

#include <cstring>
#include <string>

#include "CCommandLine.h"
#include "CCommandManager.h"
#include "CMainFrameBase.h"
#include "CClientApp.h"
#include "CRestartAfterClose.h"
#include "ClientLog.h"
#include "ClientUtil.h"
#include "ProgramResource.h"

BEGIN_MESSAGE_MAP(CDlgRoomList, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_ROOM_LIST, OnDblclkRooms)
END_MESSAGE_MAP()

CDlgRoomList::CDlgRoomList(CWnd* parent) : CDialog(IDD_ROOM_LIST, parent) {}

CDlgRoomList::~CDlgRoomList() {}

void CDlgRoomList::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROOM_LIST, m_listRooms);
}

BOOL CDlgRoomList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_listRooms.SetExtendedStyle(m_listRooms.GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                 LVS_EX_GRIDLINES);
    m_listRooms.InsertColumn(0, "会议室", LVCFMT_LEFT, 200);
    m_listRooms.FillRooms(g_ConfList, false);
    return TRUE;
}

bool CDlgRoomList::Refresh()
{
    // The counts of the rooms change as participants come and go: the list
    // is asked for again, and the rooms held so far stay when that fails.
    CPtrArray rooms;
    char text[CCommandManager::TEXT_SIZE] = {};
    auto field = [](const char* f, size_t size) { return std::string(f, strnlen(f, size)); };
    const std::string address = field(g_LoginInfo.serverAddress, sizeof g_LoginInfo.serverAddress);
    const std::string user = field(g_LoginInfo.userName, sizeof g_LoginInfo.userName);
    const std::string password = field(g_LoginInfo.password, sizeof g_LoginInfo.password);
    if (!g_CmdManager.GetConferenceList(address.c_str(), user.c_str(), password.c_str(),
                                        static_cast<uint16_t>(g_LoginInfo.serverPort), &rooms,
                                        text)) {
        FreeConferenceList(rooms);
        g_Log.Write(0, "<CDlgRoomList::Refresh> the room list was not renewed: %s\n", text);
        return false;
    }
    // The rows point into the list: emptied before the old rooms go.
    if (m_listRooms.GetSafeHwnd())
        m_listRooms.DeleteAllItems();
    FreeConferenceList(g_ConfList);
    g_ConfList.Append(rooms);
    if (m_listRooms.GetSafeHwnd())
        m_listRooms.FillRooms(g_ConfList, false);
    return true;
}

void CDlgRoomList::OnDblclkRooms(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    RestartInSelectedRoom();
}

bool CDlgRoomList::RestartInSelectedRoom()
{
    const CONF_INFO* room = m_listRooms.GetSelectedRoom();
    if (!room) {
        ShowMessage("请选择会议室");
        return false;
    }
    g_LoginInfo.roomId = room->roomId;
    size_t length = strnlen(room->name, sizeof room->name);
    if (length >= sizeof g_LoginInfo.roomName)
        length = sizeof g_LoginInfo.roomName - 1;
    memcpy(g_LoginInfo.roomName, room->name, length);
    g_LoginInfo.roomName[length] = '\0';

    // This meeting ends first; the new instance starts once it has closed
    // (the application's exit), so the two never sit in a room at once.
    CRestartAfterClose* restart = m_restart;
    if (!restart && g_pClientApp)
        restart = &g_pClientApp->RestartAfterClose();
    if (!restart) {
        g_Log.Write(0,
                    "<CDlgRoomList::RestartInSelectedRoom> nothing starts the client again: "
                    "room %u not entered\n",
                    g_LoginInfo.roomId);
        return false;
    }
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    restart->Arm(CCommandLine::BuildLoginLine(program, g_LoginInfo));
    ShowWindow(SW_HIDE);
    if (g_pMainFrame && g_pMainFrame->GetSafeHwnd())
        g_pMainFrame->PostMessage(WM_CLOSE);
    return true;
}
