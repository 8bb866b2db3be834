// A tour of the client as a user meets it, once in each language: two
// installed Halvern clients and a Quillet client in the chaired room of the
// stand-in server. Every page, pane, popup and dialog a user opens in a
// meeting is opened through the real window, pictured, and looked at as a
// person would: each visible window painted (after every layout change and
// after the window was minimised and restored too), every text drawn whole
// inside its control, no text of the other language (user data aside),
// every popup on the monitor. The pictures are kept beside the test
// program ("tour-<language>-<step>.bmp").
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CRemoteMemory.h"
#include "ClientLook.h"
#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;
// A dialog or window the tour opens: on a busy machine where 32-bit code runs
// under the emulator, three clients at once take long to open one.
const DWORD kWaitMs = 120000;

enum : int {
    // The main window's commands, keys and layout message.
    ID_SPLIT_4 = 32773,
    ID_CHAIR_MODE = 32782,
    ID_WINDOW_MODE_DATA = 32788,
    ID_PAN_TILT_SETTINGS = 33053,
    ID_SCREEN_SETTINGS = 33054,
    ID_MEETING_SETTINGS = 33064,
    ID_ABOUT = 33000,
    ID_LANGUAGE_DIALOG = 65535,
    ID_LANGUAGE_FIRST = 65500,
    ID_SYSTEM_SETTINGS = 32807,
    ID_SEND_FILE = 32778,
    WM_KEY_NOTICE = WM_USER + 107,
    WM_LAYOUT_CODE = WM_USER + 600,
    // The menu bar and the page tab strip of the main window.
    ID_MENU_BAR = 0xE800,
    ID_PAGE_TABS = 0xE900,
    ID_TAB_FULL_SCREEN = 101,
    ID_TAB_RESTORE = 102,
    // The left pane.
    ID_SPEAK = 1007,
    ID_CONTROL = 1004,
    ID_CONTROL_OFF = 1005,
    ID_BROADCAST = 2050,
    ID_WINDOW_MODE = 2010,
    ID_SPEAKER_MENU = 2014,
    ID_USER_TAB = 1113,
    ID_HEAD_COUNT = 2117,
    ID_ROOMS = 1465,
    ID_USER_LIST = 1234,
    // The chair's menu on a row of the participants list: the meeting control.
    ID_HOST_CONTROL = 33023,
    // The chat pane.
    ID_CHAT_HISTORY = 1008,
    // The vote page.
    ID_VOTE_START = 2123,
    ID_VOTE_CAST = 1006,
    ID_VOTE_DELETE = 2125,
    // The window-mode popup's list.
    ID_WINDOW_MODE_LIST = 1523,
    // The whiteboard's ruler switch; the tab strips of the co-browsing and
    // presentation frames.
    ID_WB_RULER = 2116,
    ID_WEB_TABS = 12345,
    ID_BOARD_TABS = 54321,
    // The restore bar.
    ID_RESTORE_BAR_BUTTON = 2083,
    // A participant's video window: its enlarge button.
    ID_VIDEO_ENLARGE = 1042,
    // A video window's caption, the participant's name.
    ID_VIDEO_CAPTION = 2076,
    // The language dialog's list.
    ID_LANGUAGE_LIST = 2049,
};

// The request for the meeting control, as the server receives it.
const uint16_t SENT_CONTROL_REQUEST = 2065;

struct LANGUAGE_RUN
{
    const char* name;     // in the pictures' names
    const char* codePage; // the clients' "Language" setting
    bool english;
    const char* count3; // the title's count of three participants
};

class ClientTour : public TwoClientMeeting
{
protected:
    void SetUp() override
    {
        TwoClientMeeting::SetUp();
        if (HasFatalFailure())
            return;
        carol.program = "Quillet.exe";
        std::string error;
        ASSERT_TRUE(InstallClient(carol, "halvern_tour_carol", config.version, server->GetPort(),
                                  server->FileStore() ? server->FileStore()->GetPort() : 0, &error))
            << error;
        const std::string bin = HalvernProcess::BinFolder();
        english = LanguageFileTexts(bin + "base\\English.dll");
        chinese = LanguageFileTexts(bin + "base\\Chinese.dll");
        ASSERT_GT(english.size(), 100u);
        ASSERT_GT(chinese.size(), 100u);
    }
    void TearDown() override
    {
        carol.Stop();
        TwoClientMeeting::TearDown();
    }

