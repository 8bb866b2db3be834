// A meeting recorded by a running client and replayed by the player
// program, watched from outside as a user would: two installed clients on
// the stand-in server of this process broadcast their cameras, alice takes
// the floor and speaks (the stand-in audio manager's tone), the host records
// from the menu while alice chats and the host draws and opens a picture on
// the whiteboard. The file holds every stream (read with the player's own
// reader) and the player program replays it: the picture's page shows on its
// board and a seek lands where it was asked to. Then the host records again
// and is killed while recording: the player replays what that file holds.
#include <gtest/gtest.h>

#include "RecordingEndToEnd.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "ProcAddress.h"

namespace {
using namespace recording_e2e;

// The wall of a main window shows the user's video window.
bool WallShows(HWND frame, const std::string& user)
{
    for (HWND caption : Controls(frame, ID_VIDEO_CAPTION))
        if (IsWindowVisible(GetParent(caption)) && HalvernProcess::WindowText(caption) == user)
            return true;
    return false;
}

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
} // namespace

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
    // The line must be in the recording: it goes on until the host has it.
    ASSERT_TRUE(WaitUntil([&] { return Heard(hostFrame, "recorded line from alice"); }, 120000))
        << Describe(host);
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
