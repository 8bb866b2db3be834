// Hostile pages: loads in bounded steps, the band saying what was cut, and
// the paints a page costs.
#include "HtmlEngineFixture.h"
#include "HtmlParsedText.h"

#include "CNetsurfBitmap.h"
#include "CNetsurfFonts.h"
#include "CNetsurfGuard.h"
#include "CNetsurfNotices.h"
#include "CNetsurfScheduler.h"
#include "netsurf/plot_style.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
// The hostile pages (html/tests/pages), compiled in: TEST_PAGES.
#include "HtmlTestPages.inc"

std::string TestPage(const std::string& name)
{
    for (const auto& page : TEST_PAGES)
        if (name == page.name)
            return std::string(reinterpret_cast<const char*>(page.data), page.size);
    ADD_FAILURE() << "no test page " << name;
    return std::string();
}

// Short words, exactly size bytes of them.
std::string Words(size_t size)
{
    std::string text;
    text.reserve(size + 8);
    while (text.size() < size)
        text += "word" + std::to_string(text.size() % 97) + " ";
    text.resize(size);
    return text;
}

// The most text one run of a page's text takes, the least each piece of it
// that is a text node of its own counts, and the most text a page takes.
const size_t TEXT_RUN = 128 * 1024;
const size_t TEXT_PIECE = 32;
const size_t PAGE_TEXT = 384 * 1024;

// A listing of source code, size bytes of it or a little more, as a page
// holds it (its '<', '>', '&' and '"' written as character references) and
// as it reads.
std::pair<std::string, std::string> Listing(size_t size)
{
    std::pair<std::string, std::string> listing;
    for (int line = 0; listing.second.size() < size; ++line) {
        const std::string n = std::to_string(line);
        listing.first += "if (a" + n + " &lt; b &amp;&amp; c &gt; d) x = &quot;y" + n + "&quot;;\n";
        listing.second += "if (a" + n + " < b && c > d) x = \"y" + n + "\";\n";
    }
    return listing;
}

// A picture of a view as build/screenshots/<name>.bmp, for a person to
// look at; false when it could not be written.
bool SaveShot(const CTestKit::Snapshot& shot, const std::string& name)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder = exe;
    folder = folder.substr(0, folder.rfind('\\') + 1) + "..\\screenshots\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const uint32_t row = ((uint32_t)shot.width * 3 + 3) & ~3u;
    const uint32_t bits = row * (uint32_t)shot.height;
    std::string file(54, '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = char(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, 54 + bits, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, (uint32_t)shot.width, 4);
    put(22, (uint32_t)shot.height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, bits, 4);
    for (int y = shot.height - 1; y >= 0; --y) {
        std::string line(row, '\0');
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF c = shot.At(x, y);
            line[x * 3] = (char)GetBValue(c);
            line[x * 3 + 1] = (char)GetGValue(c);
            line[x * 3 + 2] = (char)GetRValue(c);
        }
        file += line;
    }
    FILE* f = fopen((folder + name + ".bmp").c_str(), "wb");
    if (!f)
        return false;
    const bool written = fwrite(file.data(), 1, file.size(), f) == file.size();
    return fclose(f) == 0 && written;
}
} // namespace

// The most work the window's thread may do while a message waits for its
// answer as a page loads (its processor time in that wait, which a busy
// machine does not stretch the way it stretches the wait itself), judged
// beside a small plain page loaded just before: LONGEST_GAP_TIMES the plain
// page's busiest wait, and never less than LONGEST_GAP_MS. Each step of the
// engine is short (a slice of the page parsed, a few elements styled, the
// page's at most 20,000 elements or 384 KB of text laid out once); under
// emulation on a loaded machine the longest wait was 3.6 s (the first
// layout of the page of 20,000 elements), the plain page's 0.3 to 0.4 s.
// The pages below used to hold the window 10 to 70 s in one message
// (20,000 unclosed <i>: 7 s; 4 MB of text parted by <br>: over 30 s).
const DWORD LONGEST_GAP_MS = 6000;
const DWORD LONGEST_GAP_TIMES = 12;

