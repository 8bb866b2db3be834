// One meeting of installed clients on the stand-in server of this process
// and its file store, watched from outside as their users would see it,
// checks each road of the meeting in turn: the host comes first, alice
// second, and each sees the other come; each lists the other; a chat line
// typed in one shows in the other's chat history; once both broadcast, each
// wall shows the other's camera picture and his own, as the room receives
// them, with rising frame numbers (read back off the screen); a stranger's
// pictures sent to the video ports of alice's client show nowhere in her
// wall, and the host's keep arriving; a file one
// sends through the menu arrives whole in the other's receive folder; a
// stroke drawn on one whiteboard shows on the other's; a picture one shares
// on the network-disk page shows in the other's list and, opened there, on
// the other's whiteboard; a picture opened on one whiteboard becomes the
// other's shown document; a third client, bob, who comes late, sees the
// board as it stands (the picture with a stroke on it); a document whose
// pictures claim 20000 x 20000 pixels, opened on the host's board, is shown
// on every board without them, said over the page, while every window
// keeps answering; then bob leaves and alice's program is killed, and the
// others see each go. Every step says
// its name when it fails.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <iphlpapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CFileStore.h"
#include "CJpegCodec.h"
#include "CStandInServer.h"
#include "CTcpLink.h"
#include "CVideoUdpSocket.h"
#include "CWinsockDatagramSocket.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "StandInTestKit.h"
#include "TwoClientMeeting.h"
#include "WbHostileInputs.h"

namespace {

using namespace windowkit;

// Start-up under emulation and a loaded machine: Wine, COM and the media
// libraries take their seconds.
const DWORD kStartMs = 150000;

// Control ids of the panes as the program builds them.
enum : int {
    ID_USER_LIST = 1234,
    ID_CHAT_HISTORY = 1008,
    ID_BROADCAST = 2050,
    ID_STOP_BROADCAST = 2051,
    ID_VIDEO_CAPTION = 2076,
    ID_SEND_FILE = 32778,
    // The recipients dialog.
    ID_RECIPIENTS = 1000,
    ID_SELECT_ALL = 1024,
    // The network-disk page.
    ID_UPLOAD_BOARD_DOCUMENT = 2203,
    ID_DISK_DOCUMENTS = 2208,
};

// The render window of the wall window whose caption names the user.
HWND RenderOf(HWND frame, const std::string& user)
{
    for (HWND caption : Controls(frame, ID_VIDEO_CAPTION)) {
        HWND window = GetParent(caption);
        if (!IsWindowVisible(window) || HalvernProcess::WindowText(caption) != user)
            continue;
        // The render window: the video window's child dialog.
        if (HWND render = RenderIn(window))
            return render;
    }
    return nullptr;
}

// A row of a list view with check boxes is ticked.
bool Ticked(HWND list, int row)
{
    return ((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) &
             LVIS_STATEIMAGEMASK) >>
            12) == 2;
}

// The blue of the network-disk picture (WritePicture with RGB(0, 0, 160)),
// told apart from the board's green picture.
bool IsPictureBlue(COLORREF c)
{
    return GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) > 130;
}

// The whiteboard's commands and messages.
enum : int {
    ID_LEFT_CONTROL = 1004,
    ID_PAGE_WHITEBOARD = 32812,
    ID_WB_OPEN = 32773,
    ID_WB_LINE = 32780,
    WM_WB_SET_COLOUR = 2025,
    WM_WB_SET_WIDTH = 1632,
};

// The wall of frame shows user's window, and the frame numbers drawn in it
// rise: his pictures keep arriving.
void ExpectRisingFrames(HWND frame, const char* user, HalvernProcess& client)
{
    HWND render = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (render = RenderOf(frame, user)) != nullptr; }, 30000))
        << Describe(client);
    int first = -1, later = -1;
    ASSERT_TRUE(WaitUntil([&] { return (first = ReadFrameNumber(frame, render)) > 0; }, 30000))
        << "no picture in the window";
    EXPECT_TRUE(WaitUntil([&] { return (later = ReadFrameNumber(frame, render)) > first; }, 30000))
        << "frame " << first << " then " << later;
}

