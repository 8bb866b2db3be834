// A meeting recorded by a running client and replayed by the player
// program, watched from outside as a user would: two installed clients on
// the stand-in server of this process broadcast their cameras, alice takes
// the floor and speaks (the stand-in audio manager's tone), the host records
// from the menu while alice chats and the host draws and opens a picture on
// the whiteboard. The file holds every stream (read with the player's own
// reader) and the player program replays it: the picture's page shows on its
// board and a seek lands where it was asked to. Then the host records again
// and is killed while recording: the player replays what that file holds.
//
// A second meeting records what the boards showed before the recording: the
// host draws on a picture, opens a page in co-browsing and a document of two
// pages on the presentation board, then records from the menu while he turns
// the document's page and alice takes the meeting control, draws and follows
// a link. The player program, started from the host's menu, replays the
// board as it was with alice's stroke on it, the document's first page and
// then its second, and the page alice went to, and a seek rebuilds the chat; the recordings folder opens from the menu, and alice,
// whose player is missing, is told so.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "afxwin.h"

#include "CBlockLoader.h"
#include "CTestHttpServer.h"
#include "CPlayStreamReader.h"
#include "CRecordFileHeader.h"
#include "CRecordFileSource.h"
#include "CRecordIndexTable.h"
#include "RecordFormat.h"
#include "TwoClientMeeting.h"
#include "ProcAddress.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;

enum : int {
    ID_BROADCAST = 2050,
    ID_SPEAK = 1007,
    ID_LEFT_CONTROL = 1004,
    ID_RECORD = 32802,
    ID_PAGE_WHITEBOARD = 32812,
    ID_WB_OPEN = 32773,
    ID_WB_LINE = 32780,
    WM_WB_SET_COLOUR = 2025,
    WM_WB_SET_WIDTH = 1632,
    // The player program's controls, and the player's windows in it.
    ID_OVRANT_SLIDER = 2004,
    ID_OVRANT_TIME = 2005,
    ID_PLAYER_TABS = 154,
    ID_PLAYER_CHAT = 10002,
    ID_PLAYER_BROWSING = 255,
    ID_OVRANT_OPEN = 2001,
    ID_OPEN_PLAYER = 33030,
    ID_RECORDINGS_FOLDER = 33044,
    ID_PAGE_BROWSING = 32814,
    ID_WEB_TABS = 12345,
    ID_WEB_ADDRESS = 2067,
    ID_WEB_GO = 32815,
    ID_RECORD_SIZE = 2068,
    ID_VIDEO_CAPTION = 2076,
    ID_OWN_CAMERA = 2054,
    // The presentation board, its files on the network-disk page and their
    // properties, and the player's presentation view.
    ID_PAGE_PRESENTATION = 32813,
    ID_BOARD_TABS = 54321,
    ID_UPLOAD_PRESENTATION = 2201,
    ID_DISK_FILES = 2207,
    ID_DOC_PATH = 2067,
    ID_DOC_NAME = 2068,
    ID_PLAYER_PRESENTATION = 254,
};

// The client's file box (a dialog with a file name box), once it shows.
HWND WaitForFileBox(HalvernProcess& client)
{
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND dialog : TopWindows(client, "#32770"))
                if (GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480))
                    box = dialog;
            return box != nullptr;
        },
        60000);
    return box;
}

// The wall of a main window shows the user's video window.
bool WallShows(HWND frame, const std::string& user)
{
    for (HWND caption : Controls(frame, ID_VIDEO_CAPTION))
        if (IsWindowVisible(GetParent(caption)) && HalvernProcess::WindowText(caption) == user)
            return true;
    return false;
}

struct Record
{
    uint32_t kind;
    uint32_t time;
    uint32_t length; // after the time and length words
    std::vector<unsigned char> body;
    uint32_t Word(size_t at) const
    {
        return at + 4 <= body.size() ? body[at] | (body[at + 1] << 8) | (body[at + 2] << 16) |
                                           (static_cast<uint32_t>(body[at + 3]) << 24)
                                     : 0;
    }
};

