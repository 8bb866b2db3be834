// The main window's roads in installed clients on the stand-in server of
// this process, each driven the way a user takes it (the menu command, the
// function key's popup, the host's menu on a participant's row, the users
// tab's buttons, the room list) and judged by what the server received and
// what the other client shows: the meeting control asked for and given up
// from the menu and from F5, the host granting speech and the control,
// taking the chat right, picking a recipient and sending a participant
// out, the head count following the room, and a room change from the room
// list that ends this meeting before the client starts again in the new
// room.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <tlhelp32.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CStandInServer.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "StandInTestKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

// Start-up under emulation and a loaded machine.
const DWORD kStartMs = 150000;
const DWORD kWaitMs = 30000;

enum : int {
    // The main window's commands and its key notice.
    ID_REQUEST_CONTROL = 32792,
    ID_RELEASE_CONTROL = 32794,
    WM_KEY_NOTICE = WM_USER + 107,
    // F5's popup: its menu in the program file.
    ID_MENU_REQUEST = 216,
    // The left pane.
    ID_USER_LIST = 1234,
    ID_CONTROL = 1004,
    ID_CONTROL_OFF = 1005,
    ID_SPEAK = 1007,
    ID_SPEAK_OFF = 1009,
    ID_HEAD_COUNT = 2117,
    ID_ROOMS = 1465,
    // The chat pane's recipient.
    ID_CHAT_RECIPIENT = 1048,
    // The host menu.
    ID_HOST_SPEECH = 33021,
    ID_HOST_CONTROL = 33023,
    ID_HOST_TEXT_CHAT = 33078,
    ID_HOST_SEND_MESSAGE = 33066,
    ID_HOST_KICK = 33028,
    // The login dialogs and the room list.
    ID_LOGIN_NEXT = 1001,
    ID_LOGIN_SERVER = 1010,
    ID_LOGIN_USER = 1016,
    ID_LOGIN_PASSWORD = 1017,
    ID_ROOM_LIST = 1014,
};

// Commands the server received.
enum : uint16_t {
    SENT_SPEAK_GRANT = 2056,
    SENT_GIVE_CONTROL = 2061,
    SENT_CONTROL_REQUEST = 2065,
    SENT_CONTROL_GIVE_UP = 2066,
    SENT_KICK = 2055,
    SENT_TEXT_CHAT_RIGHT = 4361,
};

uint32_t U32At(const std::vector<uint8_t>& p, size_t at)
{
    return p.size() < at + 4
               ? 0
               : (uint32_t)(p[at] | p[at + 1] << 8 | p[at + 2] << 16 | p[at + 3] << 24);
}

// One of a pair of buttons in the left pane is shown.
bool Shows(HWND frame, int shown, int hidden)
{
    HWND a = Control(frame, shown, "Button"), b = Control(frame, hidden, "Button");
    return a && b && IsWindowVisible(a) && !IsWindowVisible(b);
}

std::string HeadCount(HWND frame)
{
    HWND button = Control(frame, ID_HEAD_COUNT, "Button");
    return button ? Text(button) : "<no head count>";
}

// The popup menu a function key opened in the client, or null.
HWND OpenPopup(HalvernProcess& client, HWND frame, UINT key)
{
    ParkCursor();
    // A key release, as the client's keyboard hook reports it.
    PostMessageA(frame, WM_KEY_NOTICE, key, (LPARAM)-1);
    return client.WaitForWindow("#32768", 20000);
}

bool Closed(HWND menu) { return !IsWindow(menu) || !IsWindowVisible(menu); }

// The mark a participants list draws on the row of one who asks for the
// control (an orange disc; the mark of one who holds it is a darker one).
bool IsControlAskedMark(COLORREF c)
{
    return abs(GetRValue(c) - 240) <= 12 && abs(GetGValue(c) - 176) <= 12 &&
           abs(GetBValue(c) - 48) <= 16;
}

// The host's menu opened on a row of his participants list and closed
// again: its commands then act on that row's participant.
bool HostMenuOn(HalvernProcess& host, HWND list, int row)
{
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 * row + 5));
    HWND menu = host.WaitForWindow("#32768", 20000);
    if (!menu)
        return false;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return Closed(menu); }, 10000))
        PostMessageA(list, WM_CANCELMODE, 0, 0);
    return WaitUntil([&] { return Closed(menu); }, 10000);
}

class MainWindowRoads : public TwoClientMeeting
{
protected:
    // A frame of this code from this user, waited for.
    bool Received(uint16_t code, uint32_t user, SERVER_FRAME* frame = nullptr)
    {
        return server->WaitForFrame(code, user, kWaitMs, frame);
    }
};

// The clients (Halvern.exe) that process started, by their ids.
std::vector<DWORD> ClientsStartedBy(DWORD parent)
{
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && _stricmp(entry.szExeFile, "Halvern.exe") == 0)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