// The UDP ports (host order) a process holds on its IPv4 addresses; empty
// where the system does not say.
std::vector<uint16_t> UdpPortsOf(DWORD process)
{
    std::vector<uint16_t> ports;
    ULONG size = 0;
    GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
    std::vector<uint8_t> buffer(size + 4096);
    size = static_cast<ULONG>(buffer.size());
    if (GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) !=
        NO_ERROR)
        return ports;
    const MIB_UDPTABLE_OWNER_PID* table =
        reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
    for (DWORD i = 0; i < table->dwNumEntries; ++i)
        if (table->table[i].dwOwningPid == process)
            ports.push_back(ntohs(static_cast<u_short>(table->table[i].dwLocalPort)));
    return ports;
}

// The stranger's picture: magenta, which no camera of the meeting shows.
bool IsMagenta(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 70 && GetBValue(c) > 200; }

// The meeting: host and alice installed by the fixture, bob who comes late
// installed here; each step below is one road, run in turn on the one
// meeting.
class MeetingEndToEnd : public TwoClientMeeting
{
protected:
    void TearDown() override
    {
        bob.Stop();
        TwoClientMeeting::TearDown();
    }

public:
    // The host alone ("参与人数1"), then alice: each sees the two of them.
    void Join();
    // Each lists itself first, then the other.
    void ListEachOther();
    // A line typed by the host shows in alice's chat history.
    void Chat();
    // Both broadcast: each wall shows the other's picture and his own.
    void BroadcastBothWays();
    // Someone who is no participant sends pictures to the video ports of
    // alice's client: her wall shows none, and the host's keep coming.
    void AStrangersPicturesShowNowhere();
    // A file the host sends from the menu arrives whole in alice's receive
    // folder.
    void SendAFile();
    // The host takes the meeting control (a blank document on both boards)
    // and draws a red line that alice's board shows.
    void StrokeOnTheBoard();
    // A picture the host shares on the network disk shows in alice's list
    // and, opened there, on her board.
    void ShareAPictureOnTheNetworkDisk();
    // A picture opened on the host's board becomes alice's shown document;
    // the host draws a red line across it.
    void OpenAPictureOnTheBoard();
    // Bob comes late: everybody counts three, and his board shows the
    // picture with the line on it.
    void ALateJoinerSeesTheBoard();
    // A document whose pictures claim 20000 x 20000 pixels in 156 bytes,
    // opened on the host's board, shows on every board with the pictures'
    // refusal said over the page; the windows answer all the while.
    void OpenADocumentOfHugePictures();
    // Bob closes his window and alice's program is killed: the others see
    // each go.
    void LeaveOneByOne();

protected:
    HalvernProcess bob;
    HWND hostFrame = nullptr, aliceFrame = nullptr, bobFrame = nullptr;
    HWND hostBoard = nullptr, aliceBoard = nullptr;
    // Alice's network-disk list as it stood when she came.
    LRESULT aliceDiskRows = -1;
};

auto UserRows(HWND frame) { return ListData(Control(frame, ID_USER_LIST)).size(); }

