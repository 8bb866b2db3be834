// Two installed clients in the chaired room, watched from outside: each
// one's own video pane shows his camera, also once the chair ("host")
// broadcasts and his wall shows his picture as well; alice enlarges his video and the big window shows his
// picture, her wall's video menu opens over his window, and the big window
// gives the video back when she closes it. The host steers his own camera
// (the outside camera library's stand-in logs each call), alice steers it
// from her camera panel through the server, and his serial cameras, chosen
// in his pan-tilt settings, write their frames on the test's serial line;
// alice's options
// switch hides and shows her chat bar's message button, and a remote setting
// from the chair, filled with alice's own video size, changes it, which the
// chair sees when he asks again.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "CSerialFarEnd.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;

enum : int {
    ID_USER_LIST = 1234,
    ID_BROADCAST = 2050,
    ID_VIDEO_CAPTION = 2076,
    ID_VIDEO_ENLARGE = 1042,
    ID_OWN_PANE_CAMERA = 2054,
    ID_VIDEO_CAMERA_COMMAND = 32808,
    ID_CAMERA_LEFT = 1018,
    ID_CAMERA_UP = 1017,
    ID_CAMERA_ZOOM_IN = 1021,
    ID_PAN_TILT_SETTINGS = 33053,
    ID_CAMERA_PORT_LIST = 1042,
    ID_CAMERA_MODEL_LIST = 1043,
    ID_CHAT_STATUS = 2113,
    ID_SYSTEM_SETTINGS = 32807,
    ID_OPTIONS_STATISTICS = 2107,
    ID_OPTIONS_PHOTO_FOLDER = 2032,
    ID_REMOTE_SETTINGS = 33029,
    ID_VIDEO_SIZE_LIST = 1040,
    // The key hook's notice to the main window: wParam the key, lParam
    // negative for a release.
    WM_KEY_NOTICE = WM_USER + 107,
};

// Real key input to the foreground window: each key down, then each up in
// reverse order.
void PressKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        input.push_back(in);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(in);
    }
    SendInput((UINT)input.size(), input.data(), sizeof(INPUT));
}

// The video window in the wall of frame whose caption names the user.
HWND VideoWindowOf(HWND frame, const std::string& user)
{
    for (HWND caption : Controls(frame, ID_VIDEO_CAPTION)) {
        HWND window = GetParent(caption);
        if (IsWindowVisible(window) && HalvernProcess::WindowText(caption) == user)
            return window;
    }
    return nullptr;
}

// The own video pane of the left pane (the window with the camera button).
HWND OwnPaneOf(HWND frame)
{
    HWND camera = Control(frame, ID_OWN_PANE_CAMERA);
    return camera ? GetParent(camera) : nullptr;
}

// Pictures keep arriving in render: its frame numbers rise.
bool FramesRise(HWND top, HWND render, std::string* why)
{
    int first = -1, later = -1;
    if (!WaitUntil([&] { return (first = ReadFrameNumber(top, render)) > 0; }, 30000)) {
        *why = "no picture";
        return false;
    }
    if (!WaitUntil([&] { return (later = ReadFrameNumber(top, render)) > first; }, 30000)) {
        *why = "frame " + std::to_string(first) + " then " + std::to_string(later);
        return false;
    }
    return true;
}

// The client's shown popup menu (class "#32768"), closed again with Escape.
bool MenuShowsAndCloses(HalvernProcess& client, HWND owner)
{
    HWND menu = client.WaitForWindow("#32768", 20000);
    if (!menu)
        return false;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    if (!WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000))
        PostMessageA(owner, WM_CANCELMODE, 0, 0);
    return WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10000);
}

// The wall's popup menu for the window (WM_CONTEXTMENU at its centre).
void OpenWallMenu(HWND videoWindow)
{
    RECT r;
    GetWindowRect(videoWindow, &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND wall = GetParent(videoWindow);
    PostMessageA(wall, WM_CONTEXTMENU, (WPARAM)wall, MAKELPARAM(centre.x, centre.y));
}

// The options page's statistics switch of the client's settings dialog
// (shown or not): the 2107 whose page also holds the picture folder edit.
struct SwitchSearch
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK VisitSwitches(HWND wnd, LPARAM param)
{
    SwitchSearch* s = reinterpret_cast<SwitchSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != s->process)
        return TRUE;
    for (HWND item : Controls(wnd, ID_OPTIONS_STATISTICS))
        if (GetDlgItem(GetParent(item), ID_OPTIONS_PHOTO_FOLDER))
            s->found = item;
    return s->found ? FALSE : TRUE;
}