// Pages that used to end the program or stop its window for minutes load
// in bounded steps, the window answering between them: an object holding
// a plain page (the core read its missing layout), elements nested
// thousands deep (the core's redraw overflowed the stack; building, styling
// and laying them out went quadratic), hundreds of thousands of unclosed
// elements (each tag parsed against the stack of all those open), a 4 MB
// style value (parsed in one step), a style sheet of 350,000 small rules
// (each placed by walking all those before it: it never finished), many
// sheets each of a sheet's most selectors (all walked for each element's
// style) and a character set named after a comment of 15 MB (the page
// parsed again from its start in one step: 6 s).
// Elements nested deeper than the tree keeps are placed side by side, a
// page of more elements, or more left open, than the tree takes is cut
// there, so is a style attribute longer than an element takes, a style
// sheet's rules past the selectors a sheet takes are dropped, and a page's
// sheets past the selectors a page takes are left out, and the band under
// the page says so. None of this is the
// guard's doing: the core never faults.
TEST_F(HtmlEngine, HostilePagesLoadInBoundedStepsAndSayWhatWasCut)
{
    auto nested = [](const char* open, const char* close, int depth) {
        std::string page = "<html><body>";
        for (int i = 0; i < depth; ++i)
            page += open;
        page += "<font color=\"#0000ff\" size=\"7\">WWW</font>";
        for (int i = 0; i < depth; ++i)
            page += close;
        return page + "</body></html>";
    };
    const std::string style =
        "<html><body><font color=\"#0000ff\" size=\"7\">WWW</font><p style=\"color:" +
        std::string(4u << 20, 'r') + "\">x</p></body></html>";
    // count unclosed elements of one tag, each holding a letter
    auto unclosed = [](const char* tag, int count) {
        std::string page = "<!DOCTYPE html><html><head><title>unclosed</title></head><body>";
        for (int i = 0; i < count; ++i)
            page += std::string("<") + tag + ">x";
        return page + "</body></html>\n";
    };
    // more elements than the tree takes: the first ones show (WWW in blue),
    // what follows the cut (END in red) does not
    std::string many = "<html><body><p><font color=\"#0000ff\" size=\"7\">WWW</font></p>";
    for (int i = 0; i < 30000; ++i)
        many += "<span>s</span>";
    many += "<p><font color=\"#ff0000\" size=\"7\">END</font></p></body></html>";
    // a style attribute of size bytes that makes its text blue, then red by
    // its last declaration, which ends on its last byte
    auto styled = [](size_t size) {
        const std::string blue = "color:#0000ff;", red = ";color:#ff0000";
        return "<html><body><p style=\"" + blue +
               std::string(size - blue.size() - red.size(), ' ') + red +
               "\"><font size=\"7\">WWW</font></p></body></html>";
    };
    // a <style> of count selectors: the first makes the text blue, the
    // last red, those between (filler: one per rule) match nothing; then
    // a rule of three selectors before the last, if asked
    auto sheet = [](int count, const std::string& filler, bool three = false) {
        std::string page = "<html><head><style>p{color:#0000ff}";
        page.reserve(page.size() + size_t(count) * (filler.size() + 8) + 100);
        for (int i = 2; i < count; ++i)
            page += filler == "." ? ".c" + std::to_string(i) + "{}" : filler;
        if (three)
            page += ".x,.y,.z{}";
        return page + "p{color:#ff0000}</style></head><body><p><font size=\"7\">WWW</font></p>" +
               "</body></html>";
    };
    // <style> blocks of the given selectors each: the first makes the
    // text blue, the last red, those between (filler: one per rule) match
    // nothing or are rules of the paragraph alike
    auto sheets = [](const std::vector<int>& counts, const std::string& filler) {
        std::string page = "<html><head>";
        int n = 0;
        for (size_t b = 0; b < counts.size(); ++b) {
            page += "<style>";
            for (int i = 0; i < counts[b]; ++i, ++n) {
                if (n == 0)
                    page += "p{color:#0000ff}";
                else if (b + 1 == counts.size() && i + 1 == counts[b])
                    page += "p{color:#ff0000}";
                else
                    page += filler == "." ? ".c" + std::to_string(n) + "{}" : filler;
            }
            page += "</style>";
        }
        return page + "</head><body><p><font size=\"7\">WWW</font></p></body></html>";
    };
    // one sheet of 16,384 rules making the paragraph blue, linked sixteen
    // times, then a sheet of one rule making it red
    std::string rules16384;
    for (int i = 0; i < 16384; ++i)
        rules16384 += "p{color:#0000ff}";
    std::string linked = "<html><head>";
    for (int i = 0; i < 16; ++i)
        linked += "<link rel=\"stylesheet\" href=\"/rules16384.css\">";
    linked += "<style>p{color:#ff0000}</style></head><body><p><font size=\"7\">WWW</font></p>"
              "</body></html>";
    // a paragraph of text in blue
    auto paragraph = [](const std::string& text) {
        return "<html><body><font color=\"#0000ff\"><p>" + text + "</p></font></body></html>";
    };
    std::string entities = "<html><body><font color=\"#0000ff\"><p>";
    while (entities.size() < (4u << 20))
        entities += "ab&amp; ";
    entities += "</p></font></body></html>";
    // a listing of escaped source in blue, its text in one run
    const std::string listing = "<html><body><font color=\"#0000ff\"><pre>" +
                                Listing(100 * 1024).first + "</pre></font></body></html>";
    // size bytes of text in blue, in parts of 100 KB each ended by end
    auto parts = [](size_t size, const std::string& start, const std::string& end,
                    bool closed = true) {
        std::string page = "<html><body><font color=\"#0000ff\">" + start;
        page.reserve(size + size / 1000 + 100);
        for (size_t at = 0; at < size; at += 100 * 1024)
            page +=
                (end == "</p>" ? "<p>" : "") + Words(std::min<size_t>(100 * 1024, size - at)) + end;
        return page + (end == "<br>" && closed ? "</p>" : "") + "</font></body></html>";
    };
    const unsigned NEST = 1, MANY = 2, STYLE = 4, SHEET = 8, TEXT = 16;
    struct CASE
    {
        std::string path;
        std::string body;
        unsigned cut;  // nested deeper than the tree keeps, more elements (or more
                       // left open) than it takes, a style or style sheet cut
        bool heavy;    // loads in many steps
        bool blueText; // shows WWW in blue (else, placed beside its deep font, in black)
        bool redText;  // shows WWW in red
    } cases[] = {
        {"/objplain.html", TestPage("objplain.html"), 0, false, false},
        {"/nest-div-5000.html", TestPage("nest-div-5000.html"), NEST | MANY, true, false},
        {"/nest-i-5000.html", TestPage("nest-i-5000.html"), NEST | MANY, true, false},
        {"/nest-i-20000.html", TestPage("nest-i-20000.html"), NEST | MANY, true, false},
        {"/div-190.html", nested("<div>", "</div>", 190), 0, false, true},
        {"/div-300.html", nested("<div>", "</div>", 300), NEST, false, false},
        {"/table-250.html", nested("<table><tr><td>", "</td></tr></table>", 250), NEST, false,
         false},
        {"/i-100000.html", nested("<i>", "", 100000), NEST | MANY, true, false},
        {"/unclosed-i-300000.html", unclosed("i", 300000), NEST | MANY, true, false},
        {"/repeated-fragment.html", TestPage("repeated-fragment.html"), NEST | MANY, true, false},
        {"/span-30000.html", many, MANY, true, true},
        {"/style-4mb.html", style, STYLE, true, true},
        // a style attribute takes 256 KB: the last byte beyond is cut
        {"/style-256k.html", styled(256 * 1024), 0, false, false, true},
        {"/style-256k-1.html", styled(256 * 1024 + 1), STYLE, false, true},
        // 350,000 small rules of one element, each placed in one chain of
        // them (their number squared); a sheet takes 16,384 selectors
        {"/sheet-350000.html", sheet(350000, "p{color:#0000ff}"), SHEET, true, true},
        {"/sheet-16384.html", sheet(16384, "."), 0, false, false, true},
        {"/sheet-16385.html", sheet(16385, "."), SHEET, false, true},
        // a rule whose second selector is one past the bound is dropped
        // whole, and so is the rule after it, though it would fit
        {"/sheet-16383-3-1.html", sheet(16384, ".", true), SHEET, false, true},
        // 6 MB of style text handed over at once (a style element's text
        // is, whole), parsed 1 KB a step; the rules of its 600,000 classes
        // past the bound dropped
        {"/sheet-classes-600000.html", sheet(600000, "."), SHEET, true, true},
        // a page's sheets take 32,768 selectors together: two sheets of
        // 16,384 are kept whole; one more selector in a sheet between
        // leaves the third sheet out, though it would fit a sheet, and the
        // sheet after it, though it would fit the page
        {"/sheets-2x16384.html", sheets({16384, 16384}, "."), 0, false, false, true},
        {"/sheets-16384-1-16384-1.html", sheets({16384, 1, 16384, 1}, "."), SHEET, false, true},
        // sixteen sheets of 16,384 rules of the paragraph each, every one
        // walked for each paragraph's style; one sheet of them linked
        // sixteen times
        {"/sheets-16x16384.html", sheets(std::vector<int>(16, 16384), "p{color:#0000ff}"), SHEET,
         true, true},
        {"/linked-16x16384.html", linked, SHEET, true, true},
        // a character set named after a comment of 15 MB is passed over
        // (taking it parsed the page again from its start in one step)
        {"/charset-after-15mb.html",
         "<html><head><!--" + std::string(15u << 20, 'x') +
             "--><meta charset=\"gbk\"></head><body><font color=\"#0000ff\" "
             "size=\"7\">WWW</font></body></html>",
         0, true, true},
        // a run of text keeps 128 KB: 4 MB of words in one paragraph (laid
        // out in one step, it held the window over 20 s), 4 MB of text
        // alone, the same in pieces parted by character references; a run
        // of the bound is kept whole, the last byte beyond is cut
        {"/words-4mb.html", paragraph(Words(4u << 20)), TEXT, true, true},
        {"/bare-4mb.html", Words(4u << 20), TEXT, true, false},
        {"/entities-4mb.html", entities, TEXT, true, true},
        {"/words-128k.html", paragraph(Words(TEXT_RUN)), 0, true, true},
        {"/words-128k-1.html", paragraph(Words(TEXT_RUN + 1)), TEXT, true, true},
        // a listing of 100 KB of escaped source is one run, kept whole
        {"/listing-100k.html", listing, 0, true, true},
        // a page keeps 384 KB of text in all: 4 MB parted by a <br> every
        // 100 KB (laid out in one step, each part a run of its own), 4 MB
        // in paragraphs of 100 KB; a page of the bound is kept whole, the
        // last byte beyond is cut
        {"/br-4mb.html", parts(4u << 20, "<p>", "<br>"), TEXT, true, true},
        // the same, the paragraph left open: closing the <font> moves the
        // text into a new <font>, a clone of the first (its colour too)
        {"/br-4mb-open.html", parts(4u << 20, "<p>", "<br>", false), TEXT, true, true},
        {"/paragraphs-4mb.html", parts(4u << 20, "", "</p>"), TEXT, true, true},
        {"/paragraphs-384k.html", parts(PAGE_TEXT, "", "</p>"), 0, true, true},
        {"/paragraphs-384k-1.html", parts(PAGE_TEXT + 1, "", "</p>"), TEXT, true, true},
    };
    auto cutText = [](unsigned cut) {
        std::string text;
        if (cut & NEST)
            text += CNetsurfNotices::Text(HTML_NOTICE_NESTING_CUT);
        if (cut & MANY)
            text += (text.empty() ? "" : "  ") + CNetsurfNotices::Text(HTML_NOTICE_ELEMENTS_CUT);
        if (cut & STYLE)
            text += (text.empty() ? "" : "  ") + CNetsurfNotices::Text(HTML_NOTICE_STYLE_CUT);
        if (cut & SHEET)
            text += (text.empty() ? "" : "  ") + CNetsurfNotices::Text(HTML_NOTICE_SHEET_CUT);
        if (cut & TEXT)
            text += (text.empty() ? "" : "  ") + CNetsurfNotices::Text(HTML_NOTICE_TEXT_CUT);
        return text;
    };
    // how tall each page of text is laid out
    std::map<std::string, long> heights;
    // pages up to 16 MB, as the program takes them
    CNetsurfFetcher::Get().SetLimits(4000, 16u << 20);
    m_server.Serve("/plain.html", "text/html", TestPage("plain.html"));
    m_server.Serve("/reference.html", "text/html", TestPage("plain.html"));
    for (const CASE& c : cases)
        m_server.Serve(c.path, "text/html", c.body);
    m_server.Serve("/rules16384.css", "text/css", rules16384);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.path);
        // the plain page first, at an address of its own each time
        ANSWERS plain;
        ASSERT_TRUE(OpenAnswering(m_view, m_server.Url("/reference.html?" + c.path), &plain));
        const unsigned turns = CNetsurfScheduler::Get().Turns();
        ANSWERS answers;
        ASSERT_TRUE(OpenAnswering(m_view, m_server.Url(c.path), &answers, 300000))
            << m_view->completed.size() << " pages completed, busy " << m_view->GetBusy() << ", "
            << CNetsurfScheduler::Get().Turns() - turns << " turns, " << answers.count
            << " messages answered, " << CNetsurfScheduler::Get().Pending() << " pending";
        EXPECT_FALSE(CNetsurfGuard::Failed()) << CNetsurfGuard::Failure();
        // The window never kept its messages waiting long. Judged on the work
        // the thread did while a message waited, which a busy machine leaves
        // as it is (the wait itself grows with the load).
        const DWORD longest = std::max(LONGEST_GAP_MS, LONGEST_GAP_TIMES * plain.longestBusy);
        EXPECT_LT(answers.longestBusy, longest)
            << answers.count << " messages answered; the longest wait " << answers.longestGap
            << " ms; the plain page's busiest wait " << plain.longestBusy << " ms";
        printf("%s: %d messages answered, the longest wait %lu ms, busy %lu ms (the plain "
               "page's %lu ms, busy %lu ms)\n",
               c.path.c_str(), answers.count, static_cast<unsigned long>(answers.longestGap),
               static_cast<unsigned long>(answers.longestBusy),
               static_cast<unsigned long>(plain.longestGap),
               static_cast<unsigned long>(plain.longestBusy));
        if (c.heavy) {
            // the work came in more than one turn, and the window answered
            // between (how many depends on the machine's speed: a quick one
            // needs fewer turns of the same budget)
            EXPECT_GE(CNetsurfScheduler::Get().Turns() - turns, 2u);
            EXPECT_GE(answers.count, 2);
        }
        EXPECT_EQ(Engine(m_view)->GetCut(), cutText(c.cut));
        if (c.blueText) {
            EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, BLUE) > 50; }, 5000));
        } else if (c.redText) {
            EXPECT_TRUE(CTestKit::PumpUntil([&] { return Count(m_view, RED) > 50; }, 5000));
        } else if (c.cut == NEST && c.body.find("WWW") != std::string::npos) {
            EXPECT_TRUE(
                CTestKit::PumpUntil([&] { return Count(m_view, RGB(0, 0, 0)) > 50; }, 5000));
        }
        // the band along the foot of the view says what was cut
        ::UpdateWindow(m_view->Page());
        CTestKit::Snapshot shot = CTestKit::Capture(m_view->Page());
        EXPECT_EQ(shot.Count(RGB(0xFF, 0xF4, 0xC0)) > 640 * 10, c.cut != 0);
        if (c.cut & (MANY | STYLE | SHEET)) {
            // what came after the cut is not on the page
            EXPECT_EQ(Count(m_view, RED), 0);
        }
        heights[c.path] = Engine(m_view)->GetExtent().cy;
    }
    // the text kept is laid out, and no more: a page of 128 KB of words is
    // thousands of lines tall, those cut to the same words as tall (the
    // text alone without the paragraph's margins); the references' text
    // (joined in one run) about as tall; a page's text cut to 384 KB is
    // three runs tall, however it came
    const long kept = heights["/words-128k.html"];
    EXPECT_GT(kept, 10000);
    EXPECT_EQ(heights["/words-128k-1.html"], kept);
    EXPECT_EQ(heights["/words-4mb.html"], kept);
    EXPECT_NEAR(heights["/bare-4mb.html"], kept, 100);
    EXPECT_GT(heights["/entities-4mb.html"], kept * 8 / 10);
    EXPECT_LT(heights["/entities-4mb.html"], kept * 12 / 10);
    const long page = heights["/paragraphs-384k.html"];
    EXPECT_GT(page, kept * 29 / 10);
    EXPECT_LT(page, kept * 31 / 10);
    EXPECT_NEAR(heights["/paragraphs-384k-1.html"], page, 100);
    EXPECT_NEAR(heights["/paragraphs-4mb.html"], page, 100);
    EXPECT_NEAR(heights["/br-4mb.html"], page, kept / 10);
    EXPECT_NEAR(heights["/br-4mb-open.html"], page, kept / 10);
    EXPECT_EQ(m_server.Requests("/plain.html"), 1);
    // a page of the object's own shows its text
    ASSERT_TRUE(Open(m_view, m_server.Url("/objplain.html?again")));
    EXPECT_FALSE(CNetsurfGuard::Failed());
}