void MeetingEndToEnd::Join()
{
    // They come one after the other; the host, already in, sees alice come.
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    hostFrame = MainWindow(host, "参与人数1", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    EXPECT_NE(nullptr, MainWindow(host, "参与人数2", 30000)) << Describe(host);
    hostBoard = BoardOf(hostFrame);
    aliceBoard = BoardOf(aliceFrame);
    ASSERT_NE(nullptr, hostBoard);
    ASSERT_NE(nullptr, aliceBoard);
    HWND documents = Control(aliceFrame, ID_DISK_DOCUMENTS, "SysListView32");
    ASSERT_NE(nullptr, documents) << "no network-disk page";
    aliceDiskRows = SendMessageA(documents, LVM_GETITEMCOUNT, 0, 0);
    EXPECT_EQ(0, aliceDiskRows) << "documents on the network disk of a new meeting";
}

void MeetingEndToEnd::ListEachOther()
{
    HWND hostList = Control(hostFrame, ID_USER_LIST), aliceList = Control(aliceFrame, ID_USER_LIST);
    ASSERT_NE(nullptr, hostList);
    ASSERT_NE(nullptr, aliceList);
    std::vector<LRESULT> hostRows, aliceRows;
    EXPECT_TRUE(WaitUntil(
        [&] {
            hostRows = ListData(hostList);
            aliceRows = ListData(aliceList);
            return hostRows.size() == 2 && aliceRows.size() == 2;
        },
        30000));
    ASSERT_EQ(2u, hostRows.size());
    ASSERT_EQ(2u, aliceRows.size());
    EXPECT_EQ(hostRows[0], aliceRows[1]);
    EXPECT_EQ(aliceRows[0], hostRows[1]);
}

void MeetingEndToEnd::Chat()
{
    ASSERT_TRUE(Say(hostFrame, "good morning from the host"));
    HWND aliceHistory = Control(aliceFrame, ID_CHAT_HISTORY);
    ASSERT_NE(nullptr, aliceHistory);
    EXPECT_TRUE(WaitUntil(
        [&] { return Text(aliceHistory).find("good morning from the host") != std::string::npos; },
        30000))
        << Text(aliceHistory);
}

void MeetingEndToEnd::BroadcastBothWays()
{
    // Each wall gets a window for the other, whose picture keeps changing to
    // later frames.
    for (HWND frame : {hostFrame, aliceFrame}) {
        HWND button = Control(frame, ID_BROADCAST);
        ASSERT_NE(nullptr, button);
        Click(button);
    }
    struct Watch
    {
        HWND frame;
        const char* other;
        HalvernProcess* client;
    };
    for (const Watch& w : {Watch{hostFrame, "alice", &host}, Watch{aliceFrame, "host", &alice}}) {
        SCOPED_TRACE(std::string("the wall showing ") + w.other);
        ExpectRisingFrames(w.frame, w.other, *w.client);
        if (HasFatalFailure())
            return;
    }

    // Each is told of his own broadcast: his button now stops it, and his
    // wall shows his own picture as the room receives it.
    for (const Watch& w : {Watch{hostFrame, "host", &host}, Watch{aliceFrame, "alice", &alice}}) {
        SCOPED_TRACE(std::string("the own broadcast of ") + w.other);
        EXPECT_TRUE(WaitUntil(
            [&] {
                HWND stop = Control(w.frame, ID_STOP_BROADCAST),
                     start = Control(w.frame, ID_BROADCAST);
                return stop && start && IsWindowVisible(stop) && !IsWindowVisible(start);
            },
            30000));
        ExpectRisingFrames(w.frame, w.other, *w.client);
        if (HasFatalFailure())
            return;
    }
}

void MeetingEndToEnd::AStrangersPicturesShowNowhere()
{
    // The system must say which process holds a port: a socket of this
    // process is found first.
    CVideoUdpSocket stranger(std::unique_ptr<IDatagramSocket>(new CWinsockDatagramSocket()));
    ASSERT_EQ(CVideoUdpSocket::OK, stranger.Open(20000, 0x7F000001));
    const std::vector<uint16_t> own = UdpPortsOf(GetCurrentProcessId());
    if (std::find(own.begin(), own.end(), stranger.GetPort()) == own.end()) {
        std::printf("step skipped: this system does not say which process holds a UDP port\n");
        return;
    }
    // The video windows' ports are the first free from 10000 up.
    std::vector<uint16_t> ports;
    for (uint16_t port : UdpPortsOf(alice.process.dwProcessId))
        if (port >= 10000 && port < 10100)
            ports.push_back(port);
    ASSERT_FALSE(ports.empty()) << "alice's client holds no video port";
    for (uint16_t port : ports)
        stranger.AddDestination(0x7F000001, port);
    std::vector<uint8_t> bgr(176 * 144 * 3), jpeg;
    for (size_t i = 0; i < bgr.size(); i += 3) {
        bgr[i] = 255;     // blue
        bgr[i + 1] = 0;   // green
        bgr[i + 2] = 255; // red
    }
    ASSERT_TRUE(CJpegCodec::Encode(bgr.data(), 176, 144, 80, jpeg));
    // A stream id in front, as a sender's frames carry it.
    const uint8_t streamId[4] = {0x01, 0x00, 0x00, 0x00};
    std::vector<uint8_t> frame(sizeof streamId + jpeg.size());
    memcpy(frame.data(), streamId, sizeof streamId);
    memcpy(frame.data() + sizeof streamId, jpeg.data(), jpeg.size());

    // Longer than the relay keeps a receiver that stopped reporting: were
    // the reports drawn to the stranger, the host's pictures would end.
    HWND hostInAlice = RenderOf(aliceFrame, "host"), aliceOwn = RenderOf(aliceFrame, "alice");
    ASSERT_NE(nullptr, hostInAlice);
    ASSERT_NE(nullptr, aliceOwn);
    int magenta = 0;
    for (int round = 0; round < 24 && magenta == 0; ++round) {
        for (int burst = 0; burst < 5; ++burst)
            stranger.Send(frame.data(), static_cast<int>(frame.size()), 110, 0, 3000);
        for (HWND render : {hostInAlice, aliceOwn})
            magenta += CountShown(aliceFrame, render, IsMagenta);
    }
    EXPECT_EQ(0, magenta) << "the stranger's picture shows in alice's wall";
    SCOPED_TRACE("the host's pictures after the stranger's");
    ExpectRisingFrames(aliceFrame, "host", alice);
}

void MeetingEndToEnd::SendAFile()
{
    // Some hundred kilobytes in which every position matters.
    std::string content(300000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = (char)((i * 7 + i / 251) & 0xFF);
    const std::string source = host.folder + "minutes 1.dat";
    ASSERT_TRUE(WriteWholeFile(source, content));

    // The host sends it from the menu, without the meeting's data control.
    Command(hostFrame, ID_SEND_FILE);
    HWND chooser = host.WaitForWindow("#32770", 30000);
    ASSERT_NE(nullptr, chooser) << "no file dialog\n" << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, source));
    HWND recipients = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (recipients = TitledWindow(host, "发送文件")) != nullptr; }, 30000))
        << Describe(host);
    HWND list = Control(recipients, ID_RECIPIENTS), all = Control(recipients, ID_SELECT_ALL);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, all);
    ASSERT_EQ(1, SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) << "alice is the one recipient";
    // "全选" starts set with no row ticked: a click clears it, the
    // next one ticks every row.
    for (int click = 0; click < 2 && !Ticked(list, 0); ++click) {
        PostMessageA(all, BM_CLICK, 0, 0);
        WaitUntil([&] { return SendMessageA(all, BM_GETCHECK, 0, 0) == (click ? 1 : 0); }, 5000);
    }
    ASSERT_TRUE(Ticked(list, 0));
    ASSERT_TRUE(ClickControl(recipients, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(recipients); }, 30000)) << Describe(host);

    // Alice is asked, says yes, keeps her receive folder, and is told where
    // the file went.
    HWND question = WaitForBox(alice, "是否接收", 60000);
    ASSERT_NE(nullptr, question) << Describe(alice);
    EXPECT_NE(std::string::npos, BoxText(question).find("host"));
    EXPECT_NE(std::string::npos, BoxText(question).find("minutes 1.dat"));
    ASSERT_TRUE(AnswerQuestion(question, IDOK));
    HWND browser = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND wnd : TopWindows(alice, "#32770"))
                if (wnd != question && IsWindow(wnd) &&
                    FindWindowExA(wnd, nullptr, "SysTreeView32", nullptr))
                    return (browser = wnd) != nullptr;
            return false;
        },
        30000))
        << "no folder browser\n"
        << Describe(alice);
    PostMessageA(browser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    HWND saved = WaitForBox(alice, "已保存到 ", 60000);
    ASSERT_NE(nullptr, saved) << Describe(alice);
    std::string folder = BoxText(saved);
    folder = folder.substr(folder.find("已保存到 ") + strlen("已保存到 "));
    folder = folder.substr(0, folder.find('\n'));
    ClickControl(saved, IDOK);
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    const std::string received = ReadWholeFile(folder + "\\minutes 1.dat");
    EXPECT_EQ(content.size(), received.size()) << folder;
    EXPECT_TRUE(received == content) << "the received bytes differ";
    DeleteFileA((folder + "\\minutes 1.dat").c_str());
    // The box is gone before the next step looks for the host's dialogs.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(saved) || !IsWindowVisible(saved); }, 30000));
}

