#include "ClientLook.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include "CRemoteMemory.h"
#include "ClientWindowKit.h"

namespace windowkit {

namespace {

std::string ClassOf(HWND wnd)
{
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls - 1);
    return cls;
}

std::string TopTitle(HWND wnd)
{
    HWND top = GetAncestor(wnd, GA_ROOT);
    std::string title = HalvernProcess::WindowText(top);
    if (title.size() > 40)
        title = title.substr(0, 40) + "...";
    return title;
}

std::string Where(HWND wnd)
{
    return ClassOf(wnd) + " " + std::to_string(GetDlgCtrlID(wnd)) + " in \"" + TopTitle(wnd) + "\"";
}

// Every visible window under top, top first, parents before children.
void VisibleWindows(HWND top, std::vector<HWND>* out)
{
    if (!IsWindowVisible(top))
        return;
    out->push_back(top);
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        VisibleWindows(child, out);
}

// The font a control draws its text with. The fonts of another process
// cannot be read from here (nor does WM_GETFONT answer across processes),
// so the control's kind says which of the client's fonts it is: the skinned
// buttons, tab strips and tool bars draw with the interface font (the
// system's icon-title font), dialogs and their controls with the dialog
// font of the templates ("宋体", 9 points).
HFONT MeasureFont(HWND wnd, bool ownerDrawn)
{
    (void)wnd;
    LOGFONTA lf = {};
    if (ownerDrawn && SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0))
        return CreateFontIndirectA(&lf);
    lf.lfHeight = -MulDiv(9, 96, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    strcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5"); // 宋体 in code page 936
    return CreateFontIndirectA(&lf);
}

// The width of one line of text in a font, its height and, wrapped at a
// width, the height of the lines it takes (breaking a word wider than the
// line where it ends too, for a label drawn as an edit control draws).
SIZE Extent(HFONT font, const std::string& text, int wrapWidth = 0, bool breakWords = false)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r = {0, 0, wrapWidth > 0 ? wrapWidth : 10000, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE) |
                  (breakWords ? DT_EDITCONTROL : 0);
    DrawTextA(dc, text.c_str(), (int)text.size(), &r, format);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A text without its keyboard marks ("&") and without a trailing tab part.
std::string Visible(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            out += text[++i];
            continue;
        }
        if (text[i] == '\t')
            break;
        out += text[i];
    }
    return out;
}

// The visible sibling of wnd (a group box aside, which holds others) that
// lies over the part of wnd where its text is drawn: width pixels wide,
// starting at the left, in the middle or at the right.
// The height of a group box's caption line, in the font texts are measured in.
int GroupCaptionHeight(HWND wnd)
{
    HFONT font = MeasureFont(wnd, false);
    const int height = (int)Extent(font, "Ag").cy;
    DeleteObject(font);
    return height > 0 ? height : 12;
}

