// Co-browsing between installed clients on the stand-in server of this
// process: the leader opens a page of a local HTTP server in the co-browsing
// page, every follower's view shows it (its pixels read off the screen), the
// leader follows a link and the followers follow, a file of the leader's
// computer is refused by the followers (shown and logged), a participant
// who comes late is shown the page open now, a page nested too deep
// shows with the band that says so, a page of 300,000 unclosed elements
// loads with every client answering throughout, and a web page's frame and
// picture naming files of this computer show nothing. The followers read
// different languages: pictures of the refusal and the band in each are
// saved.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "CTestHttpServer.h"
#include "ClientWindowKit.h"
#include "TwoClientMeeting.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;

enum : int {
    ID_PAGE_BROWSING = 32814,
    ID_BROADCAST = 2050,
    ID_LEFT_CONTROL = 1004,
    ID_WEB_TABS = 12345,
    ID_WEB_ADDRESS = 2067,
    ID_WEB_GO = 32815,
};

const char* const PAGE_ONE =
    "<html><head><meta charset=\"gbk\"><title>协同浏览</title></head>"
    "<body style=\"margin:0\"><a href=\"/two.html\"><img src=\"/red.bmp\" width=\"200\" "
    "height=\"120\"></a><h1><font color=\"#0000ff\" size=\"7\">会议 WWW</font></h1>"
    "<table border=\"1\"><tr><td>一</td><td>二</td></tr></table></body></html>";
const char* const PAGE_TWO = "<body bgcolor=\"#00ff00\"><p>第二页 second page</p></body>";

// A page nested deeper than the views' engine goes (its text in blue).
std::string DeepPage()
{
    std::string page = "<html><body>";
    for (int i = 0; i < 300; ++i)
        page += "<div>";
    return page + "<font color=\"#0000ff\" size=\"7\">WWW</font></body></html>";
}

bool IsBlue(COLORREF c) { return c == RGB(0, 0, 255); }
// The heading of a refused address, and the band under a page cut short.
bool IsRefusalHeading(COLORREF c) { return c == RGB(0x80, 0, 0); }
bool IsCutBand(COLORREF c) { return c == RGB(0xFF, 0xF4, 0xC0); }
bool IsGreen(COLORREF c) { return c == RGB(0, 255, 0); }

// The caption of the co-browsing tab shown (the page's own text).
std::wstring Caption(HWND browsing)
{
    wchar_t text[512] = L"";
    if (browsing)
        GetWindowTextW(browsing, text, 512);
    return text;
}

std::string Narrow(const std::wstring& text)
{
    char out[1024] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out, sizeof out, NULL, NULL);
    return out;
}

HWND Descendant(HWND top, int id)
{
    for (HWND wnd : Controls(top, id))
        return wnd;
    return nullptr;
}

class BrowsingEndToEnd : public TwoClientMeeting
{
protected:
    void SetUp() override
    {
        TwoClientMeeting::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(http.Start());
        http.Serve("/one.html", "text/html; charset=gbk", PAGE_ONE);
        http.Serve("/two.html", "text/html", PAGE_TWO);
        http.Serve("/red.bmp", "image/bmp", CTestHttpServer::SolidBmp(40, 24, RGB(255, 0, 0)));
        http.Serve("/deep.html", "text/html", DeepPage());
        // alice reads English, the host and carol Chinese
        alice.SetIni("Language", "1252");
        ASSERT_TRUE(host.Start("127.0.0.1 \"Room two\" 2 host pw"));
        ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
        hostFrame = MainWindow(host, "参与人数2", kStartMs);
        aliceFrame = MainWindow(alice, "participants 2", kStartMs);
        ASSERT_NE(nullptr, hostFrame) << Describe(host);
        ASSERT_NE(nullptr, aliceFrame) << Describe(alice);
    }
    void TearDown() override
    {
        carol.Stop();
        http.Stop();
        TwoClientMeeting::TearDown();
    }

    // What a client's co-browsing page shows: pixels of the colour matched.
    int Shown(HWND frame, bool (*match)(COLORREF))
    {
        HWND page = ShownHtmlPage(FrameOfTabs(frame, ID_WEB_TABS));
        return page ? CountShown(frame, page, match) : 0;
    }

