// A fault inside the HTML engine's core ends that call into the core, not
// the program: the fault is written to the owner's log, the views say (in
// the owner's language) that the engine stopped and stay windows that paint
// and close, and nothing of the core runs again.
// Each case runs in a process of its own (the first fault stops the core
// for the rest of the process). A stack overflow is not among the cases:
// under the emulator the tests run in, the overflow itself ends the
// emulated process before any handler runs; the engine's depth bounds keep
// pages from overflowing (HtmlEngineTest).
#include "CHtmlView.h"
#include "CNetsurfEngine.h"
#include "CNetsurfGuard.h"
#include "CNetsurfScheduler.h"
#include "CTestHttpServer.h"
#include "CTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The program's texts in the user's language, and its log.
const char* const STOPPED_TITLE = "The HTML engine stopped";

std::vector<std::string> g_log;
class CEnglishHost : public IHtmlEngineHost
{
public:
    std::string NoticeText(HTML_NOTICE which) const override
    {
        switch (which) {
        case HTML_NOTICE_STOPPED_TITLE:
            return STOPPED_TITLE;
        case HTML_NOTICE_STOPPED_TEXT:
            return "A page made the HTML engine fail.";
        default:
            return std::string();
        }
    }
    void Log(const char* line) override { g_log.push_back(line); }
} g_host;

class CTitledView : public CHtmlView
{
public:
    std::vector<std::string> titles, completed;
    void OnTitleChange(LPCSTR text) override { titles.push_back(text); }
    void OnDocumentComplete(LPCSTR url) override { completed.push_back(url); }
    HWND Page() const
    {
        auto* e = dynamic_cast<CNetsurfEngine*>(GetEngine());
        return e ? e->GetPageWindow() : NULL;
    }
};

CHtmlEngine* BuiltIn(CHtmlView* view) { return CNetsurfEngine::Factory(view); }

// The engine's timed work that reads where nothing is (as a page's object
// once made the core read at 0xC4).
volatile uintptr_t g_nowhere = 0xC4;
void BadRead(void*)
{
    volatile int* nowhere = reinterpret_cast<volatile int*>(g_nowhere);
    (void)*nowhere;
}

class HtmlEngineFault : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CHtmlView::SetEngineHost(&g_host);
        ASSERT_TRUE(m_server.Start());
        m_server.Serve("/page.html", "text/html",
                       "<body bgcolor=\"#0000ff\"><p>before the fault</p></body>");
        m_old = CHtmlView::SetEngineFactory(BuiltIn);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "html", WS_POPUP | WS_VISIBLE, 0,
                                      0, 640, 480, NULL, NULL));
        for (CTitledView*& view : m_views) {
            view = new CTitledView;
            const int at = view == m_views[0] ? 0 : 240;
            ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, at, 640, at + 240),
                                     &m_parent, at + 1));
            ASSERT_NE(view->Page(), (HWND)NULL);
        }
        // the engine runs and shows a page
        const std::string url = m_server.Url("/page.html");
        m_views[0]->Navigate2(url.c_str());
        ASSERT_TRUE(CTestKit::PumpUntil(
            [&] { return !m_views[0]->completed.empty() && m_views[0]->completed.back() == url; },
            20000));
        ASSERT_FALSE(CNetsurfGuard::Failed());
    }
    void TearDown() override
    {
        // the views and their page windows close as any window does
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
        CHtmlView::SetEngineFactory(m_old);
        m_server.Stop();
        CHtmlView::SetEngineHost(nullptr);
    }

    // The fault, in the core's timed work as the scheduler runs it; then
    // what everyone sees.
    void FaultAndCheck(void (*work)(void*), const char* logged)
    {
        const size_t before = m_views[1]->titles.size();
        CNetsurfScheduler::Get().Schedule(0, work, nullptr);
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return CNetsurfGuard::Failed(); }, 20000));
        // the log names the fault and where it struck
        ASSERT_EQ(g_log.size(), 1u);
        EXPECT_NE(g_log[0].find(logged), std::string::npos) << g_log[0];
        EXPECT_NE(g_log[0].find("running the engine's timed work"), std::string::npos) << g_log[0];
        // every view says the engine stopped, the one that showed a page too
        for (CTitledView* view : m_views)
            EXPECT_TRUE(CTestKit::PumpUntil(
                [&] { return !view->titles.empty() && view->titles.back() == STOPPED_TITLE; },
                5000));
        EXPECT_GT(m_views[1]->titles.size(), before);
        // ... and paints it: the page's blue is gone, the notice is there
        ::UpdateWindow(m_views[0]->Page());
        CTestKit::Snapshot shot = CTestKit::Capture(m_views[0]->Page());
        EXPECT_EQ(shot.Count(RGB(0, 0, 255)), 0);
        EXPECT_GT(shot.width * shot.height - shot.Count(RGB(255, 255, 255)), 200);
        // the core runs no more: new work is dropped, a new address is
        // answered at once with the notice, nothing is fetched
        bool ran = false;
        EXPECT_FALSE(CNetsurfGuard::Run("a later call", [&] { ran = true; }));
        EXPECT_FALSE(ran);
        const int fetched = m_server.Requests("/page.html");
        const std::string again = m_server.Url("/page.html?again");
        m_views[1]->Navigate2(again.c_str());
        EXPECT_TRUE(CTestKit::PumpUntil(
            [&] { return !m_views[1]->completed.empty() && m_views[1]->completed.back() == again; },
            5000));
        CTestKit::PumpFor(300);
        EXPECT_EQ(m_server.Requests("/page.html"), fetched);
        EXPECT_EQ(g_log.size(), 1u);
        // the windows still answer
        RECT r = {0, 0, 0, 0};
        EXPECT_TRUE(::SendMessageTimeoutA(m_views[0]->Page(), WM_SIZE, 0, MAKELPARAM(640, 240),
                                          SMTO_NORMAL, 5000, NULL) != 0);
        EXPECT_TRUE(::GetClientRect(m_views[0]->Page(), &r));
    }

    CTestHttpServer m_server;
    AFX_HTMLENGINE_FACTORY m_old = NULL;
    CWnd m_parent;
    CTitledView* m_views[2] = {nullptr, nullptr};
};
} // namespace

TEST_F(HtmlEngineFault, ABadReadInTheCoreStopsTheEngineNotTheProgram)
{
    // where the fault struck (its kind as the platform reports it: under
    // the emulator a bad read may come as an illegal instruction)
    FaultAndCheck(BadRead, "at html_engine_fault_tests.exe+0x");
}