// Ends a client this test caused to start, by its process id.
void EndClient(DWORD pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    if (!process)
        return;
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        TerminateProcess(process, 1);
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
}

} // namespace

TEST_F(MainWindowRoads, ControlFromMenuAndF5TheHostMenuAndTheHeadCountInAChairedRoom)
{
    // The chaired room: the host chairs it, alice asks.
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_TRUE(server->WaitForRoomCount(1, 1, kStartMs)) << Describe(host);
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room one\" 1 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    const std::vector<uint32_t> ids = server->GetRoomUsers(1);
    ASSERT_EQ(2u, ids.size());
    const uint32_t hostId = ids[0], aliceId = ids[1];
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_TRUE(WaitUntil([&] { return ListData(hostList).size() == 2; }, kWaitMs));

    // The users tab counts the room in both.
    for (HWND frame : {hostFrame, aliceFrame})
        EXPECT_TRUE(WaitUntil([&] { return HeadCount(frame) == "当前2人次"; }, kWaitMs))
            << HeadCount(frame);

    // The host gives alice the control she asks for once his list shows her
    // asking (the item takes the control back from one his list shows
    // holding it); she sees she holds it.
    auto grant = [&](const char* how) {
        SCOPED_TRACE(how);
        int asked = 0;
        ASSERT_TRUE(WaitUntil(
            [&] { return (asked = CountShown(hostFrame, hostList, IsControlAskedMark)) >= 40; },
            kWaitMs))
            << asked << " pixels of the asking mark in the host's list\n"
            << Describe(host);
        server->ClearFrames();
        ASSERT_TRUE(HostMenuOn(host, hostList, 1)) << Describe(host);
        PostMessageA(hostList, WM_COMMAND, ID_HOST_CONTROL, 0);
        SERVER_FRAME given;
        ASSERT_TRUE(Received(SENT_GIVE_CONTROL, hostId, &given)) << Describe(host);
        EXPECT_EQ(aliceId, U32At(given.payload, 4));
        ASSERT_GE(given.payload.size(), 9u);
        EXPECT_EQ(1, given.payload[8]) << "the host's item took the control instead of giving it";
        EXPECT_TRUE(
            WaitUntil([&] { return Shows(aliceFrame, ID_CONTROL_OFF, ID_CONTROL); }, kWaitMs))
            << Describe(alice);
    };

    // Asked with F5's popup, given up with the menu.
    {
        SCOPED_TRACE("F5 asks");
        HWND popup = OpenPopup(alice, aliceFrame, VK_F5);
        ASSERT_NE(nullptr, popup) << Describe(alice);
        ASSERT_TRUE(PickCommand(alice, popup, ID_MENU_REQUEST, ID_REQUEST_CONTROL));
        EXPECT_TRUE(WaitUntil([&] { return Closed(popup); }, 10000));
        EXPECT_TRUE(Received(SENT_CONTROL_REQUEST, aliceId)) << Describe(alice);
    }
    grant("granted after F5");
    if (HasFatalFailure())
        return;
    server->ClearFrames();
    Command(aliceFrame, ID_RELEASE_CONTROL);
    EXPECT_TRUE(Received(SENT_CONTROL_GIVE_UP, aliceId)) << Describe(alice);
    EXPECT_TRUE(WaitUntil([&] { return Shows(aliceFrame, ID_CONTROL, ID_CONTROL_OFF); }, kWaitMs))
        << Describe(alice);

    // Asked with the menu, given up with F5's popup.
    server->ClearFrames();
    Command(aliceFrame, ID_REQUEST_CONTROL);
    EXPECT_TRUE(Received(SENT_CONTROL_REQUEST, aliceId)) << Describe(alice);
    grant("granted after the menu");
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("F5 gives up");
        server->ClearFrames();
        HWND popup = OpenPopup(alice, aliceFrame, VK_F5);
        ASSERT_NE(nullptr, popup) << Describe(alice);
        ASSERT_TRUE(PickCommand(alice, popup, ID_MENU_REQUEST, ID_RELEASE_CONTROL));
        EXPECT_TRUE(WaitUntil([&] { return Closed(popup); }, 10000));
        EXPECT_TRUE(Received(SENT_CONTROL_GIVE_UP, aliceId)) << Describe(alice);
        EXPECT_TRUE(
            WaitUntil([&] { return Shows(aliceFrame, ID_CONTROL, ID_CONTROL_OFF); }, kWaitMs))
            << Describe(alice);
    }

    // The host's menu: speech for alice (once her devices are known), her
    // chat right taken, a line to her prepared.
    server->ClearFrames();
    ASSERT_TRUE(HostMenuOn(host, hostList, 1)) << Describe(host);
    SERVER_FRAME speech;
    EXPECT_TRUE(WaitUntil(
        [&] {
            PostMessageA(hostList, WM_COMMAND, ID_HOST_SPEECH, 0);
            return server->WaitForFrame(SENT_SPEAK_GRANT, hostId, 3000, &speech);
        },
        kWaitMs))
        << Describe(host);
    EXPECT_EQ(aliceId, U32At(speech.payload, 4));
    EXPECT_TRUE(WaitUntil([&] { return Shows(aliceFrame, ID_SPEAK_OFF, ID_SPEAK); }, kWaitMs))
        << "alice is not speaking\n"
        << Describe(alice);

    PostMessageA(hostList, WM_COMMAND, ID_HOST_TEXT_CHAT, 0);
    SERVER_FRAME right;
    ASSERT_TRUE(Received(SENT_TEXT_CHAT_RIGHT, hostId, &right)) << Describe(host);
    EXPECT_EQ(aliceId, U32At(right.payload, 4));
    ASSERT_GE(right.payload.size(), 9u);
    EXPECT_EQ(0, right.payload[8]) << "the right she had is taken";

    HWND recipient = Control(hostFrame, ID_CHAT_RECIPIENT);
    ASSERT_NE(nullptr, recipient);
    PostMessageA(hostList, WM_COMMAND, ID_HOST_SEND_MESSAGE, 0);
    EXPECT_TRUE(WaitUntil([&] { return Text(recipient) == "alice"; }, kWaitMs)) << Text(recipient);

    // Sent out: the host's room and head count shrink to himself.
    PostMessageA(hostList, WM_COMMAND, ID_HOST_KICK, 0);
    SERVER_FRAME kick;
    EXPECT_TRUE(Received(SENT_KICK, hostId, &kick)) << Describe(host);
    EXPECT_EQ(aliceId, U32At(kick.payload, 4));
    EXPECT_NE(nullptr, MainWindow(host, "参与人数1", kWaitMs)) << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return HeadCount(hostFrame) == "当前1人次"; }, kWaitMs))
        << HeadCount(hostFrame);
}