    // Looks at a window as a person would and records every fault with the
    // step's name; the picture is saved as tour-<language>-<step>.bmp.
    void Look(HalvernProcess& client, HWND wnd, const std::string& step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(wnd && IsWindow(wnd)) << step << ": no window\n" << Describe(client);
        const PICTURE picture = ScreenPicture(wnd);
        SavePicture(picture,
                    HalvernProcess::BinFolder() + "tour-" + run.name + "-" + step + ".bmp");
        const std::vector<std::string> unpainted =
            UnpaintedWindows(wnd, picture, WhiteByDesign(wnd));
        std::string lines;
        for (const std::string& u : unpainted)
            lines += "  " + u + "\n";
        EXPECT_TRUE(unpainted.empty()) << step << ": windows left unpainted:\n" << lines;
        const std::vector<SHOWN_TEXT> texts = ShownTexts(wnd);
        const std::string cut = CutTexts(texts);
        EXPECT_TRUE(cut.empty()) << step << ": texts cut by their controls:\n" << cut;
        const std::string other =
            OtherLanguageTexts(texts, run.english, english, chinese, userTexts);
        EXPECT_TRUE(other.empty()) << step << ": texts of the other language:\n" << other;
        const std::string off = OffScreenWindows(client);
        EXPECT_TRUE(off.empty()) << step << ": windows off the monitor:\n" << off;
        ++looks;
    }

    // A new top-level window of the client's (a dialog, a popup) other than
    // those it showed before; null when none came within the time.
    HWND NewTopWindow(HalvernProcess& client, const std::vector<HWND>& before,
                      const char* cls = nullptr, DWORD timeoutMs = kWaitMs)
    {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND wnd : TopWindows(client, cls))
                    if (std::find(before.begin(), before.end(), wnd) == before.end()) {
                        found = wnd;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }

    // The system's file dialog: its texts are the system's own.
    static bool IsFileDialog(HWND dialog)
    {
        return !Controls(dialog, 0x47C).empty() || !Controls(dialog, 0x480).empty();
    }

    // A dialog the action opens, looked at, then closed with Cancel (or
    // closed, for a window without one). A file dialog that comes first is
    // looked at for its place on the monitor only, given up, and the
    // program's dialog behind it is looked at.
    void LookAtDialog(HalvernProcess& client, const std::function<void()>& open,
                      const std::string& step)
    {
        SCOPED_TRACE(step);
        std::vector<HWND> before = TopWindows(client);
        open();
        HWND dialog = NewTopWindow(client, before);
        ASSERT_NE(nullptr, dialog) << step << " did not open\n" << Describe(client);
        Sleep(500);
        if (IsFileDialog(dialog)) {
            const std::string off = OffScreenWindows(client);
            EXPECT_TRUE(off.empty()) << step << ": windows off the monitor:\n" << off;
            before.push_back(dialog);
            Close(dialog, step);
            dialog = NewTopWindow(client, before, nullptr, 5000);
            if (!dialog)
                return;
            Sleep(500);
        }
        Look(client, dialog, step);
        Close(dialog, step);
    }

