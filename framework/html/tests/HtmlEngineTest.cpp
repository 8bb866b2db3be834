// The built-in HTML engine behind CHtmlView: pages from a local HTTP server
// and from file paths drawn into the view (read back as pixels), links
// followed with the browser control's events, and bad pages answered with a
// page that says what went wrong.
#include "HtmlEngineFixture.h"

#include "CHtmlView.h"
#include "CNetsurfBitmap.h"
#include "CNetsurfEngine.h"
#include "CNetsurfFetcher.h"
#include "CNetsurfGuard.h"
#include "CNetsurfNotices.h"
#include "CNetsurfScheduler.h"
#include "CTestHttpServer.h"
#include "CTestKit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The title of the engine's error page (code page 936 text).
const char* const ERROR_TITLE = "页面无法显示 (The page cannot be shown)";

// A PNG file: the rows' pixels (filter byte 0 is added to each row) in
// one IDAT chunk, with the chunks given between IHDR and IDAT (PLTE, tRNS).
std::string Png(int w, int h, int colourType, const std::string& pixels,
                const std::vector<std::pair<std::string, std::string>>& chunks = {})
{
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string typed = type + data;
        const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                                uInt(typed.size()));
        return be32(uint32_t(data.size())) + typed + be32(uint32_t(crc));
    };
    const size_t rowBytes = pixels.size() / h;
    std::string raw;
    for (int y = 0; y < h; ++y)
        raw += '\0' + pixels.substr(y * rowBytes, rowBytes);
    std::string packed(compressBound(uLong(raw.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(packedSize);
    std::string png = "\x89PNG\r\n\x1a\n";
    png += chunk("IHDR", be32(w) + be32(h) + std::string{8, char(colourType), 0, 0, 0});
    for (const auto& c : chunks)
        png += chunk(c.first, c.second);
    return png + chunk("IDAT", packed) + chunk("IEND", "");
}

const char* const PAGE =
    "<html><head><meta charset=\"gbk\"><title>测试页</title></head><body>"
    "<p><a href=\"/two.html\"><img src=\"/red.bmp\" width=\"120\" height=\"80\"></a></p>"
    "<h1><font color=\"#0000ff\">会议 Meeting</font></h1>"
    "<table border=\"1\"><tr><td bgcolor=\"#00ff00\" width=\"100\" height=\"40\">cell</td>"
    "<td>二</td></tr></table></body></html>";
} // namespace

TEST_F(HtmlEngine, ShowsTextTableAndPictureOfAnHttpPageInCodePage936)
{
    m_server.Serve("/one.html", "text/html; charset=gbk", PAGE);
    m_server.Serve("/red.bmp", "image/bmp", CTestHttpServer::SolidBmp(60, 40, RED));
    const std::string url = m_server.Url("/one.html");
    ASSERT_TRUE(Open(m_view, url));
    EXPECT_EQ(m_view->before.front(), url);
    EXPECT_EQ(m_view->navigated.back(), url);
    EXPECT_STREQ(m_view->GetLocationURL(), url.c_str());
    // the title came as GBK and is reported in the program's code page
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return m_view->HasTitle("测试页"); }, 3000));
    // the picture (scaled to 120x80), the heading's text and the table's cell
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, RED) > 120 * 80 * 9 / 10; }, 5000));
    EXPECT_GT(Count(m_view, BLUE), 50);
    EXPECT_GT(Count(m_view, GREEN), 100 * 30);
}

// A page whose character set is named in its first 64 KB is read in that
// set (the page parsed again from its start); one named further in is read
// on in the set it was read in so far, its text after the name shown all
// the same: taking it would parse all before it again in one step.
TEST_F(HtmlEngine, ACharsetNamedPastThePagesFirst64KBIsPassedOver)
{
    struct CASE
    {
        size_t comment; // bytes of the comment before the name
        bool taken;
    } cases[] = {{0, true}, {60 * 1024, true}, {68 * 1024, false}, {1u << 20, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string path = "/charset" + std::to_string(c.comment) + ".html";
        m_server.Serve(path, "text/html",
                       "<html><head><!--" + std::string(c.comment, 'x') +
                           "--><meta charset=\"gbk\"><title>测试页</title></head><body>"
                           "<font color=\"#0000ff\" size=\"7\">WWW</font></body></html>");
        ASSERT_TRUE(Open(m_view, m_server.Url(path), 60000));
        ASSERT_TRUE(CTestKit::PumpUntil([&] { return !m_view->titles.empty(); }, 3000));
        const std::string title = m_view->titles.back();
        if (c.taken) {
            EXPECT_EQ(title, "测试页");
        } else {
            // the title's bytes read as the western set a page is read in
            // when it names none, reported in the program's code page
            const std::string bytes = "测试页";
            wchar_t wide[16] = {};
            const int n = MultiByteToWideChar(1252, 0, bytes.data(), (int)bytes.size(), wide, 16);
            char western[32] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, n, western, sizeof western - 1, NULL, NULL);
            EXPECT_EQ(title, western);
            EXPECT_NE(title, bytes);
        }
        EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, BLUE) > 50; }, 5000));
        m_view->titles.clear();
    }
}

