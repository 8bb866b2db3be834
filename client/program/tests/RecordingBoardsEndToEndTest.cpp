// A meeting records what the boards showed before the recording: the host
// draws on a picture, opens a page in co-browsing and a document of two pages
// on the presentation board, then records from the menu while he turns the
// document's page and alice takes the meeting control, draws and follows a
// link. The player program, started from the host's menu, replays the board
// as it was with alice's stroke on it, the document's first page and then its
// second, and the page alice went to, and a seek rebuilds the chat; the
// recordings folder opens from the menu, and alice, whose player is missing
// and whose recordings folder is a file, is told so.
#include <gtest/gtest.h>

#include "RecordingEndToEnd.h"

#include <string>

#include <tlhelp32.h>

#include "CTestHttpServer.h"

namespace {
using namespace recording_e2e;

// A visible top-level window of any process whose title holds text (at its
// start, or anywhere), and that process.
HWND WindowTitled(const char* text, bool anywhere, DWORD* process)
{
    struct Search
    {
        const char* text;
        bool anywhere;
        HWND found;
        static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
        {
            Search* s = reinterpret_cast<Search*>(param);
            const size_t at = HalvernProcess::WindowText(wnd).find(s->text);
            if (!IsWindowVisible(wnd) || GetWindow(wnd, GW_OWNER) || at == std::string::npos ||
                (at != 0 && !s->anywhere))
                return TRUE;
            s->found = wnd;
            return FALSE;
        }
    } search = {text, anywhere, nullptr};
    EnumWindows(Search::Visit, (LPARAM)&search);
    if (search.found && process)
        GetWindowThreadProcessId(search.found, process);
    return search.found;
}

// A visible top-level window of that process whose title holds the text.
HWND WindowOf(DWORD process, const char* text)
{
    struct Search
    {
        DWORD process;
        const char* text;
        HWND found;
        static BOOL CALLBACK Visit(HWND wnd, LPARAM param)
        {
            Search* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(wnd, &owner);
            if (owner != s->process || !IsWindowVisible(wnd) ||
                HalvernProcess::WindowText(wnd).find(s->text) == std::string::npos)
                return TRUE;
            s->found = wnd;
            return FALSE;
        }
    } search = {process, text, nullptr};
    EnumWindows(Search::Visit, (LPARAM)&search);
    return search.found;
}

// A program another process started, watched and ended from here as the
// test's own: its window and its process.
struct Started
{
    HalvernProcess process;
    HWND window = nullptr;

    bool Find(const char* title, bool anywhere, DWORD timeoutMs)
    {
        DWORD id = 0;
        if (!WaitUntil([&] { return (window = WindowTitled(title, anywhere, &id)) != nullptr; },
                       timeoutMs))
            return false;
        process.process.dwProcessId = id;
        process.process.hProcess =
            OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id);
        return true;
    }
};

bool IsBlueStroke(COLORREF c)
{
    return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 200;
}
bool IsPageGreen(COLORREF c) { return c == RGB(0, 255, 0); }
// The converter's page-turn bar; the text of its pages.
bool IsTurnBlue(COLORREF c)
{
    return GetRValue(c) < 70 && GetGValue(c) > 50 && GetGValue(c) < 110 && GetBValue(c) > 130;
}
bool IsDark(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

// A text document of two pages: a few short lines under the turn bar, then
// a page of dense ones.
std::string Agenda()
{
    std::string text = "agenda\r\n1. opening\r\n2. budget\r\n";
    for (int line = 3; line < 50; ++line)
        text += "\r\n";
    for (int line = 0; line < 50; ++line)
        text += std::string(60, '#') + "\r\n";
    return text;
}

// What a presentation page shows: the turn bar's pixels and the text's.
struct PageShot
{
    int blue = 0, dark = 0;
    POINT bar = {-1, -1}; // where the turn bar begins in the window
    bool First() const { return blue > 1000 && dark > 30 && dark < 12000; }
    bool Second() const { return dark > 15000; }
    std::string Said() const
    {
        return std::to_string(blue) + " bar pixels, " + std::to_string(dark) + " text pixels";
    }
};
PageShot ShotOf(HWND frame, HWND page, const char* name)
{
    PageShot shot;
    if (!page)
        return shot;
    const Picture picture = SavePicture(frame, page, name);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        if (IsTurnBlue(picture.pixels[i])) {
            if (shot.blue++ == 0)
                shot.bar = {static_cast<LONG>(i % picture.width),
                            static_cast<LONG>(i / picture.width)};
        } else if (IsDark(picture.pixels[i])) {
            ++shot.dark;
        }
    }
    return shot;
}
bool IsText(COLORREF c) { return GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90; }

