// The video windows with the main window's big video window, both real: a
// video window's enlarge button moves its render window into the big window,
// which shows it over its whole client area and gives it back on closing.
#include <gtest/gtest.h>

#include "CCommandManager.h"
#include "CDlgBigVideo.h"
#include "CDlgRemoteVideo.h"
#include "CTestKit.h"
#include "CUserTable.h"
#include "CUnhostedVideo.h"
#include "MediaVideoResource.h"

#include <string>
#include <vector>

namespace {

// The big video window of this test as the video windows' host offers it;
// the main window's other operations are left out as without a host.
class CBigWindowHost : public CUnhostedVideo
{
public:
    explicit CBigWindowHost(CWnd* big) : m_big(big) { SetVideoHost(this); }
    ~CBigWindowHost() override { SetVideoHost(nullptr); }
    CWnd* GetBigVideoWindow() override { return m_big; }
    void ShowMessage(const char* text) override { messages.push_back(text); }
    bool SendStopVideoNotice(uint32_t, uint16_t, uint16_t) override { return true; }
    std::vector<std::string> messages;

private:
    CWnd* m_big;
};

class CTop : public CWnd
{
public:
    ~CTop() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
};

// The share of black pixels in a window's client area, as shown.
double BlackShare(HWND window)
{
    CTestKit::Snapshot shot = CTestKit::Capture(window);
    if (shot.pixels.empty())
        return 0;
    return (double)shot.Count(RGB(0, 0, 0)) / (double)shot.pixels.size();
}

HWND RenderOf(CDlgRemoteVideo& video) { return video.GetRender().GetSafeHwnd(); }

void ClickEnlarge(CDlgRemoteVideo& video)
{
    CTestKit::ClickButton(::GetDlgItem(video.m_hWnd, IDC_VIDEO_ENLARGE));
    CTestKit::PumpPending();
}

} // namespace

TEST(VideoPanes, EnlargedVideoFillsTheBigWindowAndComesBackOnClose)
{
    g_UserTable.RemoveAll();
    memset(&g_LoginInfo, 0, sizeof g_LoginInfo);
    g_LoginInfo.userId = 1;
    g_UserTable.AddUser(1, "me", 2);
    g_UserTable.AddUser(7, "bob", 2);

    CTop top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "video panes",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL));
    CDlgBigVideo big;
    ASSERT_TRUE(big.CreateWindowed(&top));
    CBigWindowHost host(&big);
    CDlgRemoteVideo video;
    ASSERT_TRUE(video.Create(&top));
    video.SetRect(10, 10, 210, 170);
    video.Show(TRUE);
    ASSERT_EQ(1, video.ShowUser(nullptr, 7));
    HWND render = RenderOf(video);
    ASSERT_NE(nullptr, render);

    // Enlarge: the render window fills the shown big window.
    ClickEnlarge(video);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return big.IsWindowVisible() != FALSE; }, 3000))
        << "the big window never showed";
    EXPECT_EQ(big.GetSafeHwnd(), ::GetParent(render));
    EXPECT_EQ(render, big.GetRenderWindow());
    EXPECT_EQ(video.GetSafeHwnd(), big.GetSourceWindow());
    CTestKit::PumpPending();
    CRect client, placed;
    big.GetClientRect(&client);
    ::GetWindowRect(render, &placed);
    big.ScreenToClient(&placed);
    EXPECT_EQ(client, placed);
    EXPECT_TRUE(::IsWindowVisible(render));
    EXPECT_GT(BlackShare(big.m_hWnd), 0.9) << "the video's black ground over the big window";
    EXPECT_EQ(&video, host.GetEnlargedVideo());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(video.m_hWnd, IDC_VIDEO_ENLARGE)));

    // Closing the big window gives the video back; another enlarge works.
    big.SendMessage(WM_CLOSE);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return ::GetParent(render) == video.m_hWnd; }, 3000));
    CTestKit::PumpPending();
    EXPECT_FALSE(big.IsWindowVisible());
    EXPECT_EQ(nullptr, host.GetEnlargedVideo());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(video.m_hWnd, IDC_VIDEO_ENLARGE)));
    ClickEnlarge(video);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
    EXPECT_EQ(big.GetSafeHwnd(), ::GetParent(render));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return big.IsWindowVisible() != FALSE; }, 3000));

    // While one video is enlarged a second enlarge is refused.
    ClickEnlarge(video);
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ("只能放大一个窗口!", host.messages[0]);

    // Leaving the wall takes the video back from the big window.
    video.TakeBack();
    CTestKit::PumpPending();
    EXPECT_EQ(video.GetSafeHwnd(), ::GetParent(render));
    EXPECT_FALSE(big.IsWindowVisible());
    EXPECT_EQ(nullptr, big.GetRenderWindow());

    video.Clear();
    video.DestroyWindow();
    big.DestroyWindow();
    g_UserTable.RemoveAll();
}
