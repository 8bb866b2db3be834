// How long the built-in HTML engine takes to show a 200 KB page (a table of
// text and pictures, read from a file): from the navigation to the page laid
// out and painted into its view. Reference, in the same run: reading the
// same file and parsing it into a document tree alone. Also printed: how
// long the main job's meeting page (tools/pageserver), fetched over HTTP
// with its picture, takes from the navigation to shown; and, for each of
// the hostile pages that used to hold the window for seconds to minutes,
// the longest message of the window while the page loads, beside the time
// the meeting page takes to be shown in the same run.
#include "BenchRow.h"
#include "CAnswerProbe.h"
#include "CHtmlView.h"
#include "CMeetingSite.h"
#include "CNetsurfEngine.h"
#include "CTestHttpServer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern "C" size_t html_read_and_parse(const char* path);

namespace {
class CBenchView : public CHtmlView
{
public:
    bool complete = false;
    void OnDocumentComplete(LPCSTR) override { complete = true; }
};

double Now()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
}

std::string Bmp(int w, int h)
{
    const int row = (w * 3 + 3) & ~3;
    std::string b(54 + row * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (size_t i = 54; i < b.size(); ++i)
        b[i] = char(i * 7);
    return b;
}

// Pixels of the window that are not the page's white background, as painted.
int PaintedPixels(HWND wnd)
{
    RECT rc;
    GetClientRect(wnd, &rc);
    const int w = rc.right, h = rc.bottom;
    if (w <= 0 || h <= 0)
        return 0;
    HDC dc = GetDC(wnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(size_t(w) * h);
    int painted = 0;
    if (GetDIBits(mem, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS) == h)
        for (DWORD p : pixels)
            painted += (p & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(wnd, dc);
    return painted;
}

// Opens the address in a new view of parent and waits until the page is
// reported complete, then paints it; seconds taken (negative: not complete
// within a minute). The view is left for the caller to read and close.
double Show(CWnd* parent, const std::string& address, CBenchView** shownIn)
{
    CBenchView* view = new CBenchView;
    *shownIn = view;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), parent, 1))
        return -1;
    auto* engine = dynamic_cast<CNetsurfEngine*>(view->GetEngine());
    if (!engine)
        return -1;
    const double start = Now();
    view->Navigate2(address.c_str());
    const double limit = start + 60;
    while (!view->complete && Now() < limit) {
        Pump();
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
    InvalidateRect(engine->GetPageWindow(), NULL, FALSE);
    UpdateWindow(engine->GetPageWindow());
    const double took = Now() - start;
    return view->complete ? took : -1;
}

// Opens the address in a new view of parent, the thread's answers probed,
// until the page is reported complete (at most five minutes); the longest
// wait for an answer, in seconds (negative: not complete).
double LongestMessage(CWnd* parent, const std::string& address)
{
    CBenchView* view = new CBenchView;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), parent, 1))
        return -1;
    CAnswerProbe probe;
    view->Navigate2(address.c_str());
    const double limit = Now() + 300;
    while (!view->complete && Now() < limit) {
        Pump();
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
    const double longest = probe.LongestGap() / 1000.0;
    const bool complete = view->complete;
    view->DestroyWindow();
    Pump();
    return complete ? longest : -1;
}

// Reads and parses the page; seconds taken.
double ReadAndParse(const std::string& path)
{
    const double start = Now();
    html_read_and_parse(path.c_str());
    return Now() - start;
}
} // namespace