const char* const kPageOne =
    "<html><head><title>one</title></head><body style=\"margin:0\"><a href=\"/two.html\">"
    "<img src=\"/red.bmp\" width=\"200\" height=\"120\"></a><p>page one</p></body></html>";
const char* const kPageTwo = "<body bgcolor=\"#00ff00\"><p>second page</p></body>";
const char* const kPageThree =
    "<html><head><title>three</title></head><body style=\"margin:0\"><a href=\"/two.html\">"
    "<img src=\"/red.bmp\" width=\"200\" height=\"120\"></a><p>page three</p></body></html>";

// The record timer's size text as it shows a file of this many bytes.
std::string SizeText(unsigned long long bytes)
{
    char text[32];
    if (bytes < 1024ull * 1024)
        snprintf(text, sizeof text, "%uk", static_cast<unsigned>((bytes + 1023) / 1024));
    else
        snprintf(text, sizeof text, "%.1fM", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

unsigned long long FileBytes(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
} // namespace

TEST_F(RecordingEndToEnd, WhatTheBoardsShowedReplaysInThePlayerOfTheMenu)
{
    CTestHttpServer http;
    ASSERT_TRUE(http.Start());
    http.Serve("/one.html", "text/html", kPageOne);
    http.Serve("/two.html", "text/html", kPageTwo);
    http.Serve("/three.html", "text/html", kPageThree);
    http.Serve("/red.bmp", "image/bmp", CTestHttpServer::SolidBmp(40, 24, RGB(255, 0, 0)));
    // Alice reads the client in English.
    alice.SetIni("Language", "1252");
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "participants 2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);

    // Before the recording: the host takes the meeting control, opens a
    // picture on his board and draws a thick red line across it.
    for (HWND frame : {hostFrame, aliceFrame})
        Command(frame, ID_PAGE_WHITEBOARD);
    HWND hostBoard = BoardOf(hostFrame), aliceBoard = BoardOf(aliceFrame);
    ASSERT_NE(nullptr, hostBoard);
    ASSERT_NE(nullptr, aliceBoard);
    ASSERT_TRUE(ClickControl(hostFrame, ID_LEFT_CONTROL));
    HWND blank = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (blank = ShownPage(hostBoard)) != nullptr; }, 60000))
        << Describe(host);
    const std::string picture = host.folder + "green.bmp";
    ASSERT_TRUE(WritePicture(picture, 240, 180, RGB(0, 160, 0)));
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_OPEN, 0);
    HWND opener = WaitForFileBox(host);
    ASSERT_NE(nullptr, opener) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(opener, picture));
    HWND hostPage = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            hostPage = ShownPage(hostBoard);
            return hostPage && hostPage != blank &&
                   CountShown(hostFrame, hostPage, IsPictureGreen) > 5000;
        },
        60000))
        << Describe(host);
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(hostBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(hostBoard, WM_WB_SET_COLOUR, RGB(255, 0, 0), 0);
    SetWindowPos(hostFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(hostPage, POINT{30, 40}, POINT{220, 40});
    SetWindowPos(hostFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int red = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(aliceBoard);
            return page && (red = CountShown(aliceFrame, page, IsRed)) > 500;
        },
        60000))
        << red << " red pixels on alice's board";

    // ... and opens a page in co-browsing.
    Command(hostFrame, ID_PAGE_BROWSING);
    Command(aliceFrame, ID_PAGE_BROWSING);
    HWND hostBrowsing = FrameOfTabs(hostFrame, ID_WEB_TABS);
    ASSERT_NE(nullptr, hostBrowsing);
    HWND address = Control(hostBrowsing, ID_WEB_ADDRESS);
    ASSERT_NE(nullptr, address);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(address) != FALSE; }, 30000));
    SetWindowTextA(address, http.Url("/one.html").c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    HWND aliceBrowsing = FrameOfTabs(aliceFrame, ID_WEB_TABS);
    ASSERT_NE(nullptr, aliceBrowsing);
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND view = ShownHtmlPage(aliceBrowsing);
            return view && (red = CountShown(aliceFrame, view, IsRed)) > 20000;
        },
        60000))
        << red << " red pixels in alice's co-browsing view";

    // ... and shares a document of two pages on the presentation board,
    // which shows its first page on both boards.
    HWND hostFiles = Control(hostFrame, ID_DISK_FILES, "SysListView32");
    ASSERT_NE(nullptr, hostFiles) << "no network-disk page";
    HWND upload = GetDlgItem(GetParent(hostFiles), ID_UPLOAD_PRESENTATION);
    ASSERT_NE(nullptr, upload);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(upload) != FALSE; }, 30000))
        << "the upload stays disabled\n"
        << Describe(host);
    const std::string agenda = host.folder + "agenda.txt";
    ASSERT_TRUE(WriteWholeFile(agenda, Agenda()));
    Click(upload);
    HWND properties = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (properties = TitledWindow(host, "属性")) != nullptr; }, 30000))
        << Describe(host);
    ASSERT_NE(nullptr, Control(properties, ID_DOC_PATH));
    ASSERT_NE(nullptr, Control(properties, ID_DOC_NAME));
    SetWindowTextA(Control(properties, ID_DOC_PATH), agenda.c_str());
    SetWindowTextA(Control(properties, ID_DOC_NAME), "agenda.txt");
    ASSERT_TRUE(ClickControl(properties, IDOK));
    LRESULT rows = 0;
    ASSERT_TRUE(WaitUntil(
        [&] { return (rows = SendMessageA(hostFiles, LVM_GETITEMCOUNT, 0, 0)) == 1; }, 120000))
        << rows << " rows in the host's presentation files\n"
        << Describe(host);
    Command(aliceFrame, ID_PAGE_PRESENTATION);
    PostMessageA(hostFiles, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(hostFiles, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 10000));
    PostMessageA(hostFiles, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
    PageShot hostSlide, aliceSlide;
    ASSERT_TRUE(WaitUntil(
        [&] {
            hostSlide = ShotOf(hostFrame, ShownHtmlPage(FrameOfTabs(hostFrame, ID_BOARD_TABS)),
                               "recording-host-presentation");
            return hostSlide.First();
        },
        90000))
        << "the host's presentation board: " << hostSlide.Said() << "\n"
        << Describe(host);
    EXPECT_TRUE(WaitUntil(
        [&] {
            aliceSlide = ShotOf(aliceFrame, ShownHtmlPage(FrameOfTabs(aliceFrame, ID_BOARD_TABS)),
                                "recording-alice-presentation");
            return aliceSlide.First();
        },
        90000))
        << "alice's presentation board: " << aliceSlide.Said();

    // The host records from the menu into the recordings folder the
    // installer made.
    const std::string folder = host.folder + "Record\\";
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    ASSERT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        << folder << " was not installed";
    const std::string path = folder + "boards.Pellrund";
    Command(hostFrame, ID_RECORD);
    HWND chooser = WaitForFileBox(host);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, path));
    HWND timer = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (timer = TitledWindow(host, "录制")) != nullptr; }, 30000))
        << Describe(host);

    // While it records: alice says a line, the host goes to another page,
    // alice takes the meeting control, draws a thick blue line on the
    // picture and follows the page's link.
    ASSERT_TRUE(Say(aliceFrame, "said before the seek point"));
    ASSERT_TRUE(WaitUntil([&] { return Heard(hostFrame, "said before the seek point"); }, 30000));
    // The host turns the presentation to its second page, on both boards,
    // some seconds into the recording.
    Sleep(4000);
    HWND hostSlides = ShownHtmlPage(FrameOfTabs(hostFrame, ID_BOARD_TABS));
    ASSERT_NE(nullptr, hostSlides);
    const LPARAM turn = MAKELPARAM(hostSlide.bar.x + 30, hostSlide.bar.y + 8);
    PostMessageA(hostSlides, WM_LBUTTONDOWN, MK_LBUTTON, turn);
    PostMessageA(hostSlides, WM_LBUTTONUP, 0, turn);
    EXPECT_TRUE(WaitUntil(
        [&] {
            aliceSlide = ShotOf(aliceFrame, ShownHtmlPage(FrameOfTabs(aliceFrame, ID_BOARD_TABS)),
                                "recording-alice-presentation");
            return aliceSlide.Second();
        },
        60000))
        << "alice's presentation board after the turn: " << aliceSlide.Said();
    Command(hostFrame, ID_PAGE_BROWSING);
    SetWindowTextA(address, http.Url("/three.html").c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return http.Requests("/three.html") >= 2; }, 60000))
        << "page three was not fetched by both clients";
    Sleep(2000);
    ASSERT_TRUE(ClickControl(aliceFrame, ID_LEFT_CONTROL));
    HWND aliceAddress = Control(aliceBrowsing, ID_WEB_ADDRESS);
    ASSERT_NE(nullptr, aliceAddress);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(aliceAddress) != FALSE; }, 30000))
        << "alice did not get the meeting control\n"
        << Describe(alice);
    Command(aliceFrame, ID_PAGE_WHITEBOARD);
    HWND alicePage = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (alicePage = ShownPage(aliceBoard)) != nullptr; }, 30000));
    PostMessageA(aliceBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(aliceBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(aliceBoard, WM_WB_SET_COLOUR, RGB(0, 0, 255), 0);
    Sleep(1000);
    SetWindowPos(aliceFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(alicePage, POINT{30, 110}, POINT{220, 110});
    SetWindowPos(aliceFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int blue = 0;
    EXPECT_TRUE(WaitUntil(
        [&] { return (blue = CountShown(hostFrame, hostPage, IsBlueStroke)) > 500; }, 60000))
        << blue << " blue pixels of alice's stroke on the host's board";
    Command(aliceFrame, ID_PAGE_BROWSING);
    HWND aliceView = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (aliceView = ShownHtmlPage(aliceBrowsing)) != nullptr; }, 30000));
    Sleep(1000);
    PostMessageA(aliceView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 50));
    PostMessageA(aliceView, WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    int green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND view = ShownHtmlPage(hostBrowsing);
            return view && (green = CountShown(hostFrame, view, IsPageGreen)) > 30000;
        },
        60000))
        << green << " green pixels of page two in the host's view";
    // The timer's size follows the file as it grows.
    HWND size = Control(timer, ID_RECORD_SIZE);
    ASSERT_NE(nullptr, size);
    std::string shown, expected;
    EXPECT_TRUE(WaitUntil(
        [&] {
            shown = Text(size);
            expected = SizeText(FileBytes(path));
            return shown == expected;
        },
        10000))
        << "the timer shows " << shown << " for a file of " << expected;
    Sleep(2000);
    Command(hostFrame, ID_RECORD);
    ASSERT_TRUE(WaitUntil([&] { return TitledWindow(host, "录制") == nullptr; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return Recording(path).ok; }, 30000)) << Recording(path).error;
    const Recording rec(path);
    ASSERT_TRUE(rec.ok) << rec.error;
    // The board stream holds co-browsing's records beside the board's: the
    // page shown when the recording started, the one the host went to and
    // the one alice went to.
    std::map<std::string, int> addresses;
    for (const Record& r : rec.records[REC_STREAM_BOARD]) {
        if (r.body.empty() || (r.body[0] & 0xF0) != 0x20)
            continue;
        const std::string run(r.body.begin(), r.body.end());
        for (const char* page : {"/one.html", "/two.html", "/three.html"})
            addresses[page] += run.find(page) != std::string::npos ? 1 : 0;
    }
    for (const char* page : {"/one.html", "/two.html", "/three.html"})
        EXPECT_GE(addresses[page], 1) << page << " is in no co-browsing record";
    // When the host turned the presentation's page: the player is judged
    // before and after it.
    uint32_t turnAt = 0;
    for (const Record& r : rec.records[REC_STREAM_BOARD])
        if (!turnAt && !r.body.empty() && (r.body[0] & 0xF0) == 0x10 &&
            std::string(r.body.begin(), r.body.end()).find("#page2") != std::string::npos)
            turnAt = r.time;
    ASSERT_NE(0u, turnAt) << "the presentation's turn is in no record";

    // The player program from the host's menu opens the recording.
    Started player;
    Command(hostFrame, ID_OPEN_PLAYER);
    ASSERT_TRUE(player.Find("Ovrant", false, 60000)) << Describe(host);
    ASSERT_TRUE(ClickControl(player.window, ID_OVRANT_OPEN));
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND dialog : TopWindows(player.process, "#32770"))
                if (GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480))
                    box = dialog;
            return box != nullptr;
        },
        60000))
        << player.process.DescribeWindows();
    ASSERT_TRUE(AnswerFileDialog(box, path));
    HWND tabs = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (tabs = Control(player.window, ID_PLAYER_TABS)) != nullptr; }, 60000))
        << player.process.DescribeWindows();
    // Its tab strip, clicked along as a user would until a page shows.
    auto showTab = [&](const std::function<bool()>& shown) {
        for (int x = 8; x < 600 && !shown(); x += 12) {
            PostMessageA(tabs, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
            WaitUntil(shown, 300);
        }
        return shown();
    };
    // Its presentation view: the first page, open when the recording
    // started, then the second after the host's turn. A machine too slow to
    // show the first page before the turn comes has the replay start again.
    // (The tab strip comes first: its pages are made after it.)
    HWND slides = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (slides = GetDlgItem(tabs, ID_PLAYER_PRESENTATION)) != nullptr; }, 30000));
    ASSERT_TRUE(showTab([&] { return IsWindowVisible(slides) != FALSE; }))
        << "the player's presentation tab did not show";
    HWND playerSlider = Control(player.window, ID_OVRANT_SLIDER);
    ASSERT_NE(nullptr, playerSlider);
    PageShot slide;
    bool firstShown = false;
    for (int attempt = 0; attempt < 4 && !firstShown; ++attempt) {
        if (attempt > 0) {
            SendMessageA(playerSlider, TBM_SETPOS, TRUE, 0);
            PostMessageA(player.window, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                         (LPARAM)playerSlider);
        }
        firstShown = WaitUntil(
            [&] {
                return (slide = ShotOf(player.window, slides, "recording-player-presentation"))
                    .First();
            },
            static_cast<DWORD>(turnAt) + 1000);
    }
    EXPECT_TRUE(firstShown) << "the player's presentation view at the start: " << slide.Said();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return (slide = ShotOf(player.window, slides, "recording-player-presentation"))
                .Second();
        },
        60000))
        << "the player's presentation view after the turn: " << slide.Said();
    HWND browsingView = GetDlgItem(tabs, ID_PLAYER_BROWSING);
    ASSERT_NE(nullptr, browsingView);
    ASSERT_TRUE(showTab([&] { return !IsWindowVisible(slides) && !IsWindowVisible(browsingView); }))
        << "the player's whiteboard tab did not show";

    // Its board: the picture with the host's line from before the recording
    // and alice's from during it.
    int pictureGreen = 0;
    red = blue = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            pictureGreen = CountShown(player.window, tabs, IsPictureGreen);
            red = CountShown(player.window, tabs, IsRed);
            blue = CountShown(player.window, tabs, IsBlueStroke);
            return pictureGreen > 5000 && red > 500 && blue > 500;
        },
        90000))
        << pictureGreen << " picture, " << red << " red and " << blue
        << " blue pixels on the player's board";
    const std::string time = Text(Control(player.window, ID_OVRANT_TIME));
    EXPECT_EQ(static_cast<int>(rec.header.TotalTime() / 1000), Player::Seconds(time, true)) << time;

    // Its co-browsing page, chosen on its tab strip as a user would: the
    // page alice went to.
    ASSERT_TRUE(showTab([&] { return IsWindowVisible(browsingView) != FALSE; }))
        << "the player's co-browsing tab did not show";
    green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] { return (green = CountShown(player.window, browsingView, IsPageGreen)) > 30000; },
        60000))
        << green << " green pixels of page two in the player's co-browsing view";

    // A seek past the line: the chat pane shows it again at once. (The pane
    // is looked up each time: a seek after the end plays the file anew, in
    // new windows.)
    auto chat = [&] { return Control(player.window, ID_PLAYER_CHAT); };
    HWND slider = Control(player.window, ID_OVRANT_SLIDER);
    ASSERT_NE(nullptr, chat());
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(WaitUntil(
        [&] { return Text(chat()).find("said before the seek point") != std::string::npos; },
        60000))
        << Text(chat());
    const uint32_t target = rec.header.TotalTime() - 1000;
    SendMessageA(slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(target));
    PostMessageA(player.window, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), (LPARAM)slider);
    int ink = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND pane = chat();
            return pane &&
                   Player::Seconds(Text(Control(player.window, ID_OVRANT_TIME)), false) >=
                       static_cast<int>(target / 1000) &&
                   Text(pane).find("said before the seek point") != std::string::npos &&
                   (ink = CountShown(player.window, pane, IsText)) > 40;
        },
        30000))
        << "after the seek the chat pane holds \"" << Text(chat()) << "\" and shows " << ink
        << " pixels of text";
    PostMessageA(player.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, player.process.WaitForExit(30000));

    // The recordings folder opens from the menu: the host's client starts the
    // file browser, whose window shows the folder. The browser is waited for
    // as long as it lives: on a loaded machine it may take minutes to show.
    Command(hostFrame, ID_RECORDINGS_FOLDER);
    DWORD browserId = 0;
    ASSERT_TRUE(WaitUntil(
        [&] { return (browserId = ChildProcess(host.process.dwProcessId, "explorer.exe")) != 0; },
        60000))
        << "the host's client started no file browser; its log:\n"
        << host.ReadFile("Quillet.log");
    Started browser;
    browser.process.process.dwProcessId = browserId;
    browser.process.process.hProcess =
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, browserId);
    ASSERT_NE(nullptr, browser.process.process.hProcess);
    WaitUntil(
        [&] {
            browser.window = WindowOf(browserId, "Record");
            return browser.window || !browser.process.Running();
        },
        600000);
    EXPECT_NE(nullptr, browser.window)
        << "the file browser showed no window of the recordings folder; it "
        << (browser.process.Running()
                ? "still runs"
                : "ended with code " + std::to_string(browser.process.WaitForExit(0)));
    EXPECT_NE(std::string::npos,
              host.ReadFile("Quillet.log")
                  .find("the file browser was started on " + host.folder + "Record\\"));
    browser.process.Stop();

    // Alice's recordings folder is a file: the menu says that it cannot be
    // made, in her language, and her log too; no browser starts.
    RemoveDirectoryA((alice.folder + "Record").c_str());
    {
        HANDLE file = CreateFileA((alice.folder + "Record").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    Command(aliceFrame, ID_RECORDINGS_FOLDER);
    HWND notMade = WaitForBox(alice, "Record", 30000);
    ASSERT_NE(nullptr, notMade) << Describe(alice);
    const std::string folderSaid = BoxText(notMade);
    const std::string folderWhy =
        "The recordings folder " + alice.folder + "Record\\ could not be made (system error 267)";
    EXPECT_NE(std::string::npos, folderSaid.find(folderWhy)) << folderSaid;
    PostMessageA(notMade, WM_COMMAND, IDOK, 0);
    EXPECT_NE(std::string::npos, alice.ReadFile("Quillet.log").find(folderWhy));
    EXPECT_EQ(0u, ChildProcess(alice.process.dwProcessId, "explorer.exe"));
    DeleteFileA((alice.folder + "Record").c_str());

    // Alice's player is missing: the menu says so in her language, and her
    // log too.
    ASSERT_TRUE(DeleteFileA((alice.folder + "Ovrant.exe").c_str()));
    Command(aliceFrame, ID_OPEN_PLAYER);
    HWND missing = WaitForBox(alice, "Ovrant.exe", 30000);
    ASSERT_NE(nullptr, missing) << Describe(alice);
    const std::string said = BoxText(missing);
    const std::string why = "The recording player " + alice.folder + "Ovrant.exe is missing";
    EXPECT_NE(std::string::npos, said.find(why)) << said;
    PostMessageA(missing, WM_COMMAND, IDOK, 0);
    EXPECT_NE(std::string::npos, alice.ReadFile("Quillet.log").find(why));
    http.Stop();
}