void MeetingEndToEnd::StrokeOnTheBoard()
{
    // Both show their whiteboard page; the host takes the meeting control,
    // which in this free room is granted at once and brings the edit right
    // (and the upload buttons) with it: the host's board opens a blank
    // document, and alice's shows it.
    for (HWND frame : {hostFrame, aliceFrame})
        PostMessageA(frame, WM_COMMAND, ID_PAGE_WHITEBOARD, 0);
    HWND broadcast = Control(hostFrame, ID_BROADCAST);
    ASSERT_NE(nullptr, broadcast);
    PostMessageA(GetParent(broadcast), WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    HWND hostPage = nullptr, alicePage = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hostPage = ShownPage(hostBoard)) != nullptr; }, 30000))
        << "the host's board opened no document\n"
        << Describe(host);
    ASSERT_TRUE(WaitUntil([&] { return (alicePage = ShownPage(aliceBoard)) != nullptr; }, 30000))
        << "alice's board shows no document\n"
        << Describe(alice);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(aliceBoard) && IsWindowVisible(hostBoard); },
                          10000));
    EXPECT_EQ(0, CountShown(aliceFrame, alicePage, IsRed)) << "red before anything was drawn";

    // A thick red line drawn on the host's page.
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(hostBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(hostBoard, WM_WB_SET_COLOUR, RGB(255, 0, 0), 0);
    SetWindowPos(hostFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(hostPage, POINT{40, 60}, POINT{300, 60});
    SetWindowPos(hostFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int red = 0;
    EXPECT_TRUE(
        WaitUntil([&] { return (red = CountShown(aliceFrame, alicePage, IsRed)) > 500; }, 30000))
        << red << " red pixels on alice's page\n"
        << Describe(alice);
    EXPECT_GT(CountShown(hostFrame, hostPage, IsRed), 500) << "the host's own line";
}

void MeetingEndToEnd::ShareAPictureOnTheNetworkDisk()
{
    HWND aliceDocuments = Control(aliceFrame, ID_DISK_DOCUMENTS, "SysListView32");
    HWND hostDocuments = Control(hostFrame, ID_DISK_DOCUMENTS, "SysListView32");
    ASSERT_NE(nullptr, aliceDocuments);
    ASSERT_NE(nullptr, hostDocuments);
    ASSERT_EQ(0, aliceDiskRows) << "the new document's row is the first";
    // The meeting control (taken on the board) brings the upload buttons.
    HWND upload = GetDlgItem(GetParent(hostDocuments), ID_UPLOAD_BOARD_DOCUMENT);
    ASSERT_NE(nullptr, upload);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, 30000))
        << "the upload stays disabled\n"
        << Describe(host);

    // The host uploads a picture as a whiteboard document.
    const std::string picture = host.folder + "plan.bmp";
    ASSERT_TRUE(WritePicture(picture, 240, 180, RGB(0, 0, 160)));
    Click(upload);
    HWND chooser = host.WaitForWindow("#32770", 30000);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, picture));

    // Alice's list shows it; she opens it, and her board shows the picture.
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(aliceDocuments, LVM_GETITEMCOUNT, 0, 0) == 1; }, 60000))
        << Describe(alice);
    HWND before = ShownPage(aliceBoard);
    PostMessageA(aliceDocuments, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return SendMessageA(aliceDocuments, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 10000));
    PostMessageA(aliceDocuments, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    int blue = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(aliceBoard);
            return page && page != before &&
                   (blue = CountShown(aliceFrame, page, IsPictureBlue)) > 5000;
        },
        60000))
        << blue << " picture pixels on alice's board\n"
        << Describe(alice);
}

