// The framework's message box as a user meets it: the buttons of each kind
// of box with the program's labels, the default button, what Escape
// answers, the caption of a box given none, and a text that shows whole,
// however long and in whatever language, on a box no wider than it needs.
#include <gtest/gtest.h>

#include "CMessageBox.h"
#include "CTestKit.h"
#include "afxwin.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Labels a program would give, told apart from the framework's own.
std::string ProgramLabel(UINT what)
{
    switch (what) {
    case 0:
        return "Program caption";
    case IDOK:
        return "Fine";
    case IDCANCEL:
        return "Leave it";
    case IDYES:
        return "Surely";
    case IDNO:
        return "Not now";
    default:
        return std::string(); // the framework's own
    }
}

// The program's text source while it lives.
class ProgramTexts
{
public:
    ProgramTexts() : m_old(CMessageBox::SetTextSource(&ProgramLabel)) {}
    ~ProgramTexts() { CMessageBox::SetTextSource(m_old); }

private:
    CMessageBox::TEXT_SOURCE m_old;
};

// What a shown box holds, read from inside its modal loop.
struct Seen
{
    bool found = false;
    std::string caption;
    std::vector<std::pair<int, std::string>> buttons; // id, label, left to right
    int focused = 0;
    LONG style = 0;
    RECT text = {};    // the label's client rectangle
    SIZE needed = {};  // its text measured in its own font, wrapped at its width
    RECT client = {};  // the box's client area
    RECT screen = {};  // the box on the screen
    int inkRight = -1; // the label's last column painted otherwise than its background
};

struct Run
{
    std::function<void(HWND)> act;
    Seen seen;
    UINT_PTR timer = 0;
    int waits = 0;
};
Run* g_run = nullptr;

// The last column of a window's painting on the screen that differs from
// the background colour; -1 when none does.
int RightmostInk(HWND wnd, COLORREF background)
{
    RECT r = {};
    ::GetClientRect(wnd, &r);
    const int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0)
        return -1;
    HDC dc = ::GetDC(wnd);
    HDC mem = ::CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int right = -1;
    if (bitmap && bits) {
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        ::BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        ::GdiFlush();
        const DWORD back =
            (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
        const DWORD* pixels = static_cast<const DWORD*>(bits);
        for (int y = 0; y < h; ++y)
            for (int x = w - 1; x > right; --x)
                if ((pixels[y * w + x] & 0xFFFFFF) != back) {
                    right = x;
                    break;
                }
        ::SelectObject(mem, old);
    }
    if (bitmap)
        ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(wnd, dc);
    return right;
}

BOOL CALLBACK CollectButton(HWND wnd, LPARAM param)
{
    char cls[32] = {};
    ::GetClassNameA(wnd, cls, sizeof cls);
    if (lstrcmpiA(cls, "Button") == 0) {
        char label[64] = {};
        ::GetWindowTextA(wnd, label, sizeof label);
        reinterpret_cast<Seen*>(param)->buttons.emplace_back(::GetDlgCtrlID(wnd), label);
    }
    return TRUE;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = CTestKit::FindThreadWindow("#32770", nullptr);
    if (!g_run || !box || !::IsWindowVisible(box))
        return;
    // The box is read once it has the focus (a few ticks at most).
    if (!::IsChild(box, ::GetFocus()) && ++g_run->waits < 40)
        return;
    ::KillTimer(nullptr, g_run->timer);
    Seen& s = g_run->seen;
    s.found = true;
    char caption[128] = {};
    ::GetWindowTextA(box, caption, sizeof caption);
    s.caption = caption;
    s.style = ::GetWindowLongA(box, GWL_STYLE);
    ::EnumChildWindows(box, CollectButton, (LPARAM)&s);
    std::sort(s.buttons.begin(), s.buttons.end(), [&](const auto& a, const auto& b) {
        RECT ra, rb;
        ::GetWindowRect(::GetDlgItem(box, a.first), &ra);
        ::GetWindowRect(::GetDlgItem(box, b.first), &rb);
        return ra.left < rb.left;
    });
    s.focused = ::GetDlgCtrlID(::GetFocus());
    HWND label = ::GetDlgItem(box, 0xFFFF);
    if (label) {
        ::GetClientRect(label, &s.text);
        char text[2048] = {};
        ::GetWindowTextA(label, text, sizeof text);
        HDC dc = ::GetDC(label);
        HGDIOBJ old = ::SelectObject(dc, (HFONT)::SendMessageA(label, WM_GETFONT, 0, 0));
        RECT r = {0, 0, s.text.right, 0};
        ::DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        s.needed = {r.right, r.bottom};
        ::UpdateWindow(box);
        s.inkRight = RightmostInk(label, ::GetSysColor(COLOR_BTNFACE));
    }
    ::GetClientRect(box, &s.client);
    ::GetWindowRect(box, &s.screen);
    g_run->act(box);
}

// Shows the box; act runs once it shows (and must answer it).
int ShowAndAct(const char* text, const char* caption, UINT type, Seen* seen,
               const std::function<void(HWND)>& act)
{
    Run run;
    run.act = act;
    g_run = &run;
    run.timer = ::SetTimer(nullptr, 0, 50, OnTimer);
    const int answer = CMessageBox(text, caption, type).Show(nullptr);
    ::KillTimer(nullptr, run.timer);
    g_run = nullptr;
    *seen = run.seen;
    return answer;
}

