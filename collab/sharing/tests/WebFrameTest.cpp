#include <winsock2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CLogFile.h"
#include "CNetsurfEngine.h"
#include "CPeerAddress.h"
#include "CScriptErrorSink.h"
#include "CTestHttpServer.h"
#include "CTestKit.h"
#include "CWebFrame.h"
#include "CWebPoolView.h"
#include "CWebShareFrame.h"
#include "CWebView.h"
#include "IWebLink.h"
#include "SharingResource.h"
#include "WebNotice.h"

namespace {

// No engine from the factory: the views take the framework's own engine
// without a browser, as where no browser is installed.
CHtmlEngine* NoBrowser(CHtmlView*) { return nullptr; }

// The relay: records every payload and, when given a peer, hands it on as
// the server and the peer's dispatcher would.
class CFakeLink : public IWebLink
{
public:
    bool SendRelay(const void* data, uint16_t length) override
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(p, p + length);
        if (peer)
            peer->OnPeerData(p, length);
        return true;
    }
    // The kinds sent, in order.
    std::vector<uint8_t> Kinds() const
    {
        std::vector<uint8_t> kinds;
        for (const auto& s : sent)
            kinds.push_back(s.at(0));
        return kinds;
    }
    std::vector<std::vector<uint8_t>> sent;
    IWebSharePane* peer = nullptr;
};

class WebFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = CHtmlView::SetEngineFactory(NoBrowser);
        LPCSTR cls =
            AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        ASSERT_TRUE(parent.CreateEx(0, cls, "web test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20,
                                    20, 640, 480, NULL, NULL));
    }
    void TearDown() override
    {
        parent.DestroyWindow(); // the frames and views free themselves
        CHtmlView::SetEngineFactory(m_old);
    }

    template <typename Frame>
    Frame* Make(IWebLink* link, bool leader)
    {
        Frame* f = new Frame;
        EXPECT_TRUE(f->CreatePage(&parent, link));
        f->SetControlRight(leader);
        return f;
    }

    static uint32_t IdOf(const std::vector<uint8_t>& record)
    {
        return record.size() >= 8
                   ? (record[4] | record[5] << 8 | record[6] << 16 | uint32_t(record[7]) << 24)
                   : 0;
    }

    CWnd parent;
    AFX_HTMLENGINE_FACTORY m_old = nullptr;
};

TEST_F(WebFrameTest, LeaderGoesAndTheFollowerShowsTheSame)
{
    CFakeLink toFollower, fromFollower;
    CWebFrame* follower = Make<CWebFrame>(&fromFollower, false);
    CWebFrame* leader = Make<CWebFrame>(&toFollower, true);
    toFollower.peer = follower;

    leader->GetBar().SetAddress("http://intranet/start");
    leader->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    CTestKit::PumpUntil([&] { return toFollower.sent.size() >= 5; }, 2000);
    // Close all, open, activate, the navigation, its completion.
    ASSERT_EQ((std::vector<uint8_t>{0x24, 0x21, 0x23, 0x20, 0x20}), toFollower.Kinds());
    const uint32_t id = IdOf(toFollower.sent[1]);
    EXPECT_EQ(id, IdOf(toFollower.sent[2]));
    EXPECT_EQ(id, leader->Tabs().GetCurTabId());
    EXPECT_EQ(1, leader->Tabs().GetTabCount());

    CTestKit::PumpUntil(
        [&] {
            return follower->Pool()->Find(id) &&
                   follower->Pool()->Find(id)->GetLastCompleted() == "http://intranet/start";
        },
        2000);
    CWebViewBase* seen = follower->Pool()->Find(id);
    ASSERT_NE(nullptr, seen);
    EXPECT_EQ(seen, follower->ActiveView());
    EXPECT_STREQ("http://intranet/start", seen->GetLocationURL());
    EXPECT_EQ(id, follower->Tabs().GetCurTabId());
    EXPECT_TRUE(fromFollower.sent.empty()); // a follower's navigation sends nothing

    // The bar follows the leader flag.
    EXPECT_TRUE(leader->GetBar().GetDlgItem(IDC_WEB_GO)->IsWindowEnabled());
    EXPECT_FALSE(follower->GetBar().GetDlgItem(IDC_WEB_GO)->IsWindowEnabled());
    EXPECT_FALSE(follower->GetBar().GetDlgItem(IDC_WEB_ADDRESS)->IsWindowEnabled());
    follower->SetControlRight(true);
    EXPECT_TRUE(follower->GetBar().GetDlgItem(IDC_WEB_ADDRESS)->IsWindowEnabled());
    follower->SetControlRight(false);

    // A second go starts over: the follower's old view goes back to its pool.
    leader->Go("http://intranet/two");
    CTestKit::PumpUntil(
        [&] {
            return follower->Tabs().GetTabCount() == 1 && follower->ActiveView() &&
                   follower->ActiveView()->GetTabId() != id;
        },
        2000);
    EXPECT_EQ(nullptr, follower->Pool()->Find(id));
    EXPECT_EQ(1u, follower->Pool()->LiveCount());
    EXPECT_EQ(seen, follower->ActiveView()); // the pooled view was taken again
}