// A page of 900,000 opening textarea tags (10 MB: the first one's text
// holds the rest) loads in many steps while the window answers, and the
// band says what was cut: the field's text, handed to the core in a
// piece for each '<', is joined in one copy and cut to what a field takes.
TEST_F(HtmlEngine, ATextareaOfTenMegabytesLoadsInStepsAndSaysWhatWasCut)
{
    std::string page = "<html><body>";
    page.reserve(page.size() + 900000 * 10 + 32);
    for (int i = 0; i < 900000; ++i)
        page += "<textarea>";
    m_server.Serve("/textarea.html", "text/html", page + "</body></html>");
    CNetsurfFetcher::Get().SetLimits(4000, 16u << 20);
    const unsigned turns = CNetsurfScheduler::Get().Turns();
    ANSWERS answers;
    // About two minutes under emulation on a loaded machine: the bound only
    // ends a load that never finishes.
    ASSERT_TRUE(OpenAnswering(m_view, m_server.Url("/textarea.html"), &answers, 900000))
        << m_view->completed.size() << " pages completed, busy " << m_view->GetBusy() << ", "
        << CNetsurfScheduler::Get().Turns() - turns << " turns, " << answers.count
        << " messages answered, " << CNetsurfScheduler::Get().Pending() << " pending";
    EXPECT_FALSE(CNetsurfGuard::Failed()) << CNetsurfGuard::Failure();
    EXPECT_GT(CNetsurfScheduler::Get().Turns() - turns, 5u);
    EXPECT_GT(answers.count, 5);
    EXPECT_FALSE(Engine(m_view)->GetCut().empty());
    ::UpdateWindow(m_view->Page());
    EXPECT_GT(CTestKit::Capture(m_view->Page()).Count(RGB(0xFF, 0xF4, 0xC0)), 640 * 10);
}