// An element's text handed to the core in many pieces (each '<' of a title
// or a text field's text ends one) comes whole and in order; a text of one
// piece as it is, and an empty one loads its page.
TEST_F(HtmlEngine, ATextInManyPiecesComesWholeAndInOrder)
{
    struct CASE
    {
        const char* path;
        std::string title; // the markup of the title
        std::string shown; // the title reported
    } cases[] = {
        {"/pieces.html", "", ""},
        {"/one.html", "one piece", "one piece"},
        {"/none.html", "", ""},
    };
    for (int i = 0; i < 3000; ++i) {
        cases[0].title += "<" + std::to_string(i);
        cases[0].shown += "<" + std::to_string(i);
    }
    for (const CASE& c : cases)
        m_server.Serve(c.path, "text/html",
                       "<html><head><title>" + c.title + "</title></head><body>x</body></html>");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Open(m_view, m_server.Url(c.path)));
        if (c.shown.empty())
            continue;
        EXPECT_TRUE(CTestKit::PumpUntil([&] { return m_view->HasTitle(c.shown); }, 5000))
            << (m_view->titles.empty() ? std::string("no title")
                                       : m_view->titles.back().substr(0, 200));
    }
}

// PNG pictures show, their transparent pixels letting the page show through:
// each picture's left half is opaque red, its right half transparent (red
// too in its colour values, so a picture drawn without its transparency
// would show all red).
TEST_F(HtmlEngine, ShowsPngPicturesWithTheirTransparency)
{
    const int w = 40, h = 40;
    std::string rgba, indexed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgba += std::string{char(255), 0, 0, char(x < w / 2 ? 255 : 0)};
            indexed += char(x < w / 2 ? 0 : 1);
        }
    struct CASE
    {
        const char* name;
        std::string png;
    } cases[] = {
        {"true colour with alpha", Png(w, h, 6, rgba)},
        {"palette with a transparent entry",
         Png(w, h, 3, indexed,
             {{"PLTE", std::string{char(255), 0, 0, char(255), 0, 0}},
              {"tRNS", std::string{char(255), 0}}})},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].name);
        // addresses of their own: the engine keeps what it fetched
        const std::string picture = "/pic" + std::to_string(i) + ".png";
        const std::string page = "/png" + std::to_string(i) + ".html";
        m_server.Serve(picture, "image/png", cases[i].png);
        m_server.Serve(page, "text/html",
                       "<body bgcolor=\"#00ff00\" style=\"margin:0\"><img src=\"" + picture +
                           "\" width=\"160\" height=\"160\"></body>");
        ASSERT_TRUE(Open(m_view, m_server.Url(page)));
        // the opaque half, 80x160
        int red = 0;
        EXPECT_TRUE(CTestKit::PumpUntil(
            [&] { return (red = Count(m_view, RED)) > 80 * 160 * 9 / 10; }, 5000))
            << red << " red pixels";
        CTestKit::Snapshot shot = CTestKit::Capture(m_view->Page());
        int left = shot.width, right = -1, top = shot.height, bottom = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (shot.At(x, y) == RED) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_NEAR(right - left + 1, 80, 4);
        EXPECT_NEAR(bottom - top + 1, 160, 4);
        // the page's green through the transparent half
        int green = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = right + 1; x <= right + 80 && x < shot.width; ++x)
                green += shot.At(x, y) == GREEN ? 1 : 0;
        EXPECT_GT(green, 80 * 160 * 9 / 10);
    }
}

