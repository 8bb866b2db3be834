#include "CDlgRecordTimer.h"
#include "CTestKit.h"
#include "SettingsResource.h"
#include "SettingsTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace settingstest;

TEST(RecordTimer, ElapsedTimeShowsTotalMinutesAndSeconds)
{
    struct Case
    {
        long seconds;
        const char* text;
    } cases[] = {{0, "0:0"},      {59, "0:59"},   {60, "1:0"},
                 {3599, "59:59"}, {3725, "62:5"}, {-3, "0:0"}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgRecordTimer::FormatElapsed(c.seconds), c.text) << c.seconds;
}

TEST(RecordTimer, SizeShowsKilobytesThenMegabytes)
{
    struct Case
    {
        unsigned long long bytes;
        const char* text;
    } cases[] = {{0, "0k"},
                 {156, "1k"},
                 {5 * 1024, "5k"},
                 {5 * 1024 + 1, "6k"},
                 {1024ull * 1024 - 1, "1024k"},
                 {1024ull * 1024, "1.0M"},
                 {2202009, "2.1M"},
                 {5ull * 1024 * 1024 * 1024, "5120.0M"}};
    for (const Case& c : cases)
        EXPECT_EQ(CDlgRecordTimer::FormatSize(c.bytes), c.text) << c.bytes;
}

namespace {
time_t g_now = 1000;
time_t FakeNow() { return g_now; }
} // namespace

TEST(RecordTimer, TicksShowTheTimeSinceStartAndFinishStopsTheRecording)
{
    CTestSettingsHost host;
    CDlgRecordTimer timer;
    timer.SetClock(FakeNow);
    ASSERT_TRUE(timer.Create(nullptr));
    EXPECT_FALSE(timer.IsWindowVisible());
    char text[32] = {};
    timer.GetDlgItemText(IDC_RECORD_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "5k");
    for (int id = IDC_RECORD_VIDEO; id <= IDC_RECORD_USERS; ++id)
        EXPECT_EQ(timer.IsDlgButtonChecked(id), BST_CHECKED) << id;

    g_now = 1000;
    timer.Start();
    timer.ShowWindow(SW_SHOW);
    g_now = 1000 + 3725;
    timer.Tick();
    timer.GetDlgItemText(IDC_RECORD_TIME, text, sizeof text);
    EXPECT_STREQ(text, "62:5");

    CTestKit::ClickButton(timer.GetDlgItem(IDCANCEL)->m_hWnd);
    EXPECT_FALSE(timer.IsWindowVisible());
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0], "stop recording");

    // A new start counts from then, and the size follows the recording's
    // file as it grows.
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "halvern_record_timer.Pellrund";
    ::DeleteFileA(path.c_str());
    g_now = 9000;
    timer.Start(path);
    g_now = 9061;
    timer.Tick();
    timer.GetDlgItemText(IDC_RECORD_TIME, text, sizeof text);
    EXPECT_STREQ(text, "1:1");
    timer.GetDlgItemText(IDC_RECORD_SIZE, text, sizeof text);
    EXPECT_STREQ(text, "5k") << "no file yet: the size stays";
    for (const auto& step :
         {std::make_pair(156u, "1k"), std::make_pair(3u * 1024 * 1024, "3.0M")}) {
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        ::SetFilePointer(file, static_cast<LONG>(step.first), nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
        ::CloseHandle(file);
        timer.Tick();
        timer.GetDlgItemText(IDC_RECORD_SIZE, text, sizeof text);
        EXPECT_STREQ(text, step.second);
    }
    ::DeleteFileA(path.c_str());
    timer.DestroyWindow();
}
