// Two installed clients in the chaired room, with the stand-in server's
// application port: the chair asks from his participants list to control
// alice's computer, she accepts, and his input in the view of her screen
// moves her pointer; choosing it again ends the control. Both clients show
// on one display here, so her pointer passes over his view of her screen.
// Then a participant of the test's own asks her again and again while she
// types in the chat, and is granted nothing.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CRefusalHold.h"
#include "CScreenRelay.h"
#include "ClientWindowKit.h"
#include "ServerWire.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

// Start-up under emulation and a loaded machine.
const DWORD kStartMs = 150000;

enum : int {
    ID_USER_LIST = 1234,
    ID_MENU_REMOTE_CONTROL = 33075,
    // The chat pane's input.
    ID_CHAT_INPUT = 1005,
    // The question's text.
    ID_QUESTION_TEXT = 1015,
    // The left pane's "取消被控".
    ID_END_CONTROLLED = 2093,
    // The screen-broadcast page: its bandwidth box, a view button and the
    // broadcast button.
    ID_RC_SAVE_BANDWIDTH = 2106,
    ID_RC_ZOOM_IN = 1042,
    ID_RC_BROADCAST = 1008,
    // The screen-broadcast page's view of the other screen.
    ID_SCREEN_VIEW = 2124,
};

// The screen-broadcast page of a main window.
HWND ScreenPage(HWND frame)
{
    HWND box = Control(frame, ID_RC_SAVE_BANDWIDTH, "Button");
    return box ? GetParent(box) : nullptr;
}

// The page shows a control running: its view buttons on, its broadcast
// button off.
bool ShowsControlling(HWND frame)
{
    HWND page = ScreenPage(frame);
    return page && IsWindowEnabled(GetDlgItem(page, ID_RC_ZOOM_IN)) &&
           !IsWindowEnabled(GetDlgItem(page, ID_RC_BROADCAST));
}

bool ShowsIdle(HWND frame)
{
    HWND page = ScreenPage(frame);
    return page && !IsWindowEnabled(GetDlgItem(page, ID_RC_ZOOM_IN)) &&
           IsWindowEnabled(GetDlgItem(page, ID_RC_BROADCAST));
}

// "取消被控" is offered: the participant is being controlled.
bool OffersEnd(HWND frame)
{
    HWND button = Control(frame, ID_END_CONTROLLED, "Button");
    return button && IsWindowEnabled(button);
}

// The page's view of the other screen once it shows.
HWND ShownScreenView(HWND frame)
{
    HWND view = Control(frame, ID_SCREEN_VIEW);
    return view && IsWindowVisible(view) ? view : nullptr;
}

bool IsNotWhite(COLORREF c)
{
    return GetRValue(c) < 200 || GetGValue(c) < 200 || GetBValue(c) < 200;
}

// What lies where the pointer was to land, and what the sharing programs
// logged of the input: for a pointer that went elsewhere.
std::string DescribePointer(HWND view, POINT target)
{
    std::string out;
    char line[256];
    RECT r = {};
    GetWindowRect(view, &r);
    snprintf(line, sizeof line, "view at %ld,%ld-%ld,%ld; ", r.left, r.top, r.right, r.bottom);
    out += line;
    HWND under = WindowFromPoint(target);
    char cls[64] = {};
    GetClassNameA(under, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(under, &pid);
    snprintf(line, sizeof line, "under %ld,%ld: %s of process %lu\n", target.x, target.y, cls,
             static_cast<unsigned long>(pid));
    out += line;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The two newest logs: her sharing program's and his (the folder is
    // shared with the run's other tests).
    std::vector<std::pair<uint64_t, std::string>> logs;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((std::string(temp) + "Shell-*.log").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            logs.emplace_back(static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                  found.ftLastWriteTime.dwLowDateTime,
                              found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    std::sort(logs.rbegin(), logs.rend());
    for (size_t n = 0; n < logs.size() && n < 2; ++n) {
        FILE* f = fopen((std::string(temp) + logs[n].second).c_str(), "r");
        if (!f)
            continue;
        std::vector<std::string> lines;
        while (fgets(line, sizeof line, f))
            if (strncmp(line, "picture ", 8) != 0 && strncmp(line, "paint ", 6) != 0)
                lines.push_back(line);
        fclose(f);
        out += logs[n].second + ":\n";
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
            out += "  " + lines[i];
    }
    return out;
}

// The chair's menu on the second row of his list, closed again: its
// commands then act on that participant.
bool OpenMenuOnSecondRow(HalvernProcess& client, HWND list)
{
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 + 5));
    HWND menu = client.WaitForWindow("#32768", 20000);
    if (!menu)
        return false;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000))
        PostMessageA(list, WM_CANCELMODE, 0, 0);
    return WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000);
}