// A page is reported complete once, when it is laid out: not when the
// navigation starts (the previous page still shown), and not twice.
TEST_F(HtmlEngine, ReportsAPageCompleteOnceItIsLaidOut)
{
    const int heights[] = {3000, 5000, 2000};
    for (size_t i = 0; i < sizeof heights / sizeof heights[0]; ++i) {
        const std::string path = "/tall" + std::to_string(i) + ".html";
        m_server.Serve(path, "text/html",
                       "<body style=\"margin:0\"><div style=\"height:" +
                           std::to_string(heights[i]) + "px\">tall</div></body>");
    }
    for (size_t i = 0; i < sizeof heights / sizeof heights[0]; ++i) {
        SCOPED_TRACE(heights[i]);
        const std::string url = m_server.Url("/tall" + std::to_string(i) + ".html");
        const size_t before = m_view->completed.size();
        ASSERT_TRUE(Open(m_view, url));
        CTestKit::PumpFor(300);
        ASSERT_EQ(m_view->completed.size(), before + 1);
        EXPECT_EQ(m_view->completed.back(), url);
        EXPECT_GE(m_view->completedHeights.back(), heights[i]);
        EXPECT_LT(m_view->completedHeights.back(), heights[i] + 100);
    }
}

TEST_F(HtmlEngine, FollowsALinkOnAClickAndAsksTheViewFirst)
{
    m_server.Serve("/one.html", "text/html; charset=gbk", PAGE);
    m_server.Serve("/red.bmp", "image/bmp", CTestHttpServer::SolidBmp(60, 40, RED));
    m_server.Serve("/two.html", "text/html", "<title>Two</title><p>second page");
    const std::string one = m_server.Url("/one.html"), two = m_server.Url("/two.html");
    ASSERT_TRUE(Open(m_view, one));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, RED) > 5000; }, 5000));
    // where the linked picture shows
    CTestKit::Snapshot shot = CTestKit::Capture(m_view->Page());
    POINT at = {-1, -1};
    for (int y = 0; y < shot.height && at.x < 0; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) == RED) {
                at = {x + 20, y + 20};
                break;
            }
    ASSERT_GE(at.x, 0);

    // a view that refuses the navigation stays where it is
    m_view->cancelIf = [&](const std::string& url) { return url == two; };
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONDOWN, at, MK_LBUTTON);
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONUP, at, 0);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return m_view->before.back() == two; }, 3000));
    CTestKit::PumpFor(500);
    EXPECT_FALSE(m_view->Completed(two));
    EXPECT_EQ(m_server.Requests("/two.html"), 0);

    m_view->cancelIf = nullptr;
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONDOWN, at, MK_LBUTTON);
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONUP, at, 0);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return m_view->Completed(two); }, 10000));
    EXPECT_STREQ(m_view->GetLocationURL(), two.c_str());
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return m_view->canBack == TRUE; }, 2000));

    // back to the first page, asked for like any navigation
    const size_t asked = m_view->before.size();
    m_view->GoBack();
    ASSERT_TRUE(CTestKit::PumpUntil(
        [&] { return m_view->before.size() > asked && m_view->completed.back() == one; }, 10000));
    EXPECT_EQ(m_view->before.back(), one);
}

TEST_F(HtmlEngine, OpensPagesFromFilePaths)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path =
        std::string(folder) + "halvern-html-" + std::to_string(GetCurrentProcessId()) + ".html";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("<body bgcolor=\"#0000ff\"><p>文件 file</p></body>", f);
    fclose(f);
    m_view->Navigate2(path.c_str());
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return !m_view->completed.empty(); }, 10000));
    EXPECT_EQ(std::string((LPCSTR)m_view->GetLocationURL()).compare(0, 8, "file:///"), 0);
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, BLUE) > 640 * 400; }, 5000));
    DeleteFileA(path.c_str());
}

