// The application object: how its start-up goes (a missing library, the
// virtual printer, the HTML engine's host, the login dialogs it runs) and its
// About box.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CAboutDlg.h"
#include "CClientApp.h"
#include "CClientSettings.h"
#include "CCommandManager.h"
#include "CDlgLogin.h"
#include "CHtmlView.h"
#include "CLanguageManager.h"
#include "CTcpLink.h"
#include "CTestKit.h"
#include "ClientLog.h"
#include "ClientUtil.h"
#include "EditionOptions.h"
#include "ILibraryLoader.h"
#include "MemorySettingsStore.h"
#include "ProgramResource.h"
#include "StandInTestKit.h"

TEST(AboutBox, TakesThePictureSize)
{
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageA(nullptr, "Skins\\About.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(picture, nullptr) << "the skin images are drawn by the build";
    BITMAP info = {};
    GetObject(picture, sizeof info, &info);
    DeleteObject(picture);
    CAboutDlg about;
    CRect client;
    CTestKit::RunModal(about, [&](CDialog& d) {
        d.GetClientRect(&client);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(client.Width(), info.bmWidth);
    EXPECT_EQ(client.Height(), info.bmHeight);
    EXPECT_EQ(about.GetPictureSize(), CSize(info.bmWidth, info.bmHeight));
}

namespace {

class NoLibraries : public ILibraryLoader
{
public:
    HMODULE Load(const char*) override { return nullptr; }
    FARPROC Resolve(HMODULE, const char*) override { return nullptr; }
};

} // namespace

TEST(ClientApp, StartUpEndedByAMissingLibraryKeepsTheStoredSettings)
{
    CClientApp app{EDITION_OPTIONS()};
    NoLibraries loader;
    MemorySettingsStore store;
    store.dwords[MemorySettingsStore::Path(DRIVER_SETTINGS_KEY, "BitRate")] = 512;
    app.SetLibraryLoader(&loader);
    app.SetSettingsStore(&store);
    app.SetAppFolder("C:\\Halvern Missing\\");
    CTestKit::MessageBoxes boxes(IDOK);
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "请重新安装系统！");
    EXPECT_EQ(boxes.Shown()[0].caption, "");
    // Nothing was read, so nothing is written back over what the user had.
    EXPECT_EQ(store.dwords.size(), 1u);
    EXPECT_EQ(store.dwords[MemorySettingsStore::Path(DRIVER_SETTINGS_KEY, "BitRate")], 512u);
    EXPECT_TRUE(store.ini.empty());
}

namespace {

// The start-up as far as the login dialog (this test program's command line
// is no login), without the media libraries.
class StartUpWithoutMedia : public CClientApp
{
public:
    explicit StartUpWithoutMedia(const EDITION_OPTIONS& edition = EDITION_OPTIONS())
        : CClientApp(edition)
    {}
    bool BindMediaLibraries() override { return true; }
    void StartAudio() override {}
};

int s_printerInstalls = 0;
BOOL s_printerInstallResult = FALSE;

// The program's options with that installer of the virtual printer.
EDITION_OPTIONS WithInstaller(int (*install)())
{
    EDITION_OPTIONS options;
    options.installVirtualPrinter = install;
    return options;
}

BOOL CountedPrinterInstall()
{
    ++s_printerInstalls;
    return s_printerInstallResult;
}

} // namespace

TEST(ClientApp, TheVirtualPrinterIsInstalledAtStartsUntilOneSucceeds)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "halvern_printer_start\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string key = MemorySettingsStore::Path(SETTINGS_INI_SECTION, "InitPrinter");
    MemorySettingsStore store;
    s_printerInstalls = 0;
    // One settings file over four starts: no key yet, a failed install
    // leaves the key for the next start; once one succeeds, no start
    // installs again.
    struct START
    {
        BOOL installSucceeds;
        int installs;
        const char* stored;
        bool warned;
    } starts[] = {
        {FALSE, 1, "<none>", true},
        {TRUE, 2, "1", false},
        {TRUE, 2, "1", false},
        {FALSE, 2, "1", false},
    };
    for (const START& s : starts) {
        SCOPED_TRACE("start " + std::to_string(&s - starts + 1));
        s_printerInstallResult = s.installSucceeds;
        StartUpWithoutMedia app(WithInstaller(&CountedPrinterInstall));
        app.SetSettingsStore(&store);
        app.SetAppFolder(folder);
        CTestKit::MessageBoxes boxes(IDOK);
        CTestKit::AutoCloseDialogs closer;
        EXPECT_FALSE(app.InitInstance()) << "the login dialog is cancelled";
        app.ExitInstance();
        g_pClientApp = nullptr;
        EXPECT_EQ(closer.Closed(), 1) << "start-up went on to the login dialog";
        EXPECT_EQ(s_printerInstalls, s.installs);
        EXPECT_EQ(store.ini.count(key) ? store.ini[key] : "<none>", s.stored);
        ASSERT_EQ(boxes.Shown().size(), s.warned ? 1u : 0u);
        if (s.warned) {
            EXPECT_EQ(boxes.Shown()[0].text,
                      "虚拟打印机第一次初化失败，将不能上传白板里的word,ppt文件");
            EXPECT_TRUE(boxes.Shown()[0].type & MB_ICONEXCLAMATION);
        }
    }
    g_Settings = CClientSettings();
    DeleteFolderTree(folder.c_str());
}

// The start-up hands the HTML views' engine the program's texts, in the
// language chosen, and the program's log: what the engine says of its own
// (the engine stopped, a page that cannot be shown) is in that language
// alone, and an engine fault lands in the program's log file.
TEST(ClientApp, TheHtmlEngineSpeaksTheChosenLanguageAndWritesToTheProgramsLog)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "halvern_html_host\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA((folder + "base").c_str(), nullptr);
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string bin = std::string(exe).substr(0, std::string(exe).rfind('\\') + 1);
    for (const char* file : {"Chinese.dll", "English.dll"})
        ASSERT_TRUE(
            CopyFileA((bin + "base\\" + file).c_str(), (folder + "base\\" + file).c_str(), FALSE))
            << file;
    struct LANGUAGE
    {
        const char* codePage;
        const char* stopped;
        const char* cannotShow;
    } languages[] = {
        {"936", "网页引擎已停止", "%s: 页面无法显示"},
        {"1252", "The HTML engine stopped", "%s: the page cannot be shown"},
    };
    for (const LANGUAGE& l : languages) {
        SCOPED_TRACE(l.codePage);
        MemorySettingsStore store;
        store.ini[MemorySettingsStore::Path(SETTINGS_INI_SECTION, "Language")] = l.codePage;
        const std::string line = std::string("HTML engine stopped: a test fault in ") + l.codePage;
        {
            StartUpWithoutMedia app(WithInstaller(&CountedPrinterInstall));
            app.SetSettingsStore(&store);
            app.SetAppFolder(folder);
            CTestKit::MessageBoxes boxes(IDOK);
            CTestKit::AutoCloseDialogs closer;
            EXPECT_FALSE(app.InitInstance()) << "the login dialog is cancelled";
            EXPECT_EQ(closer.Closed(), 1) << "start-up went on to the login dialog";
            IHtmlEngineHost* host = CHtmlView::GetEngineHost();
            ASSERT_NE(host, nullptr) << "the engine was given no host";
            EXPECT_EQ(host->NoticeText(HTML_NOTICE_STOPPED_TITLE), l.stopped);
            EXPECT_EQ(host->NoticeText(HTML_NOTICE_ERROR_TEXT), l.cannotShow);
            for (int n = 0; n < HTML_NOTICE_COUNT; ++n)
                EXPECT_FALSE(host->NoticeText(static_cast<HTML_NOTICE>(n)).empty()) << n;
            host->Log(line.c_str());
            app.ExitInstance();
            g_pClientApp = nullptr;
        }
        // gone with the program
        EXPECT_EQ(CHtmlView::GetEngineHost(), nullptr);
        std::string log;
        if (FILE* f = fopen((folder + "Quillet.log").c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
                log.append(buf, n);
            fclose(f);
        }
        EXPECT_NE(log.find(line + "\n"), std::string::npos) << log;
    }
    g_Settings = CClientSettings();
    g_Log.SetFlags(g_Log.GetFlags() & ~CLogFile::LOG_FILE);
    DeleteFolderTree(folder.c_str());
}

namespace {

// The start-up's login dialog with the test's registry, so that the login
// leaves the machine's alone.
class StartUpThroughTheDialogs : public StartUpWithoutMedia
{
public:
    explicit StartUpThroughTheDialogs(ISettingsStore* registry) : m_registry(registry) {}
    CDlgLogin* NewLoginDialog() override
    {
        CDlgLogin* login = CClientApp::NewLoginDialog();
        login->SetSettingsStore(m_registry);
        return login;
    }

private:
    ISettingsStore* m_registry;
};

// What the timer did to the start-up's dialogs, in order, and its ticks.
std::vector<std::string> s_steps;
int s_ticks = 0;

BOOL CALLBACK TakeVisibleDialog(HWND wnd, LPARAM found)
{
    char name[16] = {};
    ::GetClassNameA(wnd, name, sizeof name);
    if (strcmp(name, "#32770") != 0 || !::IsWindowVisible(wnd))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = wnd;
    return FALSE;
}

// Acts on whichever dialog is up: fills in the login and logs in, or enters
// the room selected. After six steps it cancels, and after a minute it
// closes whatever is open, so that a road that goes nowhere ends the
// start-up instead of the test.
void CALLBACK StartUpStep(HWND, UINT, UINT_PTR, DWORD)
{
    static bool busy = false;
    if (busy)
        return;
    if (++s_ticks == 600) {
        s_steps.push_back("timeout");
        CTestKit::CloseThreadDialogs();
        return;
    }
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeVisibleDialog,
                        reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    busy = true;
    if (s_steps.size() >= 6) {
        s_steps.push_back("cancel");
        CTestKit::ClickButton(::GetDlgItem(dialog, IDCANCEL));
    } else if (::GetDlgItem(dialog, IDC_ROOM_LIST)) {
        s_steps.push_back("rooms");
        CTestKit::ClickButton(::GetDlgItem(dialog, IDC_NEXT));
    } else if (::GetDlgItem(dialog, IDC_USER_NAME)) {
        s_steps.push_back("login");
        ::SetDlgItemTextA(dialog, IDC_SERVER, "127.0.0.1");
        ::SetDlgItemTextA(dialog, IDC_USER_NAME, "host");
        ::SetDlgItemTextA(dialog, IDC_PASSWORD, "pw");
        CTestKit::ClickButton(::GetDlgItem(dialog, IDC_NEXT));
    }
    busy = false;
}

} // namespace

// Without a login on the command line the start-up takes the user through
// the login dialog and the room choice into the room: the server sees the
// user there.
TEST(ClientApp, StartUpLogsInThroughTheDialogsIntoTheRoomChosen)
{
    ASSERT_TRUE(StartWinsock());
    const CServerConfig config = StandInTestConfig();
    CStandInServer server(config);
    ASSERT_TRUE(server.Start(0));
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "halvern_dialog_start\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    MemorySettingsStore store;
    store.ini[MemorySettingsStore::Path(SETTINGS_INI_SECTION, "Version")] = config.version;
    store.ini[MemorySettingsStore::Path(SETTINGS_INI_SECTION, "ServerPort")] =
        std::to_string(server.GetPort());
    MemorySettingsStore registry;
    g_CmdManager.SetReplyWaits(5, 5);
    s_steps.clear();
    s_ticks = 0;
    {
        StartUpThroughTheDialogs app(&registry);
        app.SetSettingsStore(&store);
        app.SetAppFolder(folder);
        CTestKit::MessageBoxes boxes(IDOK);
        UINT_PTR timer = ::SetTimer(nullptr, 0, 100, StartUpStep);
        EXPECT_FALSE(app.InitInstance()) << "this test program makes no main window";
        ::KillTimer(nullptr, timer);
        EXPECT_EQ(s_steps, (std::vector<std::string>{"login", "rooms"}));
        for (const CTestKit::MessageBoxes::Box& box : boxes.Shown())
            ADD_FAILURE() << "message box: " << box.text;
        EXPECT_EQ(g_LoginInfo.roomId, 1u);
        EXPECT_STREQ(g_LoginInfo.userName, "host");
        EXPECT_TRUE(g_CmdManager.IsConnected());
        EXPECT_TRUE(CTestKit::PumpUntil([&] { return server.GetRoomUsers(1).size() == 1; }, 5000))
            << "the server has " << server.GetRoomUsers(1).size() << " users in the room";
        app.ExitInstance();
        g_pClientApp = nullptr;
    }
    EXPECT_FALSE(g_CmdManager.IsConnected()) << "the exit closed the connection";
    server.Stop();
    WSACleanup();
    memset(&g_LoginInfo, 0, sizeof g_LoginInfo);
    g_Settings = CClientSettings();
    g_Log.SetFlags(g_Log.GetFlags() & ~CLogFile::LOG_FILE);
    DeleteFolderTree(folder.c_str());
}