void MeetingEndToEnd::OpenAPictureOnTheBoard()
{
    // A picture opened on the host's board travels through the server's
    // file store and becomes alice's shown document.
    HWND before = ShownPage(aliceBoard);
    const std::string picture = host.folder + "green.bmp";
    ASSERT_TRUE(WritePicture(picture, 320, 240, RGB(0, 160, 0)));
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_OPEN, 0);
    HWND chooser = host.WaitForWindow("#32770", 60000);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, picture))
        << "no file name box in " << HalvernProcess::WindowText(chooser);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(chooser) || !IsWindowVisible(chooser); }, 30000))
        << Describe(host);
    HWND alicePage = nullptr, hostPage = nullptr;
    int green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            alicePage = ShownPage(aliceBoard);
            return alicePage && alicePage != before &&
                   (green = CountShown(aliceFrame, alicePage, IsPictureGreen)) > 5000;
        },
        60000))
        << green << " picture pixels on alice's page\n"
        << Describe(alice);

    // The host draws a thick red line across the picture.
    ASSERT_TRUE(WaitUntil(
        [&] {
            hostPage = ShownPage(hostBoard);
            return hostPage && CountShown(hostFrame, hostPage, IsPictureGreen) > 5000;
        },
        60000))
        << "the host's board shows no picture\n"
        << Describe(host);
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(hostBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(hostBoard, WM_WB_SET_COLOUR, RGB(255, 0, 0), 0);
    SetWindowPos(hostFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(hostPage, POINT{40, 60}, POINT{300, 60});
    SetWindowPos(hostFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return CountShown(hostFrame, hostPage, IsRed) > 500; }, 30000))
        << "the host's own line\n"
        << Describe(host);
}