void Key(HWND box, UINT vk)
{
    HWND focus = ::GetFocus();
    ::PostMessageA(focus ? focus : box, WM_KEYDOWN, vk, 0);
    ::PostMessageA(focus ? focus : box, WM_KEYUP, vk, 0xC0000000);
}

} // namespace

TEST(FrameworkMessageBox, EachKindShowsItsButtonsWithTheProgramsLabels)
{
    ProgramTexts texts;
    typedef std::vector<std::pair<int, std::string>> Buttons;
    struct Case
    {
        UINT type;
        Buttons buttons;
        int focused;  // the default button
        int onEscape; // what Escape answers
    } cases[] = {
        {MB_OK, {{IDOK, "Fine"}}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{IDOK, "Fine"}, {IDCANCEL, "Leave it"}}, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {{IDYES, "Surely"}, {IDNO, "Not now"}}, IDYES, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3,
         {{IDYES, "Surely"}, {IDNO, "Not now"}, {IDCANCEL, "Leave it"}},
         IDCANCEL,
         IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND,
         {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}},
         IDABORT,
         IDIGNORE},
        {MB_RETRYCANCEL, {{IDRETRY, "Retry"}, {IDCANCEL, "Leave it"}}, IDRETRY, IDCANCEL},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON4,
         {{IDCANCEL, "Leave it"}, {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"}},
         IDCANCEL,
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Escape answers as the kind says.
        Seen seen;
        EXPECT_EQ(
            ShowAndAct("Go on?", "Asked", c.type, &seen, [](HWND box) { Key(box, VK_ESCAPE); }),
            c.onEscape);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.focused, c.focused);
        EXPECT_EQ(seen.caption, "Asked");
        EXPECT_EQ(0, seen.style & WS_SYSMENU) << "no close button of the system's";
        // Enter answers the default button; each button answers itself.
        EXPECT_EQ(
            ShowAndAct("Go on?", "Asked", c.type, &seen, [](HWND box) { Key(box, VK_RETURN); }),
            c.focused);
        for (const auto& button : c.buttons) {
            const int id = button.first;
            EXPECT_EQ(ShowAndAct("Go on?", "Asked", c.type, &seen,
                                 [id](HWND box) {
                                     ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                                    (LPARAM)::GetDlgItem(box, id));
                                 }),
                      id);
        }
    }
}

TEST(FrameworkMessageBox, WithoutAProgramsTextsTheFrameworksOwnLabelsShow)
{
    Seen seen;
    EXPECT_EQ(ShowAndAct("Go on?", "Asked", MB_YESNO, &seen, [](HWND box) { Key(box, VK_ESCAPE); }),
              IDNO);
    EXPECT_EQ(seen.buttons,
              (std::vector<std::pair<int, std::string>>{{IDYES, "Yes"}, {IDNO, "No"}}));
}

TEST(FrameworkMessageBox, ABoxGivenNoCaptionTakesTheProgramsCaption)
{
    ProgramTexts texts;
    for (const char* caption : {"", static_cast<const char*>(nullptr)}) {
        Seen seen;
        ShowAndAct("Said", caption, MB_OK, &seen, [](HWND box) { Key(box, VK_RETURN); });
        EXPECT_EQ(seen.caption, "Program caption");
    }
}

// The label holds the whole text as it is drawn in its font: its last word
// and its last character too, on one line or wrapped, in either language;
// the box is no wider than the monitor.
TEST(FrameworkMessageBox, TheTextShowsWholeAndTheBoxFitsIt)
{
    ProgramTexts texts;
    const std::string longLine =
        "Start-up failed. Please check that a network adapter is installed and its driver "
        "loaded, that the server's address and port are right, and that the server is running. "
        "Please";
    const std::string cases[] = {
        "Please",
        "错误号01!",
        longLine,
        "服务器 127.0.0.1（端口 "
        "6999）没有应答。请检查服务器的地址和端口是否正确、服务器是否已经启动，"
        "然后重试。服务器 127.0.0.1（端口 6999）没有应答。请检查服务器的地址和端口是否正确!",
        "Two\nlines & an ampersand\tand a tab",
        // A word wider than the wrap: the box widens for it.
        std::string(80, 'W'),
    };
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Seen seen;
        ShowAndAct(text.c_str(), "Fits", MB_OKCANCEL | MB_ICONINFORMATION, &seen,
                   [](HWND box) { Key(box, VK_ESCAPE); });
        ASSERT_TRUE(seen.found);
        EXPECT_LE(seen.needed.cx, seen.text.right) << "the text is cut at its right";
        EXPECT_LE(seen.needed.cy, seen.text.bottom) << "the text is cut at its foot";
        // The glyphs' ink ends inside the label: none of it was cut at the
        // label's right edge (some fonts draw wider than they measure).
        EXPECT_GE(seen.inkRight, 0) << "nothing of the text was read on the screen";
        EXPECT_LT(seen.inkRight, seen.text.right - 1) << "the text's ink is cut at its right";
        EXPECT_LE(seen.screen.right - seen.screen.left, screenWidth);
        EXPECT_GE(seen.screen.left, 0);
    }
    // A short text makes a narrow box, a long one a wider one up to the
    // wrap, never past it.
    Seen narrow, wide;
    ShowAndAct("Please", "", MB_OK, &narrow, [](HWND box) { Key(box, VK_RETURN); });
    ShowAndAct(longLine.c_str(), "", MB_OK, &wide, [](HWND box) { Key(box, VK_RETURN); });
    EXPECT_LT(narrow.client.right, wide.client.right);
    EXPECT_GT(wide.text.bottom, narrow.text.bottom) << "the long text wraps";
}