// The band under a page cut short shows its whole text inside the band, in
// either language: after a page's text was drawn (which leaves the DC
// aligned on the baseline), after a paint of part of the band only, and
// once the page was scrolled.
TEST_F(HtmlEngine, TheCutBandShowsItsWholeTextInsideTheBand)
{
    CTextHost host;
    CHtmlView::SetEngineHost(&host);
    struct TAKE_BACK
    {
        ~TAKE_BACK() { CHtmlView::SetEngineHost(nullptr); }
    } takeBack;
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<div>";
    m_server.Serve("/short.html", "text/html", "<html><body><p>top</p>" + deep + "x</body></html>");
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "<p>line " + std::to_string(i) + "</p>";
    m_server.Serve("/long.html", "text/html", "<html><body>" + lines + deep + "x</body></html>");
    const int band = 24;
    // The rows of the band's foot holding dark pixels (its text, edges
    // smoothed or not), from the first to the last; none: {-1, -1}.
    auto text = [&](const CTestKit::Snapshot& shot) {
        std::pair<int, int> rows(-1, -1);
        for (int y = shot.height - band; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const COLORREF c = shot.At(x, y);
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60) {
                    if (rows.first < 0)
                        rows.first = y - (shot.height - band);
                    rows.second = y - (shot.height - band);
                    break;
                }
            }
        return rows;
    };
    // a page nested too deep whose text field was cut too
    std::string field = "<html><body><textarea>";
    for (int i = 0; i < 30000; ++i)
        field += "line line\n";
    m_server.Serve("/both.html", "text/html", field + "</textarea>" + deep + "x</body></html>");
    // the texts of the language files
    const char* const texts[] = {
        "The page nests deeper than 200 levels; the deeper parts are shown side by side",
        "页面嵌套超过 200 层，更深的部分并排显示"};
    const char* const fieldTexts[] = {
        "A text field holds more than 256 KB of text; only its start is shown",
        "文本框的文字超过 256 KB，只显示开头"};
    // a page one of whose elements has too long a style
    m_server.Serve("/style.html", "text/html",
                   "<html><body><p style=\"color:#0000ff;" + std::string(300 * 1024, ' ') +
                       "\">top</p></body></html>");
    const char* const styleTexts[] = {
        "An element's style is longer than 256 KB; only its start is used",
        "元素的样式超过 256 KB，只使用开头"};
    // a page whose style sheet has more selectors than a sheet takes
    std::string selectors = "<html><head><style>";
    for (int i = 0; i < 17000; ++i)
        selectors += ".c" + std::to_string(i) + "{}";
    m_server.Serve("/sheet.html", "text/html",
                   selectors + "</style></head><body><p>top</p></body></html>");
    const char* const sheetTexts[] = {
        "Style sheets hold over 32,768 selectors, or one over 16,384; later rules are not used",
        "样式表的选择器共超过 32768 个或一个超过 16384 个，其后的规则不使用"};
    // a page whose paragraph's text is longer than a run takes
    m_server.Serve("/text.html", "text/html",
                   "<html><body><p>" + Words(300 * 1024) + "</p></body></html>");
    const char* const textTexts[] = {
        "The page's text is over 384 KB, or one text over 128 KB; the rest is not shown",
        "页面的文字超过 384 KB 或一段文字超过 128 KB，其余部分不显示"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(texts[language]);
        host.texts[HTML_NOTICE_NESTING_CUT] = texts[language];
        host.texts[HTML_NOTICE_FIELD_CUT] = fieldTexts[language];
        host.texts[HTML_NOTICE_STYLE_CUT] = styleTexts[language];
        host.texts[HTML_NOTICE_SHEET_CUT] = sheetTexts[language];
        host.texts[HTML_NOTICE_TEXT_CUT] = textTexts[language];
        // each language's pages at addresses of their own
        const std::string again = "?" + std::to_string(language);
        ASSERT_TRUE(Open(m_view, m_server.Url("/short.html") + again));
        ASSERT_FALSE(Engine(m_view)->GetCut().empty());
        // the text whole, inside the band with room above and below (a
        // text cut at the band's top starts on its first row)
        const CTestKit::Snapshot shot = CTestKit::Capture(m_view->Page());
        EXPECT_TRUE(SaveShot(shot, std::string("html_cut_band_") + (language ? "zh" : "en")));
        const std::pair<int, int> rows = text(shot);
        EXPECT_GE(rows.first, 2);
        EXPECT_LE(rows.second, band - 3);
        EXPECT_GE(rows.second - rows.first, 7);

        // both cuts at once
        ASSERT_TRUE(Open(m_view, m_server.Url("/both.html") + again, 60000));
        ASSERT_NE(Engine(m_view)->GetCut().find(fieldTexts[language]), std::string::npos);
        const CTestKit::Snapshot both = CTestKit::Capture(m_view->Page());
        EXPECT_TRUE(SaveShot(both, std::string("html_cut_band_both_") + (language ? "zh" : "en")));
        // each on a line of its own, both whole: text on either line, none
        // running to the view's right edge
        int lines[2] = {0, 0}, right = -1;
        for (int y = both.height - 2 * band; y < both.height; ++y)
            for (int x = 0; x < both.width; ++x) {
                const COLORREF c = both.At(x, y);
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60) {
                    ++lines[(y - (both.height - 2 * band)) / band];
                    right = std::max(right, x);
                }
            }
        EXPECT_GT(lines[0], 50);
        EXPECT_GT(lines[1], 50);
        EXPECT_LT(right, both.width - 20);

        // the style's cut: its text whole inside the band, as the nesting's
        ASSERT_TRUE(Open(m_view, m_server.Url("/style.html") + again));
        ASSERT_EQ(Engine(m_view)->GetCut(), styleTexts[language]);
        const CTestKit::Snapshot styleShot = CTestKit::Capture(m_view->Page());
        EXPECT_TRUE(
            SaveShot(styleShot, std::string("html_cut_band_style_") + (language ? "zh" : "en")));
        const std::pair<int, int> styleRows = text(styleShot);
        EXPECT_GE(styleRows.first, 2);
        EXPECT_LE(styleRows.second, band - 3);
        EXPECT_GE(styleRows.second - styleRows.first, 7);

        // the style sheet's cut: likewise
        ASSERT_TRUE(Open(m_view, m_server.Url("/sheet.html") + again, 60000));
        ASSERT_EQ(Engine(m_view)->GetCut(), sheetTexts[language]);
        const CTestKit::Snapshot sheetShot = CTestKit::Capture(m_view->Page());
        EXPECT_TRUE(
            SaveShot(sheetShot, std::string("html_cut_band_sheet_") + (language ? "zh" : "en")));
        const std::pair<int, int> sheetRows = text(sheetShot);
        EXPECT_GE(sheetRows.first, 2);
        EXPECT_LE(sheetRows.second, band - 3);
        EXPECT_GE(sheetRows.second - sheetRows.first, 7);
        // none of it runs to the view's right edge
        int sheetRight = -1;
        for (int y = sheetShot.height - band; y < sheetShot.height; ++y)
            for (int x = 0; x < sheetShot.width; ++x) {
                const COLORREF c = sheetShot.At(x, y);
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60)
                    sheetRight = std::max(sheetRight, x);
            }
        EXPECT_LT(sheetRight, sheetShot.width - 20);

        // the text's cut: likewise, under the page's text
        ASSERT_TRUE(Open(m_view, m_server.Url("/text.html") + again, 120000));
        ASSERT_EQ(Engine(m_view)->GetCut(), textTexts[language]);
        const CTestKit::Snapshot textShot = CTestKit::Capture(m_view->Page());
        EXPECT_TRUE(
            SaveShot(textShot, std::string("html_cut_band_text_") + (language ? "zh" : "en")));
        const std::pair<int, int> textRows = text(textShot);
        EXPECT_GE(textRows.first, 2);
        EXPECT_LE(textRows.second, band - 3);
        EXPECT_GE(textRows.second - textRows.first, 7);
        int textRight = -1;
        for (int y = textShot.height - band; y < textShot.height; ++y)
            for (int x = 0; x < textShot.width; ++x) {
                const COLORREF c = textShot.At(x, y);
                if (GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60)
                    textRight = std::max(textRight, x);
            }
        EXPECT_LT(textRight, textShot.width - 20);

        // a page longer than the view, scrolled a page down and to its end:
        // the band's text where it was
        ASSERT_TRUE(Open(m_view, m_server.Url("/long.html") + again));
        ASSERT_FALSE(Engine(m_view)->GetCut().empty());
        for (int code : {SB_PAGEDOWN, SB_BOTTOM}) {
            ::SendMessageA(m_view->Page(), WM_VSCROLL, code, 0);
            EXPECT_EQ(text(CTestKit::Capture(m_view->Page())), rows) << code;
        }
        EXPECT_GT(Engine(m_view)->GetScroll().y, 300);
    }
}

