// The installed client started as a user starts it, against the stand-in
// server of this process: with a server, room and account on its command
// line it logs in and opens its main window, and stays in the room however
// long the window takes to be made; without, it shows the login dialog; a
// server that does not answer is named in a box of the client's language.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CStandInServer.h"
#include "CTcpLink.h"
#include "ClientLook.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "StandInTestKit.h"

namespace {

using windowkit::Picture;

// Start-up under emulation: Wine's process start, COM and the media
// libraries take their seconds.
const DWORD kStartMs = 90000;

// A folder's name to compare: lower case, without a trailing backslash.
std::string Folder(std::string name)
{
    while (!name.empty() && name.back() == '\\')
        name.pop_back();
    for (char& c : name)
        c = (char)tolower((unsigned char)c);
    return name;
}

// The current folder of another (32-bit) process, read from its process
// parameters; empty when it cannot be read.
std::string CurrentFolderOf(HANDLE process)
{
    typedef LONG(WINAPI * QUERY)(HANDLE, int, PVOID, ULONG, PULONG);
    const QUERY query = reinterpret_cast<QUERY>(reinterpret_cast<void (*)(void)>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    struct
    {
        LONG exitStatus;
        DWORD peb;
        DWORD affinity;
        LONG priority;
        DWORD id;
        DWORD parent;
    } basic = {};
    SIZE_T got = 0;
    DWORD parameters = 0;
    // the parameters' pointer at 0x10 of the process block, the current
    // folder's name (a counted UTF-16 string) at 0x24 of the parameters
    struct
    {
        USHORT length;
        USHORT maximum;
        DWORD buffer;
    } path = {};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0 || !basic.peb ||
        !ReadProcessMemory(process, (LPCVOID)(uintptr_t)(basic.peb + 0x10), &parameters,
                           sizeof parameters, &got) ||
        !parameters ||
        !ReadProcessMemory(process, (LPCVOID)(uintptr_t)(parameters + 0x24), &path, sizeof path,
                           &got) ||
        !path.buffer || !path.length)
        return std::string();
    std::wstring wide(path.length / 2, L'\0');
    if (!ReadProcessMemory(process, (LPCVOID)(uintptr_t)path.buffer, &wide[0], path.length, &got))
        return std::string();
    char text[MAX_PATH * 2] = {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), text,
                                      sizeof text - 1, nullptr, nullptr);
    return n > 0 ? std::string(text, n) : std::string();
}

class ClientStartUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWinsock());
        config = StandInTestConfig();
        server = std::make_unique<CStandInServer>(config);
        // Why each participant left, as the server says it.
        server->SetLog([lines = serverLog](const std::string& line) {
            std::lock_guard<std::mutex> lock(lines->lock);
            lines->lines.push_back(line);
        });
        ASSERT_TRUE(server->Start(0));
        std::string error;
        ASSERT_TRUE(client.Install("halvern_startup", &error)) << error;
        client.SetIni("Version", config.version);
        client.SetIni("ServerPort", std::to_string(server->GetPort()));
    }
    void TearDown() override
    {
        client.Stop();
        server->Stop();
        WSACleanup();
    }

    // The server's log lines that hold text, one a line.
    std::string ServerSaid(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(serverLog->lock);
        std::string said;
        for (const std::string& line : serverLog->lines)
            if (line.find(text) != std::string::npos)
                said += line + "\n";
        return said;
    }

    struct Log
    {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    // Shared: the server's sessions may log until it has stopped.
    std::shared_ptr<Log> serverLog = std::make_shared<Log>();
    CServerConfig config;
    std::unique_ptr<CStandInServer> server;
    HalvernProcess client;
};

} // namespace