void MeetingEndToEnd::ALateJoinerSeesTheBoard()
{
    std::string error;
    ASSERT_TRUE(InstallClient(bob, "halvern_e2e_bob", config.version, server->GetPort(),
                              server->FileStore()->GetPort(), &error))
        << error;
    ASSERT_TRUE(bob.Start("127.0.0.1 \"Room two\" 2 bob b"));
    bobFrame = MainWindow(bob, "参与人数3", kStartMs);
    ASSERT_NE(nullptr, bobFrame) << Describe(bob);
    struct Seat
    {
        const char* name;
        HalvernProcess* client;
        HWND frame;
    };
    for (const Seat& s : {Seat{"host", &host, hostFrame}, Seat{"alice", &alice, aliceFrame},
                          Seat{"bob", &bob, bobFrame}}) {
        SCOPED_TRACE(s.name);
        EXPECT_NE(nullptr, MainWindow(*s.client, "参与人数3", 30000)) << Describe(*s.client);
        EXPECT_TRUE(WaitUntil([&] { return UserRows(s.frame) == 3; }, 30000)) << UserRows(s.frame);
    }

    // His board shows the picture with the line.
    HWND bobBoard = BoardOf(bobFrame);
    ASSERT_NE(nullptr, bobBoard);
    PostMessageA(bobFrame, WM_COMMAND, ID_PAGE_WHITEBOARD, 0);
    int green = 0, red = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(bobBoard);
            if (!page)
                return false;
            green = CountShown(bobFrame, page, IsPictureGreen);
            red = CountShown(bobFrame, page, IsRed);
            return green > 5000 && red > 500;
        },
        90000))
        << green << " picture pixels and " << red << " red pixels on bob's page\n"
        << Describe(bob);
}

// The band a board paints over a page whose picture it refused.
bool IsNoticeBand(COLORREF c) { return c == RGB(255, 244, 200); }

void MeetingEndToEnd::OpenADocumentOfHugePictures()
{
    ASSERT_NE(nullptr, bobFrame) << "bob never came";
    const wbinputs::Input& in = wbinputs::kHugePictureDocumentFiles[0];
    const std::string document = host.folder + in.name;
    FILE* f = fopen(document.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(in.bytes, 1, in.size, f);
    fclose(f);
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_OPEN, 0);
    HWND chooser = host.WaitForWindow("#32770", 60000);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, document))
        << "no file name box in " << HalvernProcess::WindowText(chooser);

    // Until every board shows the refusal, each window is asked for its
    // title again and again: none may leave a question unanswered. A busy
    // machine may keep a window from answering for seconds; decoding such
    // a picture whole would hold it for minutes, so a question counts as
    // unanswered only after a minute.
    const UINT kUnansweredMs = 60000;
    struct Seat
    {
        const char* name;
        HalvernProcess* client;
        HWND frame;
        HWND board;
        int band = 0;
        int unanswered = 0;
        int answered = 0;
    };
    Seat seats[] = {{"host", &host, hostFrame, hostBoard},
                    {"alice", &alice, aliceFrame, aliceBoard},
                    {"bob", &bob, bobFrame, BoardOf(bobFrame)}};
    bool shown = false;
    for (int polls = 0; !shown && polls < 600; ++polls) {
        shown = true;
        for (Seat& s : seats) {
            char title[256] = {};
            DWORD_PTR got = 0;
            if (SendMessageTimeoutA(s.frame, WM_GETTEXT, sizeof title - 1, (LPARAM)title,
                                    SMTO_NORMAL, kUnansweredMs, &got))
                ++s.answered;
            else
                ++s.unanswered;
            HWND page = ShownPage(s.board);
            s.band = page ? CountShown(s.frame, page, IsNoticeBand) : 0;
            shown = shown && s.band > 1000;
        }
        if (!shown)
            Sleep(200);
    }
    for (const Seat& s : seats) {
        SCOPED_TRACE(s.name);
        EXPECT_GT(s.band, 1000) << "no refusal over the shown page\n" << Describe(*s.client);
        EXPECT_EQ(0, s.unanswered) << s.answered << " answered";
        EXPECT_GE(s.answered, 1);
    }
    ::DeleteFileA(document.c_str());
}

