#include "CMessageBox.h"

#include "AfxState.h"
#include "CWinApp.h"

#include <algorithm>

namespace {

CMessageBox::TEXT_SOURCE g_textSource = nullptr;

// The framework's own labels, for a program that names none.
const struct
{
    int id;
    const char* label;
} kOwnLabels[] = {
    {IDOK, "OK"},       {IDCANCEL, "Cancel"},      {IDABORT, "Abort"},
    {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"},      {IDYES, "Yes"},
    {IDNO, "No"},       {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"},
};

// The buttons of each MB_ type, left to right.
std::vector<int> ButtonIds(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

std::string SourceText(UINT what) { return g_textSource ? g_textSource(what) : std::string(); }

std::string Label(int id)
{
    std::string label = SourceText((UINT)id);
    if (!label.empty())
        return label;
    for (const auto& own : kOwnLabels)
        if (own.id == id)
            return own.label;
    return std::string();
}

LPCSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// How the text is wrapped, measured and drawn.
const UINT kTextFormat = DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;

// The size of a text drawn in font: wrapped at maxWidth, or on one line.
SIZE Measure(HDC dc, HFONT font, const std::string& text, int maxWidth)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT r = {0, 0, maxWidth > 0 ? maxWidth : 0, 0};
    const UINT format =
        DT_CALCRECT | (maxWidth > 0 ? kTextFormat : DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE);
    ::DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &r, format);
    ::SelectObject(dc, old);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The in-memory template of an empty dialog: no controls, the font the
// program's own dialogs use; the box makes its controls when it starts.
#pragma pack(push, 2)
struct BOX_TEMPLATE
{
    DLGTEMPLATE head;
    WORD menu;
    WORD windowClass;
    WCHAR title;
    WORD pointSize;
    WCHAR face[3];
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18, "the template's head is 18 bytes");
static_assert(sizeof(BOX_TEMPLATE) == 32, "menu, class, title, font follow the head directly");

const UINT kTextId = 0xFFFF;
const UINT kIconId = 0xFFFE;

} // namespace

CMessageBox::TEXT_SOURCE CMessageBox::SetTextSource(TEXT_SOURCE source)
{
    TEXT_SOURCE old = g_textSource;
    g_textSource = source;
    return old;
}

CMessageBox::CMessageBox(LPCSTR text, LPCSTR caption, UINT type)
    : m_text(text ? text : ""), m_caption(caption ? caption : ""), m_type(type)
{
    if (m_caption.empty())
        m_caption = SourceText(0);
    if (m_caption.empty()) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_pszAppName)
            m_caption = app->m_pszAppName;
    }
    for (int id : ButtonIds(type))
        m_buttons.push_back({id, Label(id)});
    const size_t index = ((type & MB_DEFMASK) >> 8);
    m_defaultId = m_buttons[index < m_buttons.size() ? index : 0].id;
}

bool CMessageBox::HasButton(int id) const
{
    for (const BUTTON& b : m_buttons)
        if (b.id == id)
            return true;
    return false;
}

int CMessageBox::GetEscapeAnswer() const
{
    if (HasButton(IDCANCEL))
        return IDCANCEL;
    if (HasButton(IDOK))
        return IDOK;
    // Yes/No and Abort/Retry/Ignore: the answer that changes nothing.
    return HasButton(IDNO) ? IDNO : IDIGNORE;
}

int CMessageBox::Show(HWND owner)
{
    m_owner = owner;
    BOX_TEMPLATE box = {};
    box.head.style = DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION;
    if (m_type & MB_SETFOREGROUND)
        box.head.style |= DS_SETFOREGROUND;
    if (m_type & (MB_TOPMOST | MB_SYSTEMMODAL))
        box.head.dwExtendedStyle |= WS_EX_TOPMOST;
    box.pointSize = 9;
    box.face[0] = 0x5B8B; // 宋
    box.face[1] = 0x4F53; // 体
    const INT_PTR result = ::DialogBoxIndirectParamA(AfxGetInstanceHandle(), &box.head, owner,
                                                     &CMessageBox::DialogProc, (LPARAM)this);
    return result > 0 ? (int)result : 0;
}

INT_PTR CALLBACK CMessageBox::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {dialog, message, wParam, lParam, 0, {0, 0}};
    return (INT_PTR)AfxCallReportingExceptions(msg, [&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            ::SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            return reinterpret_cast<CMessageBox*>(lParam)->OnInitDialog(dialog);
        }
        CMessageBox* self = reinterpret_cast<CMessageBox*>(::GetWindowLongPtrA(dialog, DWLP_USER));
        if (self && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            return self->OnCommand(dialog, LOWORD(wParam));
        if (self && message == WM_DRAWITEM && wParam == kTextId)
            return self->DrawLabel(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return FALSE;
    });
}

INT_PTR CMessageBox::OnCommand(HWND dialog, int id)
{
    // Escape, and a close asked of the box, come as Cancel.
    if (id == IDCANCEL && !HasButton(IDCANCEL))
        id = GetEscapeAnswer();
    if (!HasButton(id))
        return FALSE;
    ::EndDialog(dialog, id);
    return TRUE;
}

BOOL CMessageBox::DrawLabel(const DRAWITEMSTRUCT* item) const
{
    HDC dc = item->hDC;
    HFONT font = (HFONT)::SendMessageA(item->hwndItem, WM_GETFONT, 0, 0);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    RECT r = item->rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    if (m_textWidth > 0 && m_textWidth < r.right - r.left)
        r.right = r.left + m_textWidth;
    ::DrawTextA(dc, m_text.c_str(), -1, &r, kTextFormat | DT_NOCLIP);
    if (old)
        ::SelectObject(dc, old);
    return TRUE;
}