HWND StatisticsSwitch(HalvernProcess& client)
{
    SwitchSearch s = {client.process.dwProcessId, nullptr};
    EnumWindows(VisitSwitches, (LPARAM)&s);
    return s.found;
}

// The selections of the client's image size lists that hold every size.
struct SizeSearch
{
    DWORD process;
    std::vector<LRESULT> selections;
};

BOOL CALLBACK VisitSizeLists(HWND wnd, LPARAM param)
{
    SizeSearch* s = reinterpret_cast<SizeSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != s->process)
        return TRUE;
    for (HWND list : Controls(wnd, ID_VIDEO_SIZE_LIST))
        if (SendMessageA(list, CB_GETCOUNT, 0, 0) == 7)
            s->selections.push_back(SendMessageA(list, CB_GETCURSEL, 0, 0));
    return TRUE;
}

std::vector<LRESULT> SizeSelections(HalvernProcess& client)
{
    SizeSearch s = {client.process.dwProcessId, {}};
    EnumWindows(VisitSizeLists, (LPARAM)&s);
    return s.selections;
}

// A DWORD of the device settings every client of this Wine prefix reads at
// start; the value before, or -1 when there was none.
long SetDriverValue(const char* name, long value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brovik\\Driver", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return -1;
    DWORD before = 0, size = sizeof before, type = 0;
    long old = RegQueryValueExA(key, name, nullptr, &type, (BYTE*)&before, &size) == ERROR_SUCCESS
                   ? (long)before
                   : -1;
    if (value < 0) {
        RegDeleteValueA(key, name);
    } else {
        DWORD v = (DWORD)value;
        RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE*)&v, sizeof v);
    }
    RegCloseKey(key);
    return old;
}

class VideoEndToEnd : public TwoClientMeeting
{
protected:
    void SetUp() override
    {
        TwoClientMeeting::SetUp();
        if (HasFatalFailure())
            return;
        // The host's camera model drives the outside camera library, whose
        // stand-in lies in the media folder and logs to a file of this run.
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        cameraLog = std::string(temp) + "halvern_e2e_camera_" +
                    std::to_string(GetCurrentProcessId()) + ".log";
        DeleteFileA(cameraLog.c_str());
        SetEnvironmentVariableA("HALVERN_CAMERA_LOG", cameraLog.c_str());
        ASSERT_TRUE(CopyFileA((HalvernProcess::BinFolder() + "CDLL_301P.dll").c_str(),
                              CameraLibrary().c_str(), FALSE))
            << CameraLibrary();
        savedCameraType = SetDriverValue("CameraType", 1);
    }
    void TearDown() override
    {
        TwoClientMeeting::TearDown();
        SetDriverValue("CameraType", savedCameraType);
        SetEnvironmentVariableA("HALVERN_CAMERA_LOG", nullptr);
        DeleteFileA(cameraLog.c_str());
        DeleteFileA(CameraLibrary().c_str());
    }

    // The clients load the camera library from the installed media folder
    // (the common-files folder + "Tessaly\\") by its full path, never from
    // beside the program.
    static std::string CameraLibrary()
    {
        char common[MAX_PATH] = {};
        if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, common)))
            return std::string();
        return std::string(common) + "\\Tessaly\\CDLL_301P.dll";
    }

    std::string cameraLog;
    long savedCameraType = -1;
};

} // namespace