TEST_F(WebFrameTest, ReplayTakesWholeRecordsAndIgnoresUnknownTabs)
{
    CFakeLink link;
    CWebShareFrame* board = Make<CWebShareFrame>(&link, false);
    std::vector<uint8_t> payload = CWebNotice::Tab(WEB_BASE_BOARD, WEB_OPEN, 77);
    std::vector<uint8_t> more = CWebNotice::Tab(WEB_BASE_BOARD, WEB_ACTIVATE, 77);
    payload.insert(payload.end(), more.begin(), more.end());
    const size_t whole = payload.size();
    payload.insert(payload.end(), {0x12, 0, 0, 0, 77}); // a close cut short
    EXPECT_EQ(whole, board->OnPeerData(payload.data(), payload.size()));
    ASSERT_NE(nullptr, board->ActiveView());
    EXPECT_EQ(77u, board->ActiveView()->GetTabId());
    EXPECT_EQ(77u, board->Tabs().GetCurTabId());

    // Records for tabs that have no view change nothing.
    NAV_FIELDS nav;
    nav.address = "http://elsewhere/";
    std::vector<uint8_t> other;
    ASSERT_TRUE(CWebNotice::Navigate(WEB_BASE_BOARD, 78, nav, 1000, other));
    std::vector<uint8_t> closeOther = CWebNotice::Tab(WEB_BASE_BOARD, WEB_CLOSE, 78);
    other.insert(other.end(), closeOther.begin(), closeOther.end());
    EXPECT_EQ(other.size(), board->OnPeerData(other.data(), other.size()));
    EXPECT_EQ(1, board->Tabs().GetTabCount());
    EXPECT_STRNE("http://elsewhere/", board->ActiveView()->GetLocationURL());

    // A record of the other frame's kinds is not the board's.
    std::vector<uint8_t> browsing = CWebNotice::CloseAll(WEB_BASE_BROWSING);
    EXPECT_EQ(0u, board->OnPeerData(browsing.data(), browsing.size()));
    EXPECT_EQ(1, board->Tabs().GetTabCount());

    std::vector<uint8_t> close = CWebNotice::Tab(WEB_BASE_BOARD, WEB_CLOSE, 77);
    EXPECT_EQ(close.size(), board->OnPeerData(close.data(), close.size()));
    EXPECT_EQ(0, board->Tabs().GetTabCount());
    EXPECT_EQ(0u, board->Pool()->LiveCount());
    EXPECT_EQ(1u, board->Pool()->PooledCount());
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(WebFrameTest, FollowersClicksAndKeysNeverReachThePage)
{
    CFakeLink link;
    CWebFrame* frame = Make<CWebFrame>(&link, true);
    frame->Go("http://intranet/");
    CWebView* view = static_cast<CWebView*>(frame->ActiveView());
    ASSERT_NE(nullptr, view);
    HWND inner = ::CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, view->m_hWnd,
                                 NULL, NULL, NULL);
    struct Case
    {
        UINT message;
        bool leader;
        bool swallowed;
    } cases[] = {
        {WM_RBUTTONDOWN, true, true},  {WM_RBUTTONUP, true, true},  {WM_RBUTTONDOWN, false, true},
        {WM_LBUTTONDOWN, false, true}, {WM_LBUTTONUP, false, true}, {WM_KEYDOWN, false, true},
        {WM_LBUTTONDOWN, true, false}, {WM_KEYDOWN, true, false},   {WM_MOUSEMOVE, false, false},
    };
    for (HWND target : {view->m_hWnd, inner}) {
        for (const Case& c : cases) {
            frame->SetControlRight(c.leader);
            view->SetClicked(false);
            MSG msg = {target, c.message, c.message == WM_KEYDOWN ? WPARAM('A') : 0,
                       MAKELPARAM(5, 5)};
            EXPECT_EQ(c.swallowed, view->PreTranslateMessage(&msg) != FALSE)
                << c.message << " " << c.leader;
            EXPECT_EQ(c.leader && c.message == WM_LBUTTONDOWN, view->WasClicked()) << c.message;
        }
    }
    // The same through the message loop: a follower's click leaves no trace.
    frame->SetControlRight(false);
    view->SetClicked(false);
    CTestKit::Click(view->m_hWnd, CPoint(20, 20));
    CTestKit::PumpPending();
    EXPECT_FALSE(view->WasClicked());
}