    void Close(HWND dialog, const std::string& step)
    {
        if (GetDlgItem(dialog, IDCANCEL))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         (LPARAM)GetDlgItem(dialog, IDCANCEL));
        else
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_TRUE(
            WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWaitMs))
            << step << " stays open";
    }

    // A popup menu the action opens: it lies on the monitor; it is closed again.
    void LookAtMenu(HalvernProcess& client, const std::function<void()>& open,
                    const std::string& step)
    {
        SCOPED_TRACE(step);
        open();
        HWND menu = client.WaitForWindow("#32768", 20000);
        ASSERT_NE(nullptr, menu) << step << ": no menu\n" << Describe(client);
        Sleep(300);
        const PICTURE picture = ScreenPicture(menu);
        SavePicture(picture,
                    HalvernProcess::BinFolder() + "tour-" + run.name + "-" + step + ".bmp");
        const std::string off = OffScreenWindows(client);
        EXPECT_TRUE(off.empty()) << step << ": windows off the monitor:\n" << off;
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WaitUntil([&] { return !IsWindowVisible(menu); }, 5000))
            PostMessageA(GetWindow(menu, GW_OWNER), WM_CANCELMODE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, kWaitMs))
            << step << ": the menu stays open";
    }

    // The tab strip's item i clicked as a user clicks it.
    static bool ClickTab(HWND tabs, int index)
    {
        CRemoteMemory memory(tabs, sizeof(RECT));
        if (!tabs || !memory.Ok() || !SendMessageA(tabs, TCM_GETITEMRECT, index, memory.Address()))
            return false;
        RECT item = {};
        memory.Read(&item, sizeof item);
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(tabs, WM_LBUTTONUP, 0, at);
        return WaitUntil([&] { return (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == index; },
                         kWaitMs);
    }

    // The windows whose own face the client paints white (their controls
    // are judged): the video wall between its cells, the whiteboard's tool
    // panel, the vote page, and the co-browsing and presentation frames
    // with their address bars while they show no page.
    static std::set<HWND> WhiteByDesign(HWND top)
    {
        std::set<HWND> white;
        for (HWND enlarge : Controls(top, ID_VIDEO_ENLARGE, "Button"))
            if (HWND video = GetParent(enlarge))
                if (HWND wall = GetParent(video))
                    white.insert(wall);
        if (HWND ruler = Control(top, ID_WB_RULER, "Button"))
            white.insert(GetParent(ruler));
        for (HWND start : Controls(top, ID_VOTE_START, "Button"))
            if (GetDlgItem(GetParent(start), ID_VOTE_DELETE))
                white.insert(GetParent(start));
        // The window-mode popup: its pictures on white.
        if (GetDlgItem(top, ID_WINDOW_MODE_LIST))
            white.insert(top);
        for (int tabsId : {ID_WEB_TABS, ID_BOARD_TABS})
            if (HWND frame = FrameOfTabs(top, tabsId))
                if (!ShownHtmlPage(frame)) {
                    white.insert(frame);
                    for (HWND bar = GetWindow(frame, GW_CHILD); bar;
                         bar = GetWindow(bar, GW_HWNDNEXT))
                        white.insert(bar);
                }
        return white;
    }

    // The chair's menu opened on a row of his participants list and closed
    // again: its commands then act on that row's participant.
    bool HostMenuOn(HalvernProcess& client, HWND list, int row)
    {
        PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 * row + 5));
        HWND menu = client.WaitForWindow("#32768", 20000);
        if (!menu)
            return false;
        auto closed = [&] { return !IsWindow(menu) || !IsWindowVisible(menu); };
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WaitUntil(closed, 10000))
            PostMessageA(list, WM_CANCELMODE, 0, 0);
        return WaitUntil(closed, 10000);
    }

    // The click of the visible button of that id under top.
    static bool ClickButton(HWND top, int id)
    {
        for (HWND button : Controls(top, id, "Button"))
            if (IsWindowVisible(button)) {
                Click(button);
                return true;
            }
        return false;
    }

    // The video wall of a main window: the pane of the participants' video
    // windows.
    static HWND WallOf(HWND frame)
    {
        for (HWND enlarge : Controls(frame, ID_VIDEO_ENLARGE, "Button"))
            if (HWND video = GetParent(enlarge))
                if (GetParent(video) && GetParent(GetParent(video)) == frame)
                    return GetParent(video);
        return nullptr;
    }

    // The pane (a child dialog of the main window) that holds a control.
    static HWND PaneOf(HWND frame, int controlId)
    {
        HWND control = Control(frame, controlId);
        HWND pane = control ? GetParent(control) : nullptr;
        while (pane && GetParent(pane) != frame)
            pane = GetParent(pane);
        return pane;
    }

    static int HeightOf(HWND wnd)
    {
        RECT r = {};
        GetWindowRect(wnd, &r);
        return r.bottom - r.top;
    }

    // The main window of a client once its title counts the three.
    HWND FrameOf(HalvernProcess& client) { return MainWindow(client, run.count3, kStartMs); }

    void Tour(const LANGUAGE_RUN& language);

    HalvernProcess carol;
    LANGUAGE_RUN run = {};
    std::set<std::string> english, chinese;
    // User data: names, rooms and what they typed.
    std::vector<std::string> userTexts = {"Room one", "host", "alice", "carol", "Halvern--"};
    int looks = 0;
};