// A page that came over the network loads nothing local: its frame, its
// picture and its style sheet naming files of this machine show nothing,
// and the log names each address refused. The same page opened from a
// file shows all three.
TEST_F(HtmlEngine, APageFromTheNetworkLoadsNoLocalFiles)
{
    CTextHost host;
    CHtmlView::SetEngineHost(&host);
    struct TAKE_BACK
    {
        ~TAKE_BACK() { CHtmlView::SetEngineHost(nullptr); }
    } takeBack;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "halvern-local-" + std::to_string(GetCurrentProcessId()) + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    auto write = [&](const std::string& name, const std::string& bytes) {
        FILE* f = fopen((folder + name).c_str(), "wb");
        const bool written = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return (f && fclose(f) == 0) && written;
    };
    auto address = [&](const std::string& name) {
        std::string path = folder + name;
        std::replace(path.begin(), path.end(), '\\', '/');
        return "file:///" + path;
    };
    std::string green;
    for (int i = 0; i < 40 * 20; ++i)
        green += std::string("\x00\xff\x00", 3);
    ASSERT_TRUE(write("green.png", Png(40, 20, 2, green)));
    ASSERT_TRUE(write("frame.html", "<body style=\"margin:0\" bgcolor=\"#00ff00\">frame</body>"));
    ASSERT_TRUE(
        write("green.css", "div.sheet { background: #00ff00; width: 200px; height: 60px }"));
    const std::string page =
        "<html><head><link rel=\"stylesheet\" href=\"" + address("green.css") +
        "\"></head><body style=\"margin:0\"><img src=\"" + address("green.png") +
        "\" width=\"200\" height=\"100\"><div class=\"sheet\">sheet</div><iframe src=\"" +
        address("frame.html") + "\" width=\"300\" height=\"100\"></iframe></body></html>";
    ASSERT_TRUE(write("page.html", page));
    m_server.Serve("/local.html", "text/html", page);

    // the lines of the log that name a refused address
    auto refusals = [&](const std::string& address) {
        const std::string refused = "named the local address " + address;
        return std::count_if(host.lines.begin(), host.lines.end(), [&](const std::string& line) {
            return line.find(refused) != std::string::npos;
        });
    };
    // the picture and the style sheet refused and logged; the frame shows
    // nothing either
    ASSERT_TRUE(Open(m_view, m_server.Url("/local.html")));
    EXPECT_TRUE(CTestKit::PumpUntil(
        [&] { return refusals(address("green.png")) > 0 && refusals(address("green.css")) > 0; },
        20000))
        << refusals(address("green.png")) << " " << refusals(address("green.css"));
    CTestKit::PumpFor(3000);
    EXPECT_EQ(Count(m_view, GREEN), 0);
    const auto refused = refusals("");

    // from a file: the picture (200x100), the sheet's box (200x60) and the
    // frame (300x100 with its border) green, no more refusals; with any of
    // the three missing, at most 48,400 pixels are
    ASSERT_TRUE(Open(m_view, address("page.html")));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, GREEN) > 55000; }, 10000))
        << Count(m_view, GREEN);
    EXPECT_EQ(refusals(""), refused);
    for (const char* name : {"green.png", "frame.html", "green.css", "page.html"})
        DeleteFileA((folder + name).c_str());
    RemoveDirectoryA(folder.c_str());

    // the rule at its edges
    const struct
    {
        const char* url;
        const char* referer;
        bool loads;
    } rules[] = {
        {"file:///C:/a.png", "http://host/page.html", false},
        {"FILE:///C:/a.png", "https://host/page.html", false},
        {"file://server/share/a.png", "http://host/page.html", false},
        {"file:///C:/a.png", "data:text/html,page", false},
        {"file:///C:/a.png", "about:blank", false},
        {"file:///C:/a.png", "file:///C:/page.html", true},
        {"file:///C:/a.png", "", true},
        {"http://host/a.png", "http://host/page.html", true},
        {"http://host/a.png", "file:///C:/page.html", true},
        {"data:image/png,x", "http://host/page.html", true},
    };
    for (const auto& rule : rules)
        EXPECT_EQ(CNetsurfFetcher::MayLoad(rule.url, rule.referer), rule.loads)
            << rule.url << " from " << rule.referer;
}

