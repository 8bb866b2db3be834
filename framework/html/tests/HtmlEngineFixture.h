// The fixture of the built-in HTML engine's tests: a view recording the
// browser control's events in a window of its own, pages served by a local
// HTTP server, and the program's texts in one language.
#pragma once
#include "CHtmlView.h"
#include "CNetsurfEngine.h"
#include "CNetsurfFetcher.h"
#include "CTestHttpServer.h"
#include "CTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

const COLORREF RED = RGB(255, 0, 0);
const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF GREEN = RGB(0, 255, 0);

class CRecordingView : public CHtmlView
{
public:
    std::vector<std::string> before, navigated, completed, titles;
    std::vector<int> completedHeights;
    std::function<bool(const std::string&)> cancelIf;
    std::function<LPDISPATCH()> newWindow;
    int newWindows = 0;
    BOOL canBack = FALSE;

    void OnBeforeNavigate2(LPCSTR url, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* cancel) override
    {
        before.push_back(url);
        if (cancelIf && cancelIf(url))
            *cancel = TRUE;
    }
    void OnNavigateComplete2(LPCSTR url) override { navigated.push_back(url); }
    void OnDocumentComplete(LPCSTR url) override
    {
        completed.push_back(url);
        // how tall the page is laid out when it is reported complete
        auto* e = dynamic_cast<CNetsurfEngine*>(GetEngine());
        completedHeights.push_back(e ? e->GetExtent().cy : -1);
    }
    void OnTitleChange(LPCSTR text) override { titles.push_back(text); }
    void OnCommandStateChange(long command, BOOL enable) override
    {
        if (command == CSC_NAVIGATEBACK)
            canBack = enable;
    }
    void OnNewWindow2(LPDISPATCH* disp, BOOL* cancel) override
    {
        ++newWindows;
        if (newWindow)
            *disp = newWindow();
        else
            *cancel = TRUE;
    }
    HWND Page() const
    {
        auto* e = dynamic_cast<CNetsurfEngine*>(GetEngine());
        return e ? e->GetPageWindow() : NULL;
    }
    bool Completed(const std::string& url) const
    {
        for (const std::string& c : completed)
            if (c == url)
                return true;
        return false;
    }
    bool HasTitle(const std::string& t) const { return !titles.empty() && titles.back() == t; }
};

// The built-in engine, as the views' engine factory.
CHtmlEngine* BuiltIn(CHtmlView* view);

class HtmlEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        // a server that never answers is given up after 4 s, a page over 4 MB refused
        CNetsurfFetcher::Get().SetLimits(4000, 4u << 20);
        m_old = CHtmlView::SetEngineFactory(BuiltIn);
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "html", WS_POPUP | WS_VISIBLE, 0,
                                      0, 640, 480, NULL, NULL));
        m_view = MakeView(CRect(0, 0, 640, 480), 1);
        ASSERT_NE(m_view, nullptr);
        ASSERT_NE(m_view->Page(), (HWND)NULL);
    }
    void TearDown() override
    {
        CHtmlView::SetEngineFactory(m_old);
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
        m_server.Stop();
    }
    CRecordingView* MakeView(const CRect& r, UINT id)
    {
        CRecordingView* view = new CRecordingView;
        if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, r, &m_parent, id))
            return nullptr;
        return view;
    }
    // Opens the address and waits until the view reports it complete.
    bool Open(CRecordingView* view, const std::string& url, DWORD ms = 20000)
    {
        view->Navigate2(url.c_str());
        return CTestKit::PumpUntil([&] { return view->Completed(url) && !view->GetBusy(); }, ms);
    }
    // How a window of the page's thread answered while a page loaded.
    struct ANSWERS
    {
        int count = 0;         // messages answered
        DWORD longestGap = 0;  // the longest wait for an answer, ms
        DWORD longestBusy = 0; // the thread's processor time in its busiest wait, ms
    };
    // Opens the address as Open does, while a window of the same thread is
    // sent messages from another (CAnswerProbe); how it answered meanwhile
    // is given back.
    bool OpenAnswering(CRecordingView* view, const std::string& url, ANSWERS* answers,
                       DWORD ms = 60000);
    CNetsurfEngine* Engine(CRecordingView* view)
    {
        return dynamic_cast<CNetsurfEngine*>(view->GetEngine());
    }
    int Count(CRecordingView* view, COLORREF c)
    {
        ::UpdateWindow(view->Page());
        return CTestKit::Capture(view->Page()).Count(c);
    }

    CTestHttpServer m_server;
    AFX_HTMLENGINE_FACTORY m_old = NULL;
    CWnd m_parent;
    CRecordingView* m_view = nullptr;
};

// The program's texts in one language, as its language files give them.
class CTextHost : public IHtmlEngineHost
{
public:
    std::map<HTML_NOTICE, std::string> texts;
    std::vector<std::string> lines;
    std::string NoticeText(HTML_NOTICE which) const override
    {
        auto it = texts.find(which);
        return it == texts.end() ? std::string() : it->second;
    }
    void Log(const char* line) override { lines.push_back(line); }
};