// A recording read as the player reads it: header, both index chains, and
// every record of each stream through the player's loader and reader.
struct Recording
{
    bool ok = false;
    std::string error;
    CRecordFileHeader header;
    CRecordIndexTable blocks, documents;
    std::vector<Record> records[6];

    explicit Recording(const std::string& path)
    {
        CRecordFileSource file;
        if (!file.Open(path.c_str())) {
            error = "cannot open " + path;
            return;
        }
        if (!header.Read(file, &error))
            return;
        if (!blocks.Load(file, REC_BLOCK_CHAIN_OFFSET) ||
            !documents.Load(file, REC_FILE_CHAIN_OFFSET)) {
            error = blocks.Error() + documents.Error();
            return;
        }
        CBlockLoader loader;
        if (!loader.Open(path.c_str())) {
            error = loader.Error();
            return;
        }
        ok = true;
        for (uint32_t kind = REC_STREAM_AUDIO; kind <= REC_STREAM_CHAT; ++kind) {
            CPlayStreamReader reader(kind, loader, RecStreamCapacity(kind), blocks);
            if (!reader.Seek(0))
                ok = false;
            for (uint32_t t; ok && (t = reader.Peek()) != CPlayStreamReader::NO_RECORD;) {
                const unsigned char* body = nullptr;
                uint32_t length = 0;
                if (!reader.Take(&body, &length))
                    break;
                records[kind].push_back(Record{kind, t, length, {body, body + length}});
            }
            if (reader.Failed()) {
                ok = false;
                error = reader.Error();
            }
        }
        loader.Stop();
    }

    // The ids of the layout commands with this code.
    std::set<uint32_t> LayoutIds(uint8_t code) const
    {
        std::set<uint32_t> ids;
        for (const Record& r : records[REC_STREAM_COMMAND])
            if (r.length >= 5 && r.body[0] == code)
                ids.insert(r.body[1] | (r.body[2] << 8) | (r.body[3] << 16) |
                           (static_cast<uint32_t>(r.body[4]) << 24));
        return ids;
    }
    std::vector<std::string> ChatTexts(uint32_t kind) const
    {
        std::vector<std::string> texts;
        for (const Record& r : records[REC_STREAM_CHAT])
            if (r.length > 4 && r.Word(0) == kind)
                texts.emplace_back(reinterpret_cast<const char*>(r.body.data() + 4));
        return texts;
    }
};

// The player program, started from the build folder with a recording.
struct Player
{
    HalvernProcess process;
    HWND window = nullptr;

    bool Start(const std::string& path)
    {
        process.folder = HalvernProcess::BinFolder();
        process.program = "Ovrant.exe";
        if (!process.Start("\"" + path + "\""))
            return false;
        WaitUntil([&] { return (window = TitledWindow(process, "Ovrant")) != nullptr; }, 60000);
        // Its player windows come with the recording.
        return window &&
               WaitUntil([&] { return Control(window, ID_PLAYER_TABS) != nullptr; }, 60000);
    }
    std::string TimeText() const { return Text(Control(window, ID_OVRANT_TIME)); }
    // The time label as the screen shows it: the pixels of its text (a label
    // whose text is set but never painted, or covered, shows none).
    int TimeInk() const
    {
        HWND label = Control(window, ID_OVRANT_TIME);
        return label ? CountShown(window, label,
                                  [](COLORREF c) {
                                      return GetRValue(c) < 90 && GetGValue(c) < 90 &&
                                             GetBValue(c) < 90;
                                  })
                     : 0;
    }
    // The seconds of "hh:mm:ss / hh:mm:ss": the position, or the total.
    static int Seconds(const std::string& text, bool total)
    {
        size_t at = total ? text.find('/') : 0;
        if (at == std::string::npos)
            return -1;
        unsigned h = 0, m = 0, s = 0;
        if (sscanf(text.c_str() + at + (total ? 1 : 0), " %u:%u:%u", &h, &m, &s) != 3)
            return -1;
        return static_cast<int>(h * 3600 + m * 60 + s);
    }
};