TEST_F(HtmlEngine, ABadPageShowsWhatWentWrongAndNeverHangs)
{
    std::string huge(50u << 20, 'x');
    huge.replace(0, 6, "<html>");
    m_server.Serve("/huge.html", "text/html", huge);
    huge.clear();
    huge.shrink_to_fit();
    m_server.Serve("/broken.html", "text/html",
                   "<html><body><table><tr><td>cell<div><b>bold</i></table></p></span>"
                   "<p><font color=\"#0000ff\" size=\"7\">WWWW</font><td></tr><<>>&&;");
    m_server.Serve("/picture.html", "text/html",
                   "<body><img src=\"/bad.gif\" width=50 height=50>"
                   "<font color=\"#0000ff\" size=\"7\">WWWW</font>");
    m_server.Serve("/bad.gif", "image/gif", "GIF89a\x10\x00\x10\x00 this is not a picture");
    m_server.Serve("/png.html", "text/html",
                   "<body><img src=\"/bad.png\" width=50 height=50>"
                   "<font color=\"#0000ff\" size=\"7\">WWWW</font>");
    m_server.Serve("/bad.png", "image/png",
                   std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24) +
                       std::string("\x08\x06\0\0\0", 5) + "this is not a picture");
    m_server.Hang("/hang.html");
    m_server.Redirect("/loop.html", "/loop.html");
    m_server.Serve("/missing.css", "text/css", "");

    struct CASE
    {
        const char* path;
        bool errorPage; // else the page shows, as far as it can
    } cases[] = {
        {"/broken.html", false}, {"/picture.html", false}, {"/png.html", false},
        {"/huge.html", true},    {"/hang.html", true},     {"/loop.html", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = m_server.Url(c.path);
        // every case ends, with a page
        ASSERT_TRUE(Open(m_view, url, 60000));
        // the view still stands on the address that was asked for
        EXPECT_STREQ(m_view->GetLocationURL(), url.c_str());
        if (c.errorPage) {
            EXPECT_TRUE(CTestKit::PumpUntil([&] { return m_view->HasTitle(ERROR_TITLE); }, 3000))
                << (m_view->titles.empty() ? "" : m_view->titles.back());
        } else {
            EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, BLUE) > 100; }, 3000));
        }
    }
    EXPECT_LT(m_server.Requests("/loop.html"), 30);
}

// The engine's own texts come from its owner, in the language the user has
// at the time they are shown: the error page's title and the band of a
// page nested too deep or whose text field was cut. Without an owner's
// text (or with a page text whose conversions are not its one %s) the
// engine's own stands.
TEST_F(HtmlEngine, TheOwnersTextsInItsLanguageStandForTheEnginesOwn)
{
    CTextHost host;
    host.texts = {{HTML_NOTICE_ERROR_TITLE, "The page cannot be shown"},
                  {HTML_NOTICE_ERROR_TEXT, "%s: the page cannot be shown"},
                  {HTML_NOTICE_NESTING_CUT, "The page nests too deep"},
                  {HTML_NOTICE_FIELD_CUT, "A text field was cut"}};
    CHtmlView::SetEngineHost(&host);
    struct TAKE_BACK
    {
        ~TAKE_BACK() { CHtmlView::SetEngineHost(nullptr); }
    } takeBack;
    m_server.Redirect("/loop.html", "/loop.html");
    std::string deep = "<html><body>";
    for (int i = 0; i < 300; ++i)
        deep += "<div>";
    m_server.Serve("/deep.html", "text/html", deep + "x</body></html>");
    // a page nested too deep whose text field holds more than a field takes
    std::string field = "<html><body><textarea>";
    for (int i = 0; i < 30000; ++i)
        field += "line line\n";
    m_server.Serve("/field.html", "text/html", field + "</textarea>" + deep + "x</body></html>");

    ASSERT_TRUE(Open(m_view, m_server.Url("/loop.html"), 60000));
    EXPECT_TRUE(
        CTestKit::PumpUntil([&] { return m_view->HasTitle("The page cannot be shown"); }, 3000))
        << (m_view->titles.empty() ? "" : m_view->titles.back());
    ASSERT_TRUE(Open(m_view, m_server.Url("/deep.html")));
    EXPECT_EQ(Engine(m_view)->GetCut(), "The page nests too deep");
    ASSERT_TRUE(Open(m_view, m_server.Url("/field.html"), 60000));
    EXPECT_EQ(Engine(m_view)->GetCut(), "The page nests too deep  A text field was cut");

    // the user chose the other language meanwhile
    host.texts[HTML_NOTICE_ERROR_TITLE] = "页面无法显示";
    host.texts[HTML_NOTICE_NESTING_CUT] = "页面嵌套太深";
    host.texts[HTML_NOTICE_FIELD_CUT] = "文本框被截短";
    EXPECT_EQ(Engine(m_view)->GetCut(), "页面嵌套太深  文本框被截短");
    // an owner without the field's text: the engine's own, in both languages
    host.texts.erase(HTML_NOTICE_FIELD_CUT);
    EXPECT_NE(Engine(m_view)->GetCut().find("A text field holds more than 256 KB of text"),
              std::string::npos)
        << Engine(m_view)->GetCut();
    ASSERT_TRUE(Open(m_view, m_server.Url("/deep.html?again")));
    EXPECT_EQ(Engine(m_view)->GetCut(), "页面嵌套太深");
    ASSERT_TRUE(Open(m_view, m_server.Url("/loop.html?again"), 60000));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return m_view->HasTitle("页面无法显示"); }, 3000))
        << (m_view->titles.empty() ? "" : m_view->titles.back());

    // a page text that would make the core read what it never hands
    const std::string own = u8"FetchErrorDescription:%s: 页面无法显示 (the page cannot be shown)\n";
    for (const char* bad : {"%s %s", "%d: the page", "the page", "%s: 100%", "%n%s"}) {
        host.texts[HTML_NOTICE_ERROR_TEXT] = bad;
        EXPECT_NE(CNetsurfNotices::CoreMessages().find(own), std::string::npos) << bad;
    }
    // a text longer than the core's lines
    host.texts[HTML_NOTICE_ERROR_TEXT] = "%s" + std::string(600, 'x');
    EXPECT_NE(CNetsurfNotices::CoreMessages().find(own), std::string::npos);
    host.texts[HTML_NOTICE_ERROR_TEXT] = "%s: the page cannot be shown";
    EXPECT_NE(CNetsurfNotices::CoreMessages().find(
                  "FetchErrorDescription:%s: the page cannot be shown\n"),
              std::string::npos);
    // a line break in a text ends no line of the core's
    host.texts[HTML_NOTICE_ERROR_RETRY] = "Try\nTimeout:again";
    EXPECT_NE(CNetsurfNotices::CoreMessages().find("TryAgain:Try Timeout:again\n"),
              std::string::npos);
}