BOOL CMessageBox::OnInitDialog(HWND dialog)
{
    ::SetWindowTextA(dialog, m_caption.c_str());
    HFONT font = (HFONT)::SendMessageA(dialog, WM_GETFONT, 0, 0);
    if (!font)
        font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    HDC dc = ::GetDC(dialog);

    // Room on the monitor the box opens on.
    RECT work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    HWND over = m_owner && ::IsWindowVisible(m_owner) && !::IsIconic(m_owner) ? m_owner : nullptr;
    MONITORINFO monitor = {sizeof monitor};
    HMONITOR which = over ? ::MonitorFromWindow(over, MONITOR_DEFAULTTONEAREST)
                          : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (::GetMonitorInfoA(which, &monitor))
        work = monitor.rcWork;
    const int workWidth = work.right - work.left;

    const SIZE line = Measure(dc, font, "M", 0);
    const int margin = std::max<int>(10, line.cy);
    const int gap = std::max<int>(6, line.cy / 2);

    // The icon, then the text beside it, wrapped at five eighths of the
    // monitor; a word wider than that widens the box.
    const LPCSTR iconName = IconOf(m_type);
    HICON icon = iconName ? ::LoadIconA(nullptr, iconName) : nullptr;
    const int iconW = icon ? ::GetSystemMetrics(SM_CXICON) : 0;
    const int iconH = icon ? ::GetSystemMetrics(SM_CYICON) : 0;
    const int textLeft = margin + (icon ? iconW + margin : 0);
    const int wrapAt = std::max(200, workWidth * 5 / 8 - textLeft - margin);
    SIZE text = Measure(dc, font, m_text, wrapAt);
    // A text of several lines is drawn at the very width it was wrapped at
    // (wrapped again at another width, its lines may come out otherwise);
    // one line keeps a pixel's room on each side.
    if (text.cy > line.cy)
        text.cx = std::max<int>(text.cx, wrapAt);
    else
        text.cx += 2;
    // Some fonts' glyphs are drawn wider than their measured advance (seen
    // under Wine: the last letters of a long line ran past the measurement):
    // the label keeps room for that ink to the right of the measured width.
    m_textWidth = text.cx;
    const int slack = std::max<int>(line.cy, text.cx / 16);

    // The buttons: as wide as the widest label needs, at least 75 pixels.
    int buttonW = 75;
    for (const BUTTON& b : m_buttons)
        buttonW = std::max<int>(buttonW, Measure(dc, font, b.label, 0).cx + 2 * gap + 4);
    const int buttonH = std::max<int>(23, line.cy + 11);
    const int rowW = (int)m_buttons.size() * buttonW + ((int)m_buttons.size() - 1) * gap;

    // The caption, in the caption's own font, with room for the frame.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    int captionW = 0;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        HFONT captionFont = ::CreateFontIndirectA(&metrics.lfCaptionFont);
        if (captionFont) {
            captionW = Measure(dc, captionFont, m_caption, 0).cx + 2 * margin;
            ::DeleteObject(captionFont);
        }
    }
    ::ReleaseDC(dialog, dc);

    const int contentH = std::max<int>(iconH, text.cy);
    const int clientW =
        std::max({textLeft + (int)text.cx + slack + margin, rowW + 2 * margin, captionW});
    const int clientH = margin + contentH + margin + buttonH + margin;

    if (icon) {
        HWND iconWnd =
            ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, margin, margin,
                              iconW, iconH, dialog, (HMENU)(UINT_PTR)kIconId, nullptr, nullptr);
        ::SendMessageA(iconWnd, STM_SETICON, (WPARAM)icon, 0);
    }
    // The box draws the text itself, with the very call it was measured by
    // (the label's own wrapping may put a word on a line it then overruns);
    // the label keeps the text for whoever reads the box.
    HWND textWnd = ::CreateWindowExA(0, "Static", m_text.c_str(),
                                     WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOPREFIX, textLeft,
                                     margin + (contentH - text.cy) / 2, text.cx + slack, text.cy,
                                     dialog, (HMENU)(UINT_PTR)kTextId, nullptr, nullptr);
    ::SendMessageA(textWnd, WM_SETFONT, (WPARAM)font, FALSE);
    int x = (clientW - rowW) / 2;
    const int y = margin + contentH + margin;
    HWND defaultWnd = nullptr;
    for (const BUTTON& b : m_buttons) {
        const bool isDefault = b.id == m_defaultId;
        HWND button = ::CreateWindowExA(
            0, "Button", b.label.c_str(),
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
            y, buttonW, buttonH, dialog, (HMENU)(UINT_PTR)b.id, nullptr, nullptr);
        ::SendMessageA(button, WM_SETFONT, (WPARAM)font, FALSE);
        if (isDefault)
            defaultWnd = button;
        x += buttonW + gap;
    }
    ::SendMessageA(dialog, DM_SETDEFID, (WPARAM)m_defaultId, 0);

    // The frame around that client area, centred over the owner (or the
    // monitor) and kept on the monitor.
    RECT frame = {0, 0, clientW, clientH};
    ::AdjustWindowRectEx(&frame, (DWORD)::GetWindowLongA(dialog, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongA(dialog, GWL_EXSTYLE));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT around = work;
    if (over)
        ::GetWindowRect(over, &around);
    int left = around.left + ((around.right - around.left) - w) / 2;
    int top = around.top + ((around.bottom - around.top) - h) / 2;
    left = std::max<int>(work.left, std::min<int>(left, work.right - w));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - h));
    ::SetWindowPos(dialog, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (defaultWnd)
        ::SetFocus(defaultWnd);
    return FALSE; // the focus is set
}