TEST_F(WebFrameTest, NewWindowsBecomeTabsOnEveryClient)
{
    CFakeLink toFollower, none;
    CWebFrame* follower = Make<CWebFrame>(&none, false);
    CWebFrame* leader = Make<CWebFrame>(&toFollower, true);
    toFollower.peer = follower;
    leader->Go("http://intranet/");
    CWebView* first = static_cast<CWebView*>(leader->ActiveView());
    ASSERT_NE(nullptr, first);
    const uint32_t firstId = first->GetTabId();

    // Without a click into the page the window is refused.
    LPDISPATCH disp = NULL;
    BOOL cancel = FALSE;
    first->OnNewWindow2(&disp, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(1, leader->Tabs().GetTabCount());

    first->SetClicked(true);
    cancel = FALSE;
    toFollower.sent.clear();
    first->OnNewWindow2(&disp, &cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ((std::vector<uint8_t>{0x21, 0x23}), toFollower.Kinds());
    const uint32_t secondId = IdOf(toFollower.sent[0]);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(2, leader->Tabs().GetTabCount());
    EXPECT_EQ(secondId, leader->Tabs().GetCurTabId());

    // With two tabs, the non-active one is closed before the new one opens.
    CWebView* second = static_cast<CWebView*>(leader->ActiveView());
    second->SetClicked(true);
    toFollower.sent.clear();
    cancel = FALSE;
    second->OnNewWindow2(&disp, &cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ((std::vector<uint8_t>{0x22, 0x21, 0x23}), toFollower.Kinds());
    EXPECT_EQ(firstId, IdOf(toFollower.sent[0]));
    const uint32_t thirdId = IdOf(toFollower.sent[1]);
    EXPECT_EQ(2, leader->Tabs().GetTabCount());
    EXPECT_EQ(thirdId, leader->Tabs().GetCurTabId());

    // The follower holds the same tabs, the new one active.
    EXPECT_EQ(2, follower->Tabs().GetTabCount());
    EXPECT_EQ(nullptr, follower->Pool()->Find(firstId));
    ASSERT_NE(nullptr, follower->ActiveView());
    EXPECT_EQ(thirdId, follower->ActiveView()->GetTabId());

    // A follower's pages open no windows.
    CWebView* followed = static_cast<CWebView*>(follower->ActiveView());
    followed->SetClicked(true);
    cancel = FALSE;
    followed->OnNewWindow2(&disp, &cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(WebFrameTest, TabStripChangesNeedTheLead)
{
    CFakeLink link;
    CWebFrame* frame = Make<CWebFrame>(&link, true);
    frame->Go("http://a/");
    CWebView* a = static_cast<CWebView*>(frame->ActiveView());
    ASSERT_NE(nullptr, a);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return a->GetLastCompleted() == "http://a/"; }, 2000));
    a->SetClicked(true);
    LPDISPATCH disp = NULL;
    BOOL cancel = FALSE;
    a->OnNewWindow2(&disp, &cancel);
    ASSERT_EQ(2, frame->Tabs().GetTabCount());
    const uint32_t aId = a->GetTabId(), bId = frame->Tabs().GetCurTabId();

    auto notify = [&](int code) {
        NMHDR h = {frame->Tabs().m_hWnd, IDC_WEB_TABS, static_cast<UINT>(code)};
        return frame->SendMessage(WM_NOTIFY, IDC_WEB_TABS, reinterpret_cast<LPARAM>(&h));
    };
    frame->SetControlRight(false);
    EXPECT_NE(0, notify(TCN_SELCHANGING));
    EXPECT_NE(0, notify(TABN_CLOSING));
    EXPECT_EQ(2, frame->Tabs().GetTabCount());

    frame->SetControlRight(true);
    EXPECT_EQ(0, notify(TCN_SELCHANGING));
    link.sent.clear();
    frame->Tabs().SelectTab(aId);
    notify(TCN_SELCHANGE);
    EXPECT_EQ(a, frame->ActiveView());
    ASSERT_EQ((std::vector<uint8_t>{0x23}), link.Kinds());
    EXPECT_EQ(aId, IdOf(link.sent[0]));
    CString address = frame->GetBar().GetAddress();
    EXPECT_STREQ("http://a/", address);

    link.sent.clear();
    EXPECT_EQ(0, notify(TABN_CLOSING));
    ASSERT_EQ((std::vector<uint8_t>{0x22}), link.Kinds());
    EXPECT_EQ(aId, IdOf(link.sent[0]));
    EXPECT_EQ(1, frame->Tabs().GetTabCount());
    EXPECT_EQ(bId, frame->Tabs().GetTabId(0));
}

TEST_F(WebFrameTest, BoardRecordsUseTheirOwnKinds)
{
    CFakeLink link;
    CWebShareFrame* board = Make<CWebShareFrame>(&link, true);
    board->OnGoCommand();
    EXPECT_EQ((std::vector<uint8_t>{0x14, 0x11, 0x13}),
              link.Kinds()); // the go command navigates nowhere
    link.sent.clear();
    board->OpenDocument("http://server/docs/page1.htm");
    CTestKit::PumpUntil([&] { return link.sent.size() >= 5; }, 2000);
    EXPECT_EQ((std::vector<uint8_t>{0x14, 0x11, 0x13, 0x10, 0x10}), link.Kinds());
    // Board pages open no windows, whoever clicked.
    CWebViewBase* view = board->ActiveView();
    ASSERT_NE(nullptr, view);
    view->SetClicked(true);
    LPDISPATCH disp = reinterpret_cast<LPDISPATCH>(1);
    BOOL cancel = FALSE;
    view->OnNewWindow2(&disp, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(nullptr, disp);
    // Without the lead nothing is sent.
    board->SetControlRight(false);
    link.sent.clear();
    board->OpenDocument("http://server/docs/page2.htm");
    CTestKit::PumpPending();
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(WebFrameTest, PagesKeepScriptErrorsQuiet)
{
    CWebViewBase::WriteBrowserSettings();
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Main", 0,
                              KEY_QUERY_VALUE, &key));
    char value[16] = {};
    DWORD size = sizeof value, type = 0;
    EXPECT_EQ(ERROR_SUCCESS,
              ::RegQueryValueExA(key, "Disable Script Debugger", NULL, &type, (BYTE*)value, &size));
    EXPECT_EQ(REG_SZ, type);
    EXPECT_STREQ("yes", value);
    size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key, "Error Dlg Displayed On Every Error", NULL,
                                                &type, (BYTE*)value, &size));
    EXPECT_STREQ("no", value);
    ::RegCloseKey(key);

    CScriptErrorSink* sink = CScriptErrorSink::Make();
    VARIANT result;
    ::VariantInit(&result);
    EXPECT_EQ(S_OK, sink->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, NULL, &result, NULL, NULL));
    IDispatch* again = NULL;
    EXPECT_EQ(S_OK, sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&again)));
    EXPECT_EQ(1u, again->Release());
    EXPECT_EQ(0u, sink->Release());
}

} // namespace

