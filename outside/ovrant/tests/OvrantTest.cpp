// The stand-in player program's window driven as a user would: open a
// recording, watch the slider move, pause, seek, resume to the end, close.
#include <gtest/gtest.h>

#include "afxwin.h"
#include "afxcmn.h"

#include <string>

#include "COvrantLibrary.h"
#include "COvrantWnd.h"
#include "CRecorder.h"
#include "CTestKit.h"
#include "RecordingFixture.h"

namespace {

class Ovrant : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Load("Caskel.dll"));
        wnd = new COvrantWnd(library);
        ASSERT_TRUE(wnd->CreatePlayer());
        wnd->ShowWindow(SW_SHOWNOACTIVATE);
        CTestKit::PumpFor(50);
    }
    void TearDown() override
    {
        if (wnd && ::IsWindow(wnd->m_hWnd))
            wnd->DestroyWindow(); // frees the window object
        CTestKit::PumpPending();
    }
    // A recording of about a second and a half: a participant, chat lines
    // spread over the time and one video window.
    std::string Record()
    {
        const std::string path = dir.File("ovrant.Pellrund");
        CRecorder recorder;
        EXPECT_EQ(1, recorder.StartRecord(path.c_str(), ""));
        recorder.AddVideo(3);
        recorder.WriteChatData("alice", 1);
        for (int i = 0; i < 6; ++i) {
            recorder.WriteChatData(("line " + std::to_string(i)).c_str(), 0);
            Sleep(250);
        }
        recorder.StopRecord();
        return path;
    }
    void SendSliderEnd(uint32_t ms)
    {
        wnd->Slider().SendMessage(TBM_SETPOS, TRUE, static_cast<LPARAM>(ms));
        wnd->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                         reinterpret_cast<LPARAM>(wnd->Slider().m_hWnd));
    }
    int SliderPos() { return static_cast<int>(wnd->Slider().SendMessage(TBM_GETPOS)); }

    TempFolder dir;
    COvrantLibrary library;
    COvrantWnd* wnd = nullptr;
};

} // namespace

TEST_F(Ovrant, OpensPlaysPausesSeeksAndCloses)
{
    const std::string path = Record();
    ASSERT_TRUE(wnd->Open(path.c_str()));
    EXPECT_TRUE(wnd->IsPlaying());
    EXPECT_GE(wnd->GetTotal(), 1500u);
    EXPECT_EQ(static_cast<int>(wnd->GetTotal()), wnd->Slider().GetRangeMax());
    EXPECT_TRUE(wnd->Slider().IsWindowEnabled());
    // The player's windows sit in the program's window.
    EXPECT_NE(nullptr, ::GetDlgItem(wnd->m_hWnd, 1234));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return SliderPos() > 0; }, 3000));

    CTestKit::ClickButton(wnd->PauseButton().m_hWnd);
    CTestKit::PumpPending();
    EXPECT_TRUE(wnd->IsPaused());
    char text[32] = "";
    ::GetWindowTextA(wnd->PauseButton().m_hWnd, text, sizeof text);
    EXPECT_STREQ("继续", text);
    const uint32_t held = library.GetCurTime();
    CTestKit::PumpFor(300);
    EXPECT_EQ(held, library.GetCurTime());

    // A seek while paused: the slider and the position read the new time.
    SendSliderEnd(1000);
    EXPECT_EQ(1000u, library.GetCurTime());
    CTestKit::PumpFor(250);
    EXPECT_EQ(1000, SliderPos());
    EXPECT_EQ("00:00:01 / " + std::string(wnd->TimeText()).substr(11), wnd->TimeText());

    CTestKit::ClickButton(wnd->PauseButton().m_hWnd);
    CTestKit::PumpPending();
    EXPECT_FALSE(wnd->IsPaused());
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return wnd->IsFinished(); }, 5000));
    EXPECT_FALSE(wnd->HadError());
    EXPECT_EQ(static_cast<int>(wnd->GetTotal()), SliderPos());
    EXPECT_FALSE(wnd->PauseButton().IsWindowEnabled());

    // After the end the slider plays it again from where it is put.
    SendSliderEnd(500);
    EXPECT_TRUE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->IsFinished());
    EXPECT_GE(library.GetCurTime(), 500u);

    CTestKit::ClickButton(wnd->CloseButton().m_hWnd);
    CTestKit::PumpPending();
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_EQ(nullptr, ::GetDlgItem(wnd->m_hWnd, 1234));
    EXPECT_FALSE(wnd->Slider().IsWindowEnabled());
    EXPECT_EQ(0u, library.GetTotalTime());
}