// The recording played in this process through the recorder library's
// player, with the audio device layer's playback tap on: the loudness of
// every block played, and when, from the start of the replay.
struct PlayedBlock
{
    DWORD at;
    double rms;
};
std::mutex g_playedLock;
std::vector<PlayedBlock> g_played;
int g_playEnded = 0;
typedef uint32_t (*PFN_GetCurTime)();
PFN_GetCurTime g_curTime = nullptr;

int OnPlayed(void*, void*, uint8_t* data, int length)
{
    double sum = 0;
    const int n = length / 2;
    for (int i = 0; i < n; ++i) {
        const int16_t s = static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        sum += static_cast<double>(s) * s;
    }
    std::lock_guard<std::mutex> g(g_playedLock);
    // Stamped with the player's own position, so that the time it took to
    // start does not count.
    g_played.push_back(PlayedBlock{g_curTime ? g_curTime() : 0, n ? std::sqrt(sum / n) : 0});
    return 1;
}

LRESULT CALLBACK PlayOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER + 100 || m == WM_USER + 101)
        ++g_playEnded;
    return DefWindowProcA(h, m, w, l);
}

std::vector<PlayedBlock> PlayAndListen(const std::string& path, DWORD limitMs, std::string* why)
{
    typedef int (*PFN_StartPlay)(CWnd*, const char*);
    typedef int (*PFN_StopPlay)();
    typedef void(__cdecl * PFN_PlayTap)(void*, int (*)(void*, void*, uint8_t*, int));
    g_played.clear();
    g_playEnded = 0;
    HMODULE caskel = LoadLibraryA((HalvernProcess::BinFolder() + "Caskel.dll").c_str());
    HMODULE ravot = GetModuleHandleA("RavoT.dll");
    PFN_StartPlay start = caskel ? ProcAddress<PFN_StartPlay>(caskel, "PV_StartPlay") : nullptr;
    PFN_StopPlay stop = caskel ? ProcAddress<PFN_StopPlay>(caskel, "PV_StopPlay") : nullptr;
    g_curTime = caskel ? ProcAddress<PFN_GetCurTime>(caskel, "PV_GetCurTime") : nullptr;
    PFN_PlayTap tap = ravot ? ProcAddress<PFN_PlayTap>(ravot, MAKEINTRESOURCEA(31)) : nullptr;
    if (!start || !stop || !tap || !g_curTime) {
        *why = "the recorder library or its audio device layer did not load";
        return {};
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlayOwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RecordingListener";
    RegisterClassA(&wc);
    CWnd owner;
    owner.Attach(CreateWindowA("RecordingListener", "listener", WS_OVERLAPPEDWINDOW, 0, 0, 900, 650,
                               nullptr, nullptr, wc.hInstance, nullptr));
    if (!start(&owner, path.c_str())) {
        *why = "the player refused the recording";
    } else {
        tap(nullptr, &OnPlayed);
        const DWORD begin = GetTickCount();
        while (!g_playEnded && GetTickCount() - begin < limitMs) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        tap(nullptr, nullptr);
        if (!g_playEnded)
            *why = "the replay did not end";
    }
    stop();
    g_curTime = nullptr;
    ::DestroyWindow(owner.Detach());
    FreeLibrary(caskel);
    std::lock_guard<std::mutex> g(g_playedLock);
    return g_played;
}

// The mean loudness of the blocks played between two moments of the replay.
double MeanLoudness(const std::vector<PlayedBlock>& played, uint32_t from, uint32_t to)
{
    double sum = 0;
    int n = 0;
    for (const PlayedBlock& b : played)
        if (b.at >= from && b.at < to) {
            sum += b.rms;
            ++n;
        }
    return n ? sum / n : -1;
}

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

class RecordingEndToEnd : public TwoClientMeeting
{};

TEST_F(RecordingEndToEnd, AMeetingRecordedFromTheMenuReplaysWhole)
{
    ASSERT_NE(nullptr, server->FileStore());
    ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND hostFrame = MainWindow(host, "参与人数2", kStartMs);
    HWND aliceFrame = MainWindow(alice, "参与人数2", kStartMs);
    ASSERT_NE(nullptr, hostFrame) << Describe(host);
    ASSERT_NE(nullptr, aliceFrame) << Describe(alice);

    // Both broadcast, and the host's wall shows alice's video before the
    // recording starts; alice asks for the floor, which the free room grants.
    // Each broadcasts once its own camera shows (the own window's camera
    // button is enabled); the button is clicked again while it still shows.
    for (HWND frame : {hostFrame, aliceFrame}) {
        HWND camera = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] { return (camera = Control(frame, ID_OWN_CAMERA)) && IsWindowEnabled(camera); },
            60000));
    }
    int polls = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND frame : {hostFrame, aliceFrame}) {
                HWND button = Control(frame, ID_BROADCAST);
                if (polls % 25 == 0 && button && IsWindowVisible(button))
                    Click(button);
            }
            ++polls;
            return WallShows(hostFrame, "alice");
        },
        90000))
        << Describe(host);
    ASSERT_TRUE(ClickControl(aliceFrame, ID_SPEAK));
    // The host's whiteboard with a blank document (the meeting control).
    PostMessageA(hostFrame, WM_COMMAND, ID_PAGE_WHITEBOARD, 0);
    HWND hostBoard = BoardOf(hostFrame);
    ASSERT_NE(nullptr, hostBoard);
    PostMessageA(GetParent(Control(hostFrame, ID_BROADCAST)), WM_COMMAND,
                 MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    HWND hostPage = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hostPage = ShownPage(hostBoard)) != nullptr; }, 60000))
        << Describe(host);
    // Some seconds of both videos.
    Sleep(5000);

    // The host records from the menu into a file of his folder.
    const std::string path = host.folder + "meeting.Pellrund";
    Command(hostFrame, ID_RECORD);
    HWND chooser = WaitForFileBox(host);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, path));
    ASSERT_TRUE(WaitUntil([&] { return TitledWindow(host, "录制") != nullptr; }, 30000))
        << "no recording timer\n"
        << Describe(host);
    const DWORD recordStart = GetTickCount();

    // While it records: alice speaks and chats, the host draws a red line
    // and opens a picture as a new document.
    Sleep(3000);
    ASSERT_TRUE(Say(aliceFrame, "recorded line from alice"));
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_LINE, 0);
    PostMessageA(hostBoard, WM_WB_SET_WIDTH, 10, 0);
    PostMessageA(hostBoard, WM_WB_SET_COLOUR, RGB(255, 0, 0), 0);
    SetWindowPos(hostFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DragIn(hostPage, POINT{40, 60}, POINT{300, 60});
    SetWindowPos(hostFrame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const std::string picture = host.folder + "green.bmp";
    ASSERT_TRUE(WritePicture(picture, 240, 180, RGB(0, 160, 0)));
    PostMessageA(hostBoard, WM_COMMAND, ID_WB_OPEN, 0);
    HWND opener = WaitForFileBox(host);
    ASSERT_NE(nullptr, opener) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(opener, picture));
    EXPECT_TRUE(WaitUntil(
        [&] {
            HWND page = ShownPage(hostBoard);
            return page && page != hostPage && CountShown(hostFrame, page, IsPictureGreen) > 5000;
        },
        60000))
        << Describe(host);
    Sleep(2000);
    // Alice gives up the floor: the rest of the recording is silent.
    ASSERT_TRUE(ClickControl(aliceFrame, ID_SPEAK));
    Sleep(5000);
    ASSERT_TRUE(Heard(hostFrame, "recorded line from alice"));
    const DWORD recordedMs = GetTickCount() - recordStart;
    Command(hostFrame, ID_RECORD);
    ASSERT_TRUE(WaitUntil([&] { return TitledWindow(host, "录制") == nullptr; }, 30000));

    // The file, read with the player's reader.
    ASSERT_TRUE(WaitUntil([&] { return Recording(path).ok; }, 30000)) << Recording(path).error;
    const Recording rec(path);
    ASSERT_TRUE(rec.ok) << rec.error;
    EXPECT_GT(rec.header.TotalTime(), recordedMs / 2);
    EXPECT_LE(rec.header.TotalTime(), recordedMs + 5000);
    for (uint32_t kind = REC_STREAM_AUDIO; kind <= REC_STREAM_CHAT; ++kind) {
        EXPECT_FALSE(rec.records[kind].empty()) << "no records of stream " << kind;
        for (const Record& r : rec.records[kind])
            ASSERT_LE(r.time, rec.header.TotalTime()) << "stream " << kind;
    }
    // The videos shown when the recording started are announced: the
    // replay has a window for each, and every frame belongs to one of them.
    const std::set<uint32_t> videos = rec.LayoutIds(REC_LAYOUT_ADD_VIDEO);
    EXPECT_GE(videos.size(), 1u);
    size_t strayFrames = 0;
    for (const Record& r : rec.records[REC_STREAM_VIDEO])
        strayFrames += videos.count(r.Word(0)) == 0;
    EXPECT_EQ(0u, strayFrames) << "frames of videos the replay has no window for";
    // The speaker's audio: each record carries his id and a whole packet.
    std::map<uint32_t, size_t> audioBySource;
    size_t strayAudio = 0;
    for (const Record& r : rec.records[REC_STREAM_AUDIO]) {
        ++audioBySource[r.Word(0)];
        strayAudio += r.length <= 8 || videos.count(r.Word(0)) == 0;
    }
    EXPECT_EQ(0u, strayAudio) << "audio records not of a participant, or without a packet";
    EXPECT_EQ(1u, audioBySource.size());
    if (!rec.records[REC_STREAM_AUDIO].empty()) {
        // Audio while alice held the floor, not only a moment.
        EXPECT_GT(rec.records[REC_STREAM_AUDIO].back().time -
                      rec.records[REC_STREAM_AUDIO].front().time,
                  rec.header.TotalTime() / 3);
    }
    // The replay plays the speaker's audio at its times and nothing after
    // he gave up the floor.
    if (!rec.records[REC_STREAM_AUDIO].empty()) {
        const uint32_t first = rec.records[REC_STREAM_AUDIO].front().time;
        const uint32_t last = rec.records[REC_STREAM_AUDIO].back().time;
        EXPECT_LT(last + 2500, rec.header.TotalTime()) << "the audio went on to the end";
        std::string why;
        const std::vector<PlayedBlock> played =
            PlayAndListen(path, rec.header.TotalTime() + 60000, &why);
        EXPECT_TRUE(why.empty()) << why;
        const double speaking = MeanLoudness(played, first + 500, last - 500);
        const double silent = MeanLoudness(played, last + 1500, rec.header.TotalTime());
        EXPECT_GT(speaking, 300.0) << played.size() << " blocks played";
        EXPECT_GE(silent, 0.0) << "no block played after the speaker stopped";
        EXPECT_LT(silent * 10, speaking) << "loudness " << speaking << " then " << silent;
    }
    const std::vector<std::string> present = rec.ChatTexts(REC_CHAT_USER_JOINED);
    EXPECT_EQ(1, std::count(present.begin(), present.end(), "host"));
    EXPECT_EQ(1, std::count(present.begin(), present.end(), "alice"));
    bool lineRecorded = false;
    for (const std::string& line : rec.ChatTexts(REC_CHAT_LINE))
        lineRecorded = lineRecorded || line.find("recorded line from alice") != std::string::npos;
    EXPECT_TRUE(lineRecorded);
    // The opened picture is embedded under the document's view and page.
    ASSERT_GE(rec.documents.Documents().size(), 1u) << "no shared document in the file";
    const REC_FILE_ENTRY& doc = rec.documents.Documents().back();
    EXPECT_EQ(0u, doc.key2);
    EXPECT_GT(doc.length, 1000u);

    // The player program replays it: the picture's page on its board, and
    // a seek lands where it was asked to.
    Player player;
    ASSERT_TRUE(player.Start(path)) << player.process.DescribeWindows();
    HWND tabs = Control(player.window, ID_PLAYER_TABS);
    ASSERT_NE(nullptr, tabs) << player.process.DescribeWindows();
    int green = 0;
    EXPECT_TRUE(WaitUntil(
        [&] { return (green = CountShown(player.window, tabs, IsPictureGreen)) > 5000; }, 60000))
        << green << " picture pixels on the player's board";
    EXPECT_EQ(static_cast<int>(rec.header.TotalTime() / 1000),
              Player::Seconds(player.TimeText(), true))
        << player.TimeText();
    // The label shows its text whole, both times (about twenty pixels a
    // digit).
    int ink = 0;
    EXPECT_TRUE(WaitUntil([&] { return (ink = player.TimeInk()) > 150; }, 10000))
        << ink << " pixels of text on the time label \"" << player.TimeText() << "\"";
    HWND slider = Control(player.window, ID_OVRANT_SLIDER);
    ASSERT_NE(nullptr, slider);
    const uint32_t target = rec.header.TotalTime() / 2;
    SendMessageA(slider, TBM_SETPOS, TRUE, static_cast<LPARAM>(target));
    PostMessageA(player.window, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), (LPARAM)slider);
    int position = -1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            position = Player::Seconds(player.TimeText(), false);
            return position >= static_cast<int>(target / 1000) &&
                   position <= static_cast<int>(target / 1000) + 2;
        },
        10000))
        << "asked for " << target << " ms, the player shows " << player.TimeText();
    player.process.Stop();

    // Recording again, the host is killed while it records: the file keeps
    // what was written, indexed as it went, and the player replays it and
    // says that it was recovered.
    const std::string cut = host.folder + "cut.Pellrund";
    Command(hostFrame, ID_RECORD);
    chooser = WaitForFileBox(host);
    ASSERT_NE(nullptr, chooser) << Describe(host);
    ASSERT_TRUE(AnswerFileDialog(chooser, cut));
    ASSERT_TRUE(WaitUntil([&] { return TitledWindow(host, "录制") != nullptr; }, 30000));
    ASSERT_TRUE(Say(aliceFrame, "said before the cut"));
    ASSERT_TRUE(WaitUntil([&] { return Heard(hostFrame, "said before the cut"); }, 30000));
    Sleep(6000);
    host.Stop();
    Recording killed(cut);
    ASSERT_TRUE(killed.ok) << killed.error;
    EXPECT_EQ(0u, killed.header.TotalTime());
    EXPECT_GE(killed.blocks.Blocks().size(), 3u) << "blocks indexed while it recorded";
    bool cutLine = false;
    for (const std::string& line : killed.ChatTexts(REC_CHAT_LINE))
        cutLine = cutLine || line.find("said before the cut") != std::string::npos;
    EXPECT_TRUE(cutLine);
    Player replay;
    ASSERT_TRUE(replay.Start(cut)) << replay.process.DescribeWindows();
    EXPECT_TRUE(WaitUntil([&] { return Player::Seconds(replay.TimeText(), true) >= 3; }, 30000))
        << replay.TimeText();
    EXPECT_TRUE(WaitUntil([&] { return (ink = replay.TimeInk()) > 150; }, 10000))
        << ink << " pixels of text on the time label \"" << replay.TimeText() << "\"";
    HWND chat = Control(replay.window, ID_PLAYER_CHAT);
    ASSERT_NE(nullptr, chat);
    EXPECT_TRUE(WaitUntil(
        [&] { return Text(chat).find("said before the cut") != std::string::npos; }, 30000))
        << Text(chat);
    EXPECT_NE(std::string::npos, Text(chat).find("录像没有正常结束")) << Text(chat);
    replay.process.Stop();
}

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

    // The recordings folder opens from the menu.
    Started explorer;
    Command(hostFrame, ID_RECORDINGS_FOLDER);
    EXPECT_TRUE(explorer.Find("Record", true, 60000)) << "no window of the recordings folder";
    explorer.process.Stop();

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