// A body background tiling a small half-transparent picture costs a few
// dozen blends per paint of the view, however small the picture: each
// picture is repeated into a tile once and the tile drawn.
TEST_F(HtmlEngine, TiledBackgroundsCostFewBlendsPerPaint)
{
    const std::string sizes[] = {"1x1a", "2x2a", "8x8a"};
    for (const std::string& size : sizes) {
        m_server.Serve("/bg" + size + ".png", "image/png", TestPage("bg" + size + ".png"));
        m_server.Serve("/bgp-" + size + ".html", "text/html", TestPage("bgp-" + size + ".html"));
    }
    for (const std::string& size : sizes) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Open(m_view, m_server.Url("/bgp-" + size + ".html")));
        // the picture (200,0,0 at half strength) over the white page
        auto pink = [](COLORREF c) {
            return abs(GetRValue(c) - 227) <= 3 && abs(GetGValue(c) - 127) <= 3 &&
                   abs(GetBValue(c) - 127) <= 3;
        };
        CTestKit::PumpFor(300);
        ::UpdateWindow(m_view->Page());
        CTestKit::Snapshot shot = CTestKit::Capture(m_view->Page());
        int covered = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                covered += pink(shot.At(x, y)) ? 1 : 0;
        EXPECT_GT(covered, shot.width * shot.height * 9 / 10);
        // one whole paint of the 640x480 view
        const unsigned before = CNetsurfBitmap::Blits();
        ::InvalidateRect(m_view->Page(), NULL, FALSE);
        ::UpdateWindow(m_view->Page());
        EXPECT_LT(CNetsurfBitmap::Blits() - before, 100u);
        EXPECT_GT(CNetsurfBitmap::Blits() - before, 0u);
    }
}