// The client's question with the text, once it shows (null: none did
// within the time). Looked for without reading texts across the process,
// so that it is found in its first moment.
HWND WaitForQuestion(HalvernProcess& client, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND box : TopWindows(client, "#32770"))
            if (GetDlgItem(box, ID_QUESTION_TEXT))
                return box;
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

class RemoteControlEndToEnd : public TwoClientMeeting
{
protected:
    void SetUp() override
    {
        TwoClientMeeting::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(server->StartScreenRelay(0));
        for (HalvernProcess* c : {&host, &alice})
            c->SetIni("AppicationServerPort", std::to_string(server->ScreenRelay()->GetPort()));
    }
};

} // namespace

TEST_F(RemoteControlEndToEnd, TheChairsInputMovesThePointerOfTheComputerHeWasLetControl)
{
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room one\" 1 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    std::vector<LRESULT> rows;
    ASSERT_TRUE(WaitUntil([&] { return (rows = ListData(hostList)).size() == 2; }, 30000))
        << Describe(host);
    const uint32_t hostId = static_cast<uint32_t>(rows[0]),
                   aliceId = static_cast<uint32_t>(rows[1]);
    CScreenRelay& relay = *server->ScreenRelay();

    // The chair asks from alice's row; she is asked and accepts. The
    // question answers itself after its seconds: where a very busy machine
    // let them pass before her answer reached it, he asks again once her
    // refusal no longer holds his questions back.
    auto askAndAccept = [&]() -> bool {
        for (int asks = 0; asks < 3; ++asks) {
            if (!OpenMenuOnSecondRow(host, hostList)) {
                ADD_FAILURE() << "no menu on alice's row\n" << Describe(host);
                return false;
            }
            PostMessageA(hostList, WM_COMMAND, ID_MENU_REMOTE_CONTROL, 0);
            HWND question = WaitForBox(alice, "请求远程控制你的电脑", 60000);
            if (!question) {
                ADD_FAILURE() << "alice is not asked\n" << Describe(alice);
                return false;
            }
            EXPECT_NE(std::string::npos, BoxText(question).find("host"));
            if (AnswerQuestion(question, IDOK))
                return true;
            printf("NOTE: the question answered itself before alice's answer reached it; "
                   "asked again\n");
            Sleep(CRefusalHold::HOLD_MS + 2000);
        }
        ADD_FAILURE() << "three questions answered themselves before alice's answer";
        return false;
    };
    ASSERT_TRUE(askAndAccept());

    // Her screen is shared to him alone: the server's relay now lets his
    // input through to her screen, and his page shows her screen.
    EXPECT_TRUE(WaitUntil([&] { return relay.HasControl(1, aliceId, hostId); }, 60000))
        << Describe(alice);
    EXPECT_FALSE(relay.HasControl(1, hostId, aliceId));
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = ShownScreenView(hostFrame)) != nullptr; }, 60000))
        << Describe(host);
    // His page shows her screen where its view lies (not the white of an
    // empty view).
    RECT shown = {};
    GetClientRect(view, &shown);
    int drawn = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            return (drawn = CountShown(hostFrame, view, IsNotWhite)) >
                   shown.right * shown.bottom / 20;
        },
        60000))
        << drawn << " pixels of " << shown.right << "x" << shown.bottom << " drawn";

    // Her whole screen is shared: a point of his view stands for the same
    // share of her screen. He moves his mouse over the view until her
    // pointer follows (the first pictures take a moment to arrive).
    const int screenW = std::min(GetSystemMetrics(SM_CXSCREEN), 1600),
              screenH = std::min(GetSystemMetrics(SM_CYSCREEN), 1200);
    // True once her pointer is at the point and still there a moment later
    // (where it passes over his view, nothing steers it on from there).
    auto moveTo = [&](int shareX, int shareY, POINT* seen) {
        int tolerance = 4;
        auto there = [&] {
            GetCursorPos(seen);
            return std::abs(seen->x - screenW * shareX / 100) <= tolerance &&
                   std::abs(seen->y - screenH * shareY / 100) <= tolerance;
        };
        const bool arrived = WaitUntil(
            [&] {
                RECT client;
                GetClientRect(view, &client);
                // The fitted picture keeps its proportions, centred in the view.
                const int cw = client.right, ch = client.bottom;
                int w = cw, h = screenH * cw / screenW;
                if (h > ch) {
                    h = ch;
                    w = screenW * ch / screenH;
                }
                const int vx = (cw - w) / 2 + w * shareX / 100,
                          vy = (ch - h) / 2 + h * shareY / 100;
                PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(vx, vy));
                Sleep(200);
                tolerance = screenW / (w > 0 ? w : 1) + 4;
                return there();
            },
            60000);
        if (!arrived)
            return false;
        Sleep(1500);
        return there();
    };
    SetCursorPos(2, 2);
    POINT seen = {};
    EXPECT_TRUE(moveTo(50, 50, &seen)) << "her pointer is at " << seen.x << "," << seen.y << "; "
                                       << DescribePointer(view, POINT{screenW / 2, screenH / 2});
    EXPECT_TRUE(moveTo(25, 75, &seen))
        << "her pointer is at " << seen.x << "," << seen.y << "; "
        << DescribePointer(view, POINT{screenW / 4, screenH * 3 / 4});
    EXPECT_GE(relay.GetCounters().inputs, 2u);

    // She sees that she is controlled; his page shows the control.
    EXPECT_TRUE(WaitUntil([&] { return OffersEnd(aliceFrame); }, 30000)) << Describe(alice);
    EXPECT_TRUE(ShowsControlling(hostFrame));
    EXPECT_FALSE(OffersEnd(hostFrame));

    // She ends it with "取消被控": it ends at the relay and for him too.
    ASSERT_TRUE(ClickControl(aliceFrame, ID_END_CONTROLLED));
    EXPECT_TRUE(WaitUntil([&] { return !relay.HasControl(1, aliceId, hostId); }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdle(hostFrame); }, 30000))
        << "the host's page still shows the control\n"
        << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return !OffersEnd(aliceFrame); }, 30000));

    // He asks again and she accepts; this time he ends it.
    ASSERT_TRUE(askAndAccept());
    ASSERT_TRUE(WaitUntil([&] { return relay.HasControl(1, aliceId, hostId); }, 60000))
        << Describe(alice);
    EXPECT_TRUE(WaitUntil([&] { return OffersEnd(aliceFrame); }, 30000)) << Describe(alice);

    // Chosen again on her row, the control ends at once at the relay.
    ASSERT_TRUE(OpenMenuOnSecondRow(host, hostList)) << Describe(host);
    PostMessageA(hostList, WM_COMMAND, ID_MENU_REMOTE_CONTROL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !relay.HasControl(1, aliceId, hostId); }, 30000));
    // His input moves her pointer no more.
    const uint64_t inputs = relay.GetCounters().inputs;
    POINT before = {}, after = {};
    GetCursorPos(&before);
    if (IsWindow(view)) {
        RECT client;
        GetClientRect(view, &client);
        PostMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom / 2));
    }
    Sleep(2000);
    GetCursorPos(&after);
    EXPECT_EQ(inputs, relay.GetCounters().inputs);
    EXPECT_TRUE(before.x == after.x && before.y == after.y)
        << "her pointer went from " << before.x << "," << before.y << " to " << after.x << ","
        << after.y;
    // Over for both: she is no longer offered to end it, his page is idle.
    EXPECT_TRUE(WaitUntil([&] { return !OffersEnd(aliceFrame); }, 30000));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdle(hostFrame); }, 30000));

    // Bob, a participant of the test's own, asks to control her computer
    // while she types in the chat: the question shows without taking her
    // keyboard, Enter and Space as she types go on into the chat, and its
    // buttons take no answer in its first moment.
    StandInClient bob;
    ASSERT_TRUE(bob.Login(server->GetPort(), "bob", "b", 1)) << bob.text;
    const uint32_t bobId = bob.login.userId;
    ASSERT_TRUE(
        WaitUntil([&] { return Text(aliceFrame).find("参与人数3") != std::string::npos; }, 60000))
        << Text(aliceFrame);
    HWND input = Control(aliceFrame, ID_CHAT_INPUT, "Edit");
    ASSERT_NE(nullptr, input);
    ASSERT_TRUE(GiveKeyboard(input, 30000))
        << "her chat input does not get the keyboard: " << KeyboardOf(aliceFrame) << " has it, "
        << GetForegroundWindow() << " is in front";
    TypeKeys("first words");
    ASSERT_TRUE(WaitUntil([&] { return Text(input) == "first words"; }, 30000)) << Text(input);
    const DWORD asked = GetTickCount();
    ASSERT_TRUE(bob.manager.SendCommand2078(aliceId, 1));
    HWND question = WaitForQuestion(alice, 60000);
    ASSERT_NE(nullptr, question) << Describe(alice);
    HWND ok = GetDlgItem(question, IDOK), cancel = GetDlgItem(question, IDCANCEL);
    // A moment after it shows (it has set itself up), and younger than its
    // arming time while this soon after the ask, neither button answers.
    Sleep(200);
    const bool answerable = IsWindowEnabled(ok) || IsWindowEnabled(cancel);
    const DWORD age = GetTickCount() - asked;
    if (age < 1900) {
        EXPECT_FALSE(answerable) << "answerable " << age << " ms after the ask";
    } else {
        std::printf("[ NOTE     ] the question was read %lu ms after the ask: its first moment "
                    "is not judged\n",
                    static_cast<unsigned long>(age));
    }
    TypeKeys(" go on\n");
    EXPECT_NE(std::string::npos, BoxText(question).find("bob")) << BoxText(question);
    EXPECT_EQ(input, KeyboardOf(aliceFrame)) << "the question took the keyboard";
    EXPECT_EQ(aliceFrame, GetForegroundWindow()) << "the question came in front of her typing";
    EXPECT_TRUE(WaitUntil([&] { return Text(input).empty(); }, 30000))
        << "her line was not sent: \"" << Text(input) << "\"";
    EXPECT_TRUE(IsWindow(question) && IsWindowVisible(question)) << "her keys answered it";
    // Armed, it still leaves her keys in the chat.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(question) || IsWindowEnabled(ok); }, 30000));
    EXPECT_TRUE(IsWindow(question)) << "it went before anyone answered it";
    TypeKeys("second line\n");
    EXPECT_EQ(input, KeyboardOf(aliceFrame)) << "the armed question took the keyboard";
    // Unanswered, it refuses by itself; bob hears it.
    std::vector<uint8_t> reply;
    ASSERT_TRUE(bob.WaitFor(CMD_REMOTE_CONTROL_REPLY, reply, 60000));
    EXPECT_EQ(0, reply.size() > 8 ? reply[8] : 1) << "granted";
    EXPECT_FALSE(IsWindow(question));
    // Asking again at once, he is refused without her being asked, while
    // she goes on typing.
    for (int ask = 0; ask < 3; ++ask) {
        ASSERT_TRUE(bob.manager.SendCommand2078(aliceId, 1));
        TypeKeys(ask == 0 ? "third " : ask == 1 ? "line" : "\n");
        ASSERT_TRUE(bob.WaitFor(CMD_REMOTE_CONTROL_REPLY, reply, 30000)) << ask;
        EXPECT_EQ(0, reply.size() > 8 ? reply[8] : 1) << ask << ": granted";
    }
    EXPECT_EQ(nullptr, WaitForQuestion(alice, 3000))
        << "asked again about a participant she refused a moment ago";
    EXPECT_FALSE(relay.HasControl(1, aliceId, bobId));
    EXPECT_FALSE(OffersEnd(aliceFrame));
    // Every line she typed reached the host whole.
    for (const char* line : {"first words go on", "second line", "third line"})
        EXPECT_TRUE(WaitUntil([&] { return Heard(hostFrame, line); }, 30000))
            << "the host did not hear \"" << line << "\"";
}