TEST_F(MainWindowRoads, TheRoomListEndsThisMeetingThenTheClientEntersTheOtherRoom)
{
    // Alice comes through the login dialogs, which fetch the room list.
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room one\" 1 alice"));
    HWND login = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (login = TitledWindow(alice, "会议室登录")) != nullptr; }, kStartMs))
        << Describe(alice);
    for (const auto& field :
         {std::make_pair(ID_LOGIN_SERVER, "127.0.0.1"), std::make_pair(ID_LOGIN_USER, "alice"),
          std::make_pair(ID_LOGIN_PASSWORD, "a")}) {
        HWND box = Control(login, field.first);
        ASSERT_NE(nullptr, box) << field.first;
        SendMessageA(box, WM_SETTEXT, 0, (LPARAM)field.second);
    }
    // The button (the server combo's own edit has the same id).
    HWND next = Control(login, ID_LOGIN_NEXT, "Button");
    ASSERT_NE(nullptr, next);
    Click(next);
    HWND rooms = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (rooms = TitledWindow(alice, "选择会议室")) != nullptr; }, kWaitMs))
        << Describe(alice);
    // The first room is chosen.
    HWND ok = Control(rooms, ID_LOGIN_NEXT, "Button");
    ASSERT_NE(nullptr, ok);
    Click(ok);
    HWND frame = MainWindow(alice, "参与人数1", kStartMs);
    ASSERT_NE(nullptr, frame) << Describe(alice);
    ASSERT_TRUE(server->WaitForRoomCount(1, 1, kWaitMs));
    EXPECT_TRUE(WaitUntil([&] { return HeadCount(frame) == "当前1人次"; }, kWaitMs))
        << HeadCount(frame);

    // The users tab's room button shows the room list with both rooms.
    ASSERT_TRUE(ClickControl(frame, ID_ROOMS));
    HWND list = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(alice, "#32770"))
                if ((list = Control(wnd, ID_ROOM_LIST)) != nullptr && IsWindowVisible(list))
                    return true;
            list = nullptr;
            return false;
        },
        kWaitMs))
        << "no room list shown\n"
        << Describe(alice);
    ASSERT_EQ(2, (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));

    // The second room, double-clicked: this client leaves its meeting and
    // ends, and only then does a new one enter the second room.
    PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(list, WM_KEYUP, VK_DOWN, 0);
    Sleep(500);
    const DWORD oldProcess = alice.process.dwProcessId;
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 30));
    EXPECT_TRUE(WaitUntil([&] { return server->GetRoomUsers(1).empty(); }, kWaitMs))
        << "alice stays in the first room\n"
        << Describe(alice);
    EXPECT_TRUE(ClientsStartedBy(oldProcess).empty())
        << "the new client started before the meeting ended";
    EXPECT_NE(STILL_ACTIVE, alice.WaitForExit(60000)) << Describe(alice);
    EXPECT_TRUE(server->WaitForRoomCount(2, 1, kStartMs)) << "nobody entered the second room";

    // The new client, the old one's child, ended by this test.
    const std::vector<DWORD> started = ClientsStartedBy(oldProcess);
    EXPECT_EQ(1u, started.size());
    for (DWORD pid : started)
        EndClient(pid);
}