TEST_F(WebFrameTest, APeerOpensABoundedNumberOfTabs)
{
    CFakeLink link;
    CWebFrame* follower = Make<CWebFrame>(&link, false);
    const size_t bound = CWebFrameBase::MAX_PEER_TABS;
    std::vector<uint8_t> flood;
    for (uint32_t id = 1; id <= bound + 8; ++id) {
        std::vector<uint8_t> open = CWebNotice::Tab(WEB_BASE_BROWSING, WEB_OPEN, id);
        flood.insert(flood.end(), open.begin(), open.end());
    }
    EXPECT_EQ(flood.size(), follower->OnPeerData(flood.data(), flood.size()));
    EXPECT_EQ(static_cast<int>(bound), follower->Tabs().GetTabCount());
    EXPECT_EQ(bound, follower->Pool()->LiveCount());
    EXPECT_EQ(8u, follower->GetRefusedTabs());

    // A closed tab makes room for the next one.
    std::vector<uint8_t> close = CWebNotice::Tab(WEB_BASE_BROWSING, WEB_CLOSE, 1);
    std::vector<uint8_t> open = CWebNotice::Tab(WEB_BASE_BROWSING, WEB_OPEN, 9999);
    close.insert(close.end(), open.begin(), open.end());
    follower->OnPeerData(close.data(), close.size());
    EXPECT_NE(nullptr, follower->Pool()->Find(9999));
    EXPECT_EQ(static_cast<int>(bound), follower->Tabs().GetTabCount());
    EXPECT_EQ(8u, follower->GetRefusedTabs());
}