TEST_F(Ovrant, AFileThatIsNoRecordingIsRefusedWithAMessage)
{
    const std::string path = dir.File("notes.Pellrund");
    ASSERT_TRUE(WriteWholeFile(path, Bytes(300, 'n')));
    CTestKit::MessageBoxes boxes(IDOK);
    EXPECT_FALSE(wnd->Open(path.c_str()));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("无法播放这个录像文件", boxes.Shown()[0].text);
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->PauseButton().IsWindowEnabled());
}

TEST_F(Ovrant, TheTimeLabelShowsItsWholeText)
{
    const std::string path = Record();
    ASSERT_TRUE(wnd->Open(path.c_str()));
    CTestKit::PumpFor(300);
    const std::string text = wnd->TimeText();
    ASSERT_EQ(19u, text.size()) << text;
    HWND label = wnd->TimeLabel().m_hWnd;
    RECT client;
    ::GetClientRect(label, &client);
    HDC dc = ::GetDC(label);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE extent = {0, 0};
    for (const char* longest : {"00:00:00 / 00:00:00", "转换 00:00:00 / 00:00:00"}) {
        ::GetTextExtentPoint32A(dc, longest, static_cast<int>(strlen(longest)), &extent);
        EXPECT_LE(extent.cx, client.right) << longest;
        EXPECT_LE(extent.cy, client.bottom) << longest;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    // Beside the slider, within the window.
    RECT slider, bar, window;
    ::GetWindowRect(wnd->Slider().m_hWnd, &slider);
    ::GetWindowRect(label, &bar);
    wnd->GetClientRect(&window);
    wnd->ClientToScreen(&window);
    EXPECT_LE(slider.right, bar.left);
    EXPECT_LE(bar.right, window.right);
}

TEST_F(Ovrant, ConvertsTheOpenRecordingHiddenToItsEnd)
{
    EXPECT_FALSE(wnd->ConvertButton().IsWindowEnabled());
    const std::string path = Record();
    ASSERT_TRUE(wnd->Open(path.c_str()));
    ASSERT_TRUE(wnd->ConvertButton().IsWindowEnabled());
    CTestKit::ClickButton(wnd->ConvertButton().m_hWnd);
    CTestKit::PumpPending();
    ASSERT_TRUE(wnd->IsConverting());
    EXPECT_FALSE(wnd->IsPlaying());
    EXPECT_FALSE(wnd->OpenButton().IsWindowEnabled());
    // The replay runs in the hidden window, laid out at the converted size.
    HWND host = wnd->ConvertHost();
    ASSERT_NE(nullptr, host);
    EXPECT_FALSE(::IsWindowVisible(host));
    EXPECT_EQ(nullptr, ::GetDlgItem(wnd->m_hWnd, 1234));
    HWND users = ::GetDlgItem(host, 1234);
    ASSERT_NE(nullptr, users);
    CTestKit::PumpFor(300);
    // The user list at the right edge, the video wall down to the bottom.
    RECT rc;
    ::GetWindowRect(users, &rc);
    ::MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(352, rc.right);
    HWND wall = ::GetDlgItem(host, 10010);
    ASSERT_NE(nullptr, wall);
    ::GetWindowRect(wall, &rc);
    ::MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(288, rc.bottom);
    EXPECT_NE(std::string::npos, wnd->TimeText().find("转换 ")) << wnd->TimeText();
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !wnd->IsConverting(); }, 10000));
    EXPECT_TRUE(wnd->Converted());
    EXPECT_EQ("转换完成", wnd->TimeText());
    // The player is gone with its windows; the recording opens again.
    EXPECT_EQ(nullptr, ::GetDlgItem(host, 1234));
    EXPECT_EQ(0u, library.GetTotalTime());
    EXPECT_TRUE(wnd->OpenButton().IsWindowEnabled());
    ASSERT_TRUE(wnd->Open(path.c_str()));
    EXPECT_NE(nullptr, ::GetDlgItem(wnd->m_hWnd, 1234));

    // A conversion stopped half-way leaves no player behind.
    CTestKit::ClickButton(wnd->ConvertButton().m_hWnd);
    CTestKit::PumpPending();
    ASSERT_TRUE(wnd->IsConverting());
    CTestKit::ClickButton(wnd->ConvertButton().m_hWnd);
    CTestKit::PumpPending();
    EXPECT_FALSE(wnd->IsConverting());
    EXPECT_FALSE(wnd->Converted());
    EXPECT_EQ(nullptr, ::GetDlgItem(host, 1234));
}

