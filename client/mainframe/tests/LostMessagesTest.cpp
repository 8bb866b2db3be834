// A handler that throws inside the main window loses its message, never the
// window: the log names what was lost, and the window goes on working.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "CLogCapture.h"
#include "CMainFrameCommands.h"
#include "ClientLog.h"
#include "MainFrameFixture.h"
#include "MainFrameResource.h"

#include <stdexcept>

using namespace mainframetest;

namespace {
// Command targets whose receive-folder command fails.
class ThrowingTargets : public FakeTargets
{
public:
    using FakeTargets::FakeTargets;
    void OpenReceiveFolder() override { throw std::runtime_error("the folder is gone"); }
};
} // namespace

TEST(LostMessages, AFailedServerMessageIsNamedAndTheNextOneStillArrives)
{
    Fixture f;
    ASSERT_NE(nullptr, f.Open(false));
    f.frame->KillTimer(CMainFrame::TIMER_DRAIN);
    f.handler = [&](const unsigned char* d, size_t n) {
        if ((d[0] | d[1] << 8) == 2088)
            throw std::runtime_error("chat pane gone");
        if ((d[0] | d[1] << 8) == 2091)
            throw 7;
        f.dispatched.emplace_back(d, d + n);
    };
    for (uint16_t code : {2088, 2091, 2050}) {
        std::vector<unsigned char> m(6, 0);
        m[0] = (unsigned char)code;
        m[1] = (unsigned char)(code >> 8);
        f.link.Receive(m);
    }
    CLogCapture capture(g_Log, "frame_lost_messages.log");
    f.frame->SendMessage(WM_TIMER, CMainFrame::TIMER_DRAIN, 0);
    ASSERT_EQ(1u, f.dispatched.size());
    EXPECT_EQ(2050, f.dispatched[0][0] | f.dispatched[0][1] << 8);
    const std::string text = capture.Text();
    EXPECT_NE(std::string::npos,
              text.find("server message 2088 of 6 bytes was lost: chat pane gone"))
        << text;
    EXPECT_NE(std::string::npos,
              text.find("server message 2091 of 6 bytes was lost: an unknown exception"))
        << text;
}

TEST(LostMessages, AFailedWindowMessageIsNamedAndTheWindowLives)
{
    Fixture f;
    ThrowingTargets throwing(f.journal);
    f.commandTargets = &throwing;
    ASSERT_NE(nullptr, f.Open(false));
    CLogCapture capture(g_Log, "frame_lost_window_messages.log");
    EXPECT_EQ(0, f.frame->SendMessage(WM_COMMAND, ID_OPEN_RECEIVE_FOLDER, 0));
    EXPECT_TRUE(f.Alive());
    char line[128];
    snprintf(line, sizeof line, "window message 0x%04X (wParam 0x%X, lParam 0x0) was lost: %s",
             WM_COMMAND, ID_OPEN_RECEIVE_FOLDER, "the folder is gone");
    EXPECT_NE(std::string::npos, capture.Text().find(line)) << capture.Text();
}

TEST(LostMessages, AMessageWithNowhereToGoIsNamedInTheLog)
{
    Fixture f;
    // No message sink given.
    f.giveSink = false;
    ASSERT_NE(nullptr, f.Open(false));
    f.frame->KillTimer(CMainFrame::TIMER_DRAIN);
    std::vector<unsigned char> m(6, 0);
    m[0] = 2050 & 0xFF;
    m[1] = 2050 >> 8;
    f.link.Receive(m);
    CLogCapture capture(g_Log, "frame_unsunk_messages.log");
    f.frame->SendMessage(WM_TIMER, CMainFrame::TIMER_DRAIN, 0);
    EXPECT_TRUE(f.Alive());
    EXPECT_NE(std::string::npos, capture.Text().find("no message sink: message 2050 dropped"))
        << capture.Text();
}