namespace {
CHtmlEngine* BuiltIn(CHtmlView* view) { return CNetsurfEngine::Factory(view); }

// A co-browsing frame that keeps the captions its tabs were given.
class CCaptionFrame : public CWebFrame
{
public:
    void OnViewTitle(CWebViewBase* view, const char* title) override
    {
        captions[view->GetTabId()] = title ? title : "";
        CWebFrame::OnViewTitle(view, title);
    }
    std::map<uint32_t, std::string> captions;
};

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        fclose(f);
    }
    return text;
}

// A file of the temporary folder named for this process.
std::string TempName(const char* stem, const char* extension)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + stem + std::to_string(GetCurrentProcessId()) + extension;
}

// The blue page of this computer that a peer's address names.
bool WriteLocalPage(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fputs("<body bgcolor=\"#0000ff\">a local file</body>", f);
    return fclose(f) == 0;
}

bool HasColour(HWND wnd, COLORREF c, int least)
{
    ::UpdateWindow(wnd);
    return CTestKit::Capture(wnd).Count(c) >= least;
}
} // namespace

// What a peer's navigation may open here: web pages only.
TEST(PeerAddress, OnlyWebPagesAreOpened)
{
    struct CASE
    {
        const char* address;
        size_t post;
        CPeerAddress::VERDICT verdict;
    } cases[] = {
        {"http://intranet/start", 0, CPeerAddress::OPEN},
        {"HTTPS://Store.example:8443/doc/1.html?x=1", 0, CPeerAddress::OPEN},
        {"about:blank", 0, CPeerAddress::OPEN},
        {"file:///C:/windows/win.ini", 0, CPeerAddress::LOCAL_FILE},
        {"FILE:C:\\boot.ini", 0, CPeerAddress::LOCAL_FILE},
        {"file://localhost/c:/x.html", 0, CPeerAddress::LOCAL_FILE},
        {"C:\\Users\\me\\secret.html", 0, CPeerAddress::LOCAL_FILE},
        {"c:/x.html", 0, CPeerAddress::LOCAL_FILE},
        {"\\\\peerhost\\share\\page.html", 0, CPeerAddress::NETWORK_SHARE},
        {"//peerhost/share/page.html", 0, CPeerAddress::NETWORK_SHARE},
        {"file://peerhost/share/page.html", 0, CPeerAddress::NETWORK_SHARE},
        {"file:\\\\peerhost\\share", 0, CPeerAddress::NETWORK_SHARE},
        {"data:text/html,<h1>x</h1>", 0, CPeerAddress::NOT_WEB},
        {"javascript:alert(1)", 0, CPeerAddress::NOT_WEB},
        {"ftp://host/x", 0, CPeerAddress::NOT_WEB},
        {"http:///C:/x.html", 0, CPeerAddress::NOT_WEB},
        {"http:\\\\peerhost\\share", 0, CPeerAddress::NOT_WEB},
        {" http://intranet/", 0, CPeerAddress::NOT_WEB},
        {"http://intra\nnet/", 0, CPeerAddress::NOT_WEB},
        {"about:config", 0, CPeerAddress::NOT_WEB},
        {"http://intranet/form", 20000, CPeerAddress::POST_DATA},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(c.verdict, CPeerAddress::Check(c.address, c.post)) << c.address;
    EXPECT_EQ("a\?b", CPeerAddress::Printable("a\nb"));
    EXPECT_EQ(203u, CPeerAddress::Printable(std::string(5000, 'x')).size());
}

// A peer's co-browsing and board records open only web pages on the
// follower: the others are not navigated to, the view shows the address
// and why it was not opened, and the log has it. The leader's own typed
// address still opens a local file.
TEST_F(WebFrameTest, APeersLocalAddressesAreRefusedShownAndLogged)
{
    CHtmlView::SetEngineFactory(BuiltIn);
    CTestHttpServer http;
    ASSERT_TRUE(http.Start());
    http.Serve("/ok.html", "text/html", "<body bgcolor=\"#00ff00\">ok</body>");
    const std::string tag = std::to_string(GetCurrentProcessId());
    const std::string local = TempName("halvern-local-", ".html");
    ASSERT_TRUE(WriteLocalPage(local));
    const std::string logPath = TempName("halvern-weblog-", ".log");
    CLogFile log(CLogFile::LOG_FILE, 0, logPath.c_str(), 0);

    CFakeLink toFollower, toBoard, none;
    CWebFrame* follower = Make<CWebFrame>(&none, false);
    CWebShareFrame* board = Make<CWebShareFrame>(&none, false);
    follower->SetLog(&log);
    board->SetLog(&log);
    CWebFrame* leader = Make<CWebFrame>(&toFollower, true);
    toFollower.peer = follower;

    // the leader's own typed address opens his local file
    leader->Go(local.c_str());
    ASSERT_NE(nullptr, leader->ActiveView());
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] { return HasColour(leader->ActiveView()->m_hWnd, RGB(0, 0, 255), 10000); }, 20000));
    CWebViewBase* seen = follower->ActiveView();
    ASSERT_NE(nullptr, seen);
    const uint32_t tab = seen->GetTabId();
    // ... which the follower does not open
    EXPECT_NE(std::string::npos, seen->GetRefused().find("halvern-local-" + tag))
        << seen->GetRefused();
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return HasColour(seen->m_hWnd, RGB(0x80, 0, 0), 20); }, 5000));
    EXPECT_FALSE(HasColour(seen->m_hWnd, RGB(0, 0, 255), 1));

    // the others' kinds of address, sent as records
    struct CASE
    {
        std::string address;
        size_t post;
        const char* why;
    } cases[] = {
        {"file:///" + local, 0, "a file of this computer"},
        {"\\\\127.0.0.1\\c$\\windows\\win.ini", 0, "a network share"},
        {"file://127.0.0.1/share/x.html", 0, "a network share"},
        {"data:text/html,<body bgcolor=%230000ff>", 0, "not a web page"},
        {http.Url("/ok.html"), 20000, "form data to post"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address);
        for (CWebFrameBase* frame :
             {static_cast<CWebFrameBase*>(follower), static_cast<CWebFrameBase*>(board)}) {
            const uint8_t base = frame == follower ? WEB_BASE_BROWSING : WEB_BASE_BOARD;
            if (frame == board && !board->Pool()->Find(tab)) {
                std::vector<uint8_t> open = CWebNotice::Tab(base, WEB_OPEN, tab);
                std::vector<uint8_t> activate = CWebNotice::Tab(base, WEB_ACTIVATE, tab);
                board->OnPeerData(open.data(), open.size());
                board->OnPeerData(activate.data(), activate.size());
            }
            NAV_FIELDS nav;
            nav.address = c.address;
            nav.post.assign(c.post, 'p');
            std::vector<uint8_t> record;
            ASSERT_TRUE(CWebNotice::Navigate(base, tab, nav, IWebLink::MAX_PAYLOAD, record));
            EXPECT_EQ(record.size(), frame->OnPeerData(record.data(), record.size()));
            CWebViewBase* view = frame->Pool()->Find(tab);
            ASSERT_NE(nullptr, view);
            EXPECT_EQ(CPeerAddress::Printable(c.address), view->GetRefused());
            CTestKit::PumpFor(200);
            EXPECT_FALSE(HasColour(view->m_hWnd, RGB(0, 0, 255), 1));
            EXPECT_TRUE(HasColour(view->m_hWnd, RGB(0x80, 0, 0), 20));
            // its tab says so (the frame's text is the shown tab's caption)
            char caption[64] = "";
            ::GetWindowTextA(frame->m_hWnd, caption, sizeof caption);
            EXPECT_STREQ("未打开的地址", caption);
            const std::string logged = ReadFile(logPath);
            EXPECT_NE(std::string::npos,
                      logged.find(std::string("a peer's address was not opened (") + c.why +
                                  "): " + CPeerAddress::Printable(c.address)))
                << logged;
        }
    }
    EXPECT_EQ(0, http.Requests("/ok.html")); // the post went nowhere

    // a web page from the peer opens, and the refusal goes
    leader->Go(http.Url("/ok.html").c_str());
    CWebViewBase* next = follower->ActiveView();
    ASSERT_NE(nullptr, next);
    EXPECT_TRUE(next->GetRefused().empty());
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return HasColour(next->m_hWnd, RGB(0, 255, 0), 10000); }, 20000));
    http.Stop();
    DeleteFileA(local.c_str());
}