std::string CoveringSibling(HWND wnd, int width, int align)
{
    RECT r = {};
    GetWindowRect(wnd, &r);
    width = std::min<int>(width, r.right - r.left);
    RECT text = r;
    if (align == 0)
        text.right = r.left + width;
    else if (align == 1)
        text.left = (r.left + r.right - width) / 2, text.right = text.left + width;
    else
        text.left = r.right - width;
    // A group box's text is its top line only; its frame holds other controls.
    if (ClassOf(wnd) == "Button" && (GetWindowLongA(wnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
        text.bottom = std::min<LONG>(r.bottom, r.top + GroupCaptionHeight(wnd));
    HWND parent = GetParent(wnd);
    for (HWND s = parent ? GetWindow(parent, GW_CHILD) : nullptr; s;
         s = GetWindow(s, GW_HWNDNEXT)) {
        if (s == wnd || !IsWindowVisible(s))
            continue;
        if (ClassOf(s) == "Button" && (GetWindowLongA(s, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            continue;
        RECT o = {}, both = {};
        GetWindowRect(s, &o);
        if (IntersectRect(&both, &o, &text))
            return ClassOf(s) + " " + std::to_string(GetDlgCtrlID(s));
    }
    return std::string();
}

void AddText(std::vector<SHOWN_TEXT>* out, HWND wnd, const std::string& where,
             const std::string& text, int needed, int room, int align = -1)
{
    if (text.empty())
        return;
    SHOWN_TEXT t;
    t.wnd = wnd;
    t.where = where;
    t.text = text;
    t.needed = needed;
    t.room = room;
    if (align >= 0)
        t.coveredBy = CoveringSibling(wnd, needed, align);
    out->push_back(t);
}

void ButtonText(HWND wnd, std::vector<SHOWN_TEXT>* out)
{
    const std::string text = Visible(HalvernProcess::WindowText(wnd));
    if (text.empty())
        return;
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    RECT client = {};
    GetClientRect(wnd, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    const bool owner = type == BS_OWNERDRAW;
    HFONT font = MeasureFont(wnd, owner);
    if (style & BS_MULTILINE) {
        // Wrapped within the button, the lines must fit its height.
        const SIZE wrapped = Extent(font, text, std::max(1, width - 8));
        AddText(out, wnd, Where(wnd), text, (int)wrapped.cy, height);
    } else {
        const SIZE line = Extent(font, text);
        int margin = 6; // a push button's edges
        if (owner)
            margin = 11; // the skinned button keeps 5 pixels each side and needs one more
        else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                 type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE)
            margin = 16; // the box and its gap
        else if (type == BS_GROUPBOX)
            margin = 16;
        const bool centred = owner || margin == 6;
        AddText(out, wnd, Where(wnd), text, (int)line.cx + margin, width, centred ? 1 : 0);
    }
    DeleteObject(font);
}

void StaticText(HWND wnd, std::vector<SHOWN_TEXT>* out)
{
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
        type != SS_SIMPLE)
        return;
    std::string text = HalvernProcess::WindowText(wnd);
    if (!(style & SS_NOPREFIX))
        text = Visible(text);
    if (text.empty())
        return;
    RECT client = {};
    GetClientRect(wnd, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    HFONT font = MeasureFont(wnd, false);
    const int align = type == SS_CENTER ? 1 : type == SS_RIGHT ? 2 : 0;
    if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
        AddText(out, wnd, Where(wnd), text, (int)Extent(font, text).cx, width, align);
    } else {
        // Wrapped within the label: every line fits its width (a word wider
        // than the label is cut) and the lines fit its height.
        const SIZE wrapped = Extent(font, text, std::max(1, width), (style & SS_EDITCONTROL) != 0);
        const bool wideWord = wrapped.cx > width;
        AddText(out, wnd, Where(wnd), text, wideWord ? (int)wrapped.cx : (int)wrapped.cy,
                wideWord ? width : height);
        if (!wideWord)
            out->back().coveredBy = CoveringSibling(wnd, std::min<int>(wrapped.cx, width), align);
    }
    DeleteObject(font);
}

void ComboText(HWND wnd, std::vector<SHOWN_TEXT>* out)
{
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    if ((style & 3) != CBS_DROPDOWNLIST)
        return;
    const std::string text = HalvernProcess::WindowText(wnd);
    RECT client = {};
    GetClientRect(wnd, &client);
    HFONT font = MeasureFont(wnd, false);
    // The field left of the drop button.
    const int room = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL) - 4;
    AddText(out, wnd, Where(wnd), text, (int)Extent(font, text).cx, room);
    DeleteObject(font);
}

// The items of a tab strip, a list header or a tool bar, each with its
// rectangle, read through memory in the client's process.
void ItemTexts(HWND wnd, const std::string& cls, std::vector<SHOWN_TEXT>* out)
{
    const bool tabs = cls == WC_TABCONTROLA, header = cls == WC_HEADERA,
               toolbar = cls == TOOLBARCLASSNAMEA;
    if (!tabs && !header && !toolbar)
        return;
    CRemoteMemory memory(wnd, 4096);
    if (!memory.Ok())
        return;
    const UINT count = (UINT)SendMessageA(wnd,
                                          tabs     ? TCM_GETITEMCOUNT
                                          : header ? HDM_GETITEMCOUNT
                                                   : TB_BUTTONCOUNT,
                                          0, 0);
    const size_t textAt = 1024;
    // The tab strips and tool bars of the client are drawn in the interface font.
    HFONT font = MeasureFont(wnd, !header);
    for (UINT i = 0; i < count && i < 64; ++i) {
        char text[512] = {};
        RECT item = {};
        bool shown = true;
        memory.Write(text, sizeof text, textAt);
        if (tabs) {
            TCITEMA tab = {};
            tab.mask = TCIF_TEXT;
            tab.pszText = (char*)memory.Address(textAt);
            tab.cchTextMax = sizeof text - 1;
            memory.Write(&tab, sizeof tab);
            SendMessageA(wnd, TCM_GETITEMA, i, memory.Address());
            SendMessageA(wnd, TCM_GETITEMRECT, i, memory.Address(512));
        } else if (header) {
            HDITEMA hd = {};
            hd.mask = HDI_TEXT;
            hd.pszText = (char*)memory.Address(textAt);
            hd.cchTextMax = sizeof text - 1;
            memory.Write(&hd, sizeof hd);
            SendMessageA(wnd, HDM_GETITEMA, i, memory.Address());
            SendMessageA(wnd, HDM_GETITEMRECT, i, memory.Address(512));
        } else {
            TBBUTTON button = {};
            memory.Write(&button, sizeof button);
            SendMessageA(wnd, TB_GETBUTTON, i, memory.Address());
            memory.Read(&button, sizeof button);
            shown = !(button.fsState & TBSTATE_HIDDEN) && !(button.fsStyle & BTNS_SEP);
            if (shown)
                SendMessageA(wnd, TB_GETBUTTONTEXTA, button.idCommand, memory.Address(textAt));
            SendMessageA(wnd, TB_GETITEMRECT, i, memory.Address(512));
        }
        memory.Read(text, sizeof text - 1, textAt);
        memory.Read(&item, sizeof item, 512);
        const std::string shownText = Visible(text);
        if (!shown || shownText.empty())
            continue;
        const int room = item.right - item.left;
        // A header item keeps a few pixels each side.
        const int margin = header ? 12 : 0;
        AddText(out, wnd, Where(wnd) + " item " + std::to_string(i), shownText,
                (int)Extent(font, shownText).cx + margin, room);
    }
    DeleteObject(font);
}

bool WhiteFaced(const std::string& cls)
{
    static const char* const kinds[] = {
        "ListBox",         "Edit",          "RichEdit20A",       "RICHEDIT50W",
        "RichEdit",        "SysListView32", "SysTreeView32",     "ComboLBox",
        "HalvernHtmlPage", "SysHeader32",   "msctls_trackbar32", "ComboBox"};
    for (const char* k : kinds)
        if (cls == k)
            return true;
    return false;
}

} // namespace

PICTURE ScreenPicture(HWND wnd)
{
    PICTURE picture;
    HWND top = GetAncestor(wnd, GA_ROOT);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // What waits to be painted is painted now, in the client's own thread;
    // nothing is invalidated here.
    RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
    Sleep(300);
    // The part of the window on the screen (a maximised window's border
    // lies just outside it).
    RECT window = {},
         screenRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowRect(wnd, &window);
    IntersectRect(&picture.where, &window, &screenRect);
    picture.width = picture.where.right - picture.where.left;
    picture.height = picture.where.bottom - picture.where.top;
    if (picture.width > 0 && picture.height > 0) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, picture.width, picture.height, screen, picture.where.left,
               picture.where.top, SRCCOPY);
        SelectObject(dc, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        picture.pixels.resize((size_t)picture.width * picture.height);
        if (GetDIBits(dc, bitmap, 0, picture.height, picture.pixels.data(), &info,
                      DIB_RGB_COLORS) != picture.height)
            picture.pixels.clear();
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return picture;
}

bool SavePicture(const PICTURE& picture, const std::string& path)
{
    if (picture.pixels.empty())
        return false;
    const int stride = (picture.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    info.biHeight = picture.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * picture.height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bits(info.biSizeImage, '\0');
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const DWORD p = picture.pixels[(size_t)(picture.height - 1 - y) * picture.width + x];
            bits[y * stride + x * 3] = (char)(p & 255);
            bits[y * stride + x * 3 + 1] = (char)((p >> 8) & 255);
            bits[y * stride + x * 3 + 2] = (char)((p >> 16) & 255);
        }
    std::string content(reinterpret_cast<const char*>(&file), sizeof file);
    content.append(reinterpret_cast<const char*>(&info), sizeof info);
    return WriteWholeFile(path, content + bits);
}

std::vector<std::string> UnpaintedWindows(HWND top, const PICTURE& picture,
                                          const std::set<HWND>& whiteFaced)
{
    std::vector<std::string> unpainted;
    if (picture.pixels.empty())
        return {"no picture of \"" + HalvernProcess::WindowText(top) + "\""};
    // A picture of one colour only was not read off the screen.
    if (std::all_of(picture.pixels.begin(), picture.pixels.end(),
                    [&](DWORD p) { return (p & 0xFFFFFF) == (picture.pixels.front() & 0xFFFFFF); }))
        return {"the picture of \"" + HalvernProcess::WindowText(top) + "\" is of one colour"};
    std::vector<HWND> windows;
    VisibleWindows(top, &windows);
    for (HWND wnd : windows) {
        const std::string cls = ClassOf(wnd);
        if (WhiteFaced(cls) || whiteFaced.count(wnd))
            continue;
        // A label without a text shows nothing of its own.
        if (cls == "Static" && HalvernProcess::WindowText(wnd).empty())
            continue;
        RECT r = {};
        GetWindowRect(wnd, &r);
        // Within the picture, less the rectangles of its visible children.
        std::vector<RECT> children;
        for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child)) {
                RECT c = {};
                GetWindowRect(child, &c);
                children.push_back(c);
            }
        long own = 0, white = 0;
        for (LONG y = std::max(r.top, picture.where.top);
             y < std::min(r.bottom, picture.where.bottom); ++y)
            for (LONG x = std::max(r.left, picture.where.left);
                 x < std::min(r.right, picture.where.right); ++x) {
                bool covered = false;
                for (const RECT& c : children)
                    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
                        covered = true;
                        break;
                    }
                if (covered)
                    continue;
                ++own;
                const DWORD p = picture.pixels[(size_t)(y - picture.where.top) * picture.width +
                                               (x - picture.where.left)];
                white += (p & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        // A painted window shows at least a few pixels of something else.
        if (own >= 40 && white * 1000 >= own * 995)
            unpainted.push_back(Where(wnd) + " at " + std::to_string(r.left) + "," +
                                std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
                                std::to_string(r.bottom) + ": " + std::to_string(white) + " of " +
                                std::to_string(own) + " pixels white");
    }
    return unpainted;
}

std::vector<SHOWN_TEXT> ShownTexts(HWND top)
{
    std::vector<SHOWN_TEXT> texts;
    std::vector<HWND> windows;
    VisibleWindows(top, &windows);
    for (HWND wnd : windows) {
        const std::string cls = ClassOf(wnd);
        if (wnd == top) {
            // The title, judged for its language only.
            const std::string title = HalvernProcess::WindowText(wnd);
            AddText(&texts, wnd, "title of " + cls, title, 0, 0);
            continue;
        }
        if (cls == "Button")
            ButtonText(wnd, &texts);
        else if (cls == "Static")
            StaticText(wnd, &texts);
        else if (cls == "ComboBox")
            ComboText(wnd, &texts);
        else
            ItemTexts(wnd, cls, &texts);
    }
    return texts;
}

std::string CutTexts(const std::vector<SHOWN_TEXT>& texts)
{
    std::string cut;
    for (const SHOWN_TEXT& t : texts) {
        if (t.needed > t.room)
            cut += "  " + t.where + " \"" + t.text + "\": needs " + std::to_string(t.needed) +
                   ", has " + std::to_string(t.room) + "\n";
        if (!t.coveredBy.empty())
            cut += "  " + t.where + " \"" + t.text + "\": covered by " + t.coveredBy + "\n";
    }
    return cut;
}

std::set<std::string> LanguageFileTexts(const std::string& path)
{
    std::set<std::string> texts;
    std::vector<char> sections(65536);
    const DWORD n =
        GetPrivateProfileSectionNamesA(sections.data(), (DWORD)sections.size(), path.c_str());
    for (const char* s = sections.data(); s < sections.data() + n && *s; s += strlen(s) + 1) {
        std::vector<char> keys(65536);
        const DWORD m =
            GetPrivateProfileStringA(s, nullptr, "", keys.data(), (DWORD)keys.size(), path.c_str());
        for (const char* k = keys.data(); k < keys.data() + m && *k; k += strlen(k) + 1) {
            char value[1024] = {};
            GetPrivateProfileStringA(s, k, "", value, sizeof value, path.c_str());
            if (*value && strcmp(s, "Info") != 0)
                texts.insert(value);
        }
    }
    return texts;
}

namespace {
// A text of a language file is found in a shown text: whole; as a phrase
// (two words or more) inside it; or, for a printf format, its fixed pieces
// in order around what was filled in (at least four letters of them).
bool HoldsFileText(const std::string& shown, const std::string& file)
{
    if (shown == file)
        return true;
    if (file.find('%') == std::string::npos)
        return file.size() >= 6 && file.find(' ') != std::string::npos &&
               shown.find(file) != std::string::npos;
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] != '%') {
            pieces.back() += file[i];
            continue;
        }
        if (i + 1 < file.size() && file[i + 1] == '%') {
            pieces.back() += '%';
            ++i;
            continue;
        }
        while (i + 1 < file.size() && !isalpha((unsigned char)file[i + 1]))
            ++i;
        ++i; // the conversion letter
        pieces.emplace_back();
    }
    size_t letters = 0, at = 0;
    for (const std::string& piece : pieces) {
        for (char c : piece)
            letters += isalpha((unsigned char)c) ? 1 : 0;
        if (piece.empty())
            continue;
        at = shown.find(piece, at);
        if (at == std::string::npos)
            return false;
        at += piece.size();
    }
    return letters >= 4;
}
} // namespace