TEST(OvrantLibrary, AMissingLibraryNamesWhereItWasLookedFor)
{
    COvrantLibrary library;
    EXPECT_FALSE(library.Load("Z:\\nowhere\\Caskel.dll"));
    EXPECT_NE(std::string::npos, library.Error().find("Z:\\nowhere\\Caskel.dll"));
    ASSERT_EQ(1u, library.Tried().size());
    // Beside the program (the build's folder here) it is found.
    COvrantLibrary found;
    ASSERT_TRUE(found.Load()) << found.Error();
    EXPECT_NE(std::string::npos, found.LoadedFrom().find("Caskel.dll"));
    EXPECT_NE(nullptr, found.StartConvert);
    EXPECT_NE(nullptr, found.StopConvert);
}

TEST_F(Ovrant, ASeekBackShowsTheChatBeforeItsPointInView)
{
    const std::string path = dir.File("chat.Pellrund");
    {
        CRecorder recorder;
        ASSERT_EQ(1, recorder.StartRecord(path.c_str(), ""));
        for (int i = 0; i < 20; ++i) {
            recorder.WriteChatData(("line " + std::to_string(i) + "\r\n").c_str(), 0);
            Sleep(100);
        }
        Sleep(300);
        recorder.StopRecord();
    }
    ASSERT_TRUE(wnd->Open(path.c_str()));
    auto chat = [&] { return ::GetDlgItem(wnd->m_hWnd, 10002); };
    auto text = [&] {
        char buffer[2048] = "";
        ::GetWindowTextA(chat(), buffer, sizeof buffer);
        return std::string(buffer);
    };
    // Whether the line stands inside the pane's visible area.
    auto inView = [&](const std::string& line) {
        const std::string all = text();
        const size_t at = all.rfind(line);
        if (at == std::string::npos)
            return false;
        // The pane counts a line end as one character.
        long index = 0;
        for (size_t i = 0; i < at; ++i)
            index += all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n' ? 0 : 1;
        POINTL p = {-1, -1};
        ::SendMessageA(chat(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), index);
        RECT client;
        ::GetClientRect(chat(), &client);
        return p.y >= 0 && p.y < client.bottom;
    };
    // Well into the chat, the pane scrolled on; a seek back while paused.
    ASSERT_TRUE(
        CTestKit::PumpUntil([&] { return text().find("line 17") != std::string::npos; }, 10000));
    CTestKit::ClickButton(wnd->PauseButton().m_hWnd);
    SendSliderEnd(650);
    CTestKit::ClickButton(wnd->PauseButton().m_hWnd);
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] {
            const std::string t = text();
            return t.find("line 17") == std::string::npos && t.find("line 5") != std::string::npos;
        },
        5000))
        << text();
    CTestKit::ClickButton(wnd->PauseButton().m_hWnd);
    CTestKit::PumpFor(300);
    const std::string rebuilt = text();
    EXPECT_EQ(0u, rebuilt.find("line 0\r\nline 1\r\nline 2")) << rebuilt;
    EXPECT_TRUE(inView("line 5")) << rebuilt;
}