// A shared document's address came from the participant who listed it:
// opened on the board of the one who double-clicks its row, a local file
// or a share shows nothing of itself, the tab says why, the log has it, and
// the room is told of an empty tab only; a web document opens and goes on.
TEST_F(WebFrameTest, ASharedDocumentsAddressIsCheckedAsAPeersNavigationIs)
{
    CHtmlView::SetEngineFactory(BuiltIn);
    CTestHttpServer http;
    ASSERT_TRUE(http.Start());
    http.Serve("/deck.html", "text/html", "<body bgcolor=\"#00ff00\">deck</body>");
    const std::string local = TempName("halvern-doc-", ".html");
    ASSERT_TRUE(WriteLocalPage(local));
    const std::string logPath = TempName("halvern-doclog-", ".log");
    DeleteFileA(logPath.c_str());
    CLogFile log(CLogFile::LOG_FILE, 0, logPath.c_str(), 0);

    CFakeLink room;
    CWebShareFrame* board = Make<CWebShareFrame>(&room, true);
    board->SetLog(&log);
    struct CASE
    {
        std::string address;
        const char* why;
    } cases[] = {
        {"file:///" + local, "a file of this computer"},
        {local, "a file of this computer"},
        {"\\\\127.0.0.1\\c$\\windows\\win.ini", "a network share"},
        {"file://127.0.0.1/share/x.html", "a network share"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.address);
        room.sent.clear();
        board->OpenDocument(c.address.c_str());
        CTestKit::PumpFor(300);
        const std::vector<uint8_t> kinds = room.Kinds();
        ASSERT_GE(kinds.size(), 3u);
        EXPECT_EQ((std::vector<uint8_t>{0x14, 0x11, 0x13}),
                  std::vector<uint8_t>(kinds.begin(), kinds.begin() + 3));
        for (const std::vector<uint8_t>& record : room.sent)
            EXPECT_EQ(std::string::npos, std::string(record.begin(), record.end()).find(c.address))
                << "the address went to the room";
        CWebViewBase* view = board->ActiveView();
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(CPeerAddress::Printable(c.address), view->GetRefused());
        EXPECT_FALSE(HasColour(view->m_hWnd, RGB(0, 0, 255), 1));
        EXPECT_TRUE(HasColour(view->m_hWnd, RGB(0x80, 0, 0), 20));
        char caption[64] = "";
        ::GetWindowTextA(board->m_hWnd, caption, sizeof caption);
        EXPECT_STREQ("未打开的地址", caption);
        EXPECT_NE(std::string::npos,
                  ReadFile(logPath).find(std::string("a peer's address was not opened (") + c.why +
                                         "): " + CPeerAddress::Printable(c.address)));
    }

    room.sent.clear();
    board->OpenDocument(http.Url("/deck.html").c_str());
    CWebViewBase* view = board->ActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->GetRefused().empty());
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return HasColour(view->m_hWnd, RGB(0, 255, 0), 10000); }, 20000));
    const std::vector<uint8_t> kinds = room.Kinds();
    EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), 0x10)) << "the address went on";
    http.Stop();
    DeleteFileA(local.c_str());
}