    CTestHttpServer http;
    HalvernProcess carol;
    HWND hostFrame = nullptr, aliceFrame = nullptr;
};

} // namespace

TEST_F(BrowsingEndToEnd, TheLeadersWebPagesShowInEveryViewAndAFileOfHisIsRefused)
{
    for (HWND frame : {hostFrame, aliceFrame})
        Command(frame, ID_PAGE_BROWSING);
    HWND hostBrowsing = FrameOfTabs(hostFrame, ID_WEB_TABS);
    ASSERT_NE(nullptr, hostBrowsing) << "no co-browsing page";
    HWND address = Descendant(hostBrowsing, ID_WEB_ADDRESS);
    ASSERT_NE(nullptr, address);

    // The host takes the meeting control (granted at once in this room),
    // which makes him the pages' leader.
    HWND broadcast = Control(hostFrame, ID_BROADCAST);
    ASSERT_NE(nullptr, broadcast);
    PostMessageA(GetParent(broadcast), WM_COMMAND, MAKEWPARAM(ID_LEFT_CONTROL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(address) != FALSE; }, 30000))
        << "the address field stays disabled\n"
        << Describe(host);

    // He opens the page; alice's view shows its picture and its text.
    const std::string one = http.Url("/one.html");
    SetWindowTextA(address, one.c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    int red = 0, blue = 0;
    EXPECT_TRUE(WaitUntil([&] { return (red = Shown(hostFrame, IsRed)) > 20000; }, 60000))
        << red << " red pixels in the host's view\n"
        << Describe(host);
    EXPECT_TRUE(WaitUntil(
        [&] {
            red = Shown(aliceFrame, IsRed);
            blue = Shown(aliceFrame, IsBlue);
            return red > 20000 && blue > 100;
        },
        60000))
        << red << " red and " << blue << " blue pixels in alice's view\n"
        << Describe(alice);
    HWND aliceBrowsing = FrameOfTabs(aliceFrame, ID_WEB_TABS);
    ASSERT_NE(nullptr, aliceBrowsing);
    std::wstring caption;
    EXPECT_TRUE(WaitUntil([&] { return (caption = Caption(aliceBrowsing)) == L"协同浏览"; }, 30000))
        << "alice's tab caption is \"" << Narrow(caption) << "\"";

    // The host clicks the linked picture; alice's view follows to page two.
    HWND hostPage = ShownHtmlPage(hostBrowsing);
    ASSERT_NE(nullptr, hostPage);
    PostMessageA(hostPage, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 50));
    PostMessageA(hostPage, WM_LBUTTONUP, 0, MAKELPARAM(60, 50));
    int green = 0;
    EXPECT_TRUE(WaitUntil([&] { return (green = Shown(aliceFrame, IsGreen)) > 50000; }, 60000))
        << green << " green pixels in alice's view\n"
        << Describe(alice);
    EXPECT_EQ(1, http.Requests("/two.html") >= 2 ? 1 : 0) << "both clients fetch the page";

    // His own typed address may open a file of his computer; the record of
    // it that reaches alice opens nothing there: her view says which address
    // was not opened and why (its dark red heading), in place of the page,
    // and her log has it.
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string local = std::string(folder) + "halvern-e2e-local-" +
                              std::to_string(GetCurrentProcessId()) + ".html";
    FILE* f = fopen(local.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("<body bgcolor=\"#0000ff\"><p>a file of this computer</p></body>", f);
    fclose(f);
    SetWindowTextA(address, local.c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return (blue = Shown(hostFrame, IsBlue)) > 20000; }, 60000))
        << blue << " blue pixels in the host's view\n"
        << Describe(host);
    int refusal = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            refusal = CountShown(aliceFrame, aliceBrowsing, IsRefusalHeading);
            green = CountShown(aliceFrame, aliceBrowsing, IsGreen);
            return refusal > 20 && green == 0;
        },
        60000))
        << refusal << " heading and " << green << " green pixels in alice's view\n"
        << Describe(alice);
    // its tab says so, in English
    EXPECT_TRUE(WaitUntil(
        [&] { return (caption = Caption(aliceBrowsing)) == L"Address not opened"; }, 30000))
        << "alice's tab caption is \"" << Narrow(caption) << "\"";
    // the picture of it, in English
    Picture refused = SavePicture(aliceFrame, aliceBrowsing, "browsing-refused-en");
    EXPECT_GT(refused.Count(IsRefusalHeading), 20);
    EXPECT_EQ(0, refused.Count(IsBlue));
    std::string log;
    EXPECT_TRUE(WaitUntil(
        [&] {
            log = alice.ReadFile("Quillet.log");
            return log.find("co-browsing: a peer's address was not opened (a file of this "
                            "computer): file:///") != std::string::npos;
        },
        10000))
        << log;

    // His next web page shows in her view again, in place of the refusal.
    const std::string two = http.Url("/two.html");
    SetWindowTextA(address, two.c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            green = Shown(aliceFrame, IsGreen);
            refusal = CountShown(aliceFrame, aliceBrowsing, IsRefusalHeading);
            return green > 50000 && refusal == 0;
        },
        60000))
        << green << " green and " << refusal << " heading pixels in alice's view\n"
        << Describe(alice);
    // and its tab no longer says an address was refused
    EXPECT_TRUE(WaitUntil(
        [&] {
            caption = Caption(aliceBrowsing);
            return !caption.empty() && caption != L"Address not opened" && caption != L"Opening...";
        },
        30000))
        << "alice's tab caption is \"" << Narrow(caption) << "\"";

    // Carol comes late and is shown the page open now.
    std::string error;
    ASSERT_TRUE(InstallClient(carol, "halvern_e2e_carol", config.version, server->GetPort(),
                              server->FileStore() ? server->FileStore()->GetPort() : 0, &error))
        << error;
    ASSERT_TRUE(carol.Start("127.0.0.1 \"Room two\" 2 carol c"));
    HWND carolFrame = MainWindow(carol, "参与人数3", kStartMs);
    ASSERT_NE(nullptr, carolFrame) << Describe(carol);
    Command(carolFrame, ID_PAGE_BROWSING);
    EXPECT_TRUE(WaitUntil([&] { return (green = Shown(carolFrame, IsGreen)) > 50000; }, 60000))
        << green << " green pixels in carol's view\n"
        << Describe(carol);

    // The file again: carol refuses it as alice did, in Chinese.
    SetWindowTextA(address, local.c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    HWND carolBrowsing = FrameOfTabs(carolFrame, ID_WEB_TABS);
    ASSERT_NE(nullptr, carolBrowsing);
    EXPECT_TRUE(WaitUntil(
        [&] { return (refusal = CountShown(carolFrame, carolBrowsing, IsRefusalHeading)) > 20; },
        60000))
        << refusal << " heading pixels in carol's view\n"
        << Describe(carol);
    EXPECT_TRUE(
        WaitUntil([&] { return (caption = Caption(carolBrowsing)) == L"未打开的地址"; }, 30000))
        << "carol's tab caption is \"" << Narrow(caption) << "\"";
    refused = SavePicture(carolFrame, carolBrowsing, "browsing-refused-zh");
    EXPECT_GT(refused.Count(IsRefusalHeading), 20);
    EXPECT_EQ(0, refused.Count(IsBlue));
    DeleteFileA(local.c_str());

    // A page nested deeper than the engine goes shows, with the band along
    // the view's foot that says so in each one's language.
    const std::string deep = http.Url("/deep.html");
    SetWindowTextA(address, deep.c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    const struct
    {
        HalvernProcess* who;
        HWND frame;
        const char* picture;
    } readers[] = {{&alice, aliceFrame, "browsing-cut-en"},
                   {&carol, carolFrame, "browsing-cut-zh"}};
    int oneLine[2] = {0, 0}; // the band of one line in each reader's view
    for (int i = 0; i < 2; ++i) {
        const auto& r = readers[i];
        SCOPED_TRACE(r.picture);
        int band = 0;
        EXPECT_TRUE(WaitUntil([&] { return (band = Shown(r.frame, IsCutBand)) > 3000; }, 60000))
            << band << " band pixels\n"
            << Describe(*r.who);
        HWND page = ShownHtmlPage(FrameOfTabs(r.frame, ID_WEB_TABS));
        ASSERT_NE(nullptr, page);
        Picture cut = SavePicture(r.frame, page, r.picture);
        oneLine[i] = cut.Count(IsCutBand);
        EXPECT_GT(oneLine[i], 3000);
        EXPECT_EQ(0, cut.Count(IsRefusalHeading));
    }

    // 300,000 unclosed elements (900 KB; they held a client's window for a
    // minute in one message): every client's window answers throughout the
    // load, and the page shows cut, its band of two lines (nested too deep,
    // too many elements).
    std::string unclosed = "<!DOCTYPE html><html><head><title>unclosed</title></head><body>";
    for (int i = 0; i < 300000; ++i)
        unclosed += "<i>x";
    http.Serve("/unclosed.html", "text/html", unclosed + "</body></html>");
    SetWindowTextA(address, http.Url("/unclosed.html").c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    // how long a client's window takes to answer a message
    auto answer = [](HWND frame) {
        const DWORD start = GetTickCount();
        DWORD_PTR result = 0;
        SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 180000, &result);
        return GetTickCount() - start;
    };
    DWORD longest[3] = {0, 0, 0};
    int bands[2] = {0, 0};
    EXPECT_TRUE(WaitUntil(
        [&] {
            longest[2] = std::max(longest[2], answer(hostFrame));
            bool all = true;
            for (int i = 0; i < 2; ++i) {
                longest[i] = std::max(longest[i], answer(readers[i].frame));
                bands[i] = Shown(readers[i].frame, IsCutBand);
                all = all && bands[i] > oneLine[i] * 3 / 2;
            }
            return all;
        },
        300000))
        << bands[0] << " and " << bands[1] << " band pixels\n"
        << Describe(alice) << Describe(carol);
    // Each step of the engine is short (well under a second here); on a
    // loaded machine under emulation a client's answer waited up to
    // LONGEST_SEEN ms.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(longest[i], 8000u) << (i == 2 ? "the host" : readers[i].picture);

    // A web page whose frame and picture name files of this computer shows
    // neither, in any client (its own text shows), and each log names the
    // picture refused.
    const std::string greenPicture =
        std::string(folder) + "halvern-e2e-green-" + std::to_string(GetCurrentProcessId()) + ".bmp";
    const std::string greenPage = std::string(folder) + "halvern-e2e-green-" +
                                  std::to_string(GetCurrentProcessId()) + ".html";
    const std::string bmp = CTestHttpServer::SolidBmp(40, 24, RGB(0, 255, 0));
    f = fopen(greenPicture.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(bmp.data(), 1, bmp.size(), f);
    fclose(f);
    f = fopen(greenPage.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("<body bgcolor=\"#00ff00\"><p>a file of this computer</p></body>", f);
    fclose(f);
    auto fileAddress = [](std::string path) {
        std::replace(path.begin(), path.end(), '\\', '/');
        return "file:///" + path;
    };
    http.Serve("/local-files.html", "text/html",
               "<html><body><h1><font color=\"#0000ff\" size=\"7\">WWW</font></h1><img src=\"" +
                   fileAddress(greenPicture) + "\" width=\"200\" height=\"120\"><iframe src=\"" +
                   fileAddress(greenPage) +
                   "\" width=\"300\" height=\"150\"></iframe></body></html>");
    SetWindowTextA(address, http.Url("/local-files.html").c_str());
    PostMessageA(hostBrowsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    const struct
    {
        HalvernProcess* who;
        HWND frame;
        const char* name;
    } viewers[] = {
        {&host, hostFrame, "host"}, {&alice, aliceFrame, "alice"}, {&carol, carolFrame, "carol"}};
    for (const auto& v : viewers) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(WaitUntil([&] { return (blue = Shown(v.frame, IsBlue)) > 100; }, 120000))
            << blue << " blue pixels\n"
            << Describe(*v.who);
        EXPECT_TRUE(WaitUntil(
            [&] {
                log = v.who->ReadFile("Quillet.log");
                return log.find("named the local address " + fileAddress(greenPicture)) !=
                       std::string::npos;
            },
            30000))
            << log;
        // nothing green comes later either
        EXPECT_FALSE(WaitUntil([&] { return Shown(v.frame, IsGreen) > 0; }, 3000));
    }
    DeleteFileA(greenPicture.c_str());
    DeleteFileA(greenPage.c_str());
}