int main()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string base =
        std::string(folder) + "html_bench_" + std::to_string(GetCurrentProcessId()) + "_";
    std::string page = "<html><head><title>bench</title></head><body><table border=1>";
    for (int row = 0; page.size() < 200 * 1024; ++row) {
        page += "<tr><td>" + std::to_string(row) + "</td><td>Agenda item " + std::to_string(row) +
                ": minutes of the meeting, decisions and actions</td><td>";
        if (row % 40 == 0)
            page += "<img src=\"" + base + "pic" + std::to_string(row / 40 % 4) +
                    ".bmp\" width=64 height=48>";
        page += "</td></tr>";
    }
    page += "</table></body></html>";
    const std::string path = base + "page.html";
    if (!WriteFile(path, page))
        return 1;
    for (int i = 0; i < 4; ++i)
        WriteFile(base + "pic" + std::to_string(i) + ".bmp", Bmp(64, 48));

    CHtmlView::SetEngineFactory(CNetsurfEngine::Factory);
    HWND parent = CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL,
                                  NULL, GetModuleHandleA(NULL), NULL);
    CWnd* host = CWnd::FromHandle(parent);
    std::vector<double> shown, parsed;
    for (int run = 0; run < 5; ++run) {
        CBenchView* view = nullptr;
        const double took = Show(host, path, &view);
        if (took < 0)
            return 4;
        auto* engine = dynamic_cast<CNetsurfEngine*>(view->GetEngine());
        // What was timed is the whole page laid out (its table is some
        // thousand rows tall) and painted with its text and pictures.
        const SIZE extent = engine->GetExtent();
        const int painted = PaintedPixels(engine->GetPageWindow());
        if (run == 0)
            printf("the page reported complete: laid out %ld x %ld pixels, %d pixels painted\n",
                   extent.cx, extent.cy, painted);
        if (extent.cy < 10000 || painted < 10000) {
            fprintf(stderr,
                    "html_bench: the page was reported complete before it was laid out and "
                    "painted (%ld pixels tall, %d pixels painted)\n",
                    extent.cy, painted);
            return 5;
        }
        shown.push_back(took);
        parsed.push_back(ReadAndParse(path));
        view->DestroyWindow();
        Pump();
    }
    // The main job's page, over HTTP as the clients fetch it (each run
    // another address: nothing comes from the engine's cache).
    CTestHttpServer site;
    if (!site.Start() || !CMeetingSite::Serve(site))
        return 6;
    std::vector<double> meeting;
    for (int run = 0; run < 5; ++run) {
        CBenchView* view = nullptr;
        const double took =
            Show(host, site.Url(CMeetingSite::FirstPage()) + "?" + std::to_string(run), &view);
        if (took < 0)
            return 4;
        auto* engine = dynamic_cast<CNetsurfEngine*>(view->GetEngine());
        // its red picture and the blue of its heading are on the screen
        if (PaintedPixels(engine->GetPageWindow()) < 200 * 120) {
            fprintf(stderr, "html_bench: the meeting page was reported complete unpainted\n");
            return 5;
        }
        meeting.push_back(took);
        view->DestroyWindow();
        Pump();
    }
    // The hostile pages, each at an address of its own, and the longest
    // message while each loads.
    auto unclosed = [](const char* tag, int count) {
        std::string page = "<!DOCTYPE html><html><head><title>unclosed</title></head><body>";
        for (int i = 0; i < count; ++i)
            page += std::string("<") + tag + ">x";
        return page + "</body></html>\n";
    };
    std::string fragment = "<!DOCTYPE html><html><head><meta charqet=\"gbk\"><tit";
    for (int i = 0; i < 100000; ++i)
        fragment += "lk\"><tit";
    std::string divs = "<html><body>";
    for (int i = 0; i < 5000; ++i)
        divs += "<div>";
    divs += "x";
    for (int i = 0; i < 5000; ++i)
        divs += "</div>";
    divs += "</body></html>";
    std::string rules = "<html><head><style>";
    for (int i = 0; i < 350000; ++i)
        rules += "p{color:#0000ff}";
    rules += "</style></head><body><p>x</p></body></html>";
    // 16 style blocks of 16,384 rules of the paragraph each (a sheet's
    // most), and one such sheet linked 16 times
    std::string blocks = "<html><head>";
    std::string sheet16384;
    for (int i = 0; i < 16384; ++i)
        sheet16384 += "p{color:#0000ff}";
    for (int i = 0; i < 16; ++i)
        blocks += "<style>" + sheet16384 + "</style>";
    blocks += "</head><body><p>x</p></body></html>";
    std::string links = "<html><head>";
    for (int i = 0; i < 16; ++i)
        links += "<link rel=\"stylesheet\" href=\"/sheet16384.css\">";
    links += "</head><body><p>x</p></body></html>";
    // a character set named after a comment of 15 MB (taking it would
    // parse all before it again in one step)
    const std::string lateCharset = "<html><head><!--" + std::string(15u << 20, 'x') +
                                    "--><meta charset=\"gbk\"></head><body><p>x</p></body></html>";
    std::string words = "<html><body><p>";
    while (words.size() < (4u << 20))
        words += "word" + std::to_string(words.size() % 97) + " ";
    words += "</p></body></html>";
    std::string bare;
    while (bare.size() < (4u << 20))
        bare += "word" + std::to_string(bare.size() % 97) + " ";
    // 4 MB of words, a <br> after every 100 KB: each part a run of its own
    std::string broken = "<html><body><p>";
    while (broken.size() < (4u << 20)) {
        const size_t part = broken.size() + 100 * 1024;
        while (broken.size() < part)
            broken += "word" + std::to_string(broken.size() % 97) + " ";
        broken += "<br>";
    }
    broken += "</p></body></html>";
    // 100 KB of source code in a listing, its '<', '>' and '&' escaped
    std::string listing = "<html><body><pre>";
    for (int line = 0; listing.size() < 160 * 1024; ++line)
        listing += "if (a" + std::to_string(line) + " &lt; b &amp;&amp; c &gt; d) x = y;\n";
    listing += "</pre></body></html>";
    const struct
    {
        const char* name;
        std::string page;
    } hostile[] = {
        {"300,000 unclosed <i>", unclosed("i", 300000)},
        {"100,000 repeated unclosed elements", fragment},
        {"20,000 unclosed <i>", unclosed("i", 20000)},
        {"5000 nested <div>", divs},
        {"a 4 MB style value",
         "<html><body><p style=\"color:" + std::string(4u << 20, 'r') + "\">x</p></body></html>"},
        {"a 4 MB style block", "<html><head><style>p{color:" + std::string(4u << 20, 'r') +
                                   "}</style></head><body><p>x</p></body></html>"},
        {"a style block of 350,000 small rules", rules},
        {"16 style blocks of 16,384 rules", blocks},
        {"a sheet of 16,384 rules linked 16 times", links},
        {"a charset named after a comment of 15 MB", lateCharset},
        {"4 MB of short words in one paragraph", words},
        {"4 MB of bare text", bare},
        {"4 MB of words with a <br> every 100 KB", broken},
        {"a listing of 100 KB of escaped source", listing},
    };
    site.Serve("/sheet16384.css", "text/css", sheet16384);
    std::vector<double> longest;
    for (size_t i = 0; i < sizeof hostile / sizeof hostile[0]; ++i) {
        const std::string path = "/hostile" + std::to_string(i) + ".html";
        site.Serve(path, "text/html", hostile[i].page);
        longest.push_back(LongestMessage(host, site.Url(path)));
    }
    site.Stop();
    std::sort(meeting.begin(), meeting.end());
    printf("the main job's meeting page over HTTP with its picture: shown in %.1f ms (median of "
           "5; fastest %.1f, slowest %.1f)\n",
           meeting[2] * 1000, meeting[0] * 1000, meeting[4] * 1000);
    std::sort(shown.begin(), shown.end());
    std::sort(parsed.begin(), parsed.end());
    printf("html page of %u KB: shown in %.1f ms, read and parsed in %.1f ms (medians of 5)\n",
           unsigned(page.size() / 1024), shown[2] * 1000, parsed[2] * 1000);
    // The target is what the engine reaches natively on this page: a Linux
    // build of the same engine (its test front end, fixed-width fonts, no
    // painting) spends 2.9 times the parse's instructions from the address
    // to the page laid out and drawn (callgrind: 318 M against 110 M; of
    // that, building and styling the boxes 1.9 parses, laying them out
    // 0.3). Measuring the text with the platform's fonts adds the rest.
    BenchRow("html 200 KB page laid out and painted / read and parsed", shown[2] * 1000,
             parsed[2] * 1000, "ms", "<=", 4);
    // No hostile page holds the window longer than a small plain page takes
    // to be shown.
    for (size_t i = 0; i < longest.size(); ++i) {
        const std::string row = std::string("html longest message while ") + hostile[i].name +
                                " loads / meeting page shown";
        if (longest[i] < 0)
            BenchRowFailed(row.c_str(), "<=", 1, "the page was not complete within five minutes");
        else
            BenchRow(row.c_str(), longest[i] * 1000, meeting[2] * 1000, "ms", "<=", 1);
    }
    DestroyWindow(parent);
    DeleteFileA(path.c_str());
    for (int i = 0; i < 4; ++i)
        DeleteFileA((base + "pic" + std::to_string(i) + ".bmp").c_str());
    return 0;
}