// The window of a slow machine: its build is held (a test switch of the
// client) for longer than the server waits for a silent participant; the
// connection keeps itself alive meanwhile, and the participant is still in
// the room when the window shows.
TEST_F(ClientStartUp, CommandLineLogsInAndOpensTheMainWindow)
{
    const uint32_t silentSeconds = 10, holdSeconds = 25;
    server->Config().keepAliveSeconds = silentSeconds; // no session reads it yet
    const char kHold[] = "HALVERN_TEST_HOLD_WINDOW_SECONDS";
    SetEnvironmentVariableA(kHold, std::to_string(holdSeconds).c_str());
    const bool started = client.Start("127.0.0.1 \"Room one\" 1 host pw");
    SetEnvironmentVariableA(kHold, nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(server->WaitForRoomCount(1, 1, kStartMs)) << client.ReadFile("Quillet.log");
    const std::vector<uint32_t> loggedIn = server->GetRoomUsers(1);
    ASSERT_EQ(loggedIn.size(), 1u);
    HWND frame = client.WaitForWindow("!#32770", kStartMs + holdSeconds * 1000);
    ASSERT_NE(frame, nullptr) << "no main window; the client's log:\n"
                              << client.ReadFile("Quillet.log") << "its windows:\n"
                              << client.DescribeWindows();
    std::string log = client.ReadFile("Quillet.log");
    ASSERT_NE(log.find(std::string(kHold) + ": holding the main window's build for 25 s"),
              std::string::npos)
        << log;
    // The host is still in room 1 on the server, on his first connection,
    // and his window counts him.
    EXPECT_EQ(server->GetRoomUsers(1), loggedIn) << "the server said:\n"
                                                 << ServerSaid("left the meeting");
    EXPECT_EQ(ServerSaid("left the meeting"), "");
    EXPECT_NE(windowkit::MainWindow(client, "参与人数1", kStartMs), nullptr)
        << windowkit::Describe(client);
    EXPECT_EQ(server->GetRoomUsers(1), loggedIn);
    // The picture of the whole maximised window shows it.
    const Picture whole = windowkit::SavePicture(frame, frame, "startup-main-window");
    EXPECT_FALSE(whole.Empty()) << whole.refused;
    EXPECT_NE(log.find("Command Line Params Count = 6"), std::string::npos) << log;
    EXPECT_NE(log.find("start up application form command line!"), std::string::npos) << log;
    EXPECT_NE(log.find("Main window created!"), std::string::npos) << log;
    RECT shown = {};
    GetWindowRect(frame, &shown);
    EXPECT_TRUE(IsZoomed(frame)) << "shown maximised";
    // The first start installed the virtual printer and noted it.
    EXPECT_EQ(
        GetPrivateProfileIntA("Dorvane", "InitPrinter", 9, (client.folder + "Dorvane.ini").c_str()),
        1u);

    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(client.WaitForExit(30000), 0u);
    // The exit saved the settings and left the working folders.
    EXPECT_NE(GetFileAttributesA((client.folder + "Share").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA((client.folder + "Temp").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(client.ReadFile("Dorvane.ini").find("Language=936"), std::string::npos);
}

// The server's end of the connection goes: the client asks whether to start
// again, and on OK starts itself again with the five login arguments, which
// bring it back into the same room, and closes.
TEST_F(ClientStartUp, ALostConnectionStartsTheClientAgainIntoTheSameRoom)
{
    ASSERT_TRUE(client.Start("127.0.0.1 \"Room one\" 1 host pw"));
    ASSERT_NE(client.WaitForWindow("!#32770", kStartMs), nullptr)
        << client.ReadFile("Quillet.log") << client.DescribeWindows();
    const std::vector<uint32_t> before = server->GetRoomUsers(1);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(server->Disconnect(before[0]));
    ASSERT_TRUE(server->WaitForRoomCount(1, 0, 30000));

    HWND box = client.WaitForWindow("#32770", 60000);
    ASSERT_NE(box, nullptr) << client.DescribeWindows();
    EXPECT_EQ(HalvernProcess::WindowText(box), "系统提示");
    EXPECT_NE(client.DescribeWindows().find("与服务器连接意外中断,请重新启动运行系统!"),
              std::string::npos)
        << client.DescribeWindows();
    const DWORD first = client.process.dwProcessId;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(client.WaitForExit(60000), STILL_ACTIVE) << "the first run stays open";

    // The run it started is the client's from now on (and ends with the test).
    const DWORD second = ChildProcess(first, client.program.c_str());
    ASSERT_NE(second, 0u) << "no second run; the log:\n" << client.ReadFile("Quillet.log");
    client.Stop();
    client.process = {};
    client.process.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, second);
    client.process.dwProcessId = second;
    ASSERT_NE(client.process.hProcess, nullptr);
    EXPECT_TRUE(server->WaitForRoomCount(1, 1, kStartMs))
        << client.ReadFile("Quillet.log") << client.DescribeWindows();
    const std::vector<uint32_t> after = server->GetRoomUsers(1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]) << "a login of its own";
    EXPECT_NE(client.WaitForWindow("!#32770", kStartMs), nullptr) << client.DescribeWindows();
    const std::string log = client.ReadFile("Quillet.log");
    EXPECT_NE(log.find("Command Line Params Count = 6"), std::string::npos) << log;
    EXPECT_NE(log.find("start up application form command line!"), std::string::npos) << log;
}

// Started from another current folder (a shortcut's, or one a file dialog
// of another program left), the client takes its skins, settings and
// working folders from its own folder, works, and leaves nothing behind in
// the folder it was started from.
TEST_F(ClientStartUp, StartedFromAnotherFolderItTakesItsOwnFilesAndLeavesThatFolderAlone)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string elsewhere =
        std::string(temp) + "halvern_elsewhere_" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    // What the folder holds: "." and ".." only, or a name the client left.
    auto leftThere = [&] {
        std::string names;
        WIN32_FIND_DATAA found = {};
        HANDLE find = FindFirstFileA((elsewhere + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return std::string("(the folder is gone)");
        do {
            if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
                names += std::string(found.cFileName) + " ";
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return names;
    };
    ASSERT_EQ("", leftThere());

    ASSERT_TRUE(client.Start("127.0.0.1 \"Room one\" 1 host pw", elsewhere));
    HWND frame = client.WaitForWindow("!#32770", kStartMs);
    ASSERT_NE(frame, nullptr) << "no main window; the client's log:\n"
                              << client.ReadFile("Quillet.log") << "its windows:\n"
                              << client.DescribeWindows();
    EXPECT_EQ(server->GetRoomUsers(1).size(), 1u);
    // The program's own folder is the current one: a program or library
    // named without a folder is never taken from where it was started.
    EXPECT_EQ(Folder(CurrentFolderOf(client.process.hProcess)), Folder(client.folder))
        << "started in " << elsewhere;
    // The main window's skins, bars and panes all came from the program's
    // folder.
    const std::string log = client.ReadFile("Quillet.log");
    EXPECT_NE(log.find("Main window created!"), std::string::npos) << log;
    EXPECT_EQ(log.find("skin file"), std::string::npos) << log;

    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(client.WaitForExit(30000), 0u);
    EXPECT_EQ(client.ReadFile("Quillet.log").find("skin file"), std::string::npos);
    EXPECT_NE(client.ReadFile("Dorvane.ini").find("Language=936"), std::string::npos);
    EXPECT_EQ("", leftThere());
    RemoveDirectoryA(elsewhere.c_str());
}

TEST_F(ClientStartUp, WithoutAFullCommandLineTheLoginDialogComes)
{
    // Four arguments are not enough for a direct login.
    ASSERT_TRUE(client.Start("127.0.0.1 \"Room one\" 1 host"));
    HWND dialog = client.WaitForWindow("#32770", kStartMs);
    ASSERT_NE(dialog, nullptr) << client.ReadFile("Quillet.log");
    EXPECT_EQ(HalvernProcess::WindowText(dialog), "会议室登录");
    std::string log = client.ReadFile("Quillet.log");
    EXPECT_NE(log.find("Bad command params"), std::string::npos) << log;
    EXPECT_NE(log.find("start up application from window!"), std::string::npos) << log;
    EXPECT_TRUE(server->GetRoomUsers(1).empty());

    // Cancel ends the program without a main window.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(client.WaitForExit(30000), STILL_ACTIVE);
    EXPECT_EQ(client.ReadFile("Quillet.log").find("Main window created!"), std::string::npos);
}

// A server that does not answer: the box says so in the client's language,
// names the server and what to try, carries the program's caption and a
// button of that language, and shows every word of its text.
TEST_F(ClientStartUp, AServerThatDoesNotAnswerIsNamedInABoxOfTheClientsLanguage)
{
    // A port this process holds where nothing listens: a connection to it
    // is refused, and no other program takes it meanwhile.
    SOCKET held = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(held, reinterpret_cast<sockaddr*>(&at), sizeof at));
    int size = sizeof at;
    ASSERT_EQ(0, getsockname(held, reinterpret_cast<sockaddr*>(&at), &size));
    const std::string port = std::to_string(ntohs(at.sin_port));
    client.SetIni("ServerPort", port);

    const std::string bin = HalvernProcess::BinFolder();
    const std::set<std::string> english = windowkit::LanguageFileTexts(bin + "base\\English.dll");
    const std::set<std::string> chinese = windowkit::LanguageFileTexts(bin + "base\\Chinese.dll");
    ASSERT_GT(english.size(), 100u);
    ASSERT_GT(chinese.size(), 100u);
    const std::string shots = bin + "..\\screenshots\\";
    CreateDirectoryA(shots.c_str(), nullptr);
    struct Case
    {
        const char* language;
        const char* codePage;
        const char* error; // the text of a connection refused
        const char* hint;  // a piece of what to try
        const char* ok;
        bool english;
    } cases[] = {
        {"zh", "936", "错误号01!", "然后重试", "确定", false},
        {"en", "1252", "Error 01!", "then try again", "OK", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        client.SetIni("Language", c.codePage);
        ASSERT_TRUE(client.Start("127.0.0.1 \"Room one\" 1 host pw"));
        HWND box = windowkit::WaitForBox(client, c.error, kStartMs);
        ASSERT_NE(box, nullptr) << windowkit::Describe(client);
        // The box's texts, the icon's empty one first: the error's text
        // leads its own.
        const std::string said = windowkit::BoxText(box);
        EXPECT_EQ(said.find_first_not_of('\n'), said.find(c.error)) << said;
        EXPECT_NE(said.find("127.0.0.1"), std::string::npos) << said;
        EXPECT_NE(said.find(port), std::string::npos) << said;
        EXPECT_NE(said.find(c.hint), std::string::npos) << said;
        EXPECT_EQ(HalvernProcess::WindowText(box), "Halvern");
        EXPECT_EQ(0, GetWindowLongA(box, GWL_STYLE) & WS_SYSMENU)
            << "the box has a close button of the system's";
        std::vector<std::string> buttons;
        for (HWND b = nullptr; (b = FindWindowExA(box, b, "Button", nullptr)) != nullptr;)
            buttons.push_back(windowkit::Text(b));
        EXPECT_EQ(buttons, std::vector<std::string>{c.ok});
        // Every word shows, and none of the other language.
        const std::vector<windowkit::SHOWN_TEXT> texts = windowkit::ShownTexts(box);
        EXPECT_EQ(windowkit::CutTexts(texts), "");
        EXPECT_EQ(windowkit::OtherLanguageTexts(texts, c.english, english, chinese, {}), "");
        const windowkit::PICTURE picture = windowkit::ScreenPicture(box);
        EXPECT_TRUE(
            windowkit::SavePicture(picture, shots + "startup-no-server-" + c.language + ".bmp"));
        // Its button ends the program.
        windowkit::PressButton(box, IDOK);
        EXPECT_NE(client.WaitForExit(30000), STILL_ACTIVE);
    }
    closesocket(held);
}

// The client's own crash report catches a fault from its first window on:
// the report lies beside the program, named after it with "RPT".
TEST_F(ClientStartUp, AFaultWritesTheCrashReportBesideTheProgram)
{
    ASSERT_TRUE(client.Start(""));
    ASSERT_NE(client.WaitForWindow("#32770", kStartMs), nullptr) << client.ReadFile("Quillet.log");
    ASSERT_TRUE(client.ReadFile("Halvern.RPT").empty());
    ASSERT_TRUE(client.FaultOnPurpose());
    // The report's filter ends the program, without a box to wait on.
    EXPECT_NE(client.WaitForExit(60000), STILL_ACTIVE);
    const std::string report = client.ReadFile("Halvern.RPT");
    ASSERT_FALSE(report.empty()) << "no report beside " << client.folder << client.program;
    EXPECT_EQ(0u, report.find("//=====================================================\r\n"))
        << report;
    // (Under user-mode emulation Wine sees the emulator's report of the bad
    // jump as an illegal instruction.)
    EXPECT_TRUE(report.find("Exception code: C0000005 ACCESS_VIOLATION\r\n") != std::string::npos ||
                report.find("Exception code: C000001D ILLEGAL_INSTRUCTION\r\n") !=
                    std::string::npos)
        << report;
    EXPECT_NE(std::string::npos, report.find("Fault address:  00000010 ")) << report;
    EXPECT_NE(std::string::npos, report.find("\r\nCall stack:\r\n")) << report;

    // A second fault, in the next run, appends its report after the first.
    client.Stop();
    ASSERT_TRUE(client.Start(""));
    ASSERT_NE(client.WaitForWindow("#32770", kStartMs), nullptr) << client.ReadFile("Quillet.log");
    ASSERT_TRUE(client.FaultOnPurpose());
    EXPECT_NE(client.WaitForExit(60000), STILL_ACTIVE);
    const std::string both = client.ReadFile("Halvern.RPT");
    ASSERT_GT(both.size(), report.size()) << "no second report";
    EXPECT_EQ(0, both.compare(0, report.size(), report)) << "the first report is kept as it was";
    const std::string second = both.substr(report.size());
    EXPECT_EQ(0u, second.find("//=====================================================\r\n"))
        << second;
    EXPECT_NE(std::string::npos, second.find("Fault address:  00000010 ")) << second;
    EXPECT_NE(std::string::npos, second.find("\r\nCall stack:\r\n")) << second;
}

TEST_F(ClientStartUp, EveryInstallIsANewFolderWithTheDefaultSettings)
{
    // What a first start notes in the installed settings must not reach a
    // later install of the same name, as one of a later test process with
    // the same process id would be.
    client.SetIni("InitPrinter", "1");
    HalvernProcess again;
    std::string error;
    ASSERT_TRUE(again.Install("halvern_startup", &error)) << error;
    EXPECT_NE(again.folder, client.folder);
    const std::string ini = again.folder + "Dorvane.ini";
    struct Key
    {
        const char* name;
        UINT value;
    } keys[] = {
        {"InitPrinter", 0}, {"ServerPort", 6999}, {"FtpServerPort", 7000}, {"Language", 936}};
    for (const Key& key : keys)
        EXPECT_EQ(GetPrivateProfileIntA("Dorvane", key.name, 99999, ini.c_str()), key.value)
            << key.name;
}