TEST_F(VideoEndToEnd, EnlargeMenuCameraOptionsAndRemoteSettings)
{
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room one\" 1 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    HWND hostList = Control(hostFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_TRUE(WaitUntil([&] { return ListData(hostList).size() == 2; }, 30000)) << Describe(host);

    // Each own pane shows the own camera.
    std::string why;
    for (HalvernProcess* client : {&host, &alice}) {
        HWND frame = client == &host ? hostFrame : aliceFrame;
        SCOPED_TRACE(client == &host ? "the host's own pane" : "alice's own pane");
        HWND pane = OwnPaneOf(frame), preview = nullptr;
        ASSERT_NE(nullptr, pane);
        ASSERT_TRUE(WaitUntil([&] { return (preview = RenderIn(pane)) != nullptr; }, 60000))
            << Describe(*client);
        EXPECT_TRUE(FramesRise(frame, preview, &why)) << why;
    }

    // The chair broadcasts; alice's wall shows his picture.
    HWND broadcast = Control(hostFrame, ID_BROADCAST);
    ASSERT_NE(nullptr, broadcast);
    Click(broadcast);
    HWND hostVideo = nullptr, render = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            hostVideo = VideoWindowOf(aliceFrame, "host");
            return hostVideo && (render = RenderIn(hostVideo)) != nullptr;
        },
        60000))
        << Describe(alice);
    ASSERT_TRUE(FramesRise(aliceFrame, render, &why)) << "in alice's wall: " << why;

    {
        SCOPED_TRACE("the host's own picture in his wall and in his own pane");
        HWND ownVideo = nullptr, ownRender = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                ownVideo = VideoWindowOf(hostFrame, "host");
                return ownVideo && (ownRender = RenderIn(ownVideo)) != nullptr;
            },
            60000))
            << Describe(host);
        EXPECT_TRUE(FramesRise(hostFrame, ownRender, &why)) << "in his wall: " << why;
        HWND preview = RenderIn(OwnPaneOf(hostFrame));
        ASSERT_NE(nullptr, preview) << "the own pane stopped";
        EXPECT_TRUE(FramesRise(hostFrame, preview, &why)) << "in his own pane: " << why;
    }

    {
        SCOPED_TRACE("alice enlarges the host's video");
        HWND enlarge = GetDlgItem(hostVideo, ID_VIDEO_ENLARGE);
        ASSERT_NE(nullptr, enlarge);
        Click(enlarge);
        HWND big = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                big = GetParent(render);
                return big && big != hostVideo && IsWindowVisible(big) && IsWindowVisible(render);
            },
            30000))
            << Describe(alice);
        RECT inBig, client;
        GetWindowRect(render, &inBig);
        GetClientRect(big, &client);
        EXPECT_EQ(client.right - client.left, inBig.right - inBig.left);
        EXPECT_EQ(client.bottom - client.top, inBig.bottom - inBig.top);
        EXPECT_TRUE(FramesRise(GetAncestor(big, GA_ROOT), render, &why))
            << "in the big window: " << why;
        // Closed, it gives the video back to the wall.
        PostMessageA(big, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return GetParent(render) == hostVideo; }, 30000));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(big); }, 30000));
    }

    {
        SCOPED_TRACE("alice's video menu over the host's window");
        OpenWallMenu(hostVideo);
        EXPECT_TRUE(MenuShowsAndCloses(alice, GetParent(hostVideo))) << Describe(alice);
    }

    {
        SCOPED_TRACE("F8 opens the host's video menu over his own window");
        HWND ownVideo = VideoWindowOf(hostFrame, "host");
        ASSERT_NE(nullptr, ownVideo);
        RECT r;
        GetWindowRect(ownVideo, &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageA(hostFrame, WM_KEY_NOTICE, VK_F8, (LPARAM)0xC0000001);
        EXPECT_TRUE(MenuShowsAndCloses(host, GetParent(ownVideo))) << Describe(host);
    }

    {
        SCOPED_TRACE("Alt and an arrow key steer the host's camera");
        SetForegroundWindow(hostFrame);
        WaitUntil([&] { return GetForegroundWindow() == hostFrame; }, 10000);
        PressKeys({VK_MENU, VK_RIGHT});
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadWholeFile(cameraLog).find("MotoRight") != std::string::npos; }, 30000))
            << "camera log: " << ReadWholeFile(cameraLog);
    }

    {
        SCOPED_TRACE("the host steers his own camera from the camera panel");
        HWND ownVideo = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] { return (ownVideo = VideoWindowOf(hostFrame, "host")) != nullptr; }, 60000))
            << Describe(host);
        // The menu selects his window; its camera command opens the panel.
        OpenWallMenu(ownVideo);
        ASSERT_TRUE(MenuShowsAndCloses(host, GetParent(ownVideo))) << Describe(host);
        Command(GetParent(ownVideo), ID_VIDEO_CAMERA_COMMAND);
        HWND left = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND top : TopWindows(host, "#32770"))
                    if ((left = GetDlgItem(top, ID_CAMERA_LEFT)) != nullptr)
                        return true;
                return false;
            },
            30000))
            << Describe(host);
        PostMessageA(left, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageA(left, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadWholeFile(cameraLog).find("MotoLeft") != std::string::npos; }, 30000))
            << "camera log: " << ReadWholeFile(cameraLog);
    }

    {
        SCOPED_TRACE("alice steers the host's camera from her camera panel");
        // Her menu over his video selects him; its camera command points her
        // panel at his camera, which only his computer moves.
        OpenWallMenu(hostVideo);
        ASSERT_TRUE(MenuShowsAndCloses(alice, GetParent(hostVideo))) << Describe(alice);
        Command(GetParent(hostVideo), ID_VIDEO_CAMERA_COMMAND);
        HWND up = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND top : TopWindows(alice, "#32770"))
                    if ((up = GetDlgItem(top, ID_CAMERA_UP)) != nullptr)
                        return true;
                return false;
            },
            30000))
            << Describe(alice);
        ASSERT_EQ(std::string::npos, ReadWholeFile(cameraLog).find("MotoUp"));
        PostMessageA(up, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageA(up, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        // Her command goes to the server (2090), which hands it to the host
        // (2091); his panel moves his camera.
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadWholeFile(cameraLog).find("MotoUp") != std::string::npos; }, 30000))
            << "camera log: " << ReadWholeFile(cameraLog);
    }

    {
        SCOPED_TRACE("alice's options switch and her chat bar's message button");
        HWND button = Control(aliceFrame, ID_CHAT_STATUS);
        ASSERT_NE(nullptr, button);
        EXPECT_TRUE(IsWindowVisible(button));
        HWND statistics = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (statistics = StatisticsSwitch(alice)) != nullptr; }, 30000))
            << Describe(alice);
        HWND settings = GetAncestor(statistics, GA_ROOT);
        Command(aliceFrame, ID_SYSTEM_SETTINGS);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(settings) != FALSE; }, 30000))
            << Describe(alice);
        SendMessageA(statistics, BM_SETCHECK, BST_UNCHECKED, 0);
        PostMessageA(settings, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(settings, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(button); }, 30000));
        Command(aliceFrame, ID_SYSTEM_SETTINGS);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(settings) != FALSE; }, 30000));
        SendMessageA(statistics, BM_SETCHECK, BST_CHECKED, 0);
        PostMessageA(settings, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(settings, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(button) != FALSE; }, 30000));
    }

    {
        SCOPED_TRACE("a remote setting from the chair changes alice's video size");
        std::vector<LRESULT> sizes;
        ASSERT_TRUE(WaitUntil(
            [&] { return (sizes = SizeSelections(alice)).size() == 1 && sizes[0] >= 0; }, 30000))
            << Describe(alice);
        const LRESULT before = sizes[0];
        const LRESULT wanted = before == 4 ? 1 : 4;
        // The chair's menu on alice's row, closed again: its commands are hers.
        PostMessageA(hostList, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 22 + 5));
        ASSERT_TRUE(MenuShowsAndCloses(host, hostList)) << Describe(host);
        PostMessageA(hostList, WM_COMMAND, ID_REMOTE_SETTINGS, 0);
        HWND remote = nullptr;
        ASSERT_TRUE(
            WaitUntil([&] { return (remote = TitledWindow(host, "--alice")) != nullptr; }, 30000))
            << Describe(host);
        HWND size = Control(remote, ID_VIDEO_SIZE_LIST);
        ASSERT_NE(nullptr, size);
        ASSERT_TRUE(WaitUntil(
            [&] { return IsWindowEnabled(size) && SendMessageA(size, CB_GETCOUNT, 0, 0) == 7; },
            30000))
            << "no report from alice";
        // The dialog fills with her report: her own size.
        EXPECT_EQ(before, SendMessageA(size, CB_GETCURSEL, 0, 0));
        // Another size, and OK: alice's terminal takes it.
        SendMessageA(size, CB_SETCURSEL, wanted, 0);
        PostMessageA(remote, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     (LPARAM)GetDlgItem(remote, IDOK));
        EXPECT_TRUE(
            WaitUntil([&] { return SizeSelections(alice) == std::vector<LRESULT>{wanted}; }, 30000))
            << "alice's settings select "
            << (SizeSelections(alice).empty() ? -1 : SizeSelections(alice)[0]);
        // The chair asks again and sees the new size.
        SendMessageA(size, CB_SETCURSEL, before, 0);
        PostMessageA(hostList, WM_COMMAND, ID_REMOTE_SETTINGS, 0);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return IsWindowEnabled(size) && SendMessageA(size, CB_GETCURSEL, 0, 0) == wanted;
            },
            30000))
            << "the chair sees " << SendMessageA(size, CB_GETCURSEL, 0, 0);
    }

    {
        SCOPED_TRACE("the host's serial cameras, chosen in his pan-tilt settings");
        // The test environment's serial line: what his client writes to COM2
        // arrives here, and what the camera answers goes back.
        CSerialFarEnd farEnd;
        ASSERT_TRUE(farEnd.Open()) << "the test environment's serial line: " << farEnd.Why();
        HWND panel = nullptr;
        for (HWND top : TopWindows(host, "#32770"))
            if (GetDlgItem(top, ID_CAMERA_LEFT))
                panel = top;
        ASSERT_NE(nullptr, panel) << Describe(host);
        struct Case
        {
            int row; // of the settings' model list
            const char* name;
            int button;
            const char* pressed;
            const char* released;
            const char* answer; // the camera's, after the press
        } cases[] = {
            {0, "EVI_D31", ID_CAMERA_LEFT, "8101060103100103FF00", "8101060110100303FF00",
             "9041FF9051FF"},
            {0, "EVI_D31", ID_CAMERA_ZOOM_IN, "8101040702FF00", "8101040700FF00", ""},
            {2, "VIDEOTREC_PWT", ID_CAMERA_UP, "FA01000060005B", "FA01000000007B", ""},
            {3, "VC_C50i", ID_CAMERA_LEFT, "FF3030009030EFFF303000A031EFFF3030005332EF",
             "FF3030005330EFFF3030009031EF", "FF3030000000EF"},
        };
        int chosen = -1;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.row != chosen) {
                // 云台设置: the model, and the port COM2.
                Command(hostFrame, ID_PAN_TILT_SETTINGS);
                HWND settings = nullptr, models = nullptr, ports = nullptr;
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        for (HWND top : TopWindows(host, "#32770")) {
                            models = Control(top, ID_CAMERA_MODEL_LIST, "ComboBox");
                            ports = Control(top, ID_CAMERA_PORT_LIST, "ComboBox");
                            if (models && ports && IsWindowVisible(top)) {
                                settings = top;
                                return true;
                            }
                        }
                        return false;
                    },
                    30000))
                    << Describe(host);
                SendMessageA(ports, CB_SETCURSEL, CSerialFarEnd::NEAR_PORT - 1, 0);
                SendMessageA(models, CB_SETCURSEL, c.row, 0);
                PostMessageA(settings, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             (LPARAM)GetDlgItem(settings, IDOK));
                ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(settings); }, 30000));
                chosen = c.row;
            }
            HWND button = GetDlgItem(panel, c.button);
            ASSERT_NE(nullptr, button);
            PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            const std::string pressed = c.pressed;
            EXPECT_EQ(pressed, CSerialFarEnd::Hex(farEnd.Read(pressed.size() / 2, 60000)))
                << "the host's log:\n"
                << host.ReadFile("Quillet.log");
            ASSERT_TRUE(farEnd.Write(CSerialFarEnd::FromHex(c.answer)));
            PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
            const std::string released = c.released;
            EXPECT_EQ(released, CSerialFarEnd::Hex(farEnd.Read(released.size() / 2, 60000)));
        }
        // The answers changed none of the frames; nothing else went out.
        EXPECT_EQ("", CSerialFarEnd::Hex(farEnd.ReadNow()));
    }
}
