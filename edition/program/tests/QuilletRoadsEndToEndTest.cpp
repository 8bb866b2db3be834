// The earlier edition's main window takes the same roads as the later one:
// an installed Quillet in a chaired room with an installed Halvern host
// counts the room on its users tab, asks for the meeting control from its
// menu, holds it once the host's menu gives it, and gives it up from F5's
// popup; the server receives each request and the Quillet window shows each
// state.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CStandInServer.h"
#include "CTcpLink.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "StandInTestKit.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;
const DWORD kWaitMs = 30000;

enum : int {
    ID_REQUEST_CONTROL = 32792,
    ID_RELEASE_CONTROL = 32794,
    WM_KEY_NOTICE = WM_USER + 107,
    // F5's popup: its menu in the program file.
    ID_MENU_REQUEST = 216,
    ID_USER_LIST = 1234,
    ID_CONTROL = 1004,
    ID_CONTROL_OFF = 1005,
    ID_HEAD_COUNT = 2117,
    ID_HOST_CONTROL = 33023,
};
enum : uint16_t {
    SENT_GIVE_CONTROL = 2061,
    SENT_CONTROL_REQUEST = 2065,
    SENT_CONTROL_GIVE_UP = 2066
};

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

bool Closed(HWND menu) { return !IsWindow(menu) || !IsWindowVisible(menu); }

class QuilletRoads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWinsock());
        config = StandInTestConfig();
        server = std::make_unique<CStandInServer>(config);
        ASSERT_TRUE(server->Start(0));
        for (HalvernProcess* c : {&host, &quillet}) {
            std::string error;
            ASSERT_TRUE(InstallClient(*c, c == &host ? "roads_e2e_host" : "roads_e2e_quillet",
                                      config.version, server->GetPort(), 0, &error))
                << error;
        }
        quillet.program = "Quillet.exe";
    }
    void TearDown() override
    {
        quillet.Stop();
        host.Stop();
        server->Stop();
        WSACleanup();
    }

    CServerConfig config;
    std::unique_ptr<CStandInServer> server;
    HalvernProcess host, quillet;
};

} // namespace

TEST_F(QuilletRoads, HeadCountAndTheControlFromTheMenuTheHostMenuAndF5)
{
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_TRUE(server->WaitForRoomCount(1, 1, kStartMs)) << Describe(host);
    ASSERT_TRUE(quillet.Start("127.0.0.1 \"Room one\" 1 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND frame = MainWindow(quillet, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, frame) << Describe(quillet);
    const std::vector<uint32_t> ids = server->GetRoomUsers(1);
    ASSERT_EQ(2u, ids.size());
    const uint32_t hostId = ids[0], aliceId = ids[1];

    EXPECT_TRUE(WaitUntil([&] { return HeadCount(frame) == "当前2人次"; }, kWaitMs))
        << HeadCount(frame);

    // Asked from the menu.
    Command(frame, ID_REQUEST_CONTROL);
    EXPECT_TRUE(server->WaitForFrame(SENT_CONTROL_REQUEST, aliceId, kWaitMs)) << Describe(quillet);

    // Given by the host's menu on her row.
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_TRUE(WaitUntil([&] { return ListData(hostList).size() == 2; }, kWaitMs));
    PostMessageA(hostList, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 + 5));
    HWND menu = host.WaitForWindow("#32768", 20000);
    ASSERT_NE(nullptr, menu) << Describe(host);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return Closed(menu); }, 10000))
        PostMessageA(hostList, WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Closed(menu); }, 10000));
    PostMessageA(hostList, WM_COMMAND, ID_HOST_CONTROL, 0);
    EXPECT_TRUE(server->WaitForFrame(SENT_GIVE_CONTROL, hostId, kWaitMs)) << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return Shows(frame, ID_CONTROL_OFF, ID_CONTROL); }, kWaitMs))
        << Describe(quillet);

    // Given up from F5's popup, its item of that command, the pointer away
    // from where the popup opens.
    ParkCursor();
    PostMessageA(frame, WM_KEY_NOTICE, VK_F5, (LPARAM)-1);
    HWND popup = quillet.WaitForWindow("#32768", 20000);
    ASSERT_NE(nullptr, popup) << Describe(quillet);
    ASSERT_TRUE(PickCommand(quillet, popup, ID_MENU_REQUEST, ID_RELEASE_CONTROL));
    EXPECT_TRUE(WaitUntil([&] { return Closed(popup); }, 10000));
    EXPECT_TRUE(server->WaitForFrame(SENT_CONTROL_GIVE_UP, aliceId, kWaitMs)) << Describe(quillet);
    EXPECT_TRUE(WaitUntil([&] { return Shows(frame, ID_CONTROL, ID_CONTROL_OFF); }, kWaitMs))
        << Describe(quillet);
}