void MeetingEndToEnd::LeaveOneByOne()
{
    ASSERT_NE(nullptr, bobFrame) << "bob never came";
    // Bob closes his window (as after confirming the exit question) and the
    // program ends; alice's program is killed. The others see each go.
    PostMessageA(bobFrame, WM_CLOSE, 0, 0);
    EXPECT_NE(STILL_ACTIVE, bob.WaitForExit(60000)) << Describe(bob);
    struct Seat
    {
        const char* name;
        HalvernProcess* client;
        HWND frame;
    };
    for (const Seat& s : {Seat{"host", &host, hostFrame}, Seat{"alice", &alice, aliceFrame}}) {
        SCOPED_TRACE(std::string(s.name) + " after bob left");
        EXPECT_NE(nullptr, MainWindow(*s.client, "参与人数2", 30000)) << Describe(*s.client);
        EXPECT_TRUE(WaitUntil([&] { return UserRows(s.frame) == 2; }, 30000)) << UserRows(s.frame);
    }
    alice.Stop();
    EXPECT_NE(nullptr, MainWindow(host, "参与人数1", 30000)) << Describe(host);
    EXPECT_TRUE(WaitUntil([&] { return UserRows(hostFrame) == 1; }, 30000)) << UserRows(hostFrame);
}

} // namespace

TEST_F(MeetingEndToEnd, JoinListChatVideoAFileTheBoardTheNetworkDiskALateJoinerAndLeaving)
{
    ASSERT_NE(nullptr, server->FileStore()) << "no file store for the files and pictures";
    {
        SCOPED_TRACE("step: the host, then alice, join");
        Join();
        if (HasFatalFailure())
            return;
    }
    struct Step
    {
        const char* name;
        void (MeetingEndToEnd::*run)();
    };
    // Each step runs even when an earlier one failed; its name comes with
    // every failure it reports.
    for (const Step& step : {
             Step{"each lists the other", &MeetingEndToEnd::ListEachOther},
             Step{"a chat line", &MeetingEndToEnd::Chat},
             Step{"both broadcast", &MeetingEndToEnd::BroadcastBothWays},
             Step{"a stranger's pictures", &MeetingEndToEnd::AStrangersPicturesShowNowhere},
             Step{"a file sent from the menu", &MeetingEndToEnd::SendAFile},
             Step{"a stroke on the board", &MeetingEndToEnd::StrokeOnTheBoard},
             Step{"a picture on the network disk", &MeetingEndToEnd::ShareAPictureOnTheNetworkDisk},
             Step{"a picture opened on the board", &MeetingEndToEnd::OpenAPictureOnTheBoard},
             Step{"a late joiner sees the board", &MeetingEndToEnd::ALateJoinerSeesTheBoard},
             Step{"a document of pictures claiming 20000 x 20000 on the board",
                  &MeetingEndToEnd::OpenADocumentOfHugePictures},
             Step{"bob leaves, alice is killed", &MeetingEndToEnd::LeaveOneByOne},
         }) {
        SCOPED_TRACE(std::string("step: ") + step.name);
        // Said as it starts: a run that ends on the time limit shows where.
        std::printf("step: %s\n", step.name);
        std::fflush(stdout);
        (this->*step.run)();
    }
}
