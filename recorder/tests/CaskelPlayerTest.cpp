// The player as the player program binds it: the PV_ names of the library,
// a recording made through the RV_ names and played back into a window.
#include <gtest/gtest.h>

#include "afxwin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BoardRuns.h"
#include "CAnswerProbe.h"
#include "CString.h"
#include "CTestKit.h"
#include "CWBPicture.h"
#include "RecordingFixture.h"
#include "TestImages.h"
#include "WbHostileInputs.h"
#include "ProcAddress.h"

namespace {

const char* const kPlayerExports[13] = {
    "PV_StartPlay",     "PV_GetMeetingName",   "PV_GetMeetingDate",
    "PV_GetTotalTime",  "PV_GetCurTime",       "PV_SetCurTime",
    "PV_Pause",         "PV_Resume",           "PV_StopPlay",
    "PV_SetWindowRect", "PV_GetFileTotalTime", "PV_StartConvert",
    "PV_StopConvert",
};

int g_errors = 0;
int g_finished = 0;

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER + 100)
        ++g_errors;
    if (m == WM_USER + 101)
        ++g_finished;
    return DefWindowProcA(h, m, w, l);
}

bool PumpUntil(const std::function<bool()>& pred, DWORD ms = 10000)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (pred())
            return true;
        if (GetTickCount() - start > ms)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The tab strip's whiteboard page: the board, its view manager and the
// shown document's page view.
HWND BoardView(HWND owner)
{
    HWND tabs = ::GetDlgItem(owner, 154);
    HWND frame = tabs ? ::GetDlgItem(tabs, 0) : nullptr;
    HWND manager = frame ? ::GetWindow(frame, GW_CHILD) : nullptr;
    return manager ? ::GetWindow(manager, GW_CHILD) : nullptr;
}

class CaskelPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_module = LoadLibraryA("Caskel.dll");
        ASSERT_NE(nullptr, m_module) << GetLastError();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CaskelPlayerOwner";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        RegisterClassA(&wc);
        HWND h = CreateWindowA("CaskelPlayerOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               900, 650, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, h);
        m_owner.Attach(h);
        g_errors = g_finished = 0;
    }
    void TearDown() override
    {
        if (m_module)
            Bind<int (*)()>("PV_StopPlay")();
        if (m_owner.m_hWnd)
            ::DestroyWindow(m_owner.Detach());
        if (m_module)
            FreeLibrary(m_module);
    }
    template <typename F>
    F Bind(const char* name)
    {
        return ProcAddress<F>(m_module, name);
    }
    HMODULE m_module = nullptr;
    CWnd m_owner;
};

} // namespace

TEST_F(CaskelPlayer, ExportsEveryPlayerNameAtItsOrdinal)
{
    for (int i = 0; i < 13; ++i) {
        FARPROC byName = GetProcAddress(m_module, kPlayerExports[i]);
        EXPECT_NE(nullptr, byName) << kPlayerExports[i];
        EXPECT_EQ(byName, GetProcAddress(m_module, MAKEINTRESOURCEA(24 + i))) << kPlayerExports[i];
    }
}

