#pragma once
// Two participants of one meeting against the stand-in server and its
// application port, each with the screen-broadcast page, and how the tests
// read the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CMeetingHost.h"
#include "CPatternWnd.h"
#include "CRCManager.h"
#include "CScreenRelay.h"
#include "CTestKit.h"
#include "RCShareBlock.h"
#include "StandInTestKit.h"

namespace screen_e2e {

// The folder of the test program, where the sharing program lies.
std::string ProgramFolder();

// One pixel of a window where the screen shows it (its client point x, y).
COLORREF ScreenPixel(HWND hWnd, int x, int y);

bool Reddish(COLORREF c);
bool Greenish(COLORREF c);

struct Participant
{
    explicit Participant(CStandInServer& server, uint16_t relayPort, const char* user,
                         const char* password, int x)
        : host(client)
    {
        ok = client.Login(server.GetPort(), user, password, 1);
        LPCSTR cls =
            AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        // On top: the page is read off the screen.
        ok =
            ok && parent.CreateEx(WS_EX_TOPMOST, cls, user, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  x, 300, 480, 360, NULL, NULL);
        RC_SETUP setup;
        setup.users = &client.users;
        setup.host = &host;
        setup.ownUserId = client.login.userId;
        setup.roomId = 1;
        setup.serverAddress = "127.0.0.1";
        setup.applicationPort = relayPort;
        setup.programFolder = ProgramFolder();
        memcpy(setup.sessionKey, client.login.sessionBytes, sizeof setup.sessionKey);
        page.reset(new CRCManager(setup));
        ok = ok && page->CreatePage(&parent);
        if (ok) {
            page->MoveWindow(0, 0, 480, 360);
            page->ShowWindow(SW_SHOW);
        }
    }
    ~Participant()
    {
        if (page && page->m_hWnd)
            page->DestroyWindow();
        parent.DestroyWindow();
    }
    bool ShellReady()
    {
        return CTestKit::PumpUntil(
            [&] {
                return ::IsWindow((HWND)(uintptr_t)page->Block().U32(RC_OFF_MESSAGE_WINDOW)) !=
                       FALSE;
            },
            30000);
    }
    // Hands the server messages of one code to the page as the dispatcher does.
    bool Take(uint16_t code, std::vector<uint8_t>& message)
    {
        return client.WaitFor(code, message, 10000);
    }
    // The page's view, once it shows.
    HWND ShownView()
    {
        HWND view = page->ViewHost().m_hWnd;
        return CTestKit::PumpUntil([&] { return ::IsWindowVisible(view) != FALSE; }, 15000) ? view
                                                                                            : NULL;
    }

    StandInClient client;
    CMeetingHost host;
    CWnd parent;
    std::unique_ptr<CRCManager> page;
    bool ok = false;
};
} // namespace screen_e2e

class ScreenBroadcastEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
        server.reset(new CStandInServer(StandInTestConfig()));
        ASSERT_TRUE(server->Start(0));
        ASSERT_TRUE(server->StartScreenRelay(0));
        relay = server->ScreenRelay();
    }
    void TearDown() override
    {
        relay->Stop();
        server->Stop();
        WSACleanup();
    }

    std::unique_ptr<CStandInServer> server;
    CScreenRelay* relay = nullptr;
};