// A page that is complete is not painted again while nothing changes.
TEST_F(HtmlEngine, AFinishedPageIsNotPaintedAgainWhileNothingChanges)
{
    m_server.Serve("/plain.html", "text/html", TestPage("plain.html"));
    m_server.Serve("/long.html", "text/html",
                   std::string(300, 'x') + "<p>" + std::string(20, '\n') + "<br>end");
    for (const char* path : {"/plain.html", "/long.html"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Open(m_view, m_server.Url(path)));
        CTestKit::PumpFor(500);
        const unsigned paints = Engine(m_view)->GetPaints();
        CTestKit::PumpFor(1500);
        EXPECT_LE(Engine(m_view)->GetPaints() - paints, 1u);
    }
}

// A line's break and the character at a place are found in a long text by
// measuring a line's worth of it, and found as in a short one: where the
// place lies just before, on and just after the end of what is measured
// first (ASCII and Chinese characters), and behind a word longer than that.
TEST(HtmlFonts, BreaksAndPlacesInALongTextAreThoseOfItsStart)
{
    CNetsurfFonts& fonts = CNetsurfFonts::Get();
    plot_font_style_t style = {};
    style.family = PLOT_FONT_FAMILY_SANS_SERIF;
    style.size = 12 * PLOT_STYLE_SCALE;
    style.weight = 400;
    const size_t first = 512;
    const std::string han = "\xE4\xB8\xAD"; // one Chinese character, 3 bytes
    for (const std::string& unit : {std::string("x"), han}) {
        for (size_t word : {first - 2, first - 1, first, first + 1, first + 2, 4 * first + 1}) {
            SCOPED_TRACE(std::to_string(word) + (unit == han ? " Chinese" : " ASCII"));
            // a word of that many bytes (or the Chinese characters nearest
            // below), a space, then a megabyte of short words
            std::string lead;
            while (lead.size() + unit.size() <= word)
                lead += unit;
            std::string text = lead + " ";
            while (text.size() < (1u << 20))
                text += "ab cd ";
            const int leadWidth = fonts.Width(&style, lead.data(), lead.size());
            ASSERT_GT(leadWidth, 0);
            size_t offset = 0;
            int x = -1;
            // the break just after the lead: the line ends where it ends
            // (a Chinese lead breaks between its last two characters
            // rather than before the space, when those do not fit)
            fonts.Split(&style, text.data(), text.size(), leadWidth, &offset, &x);
            EXPECT_EQ(offset, lead.size());
            EXPECT_EQ(x, leadWidth);
            // a line narrower than the lead: an ASCII lead is kept whole,
            // the Chinese one breaks at the last character that fits
            fonts.Split(&style, text.data(), text.size(), leadWidth - 1, &offset, &x);
            if (unit == han) {
                EXPECT_EQ(offset, lead.size() - han.size());
                EXPECT_EQ(x, fonts.Width(&style, lead.data(), offset));
            } else {
                EXPECT_EQ(offset, lead.size());
                EXPECT_EQ(x, leadWidth);
            }
            // the lead's end: the place at its right edge is the space
            fonts.Position(&style, text.data(), text.size(), leadWidth, &offset, &x);
            EXPECT_EQ(offset, lead.size());
            EXPECT_EQ(x, leadWidth);
            // the first byte's character and the last one's of a text that
            // ends with the lead
            fonts.Position(&style, lead.data(), lead.size(), 0, &offset, &x);
            EXPECT_EQ(offset, 0u);
            EXPECT_EQ(x, 0);
            fonts.Position(&style, lead.data(), lead.size(), leadWidth + 100, &offset, &x);
            EXPECT_EQ(offset, lead.size());
            EXPECT_EQ(x, leadWidth);
            fonts.Split(&style, lead.data(), lead.size(), leadWidth, &offset, &x);
            EXPECT_EQ(offset, lead.size());
            EXPECT_EQ(x, leadWidth);
        }
    }
}