// A tab opened right after "close all" starts empty: the view of the tab
// before (taken again from the pool) neither shows its old page nor gives
// the new tab its old caption, on the leader and on the follower.
TEST_F(WebFrameTest, ANewTabAfterCloseAllShowsNothingOfTheTabBefore)
{
    CHtmlView::SetEngineFactory(BuiltIn);
    CTestHttpServer http;
    ASSERT_TRUE(http.Start());
    http.Serve("/red.html", "text/html",
               "<title>Alpha page</title><body bgcolor=\"#ff0000\">red</body>");
    http.Hang("/slow.html");
    CFakeLink toFollower, none;
    CCaptionFrame* follower = Make<CCaptionFrame>(&none, false);
    CCaptionFrame* leader = Make<CCaptionFrame>(&toFollower, true);
    toFollower.peer = follower;

    leader->Go(http.Url("/red.html").c_str());
    for (CCaptionFrame* frame : {leader, follower}) {
        ASSERT_NE(nullptr, frame->ActiveView());
        const uint32_t id = frame->ActiveView()->GetTabId();
        EXPECT_TRUE(CTestKit::PumpUntil(
            [&] {
                return frame->captions[id] == "Alpha page" &&
                       HasColour(frame->ActiveView()->m_hWnd, RGB(255, 0, 0), 10000);
            },
            20000));
    }
    CWebViewBase* old = leader->ActiveView();

    // close all and a new tab whose page takes its time
    leader->Go(http.Url("/slow.html").c_str());
    CTestKit::PumpFor(1500);
    for (CCaptionFrame* frame : {leader, follower}) {
        SCOPED_TRACE(frame == leader ? "leader" : "follower");
        CWebViewBase* view = frame->ActiveView();
        ASSERT_NE(nullptr, view);
        const uint32_t id = view->GetTabId();
        EXPECT_EQ(1, frame->Tabs().GetTabCount());
        EXPECT_EQ(0u, frame->captions.count(id)) << frame->captions[id];
        EXPECT_FALSE(HasColour(view->m_hWnd, RGB(255, 0, 0), 1));
    }
    EXPECT_EQ(old, leader->ActiveView()); // the pooled view was taken again
    http.Stop();
}