void ClientTour::Tour(const LANGUAGE_RUN& language)
{
    run = language;
    // The faces the client draws its texts in draw Chinese whole: each is
    // the font made for small sizes (the outlines of its regular cut lose
    // strokes at 12 pixels, which this comparison tells apart).
    {
        LOGFONTA interfaceFont = {};
        SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof interfaceFont, &interfaceFont, 0);
        const std::string sample = "删除投票网络硬盘协同浏览";
        ASSERT_FALSE(DrawnAs("WenQuanYi Zen Hei", "WenQuanYi Zen Hei Sharp", sample, 12))
            << "the comparison cannot tell the two cuts apart";
        const std::vector<std::string> faces = {
            "宋体", "隶书", "幼圆", "System", "Tahoma", "MS Sans Serif", interfaceFont.lfFaceName};
        for (const std::string& face : faces)
            for (int height : {12, 13, 16})
                EXPECT_TRUE(DrawnAs(face, "WenQuanYi Zen Hei Sharp", sample, height))
                    << "the face \"" << face << "\" at " << height
                    << " pixels is not mapped to a font that draws Chinese whole";
    }
    for (HalvernProcess* c : {&host, &alice, &carol})
        c->SetIni("Language", run.codePage);
    // The chaired room: the host chairs it.
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_TRUE(server->WaitForRoomCount(1, 1, kStartMs)) << Describe(host);
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room one\" 1 alice a"));
    ASSERT_TRUE(server->WaitForRoomCount(1, 2, kStartMs)) << Describe(alice);
    ASSERT_TRUE(carol.Start("127.0.0.1 \"Room one\" 1 carol c"));
    HWND hostFrame = FrameOf(host), aliceFrame = FrameOf(alice), carolFrame = FrameOf(carol);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    ASSERT_NE(nullptr, carolFrame) << Describe(carol);
    HWND hostLeft = PaneOf(hostFrame, ID_SPEAK);
    HWND hostChat = PaneOf(hostFrame, ID_CHAT_HISTORY);
    HWND hostTabs = Control(hostFrame, ID_PAGE_TABS, "SysTabControl32");
    ASSERT_NE(nullptr, hostLeft);
    ASSERT_NE(nullptr, hostChat);
    ASSERT_NE(nullptr, hostTabs);
    // The participants list's white face is its own.
    Sleep(2000);

    // The main windows as they open.
    Look(host, hostFrame, "host-main");
    Look(alice, aliceFrame, "alice-main");
    Look(carol, carolFrame, "carol-main");
    // Every skin picture the windows draw with was installed and loaded.
    for (HalvernProcess* c : {&host, &alice, &carol}) {
        const std::string log = c->ReadFile("Quillet.log");
        EXPECT_EQ(std::string::npos, log.find("could not be loaded")) << log;
    }

    // Every page of the tab strip.
    const int pages = (int)SendMessageA(hostTabs, TCM_GETITEMCOUNT, 0, 0);
    EXPECT_EQ(6, pages);
    for (int page = 0; page < pages; ++page) {
        ASSERT_TRUE(ClickTab(hostTabs, page)) << "page " << page;
        Sleep(500);
        Look(host, hostFrame, "host-page-" + std::to_string(page));
    }
    ASSERT_TRUE(ClickTab(hostTabs, 0));

    // The users tab's second page (the window modes), then back.
    HWND userTab = GetParent(Control(hostFrame, ID_HEAD_COUNT, "Button"));
    ASSERT_NE(nullptr, userTab);
    ASSERT_TRUE(ClickTab(userTab, 1))
        << "the users tab stays on page " << SendMessageA(userTab, TCM_GETCURSEL, 0, 0)
        << " enabled " << IsWindowEnabled(userTab) << " items "
        << SendMessageA(userTab, TCM_GETITEMCOUNT, 0, 0) << " class " << [&] {
               char c[64] = {};
               GetClassNameA(userTab, c, 63);
               return std::string(c) + " id " + std::to_string(GetDlgCtrlID(userTab));
           }();
    Look(host, hostFrame, "host-window-modes");
    ASSERT_TRUE(ClickTab(userTab, 0));

    // The left pane's window-mode popup.
    {
        const std::vector<HWND> before = TopWindows(host);
        ASSERT_TRUE(ClickButton(hostFrame, ID_WINDOW_MODE));
        HWND popup = NewTopWindow(host, before);
        ASSERT_NE(nullptr, popup) << Describe(host);
        Look(host, popup, "host-window-mode-popup");
        PostMessageA(popup, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); }, kWaitMs));
    }

    // The menu bar's menus, the speaker menu and the head count's menu.
    HWND menuBar = Control(hostFrame, ID_MENU_BAR);
    ASSERT_NE(nullptr, menuBar);
    const int menus = (int)SendMessageA(menuBar, TB_BUTTONCOUNT, 0, 0);
    EXPECT_EQ(5, menus);
    for (int i = 0; i < menus; ++i) {
        LPARAM at = 0;
        LookAtMenu(
            host,
            [&] {
                // A press on the bar's button, which drops its menu down.
                CRemoteMemory memory(menuBar, sizeof(RECT));
                SendMessageA(menuBar, TB_GETITEMRECT, i, memory.Address());
                RECT r = {};
                memory.Read(&r, sizeof r);
                at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                PostMessageA(menuBar, WM_LBUTTONDOWN, MK_LBUTTON, at);
            },
            "host-menu-" + std::to_string(i));
        // The button let go once its menu closed, as a user's release ends
        // the press the bar still holds.
        PostMessageA(menuBar, WM_LBUTTONUP, 0, at);
        PostMessageA(menuBar, WM_CANCELMODE, 0, 0);
        Sleep(500);
    }
    LookAtMenu(
        host, [&] { ClickButton(hostFrame, ID_SPEAKER_MENU); }, "host-speaker-menu");
    LookAtMenu(
        host, [&] { ClickButton(hostFrame, ID_HEAD_COUNT); }, "host-sort-menu");

    // The function keys' popups.
    for (UINT key : {VK_F2, VK_F3, VK_F5, VK_F6, VK_F9, VK_F10})
        LookAtMenu(
            host, [&] { PostMessageA(hostFrame, WM_KEY_NOTICE, key, (LPARAM)-1); },
            "host-key-F" + std::to_string(key - VK_F1 + 1));

    // Layout changes leave every window painted: four windows, the data
    // window again (from F9's popup, which the holder of the meeting control
    // uses, and from the window-mode popup), and the chair's layout for
    // everybody.
    // In the chaired room the host's request waits like anyone's; as chair
    // he then gives the control to himself from his participants list's menu.
    const std::vector<uint32_t> ids = server->GetRoomUsers(1);
    ASSERT_EQ(3u, ids.size());
    ASSERT_TRUE(ClickButton(hostFrame, ID_CONTROL));
    ASSERT_TRUE(server->WaitForFrame(SENT_CONTROL_REQUEST, ids[0], kWaitMs, nullptr))
        << "the host's control button sent no request\n"
        << Describe(host);
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_TRUE(HostMenuOn(host, hostList, 0)) << Describe(host);
    PostMessageA(hostList, WM_COMMAND, ID_HOST_CONTROL, 0);
    ASSERT_TRUE(WaitUntil(
        [&] {
            HWND release = Control(hostFrame, ID_CONTROL_OFF, "Button");
            return release && IsWindowVisible(release);
        },
        kWaitMs))
        << "the host did not get the meeting control\n"
        << Describe(host);
    Command(hostFrame, ID_SPLIT_4);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(hostTabs); }, kWaitMs));
    Sleep(1500);
    Look(host, hostFrame, "host-split-4");
    {
        PostMessageA(hostFrame, WM_KEY_NOTICE, VK_F9, (LPARAM)-1);
        HWND menu = host.WaitForWindow("#32768", 20000);
        ASSERT_NE(nullptr, menu) << "no popup for F9\n" << Describe(host);
        // Its first item, "data window".
        RECT r = {};
        GetWindowRect(menu, &r);
        const LPARAM at = MAKELPARAM(r.left + 20, r.top + (r.bottom - r.top) / 10);
        PostMessageA(menu, WM_MOUSEMOVE, 0, at);
        PostMessageA(menu, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(menu, WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(hostTabs) != FALSE; }, kWaitMs))
            << "F9's data window does not bring the pages back";
        Sleep(1500);
        Look(host, hostFrame, "host-F9-data-window");
    }
    Command(hostFrame, ID_SPLIT_4);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(hostTabs); }, kWaitMs));
    Command(hostFrame, ID_WINDOW_MODE_DATA);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(hostTabs) != FALSE; }, kWaitMs));
    Sleep(1500);
    Look(host, hostFrame, "host-data-window");
    // The chair leads the layout: his data-only layout reaches alice, then
    // his data window again.
    Command(hostFrame, ID_CHAIR_MODE);
    Sleep(1500);
    HWND aliceWall = WallOf(aliceFrame);
    ASSERT_NE(nullptr, aliceWall);
    PostMessageA(hostFrame, WM_LAYOUT_CODE, 1, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(aliceWall); }, kWaitMs))
        << "alice does not follow the chair's layout";
    Sleep(1500);
    Look(host, hostFrame, "host-layout-1");
    Look(alice, aliceFrame, "alice-layout-1");
    PostMessageA(hostFrame, WM_LAYOUT_CODE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(aliceWall) != FALSE; }, kWaitMs))
        << "alice does not follow the chair's layout";
    Sleep(1500);
    Look(host, hostFrame, "host-layout-0");
    Look(alice, aliceFrame, "alice-layout-0");

    // Minimised and restored: the chat pane keeps its height.
    const int chatHeight = HeightOf(hostChat);
    EXPECT_GT(chatHeight, 40);
    PostMessageA(hostFrame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(hostFrame) != FALSE; }, kWaitMs));
    PostMessageA(hostFrame, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(hostFrame); }, kWaitMs));
    Sleep(1500);
    EXPECT_EQ(chatHeight, HeightOf(hostChat)) << "the chat pane's height after restoring";
    Look(host, hostFrame, "host-restored");

    // Full screen and the restore bar.
    {
        const std::vector<HWND> before = TopWindows(host);
        ASSERT_TRUE(ClickButton(hostFrame, ID_TAB_FULL_SCREEN));
        HWND bar = NewTopWindow(host, before);
        ASSERT_NE(nullptr, bar) << "no restore bar\n" << Describe(host);
        Look(host, bar, "host-restore-bar");
        ASSERT_TRUE(ClickButton(bar, ID_RESTORE_BAR_BUTTON));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(bar); }, kWaitMs));
        Sleep(1500);
        Look(host, hostFrame, "host-after-full-screen");
        // The restore bar keeps the data alone, and alice follows; the data
        // window brings the video column back for both.
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(aliceWall); }, kWaitMs))
            << "alice does not follow the chair's full-screen data";
        Command(hostFrame, ID_WINDOW_MODE_DATA);
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(aliceWall) != FALSE; }, kWaitMs))
            << "alice does not follow the chair's data window";
    }

    // A participant's video enlarged: the window shows below the main
    // window's caption and menu bar, on the monitor.
    {
        ASSERT_TRUE(ClickButton(hostFrame, ID_BROADCAST));
        HWND cell = nullptr;
        // The host's video window in alice's wall: the one captioned with his
        // name that shows a picture.
        std::string captions;
        ASSERT_TRUE(WaitUntil(
            [&] {
                captions.clear();
                for (HWND caption : Controls(aliceFrame, ID_VIDEO_CAPTION)) {
                    HWND window = GetParent(caption);
                    const std::string name = HalvernProcess::WindowText(caption);
                    captions += " \"" + name + "\"" + (IsWindowVisible(window) ? "" : "(hidden)");
                    // Where a hidden window of the host is hidden: the chain of
                    // its ancestors, each with its class, id and own visibility.
                    if (name == "host" && !IsWindowVisible(window))
                        for (HWND up = window; up && up != aliceFrame; up = GetParent(up)) {
                            char cls[64] = {};
                            GetClassNameA(up, cls, sizeof cls - 1);
                            captions +=
                                std::string(" <") + cls + " " + std::to_string(GetDlgCtrlID(up)) +
                                ((GetWindowLongA(up, GWL_STYLE) & WS_VISIBLE) ? "" : " hidden") +
                                ">";
                        }
                    if (IsWindowVisible(window) && name == "host" && RenderIn(window) &&
                        GetDlgItem(window, ID_VIDEO_ENLARGE)) {
                        cell = window;
                        return true;
                    }
                }
                return false;
            },
            kStartMs))
            << "alice's wall shows no video of the host; captions:" << captions << "\n"
            << Describe(alice);
        const std::vector<HWND> before = TopWindows(alice);
        Click(GetDlgItem(cell, ID_VIDEO_ENLARGE));
        HWND big = NewTopWindow(alice, before);
        ASSERT_NE(nullptr, big) << "no enlarged video\n" << Describe(alice);
        Sleep(1000);
        RECT bigRect = {}, barRect = {};
        GetWindowRect(big, &bigRect);
        GetWindowRect(Control(aliceFrame, ID_MENU_BAR), &barRect);
        EXPECT_GE(bigRect.top, barRect.bottom)
            << "the enlarged video covers the main window's caption or menu bar";
        Look(alice, big, "alice-big-video");
        PostMessageA(big, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(big); }, kWaitMs));
    }

    // The dialogs of the menus.
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_SYSTEM_SETTINGS); }, "host-settings");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_PAN_TILT_SETTINGS); }, "host-pan-tilt");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_SCREEN_SETTINGS); }, "host-screen-settings");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_MEETING_SETTINGS); }, "host-meeting-settings");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_ABOUT); }, "host-about");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_LANGUAGE_DIALOG); }, "host-language");
    LookAtDialog(
        host, [&] { ClickButton(hostFrame, ID_ROOMS); }, "host-room-list");
    LookAtDialog(
        host, [&] { Command(hostFrame, ID_SEND_FILE); }, "host-send-file");
    LookAtDialog(
        carol, [&] { Command(carolFrame, ID_LANGUAGE_DIALOG); }, "carol-language");
    LookAtDialog(
        carol, [&] { Command(carolFrame, ID_SYSTEM_SETTINGS); }, "carol-settings");

    // The language changed in the meeting: the host's windows speak the
    // other language at once, the title's meeting mode included. The
    // language menu lists the files in the order the folder gives them.
    int other = -1, index = 0;
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((host.folder + "base\\*.dll").c_str(), &found);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
        if (_stricmp(found.cFileName, run.english ? "Chinese.dll" : "English.dll") == 0)
            other = index;
        ++index;
    }
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    ASSERT_GE(other, 0) << "no language file of the other language in " << host.folder;
    Command(hostFrame, ID_LANGUAGE_FIRST + other);
    const bool englishBefore = run.english;
    run.english = !englishBefore;
    Sleep(2000);
    Look(host, hostFrame, "host-switched");
    // The earlier edition has no language menu: its language dialog (from
    // the user menu) switches it.
    {
        const std::vector<HWND> before = TopWindows(carol);
        Command(carolFrame, ID_LANGUAGE_DIALOG);
        // Three clients just repainted in another language: on a loaded
        // machine under emulation the dialog may take longer than a step.
        HWND dialog = NewTopWindow(carol, before, nullptr, kStartMs);
        ASSERT_NE(nullptr, dialog) << "no language dialog\n" << Describe(carol);
        HWND list = GetDlgItem(dialog, ID_LANGUAGE_LIST);
        ASSERT_NE(nullptr, list);
        const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
        const int current = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
        ASSERT_EQ(2, count);
        SendMessageA(list, LB_SETCURSEL, 1 - current, 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, IDOK));
        EXPECT_TRUE(
            WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWaitMs));
        EXPECT_TRUE(WaitUntil(
            [&] {
                const std::string title = HalvernProcess::WindowText(carolFrame);
                return title.find(run.english ? "participants 3" : "参与人数3") !=
                       std::string::npos;
            },
            kWaitMs))
            << HalvernProcess::WindowText(carolFrame);
        Sleep(2000);
        Look(carol, carolFrame, "carol-switched");
    }
    run.english = englishBefore;
    EXPECT_GE(looks, 30);
}

} // namespace

TEST_F(ClientTour, Chinese) { Tour({"zh", "936", false, "参与人数3"}); }

TEST_F(ClientTour, English) { Tour({"en", "1252", true, "participants 3"}); }