std::string OtherLanguageTexts(const std::vector<SHOWN_TEXT>& texts, bool english,
                               const std::set<std::string>& englishTexts,
                               const std::set<std::string>& chineseTexts,
                               const std::vector<std::string>& userTexts)
{
    std::string found;
    for (const SHOWN_TEXT& t : texts) {
        std::string text = t.text;
        // User data stays as typed: it is taken out before the text is judged.
        for (const std::string& user : userTexts)
            for (size_t at; !user.empty() && (at = text.find(user)) != std::string::npos;)
                text.erase(at, user.size());
        bool other = false;
        std::string why;
        if (english) {
            for (unsigned char c : text)
                if (c >= 0x80) {
                    other = true;
                    break;
                }
        } else {
            for (const std::string& e : englishTexts) {
                if (chineseTexts.count(e))
                    continue;
                if (HoldsFileText(text, e)) {
                    other = true;
                    why = " (\"" + e + "\")";
                    break;
                }
            }
        }
        if (other)
            found += "  " + t.where + " \"" + t.text + "\"" + why + "\n";
    }
    return found;
}

namespace {
// The monochrome pixels of text drawn in a face, black on white.
std::vector<DWORD> Drawn(const std::string& face, const std::string& text, int height)
{
    const int width = 400, rows = 40;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (bitmap && bits) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        RECT all = {0, 0, width, rows};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        HFONT font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 face.c_str());
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, 0);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 2, 2, text.c_str(), (int)text.size());
        GdiFlush();
        pixels.assign((DWORD*)bits, (DWORD*)bits + width * rows);
        SelectObject(dc, oldFont);
        DeleteObject(font);
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    return pixels;
}
} // namespace

bool DrawnAs(const std::string& face, const std::string& reference, const std::string& text,
             int height)
{
    const std::vector<DWORD> a = Drawn(face, text, height), b = Drawn(reference, text, height);
    return !a.empty() && a == b;
}

std::string OffScreenWindows(const HalvernProcess& client)
{
    std::string off;
    for (HWND wnd : TopWindows(client)) {
        RECT r = {};
        GetWindowRect(wnd, &r);
        if (r.right - r.left <= 0 || r.bottom - r.top <= 0)
            continue;
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        GetMonitorInfoA(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &info);
        const RECT& m = info.rcMonitor;
        // A window over the whole monitor (maximised, full screen) is seen
        // whole, its borders just outside.
        if (r.left <= m.left && r.top <= m.top && r.right >= m.right && r.bottom >= m.bottom)
            continue;
        if (r.left < m.left || r.top < m.top || r.right > m.right || r.bottom > m.bottom)
            off += "  " + ClassOf(wnd) + " \"" + HalvernProcess::WindowText(wnd) + "\" at " +
                   std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
                   std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
    }
    return off;
}

} // namespace windowkit