TEST_F(HtmlEngine, ALinkIntoANewWindowGoesToTheViewTheOwnerGives)
{
    CRecordingView* second = MakeView(CRect(0, 240, 640, 480), 2);
    ASSERT_NE(second, nullptr);
    m_view->newWindow = [&] { return second->GetApplication(); };
    m_server.Serve("/opener.html", "text/html",
                   "<body style=\"margin:0\"><a href=\"/target.html\" target=\"_blank\">"
                   "<img src=\"/red.bmp\" width=\"200\" height=\"100\"></a>");
    m_server.Serve("/red.bmp", "image/bmp", CTestHttpServer::SolidBmp(20, 10, RED));
    m_server.Serve("/target.html", "text/html", "<body bgcolor=\"#00ff00\">target");
    ASSERT_TRUE(Open(m_view, m_server.Url("/opener.html")));
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, RED) > 15000; }, 5000));
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONDOWN, {50, 50}, MK_LBUTTON);
    CTestKit::SendMouse(m_view->Page(), WM_LBUTTONUP, {50, 50}, 0);
    const std::string target = m_server.Url("/target.html");
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return second->Completed(target); }, 10000));
    EXPECT_EQ(m_view->newWindows, 1);
    EXPECT_FALSE(m_view->Completed(target));
    EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(second, GREEN) > 10000; }, 5000));
}

TEST_F(HtmlEngine, ALongPageScrolls)
{
    std::string page = "<body>";
    for (int i = 0; i < 200; ++i)
        page += "<p>line " + std::to_string(i) + "</p>";
    m_server.Serve("/long.html", "text/html", page);
    ASSERT_TRUE(Open(m_view, m_server.Url("/long.html")));
    auto* engine = dynamic_cast<CNetsurfEngine*>(m_view->GetEngine());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(CTestKit::PumpUntil([&] { return engine->GetExtent().cy > 2000; }, 5000));
    ::SendMessageA(m_view->Page(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(engine->GetScroll().y, 300);
    // to the end of the page, no further
    engine->ScrollTo(0, 1000000);
    RECT client;
    ::GetClientRect(m_view->Page(), &client);
    EXPECT_EQ(engine->GetScroll().y, engine->GetExtent().cy - client.bottom);
}

TEST(HtmlEngineChoice, TheSystemControlFirstElseTheBuiltInEngine)
{
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, AfxRegisterWndClass(0), "html", WS_POPUP, 0, 0, 300, 200, NULL, NULL));
    CHtmlView* view = new CHtmlView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    HMODULE html = ::LoadLibraryA("mshtml.dll");
    if (html)
        ::FreeLibrary(html);
    const bool builtIn = dynamic_cast<CNetsurfEngine*>(view->GetEngine()) != nullptr;
    // where the system's HTML library cannot load (Wine without its engine), the built-in one
    if (!html) {
        EXPECT_TRUE(builtIn);
    }
    parent.DestroyWindow();
}