// A run of a page's text (what an element holds between two of its child
// elements) keeps at most 128 KB, however it came: in one piece, in pieces
// parted by character references (joined in one text, its first piece
// counting at least 32 bytes) or by comments (each piece a text of its own,
// counting at least 32 bytes), placed before a table; the rest is dropped,
// the cut at a character's start. Runs parted by an element, a listing of
// escaped source, a long article in paragraphs and a style sheet are kept
// whole. A page keeps 384 KB of text in all, however many runs it came in.
// Text the parser moves into a new element (a paragraph left open in a
// formatting element that closes) counts once and keeps that element's
// attributes, however much of the page was cut before.
TEST(HtmlTextRuns, ARunOfTextKeepsItsFirst128KBAndAPage384KB)
{
    const std::string han = "\xE4\xB8\xAD"; // one Chinese character, 3 bytes
    auto repeat = [](const std::string& unit, size_t size) {
        std::string text;
        text.reserve(size + unit.size());
        while (text.size() < size)
            text += unit;
        return text;
    };
    std::string article;
    for (size_t i = 0; i < PAGE_TEXT / 4096; ++i)
        article += "<p>" + Words(4096) + "</p>";
    const std::string words = Words(1u << 20);
    const std::pair<std::string, std::string> listing = Listing(100 * 1024),
                                              half = Listing(50 * 1024);
    // paragraphs of 100 KB each, size bytes of text in all
    auto paragraphs = [](size_t size) {
        std::pair<std::string, std::string> page("<div>", "");
        for (size_t at = 0; at < size; at += 100 * 1024) {
            const std::string text = Words(std::min<size_t>(100 * 1024, size - at));
            page.first += "<p>" + text + "</p>";
            page.second += text;
        }
        page.first += "</div>";
        return page;
    };
    const auto under = paragraphs(PAGE_TEXT), over = paragraphs(PAGE_TEXT + 1),
               many = paragraphs(4u << 20);
    struct CASE
    {
        const char* name;
        std::string page;
        const char* element; // whose text is read
        std::string text;    // what it holds: all of it, or its start
        size_t kept;         // bytes of it kept
        unsigned pieces = 0; // the pieces of text it holds itself (0: not counted)
    } cases[] = {
        {"a run of the bound", "<p>" + Words(TEXT_RUN) + "</p>", "p", Words(TEXT_RUN), TEXT_RUN},
        {"a byte over", "<p>" + Words(TEXT_RUN + 1) + "</p>", "p", Words(TEXT_RUN), TEXT_RUN},
        {"1 MB of words", "<html><body><p>" + words + "</p></body></html>", "p", words, TEXT_RUN},
        {"1 MB of bare text", words, "body", words, TEXT_RUN},
        // the bound falls on a Chinese character's second byte
        {"Chinese", "<p>" + repeat(han, TEXT_RUN + 30) + "</p>", "p", repeat(han, TEXT_RUN + 30),
         TEXT_RUN - TEXT_RUN % 3},
        {"character references", "<p>" + repeat("ab&amp;", 1u << 20) + "</p>", "p",
         repeat("ab&", 1u << 20), TEXT_RUN - (TEXT_PIECE - 2), 1},
        {"comments between", "<p>" + repeat("abc<!---->", 1u << 20) + "</p>", "p",
         repeat("abc", 1u << 20), TEXT_RUN / TEXT_PIECE * 3, TEXT_RUN / TEXT_PIECE},
        {"a listing of escaped source", "<pre>" + listing.first + "</pre>", "pre", listing.second,
         listing.second.size(), 1},
        {"a listing parted by a comment", "<pre>" + half.first + "<!---->" + half.first + "</pre>",
         "pre", half.second + half.second, 2 * half.second.size(), 2},
        {"placed before a table", "<body><table>" + words + "</table></body>", "body", words,
         TEXT_RUN},
        {"two runs parted by an element",
         "<p>" + Words(100 * 1024) + "<br>" + Words(100 * 1024) + "</p>", "p",
         Words(100 * 1024) + Words(100 * 1024), 200 * 1024},
        {"an article of 384 KB", "<div>" + article + "</div>", "div",
         repeat(Words(4096), PAGE_TEXT), PAGE_TEXT},
        {"a style sheet", "<style>" + repeat("p{color:red}", 300 * 1024) + "</style>", "style",
         repeat("p{color:red}", 300 * 1024), repeat("p{color:red}", 300 * 1024).size()},
        {"paragraphs of the page's bound", under.first, "div", under.second, PAGE_TEXT},
        {"a byte over the page's bound", over.first, "div", over.second, PAGE_TEXT},
        {"4 MB in paragraphs", many.first, "div", many.second, PAGE_TEXT},
        {"4 MB parted by <br>", "<p>" + repeat(Words(100 * 1024) + "<br>", 4u << 20) + "</p>", "p",
         repeat(Words(100 * 1024), 4u << 20), PAGE_TEXT},
        // the parser moves the text of a paragraph left open in a <b> into
        // a new <b> when the first one closes: it counts once
        {"text moved by the parser",
         "<b><p>" + repeat(Words(100 * 1024) + "<br>", 300 * 1024) + "</b></p>", "p",
         repeat(Words(100 * 1024), 300 * 1024), 300 * 1024},
        {"text moved by the parser, the page cut",
         "<font><p>" + repeat(Words(100 * 1024) + "<br>", 4u << 20) + "</font>", "p font",
         repeat(Words(100 * 1024), 4u << 20), PAGE_TEXT},
        {"one run moved by the parser", "<font><p>" + Words(100 * 1024) + "<br></font>", "p font",
         Words(100 * 1024), 100 * 1024},
        // the new element is a clone of the first, attributes and all,
        // however much of the page's text was cut before
        {"the moved text's element keeps its attributes",
         "<font color=\"#0000ff\"><p>" + repeat(Words(100 * 1024) + "<br>", 4u << 20) + "</font>",
         "p font@color", "#0000ff", 7},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        char* text = nullptr;
        size_t length = 0;
        unsigned pieces = 0;
        ASSERT_EQ(
            html_parsed_text(c.page.data(), c.page.size(), c.element, &text, &length, &pieces), 0);
        const std::string kept(text, length);
        free(text);
        EXPECT_EQ(kept.size(), c.kept);
        EXPECT_TRUE(kept == c.text.substr(0, c.kept)) << "the text kept is not its start";
        if (c.pieces) {
            EXPECT_EQ(pieces, c.pieces);
        }
    }
}