TEST_F(CaskelPlayer, WithoutAPlayerEveryCallIsHarmless)
{
    EXPECT_EQ(0u, Bind<uint32_t (*)()>("PV_GetTotalTime")());
    EXPECT_EQ(0u, Bind<uint32_t (*)()>("PV_GetCurTime")());
    EXPECT_EQ(0, Bind<int (*)(uint32_t)>("PV_SetCurTime")(0));
    EXPECT_EQ(0, Bind<int (*)()>("PV_Pause")());
    EXPECT_EQ(0, Bind<int (*)()>("PV_Resume")());
    EXPECT_EQ(0, Bind<int (*)(int, int, int, int)>("PV_SetWindowRect")(0, 0, 10, 10));
    EXPECT_EQ(1, Bind<int (*)()>("PV_StopPlay")());
    Bind<void (*)()>("PV_StopConvert")();
    CString name = Bind<CString (*)()>("PV_GetMeetingName")();
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(CaskelPlayer, ARecordingMadeThroughTheLibraryPlaysBackIntoTheWindow)
{
    TempFolder dir;
    const std::string path = dir.File("meeting.Pellrund");
    auto start = Bind<int (*)(const char*, const char*)>("RV_StartRecord");
    auto audio = Bind<int (*)(const void*, int, uint32_t)>("RV_WriteAudioData");
    auto chat = Bind<int (*)(const char*, uint32_t)>("RV_WriteChatData");
    auto addVideo = Bind<int (*)(uint32_t)>("RV_AddVideo");
    auto showBoard = Bind<int (*)(uint8_t)>("RV_ShowBoardWnd");
    auto stop = Bind<int (*)()>("RV_StopRecord");
    ASSERT_EQ(1, start(path.c_str(), ""));
    ASSERT_EQ(1, addVideo(5));
    ASSERT_EQ(1, chat("alice", 1));
    ASSERT_EQ(1, chat("alice: hello", 0));
    const unsigned char packet[6] = {0, 1, 0, 0, 0, 9};
    ASSERT_EQ(1, audio(packet, 6, 5));
    ASSERT_EQ(1, showBoard(0));
    Sleep(300);
    ASSERT_EQ(1, stop());

    auto totalOf = Bind<uint32_t (*)(const char*)>("PV_GetFileTotalTime");
    const uint32_t total = totalOf(path.c_str());
    EXPECT_GE(total, 300u);
    EXPECT_EQ(0u, totalOf(dir.File("none.Pellrund").c_str()));

    auto play = Bind<int (*)(CWnd*, const char*)>("PV_StartPlay");
    ASSERT_EQ(1, play(&m_owner, path.c_str()));
    EXPECT_EQ(total, Bind<uint32_t (*)()>("PV_GetTotalTime")());
    CString name = Bind<CString (*)()>("PV_GetMeetingName")();
    EXPECT_STREQ(path.c_str(), (LPCSTR)name);
    EXPECT_EQ(1, Bind<int (*)(int, int, int, int)>("PV_SetWindowRect")(0, 0, 880, 600));
    ASSERT_TRUE(PumpUntil([] { return g_finished > 0; }));
    EXPECT_EQ(0, g_errors);
    // The user list names the participant; the board area was hidden.
    HWND users = ::GetDlgItem(m_owner.m_hWnd, 1234);
    ASSERT_NE(nullptr, users);
    char line[64] = "";
    ::SendMessageA(users, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ("用户：alice", line);
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m_owner.m_hWnd, 154)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(m_owner.m_hWnd, 10010)));

    // A foreign file is refused at the start and leaves no windows.
    ASSERT_TRUE(WriteWholeFile(dir.File("foreign.Pellrund"), Bytes(200, 'x')));
    EXPECT_EQ(0, play(&m_owner, dir.File("foreign.Pellrund").c_str()));
    EXPECT_EQ(nullptr, ::GetDlgItem(m_owner.m_hWnd, 1234));
    EXPECT_EQ(0u, Bind<uint32_t (*)()>("PV_GetTotalTime")());
}

