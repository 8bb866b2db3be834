#pragma once
// The sharing page made by the test with its fake host and fake sharing
// program, and the participants the tests name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CFakeHost.h"
#include "CFakeShell.h"
#include "CRCManager.h"
#include "CTestKit.h"
#include "CUserTable.h"

const uint32_t OWN = 1001, CHAIR = 1002, OTHER = 1003, STRANGER = 4242;

class RCManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        users.AddUser(OWN, "me", 2);
        users.AddUser(CHAIR, "chair", 1);
        users.AddUser(OTHER, "other", 2);
        users.SetControlState(OWN, 2);
        LPCSTR cls =
            AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        ASSERT_TRUE(parent.CreateEx(0, cls, "rc test",
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 10, 10, 560,
                                    400, NULL, NULL));
        host.mainWindow = parent.m_hWnd;
    }

    void TearDown() override
    {
        CTestKit::CloseThreadDialogs();
        if (page) {
            page->DestroyWindow();
            page.reset();
        }
        shell.Close();
        parent.DestroyWindow();
    }

    CRCManager& Open(const char* address = "127.0.0.1")
    {
        RC_SETUP setup;
        setup.users = &users;
        setup.host = &host;
        setup.ownUserId = OWN;
        setup.roomId = 7;
        setup.serverAddress = address;
        setup.applicationPort = 7002;
        setup.programFolder = "C:\\Program Files\\Halvern\\";
        page.reset(new CRCManager(setup));
        EXPECT_TRUE(page->CreatePage(&parent));
        EXPECT_TRUE(shell.Open(host.commandLine));
        page->MoveWindow(0, 0, 540, 360);
        page->ShowWindow(SW_SHOW);
        CTestKit::PumpPending();
        host.calls.clear();
        return *page;
    }

    // Puts the page into a mode the way the meeting does.
    void Enter(uint32_t mode)
    {
        switch (mode) {
        case CRCManager::MODE_BROADCASTING:
            page->StartBroadcast();
            break;
        case CRCManager::MODE_WATCHING:
            page->StartReceiving(OTHER);
            break;
        case CRCManager::MODE_CONTROLLED:
            page->OnControlRequest(CHAIR, 1);
            break;
        case CRCManager::MODE_CONTROLLING:
            page->RequestControl(OTHER);
            page->OnControlReply(OTHER, 1);
            break;
        default:
            break;
        }
        CTestKit::PumpPending();
        ASSERT_EQ(mode, page->GetMode());
        host.calls.clear();
        shell.commands.clear();
    }

    bool Enabled(UINT id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CUserTable users;
    CFakeHost host;
    CFakeShell shell;
    CWnd parent;
    std::unique_ptr<CRCManager> page;
};