TEST_F(CaskelPlayer, TheRecordedWhiteboardIsDrawnWithItsPageBackground)
{
    using namespace board_runs;
    TempFolder dir;
    const std::string path = dir.File("board.Pellrund");
    const std::string picture = dir.File("page0.bmp");
    ASSERT_TRUE(WriteWholeFile(picture, SolidBitmap(kBlue)));
    auto board = Bind<int (*)(const void*, int)>("RV_WriteBoardData");
    ASSERT_EQ(1, Bind<int (*)(const char*, const char*)>("RV_StartRecord")(path.c_str(), ""));
    ASSERT_EQ(1, Bind<int (*)(uint8_t)>("RV_ShowBoardWnd")(1));
    ASSERT_EQ(
        1, Bind<int (*)(const char*, uint32_t, uint32_t)>("RV_WriteFile")(picture.c_str(), 7, 0));
    const BoardBytes run =
        Joined({Open(7, 300, 200, 1, "slides"), AddBox(7, 0, 1, {20, 20, 80, 60})});
    ASSERT_EQ(1, board(run.data(), static_cast<int>(run.size())));
    Sleep(200);
    ASSERT_EQ(1, Bind<int (*)()>("RV_StopRecord")());

    ASSERT_EQ(1, Bind<int (*)(CWnd*, const char*)>("PV_StartPlay")(&m_owner, path.c_str()));
    EXPECT_EQ(1, Bind<int (*)(int, int, int, int)>("PV_SetWindowRect")(0, 0, 880, 600));
    ASSERT_TRUE(PumpUntil([] { return g_finished > 0; }));
    EXPECT_EQ(0, g_errors);
    // The tab strip's whiteboard page, with the document's page view shown.
    ASSERT_NE(nullptr, ::GetDlgItem(m_owner.m_hWnd, 154));
    HWND view = BoardView(m_owner.m_hWnd);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(::IsWindowVisible(view));
    ::RedrawWindow(view, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CTestKit::Snapshot shot = CTestKit::Capture(view);
    EXPECT_EQ(kRed, shot.At(50, 40)) << "the recorded object";
    EXPECT_EQ(kBlue, shot.At(150, 150)) << "the recorded page picture";
}

// A recording whose board stream holds the shapes peers sent to fault or
// stall a paint plays through; what was drawn after them shows.
TEST_F(CaskelPlayer, ARecordingHoldingShapesBeyondThePagePlaysAndItsBoardStillPaints)
{
    using namespace board_runs;
    TempFolder dir;
    const std::string path = dir.File("hostile.Pellrund");
    auto board = Bind<int (*)(const void*, int)>("RV_WriteBoardData");
    ASSERT_EQ(1, Bind<int (*)(const char*, const char*)>("RV_StartRecord")(path.c_str(), ""));
    ASSERT_EQ(1, Bind<int (*)(uint8_t)>("RV_ShowBoardWnd")(1));
    const size_t count = sizeof wbinputs::kBoardPayloads / sizeof wbinputs::kBoardPayloads[0];
    for (size_t i = 0; i < count; ++i) {
        const wbinputs::Input& in = wbinputs::kBoardPayloads[i];
        ASSERT_EQ(1, board(in.bytes, static_cast<int>(in.size))) << in.name;
        // Each opens the same document: all but the last close it again.
        const BoardBytes close = {3, 0x11, 0x11, 0x11, 0x11};
        if (i + 1 < count) {
            ASSERT_EQ(1, board(close.data(), static_cast<int>(close.size())));
        }
    }
    const BoardBytes box = Joined({Zoom(400), AddBox(0x11111111, 0, 0x900, {5, 5, 30, 30})});
    ASSERT_EQ(1, board(box.data(), static_cast<int>(box.size())));
    Sleep(200);
    ASSERT_EQ(1, Bind<int (*)()>("RV_StopRecord")());

    ASSERT_EQ(1, Bind<int (*)(CWnd*, const char*)>("PV_StartPlay")(&m_owner, path.c_str()));
    EXPECT_EQ(1, Bind<int (*)(int, int, int, int)>("PV_SetWindowRect")(0, 0, 880, 600));
    ASSERT_TRUE(PumpUntil([] { return g_finished > 0; }));
    EXPECT_EQ(0, g_errors);
    ASSERT_NE(nullptr, ::GetDlgItem(m_owner.m_hWnd, 154));
    HWND view = BoardView(m_owner.m_hWnd);
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(::IsWindowVisible(view));
    ::RedrawWindow(view, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CTestKit::Snapshot shot = CTestKit::Capture(view);
    EXPECT_EQ(kRed, shot.At(40, 40)) << "the box recorded after the shapes, at 400 %";
    EXPECT_EQ(kWhite, shot.At(200, 200)) << "the rest of the page";
}

// Recordings whose board page picture is a JPEG of 4000 x 3000, and one
// that claims 20000 x 20000 pixels in 156 bytes: while the player's window
// shows the first it answers throughout, and the picture's pixels come; the
// second is refused with the notice band.
TEST_F(CaskelPlayer, ARecordedPagePictureIsDrawnWhileThePlayerAnswersAndAHugeClaimIsRefused)
{
    using namespace board_runs;
    const int cx = 4000, cy = 3000;
    TempFolder dir;
    const std::vector<uint8_t> large = TestImages::MakeJpeg(cx, cy, 3, 90);
    auto record = [&](const char* name, const std::vector<uint8_t>& picture, uint32_t width,
                      uint32_t height) {
        const std::string path = dir.File(name);
        const std::string file = path + ".jpg";
        if (!WriteWholeFile(file, picture) ||
            Bind<int (*)(const char*, const char*)>("RV_StartRecord")(path.c_str(), "") != 1 ||
            Bind<int (*)(uint8_t)>("RV_ShowBoardWnd")(1) != 1 ||
            Bind<int (*)(const char*, uint32_t, uint32_t)>("RV_WriteFile")(file.c_str(), 7, 0) != 1)
            return std::string();
        const BoardBytes run =
            Joined({Open(7, width, height, 1, name), AddBox(7, 0, 1, {10, 40, 60, 80})});
        const int written =
            Bind<int (*)(const void*, int)>("RV_WriteBoardData")(run.data(), (int)run.size());
        Sleep(200);
        return Bind<int (*)()>("RV_StopRecord")() == 1 && written == 1 ? path : std::string();
    };
    const std::string largeRecording = record("large.Pellrund", large, cx, cy);
    const std::string claimsRecording = record("claims.Pellrund", ClaimsTooMuch(), 300, 200);
    ASSERT_FALSE(largeRecording.empty());
    ASSERT_FALSE(claimsRecording.empty());

    // What the window would be held for, drawing the picture on its thread.
    DWORD alone = 0;
    {
        CWBPicture picture;
        ASSERT_TRUE(picture.Load(large.data(), static_cast<DWORD>(large.size())));
        CClientDC dc(&m_owner);
        CBitmap bitmap;
        const DWORD start = ::GetTickCount();
        ASSERT_TRUE(picture.Render(&dc, cx, cy, bitmap));
        alone = ::GetTickCount() - start;
    }

    auto play = Bind<int (*)(CWnd*, const char*)>("PV_StartPlay");
    auto place = Bind<int (*)(int, int, int, int)>("PV_SetWindowRect");
    ASSERT_EQ(1, play(&m_owner, largeRecording.c_str()));
    EXPECT_EQ(1, place(0, 0, 880, 600));
    CTestKit::Snapshot shot;
    bool shown = false;
    DWORD longest = 0;
    {
        // The test does nothing on the window's thread but pump and look:
        // every wait the probe sees is the player's.
        CAnswerProbe probe;
        ASSERT_TRUE(PumpUntil([] { return g_finished > 0; }));
        const DWORD start = ::GetTickCount();
        while (!shown && ::GetTickCount() - start < 120000) {
            PumpUntil([] { return false; }, 200);
            HWND view = BoardView(m_owner.m_hWnd);
            if (!view || !::IsWindowVisible(view))
                continue;
            shot = CTestKit::Capture(view);
            shown = PatternPixels(shot) > 1000;
        }
        longest = probe.LongestGap();
        EXPECT_GT(probe.Answered(), 0);
    }
    printf("the player's window waited at most %lu ms; drawing the picture alone takes %lu ms\n",
           (unsigned long)longest, (unsigned long)alone);
    CTestKit::SaveShot(shot, "player-recorded-large-picture");
    EXPECT_EQ(0, g_errors);
    ASSERT_TRUE(shown) << "the recorded picture never showed";
    EXPECT_EQ(kRed, shot.At(30, 60)) << "the recorded object over it";
    // Drawn on the window's thread, the picture held it for as long as
    // drawing it alone took; off it, the window answers within a fraction.
    // Both measures scatter on a busy machine, hence the room left.
    EXPECT_LT(longest, std::max<DWORD>(alone * 3 / 4, 250))
        << "the window waited " << longest << " ms; drawing the picture alone takes " << alone
        << " ms";
    ASSERT_EQ(1, Bind<int (*)()>("PV_StopPlay")());

    g_finished = 0;
    ASSERT_EQ(1, play(&m_owner, claimsRecording.c_str()));
    EXPECT_EQ(1, place(0, 0, 880, 600));
    bool refused = false;
    {
        CAnswerProbe probe;
        ASSERT_TRUE(PumpUntil([] { return g_finished > 0; }));
        refused = PumpUntil(
            [&] {
                HWND view = BoardView(m_owner.m_hWnd);
                if (!view || !::IsWindowVisible(view))
                    return false;
                shot = CTestKit::Capture(view);
                return BandText(shot) > 20;
            },
            60000);
        // The refusal may come before the probe's first question: the
        // window goes on answering.
        EXPECT_TRUE(PumpUntil([&] { return probe.Answered() > 0; }, 60000));
        printf("the player's window waited at most %lu ms\n", (unsigned long)probe.LongestGap());
    }
    CTestKit::SaveShot(shot, "player-recorded-picture-refused");
    EXPECT_EQ(0, g_errors);
    ASSERT_TRUE(refused) << "no band on the refused picture's page";
    EXPECT_EQ(kRed, shot.At(30, 60)) << "the recorded object";
    EXPECT_EQ(kWhite, shot.At(150, 150)) << "the page stays white";
}
