#include "CNetsurfFonts.h"

extern "C" {
#include "utils/errors.h"
#include "netsurf/mouse.h"
#include "netsurf/layout.h"
#include "netsurf/plot_style.h"
}

namespace {
const size_t MAX_FONTS = 64;

int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const char* face)
{
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExA(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

bool IsWide(wchar_t c) { return c >= 0x2E80 && c < 0xFFEF; }

nserror LayoutWidth(const plot_font_style_t* style, const char* text, size_t length, int* width)
{
    *width = CNetsurfFonts::Get().Width(style, text, length);
    return NSERROR_OK;
}

nserror LayoutPosition(const plot_font_style_t* style, const char* text, size_t length, int x,
                       size_t* offset, int* actualX)
{
    CNetsurfFonts::Get().Position(style, text, length, x, offset, actualX);
    return NSERROR_OK;
}

nserror LayoutSplit(const plot_font_style_t* style, const char* text, size_t length, int x,
                    size_t* offset, int* actualX)
{
    CNetsurfFonts::Get().Split(style, text, length, x, offset, actualX);
    return NSERROR_OK;
}

gui_layout_table g_layout = {LayoutWidth, LayoutPosition, LayoutSplit};
} // namespace

CNetsurfFonts& CNetsurfFonts::Get()
{
    static CNetsurfFonts fonts;
    return fonts;
}

gui_layout_table* CNetsurfFonts::Table() { return &g_layout; }

CNetsurfFonts::CNetsurfFonts()
{
    m_dc = CreateCompatibleDC(NULL);
    static const char* const proportional[] = {"WenQuanYi Zen Hei", "SimSun", "NSimSun", "Tahoma",
                                               "Arial"};
    static const char* const fixed[] = {"WenQuanYi Zen Hei Mono", "Courier New", "NSimSun"};
    for (const char* face : proportional)
        if (m_faces[0].empty() && HasFace(m_dc, face))
            m_faces[0] = face;
    for (const char* face : fixed)
        if (m_faces[1].empty() && HasFace(m_dc, face))
            m_faces[1] = face;
    if (m_faces[1].empty())
        m_faces[1] = m_faces[0];
}

HFONT CNetsurfFonts::Font(const plot_font_style* style)
{
    // points to pixels at 96 dots per inch
    int height = (plot_style_fixed_to_int(style->size * 96) + 36) / 72;
    if (height < 4)
        height = 4;
    const int weight = style->weight;
    const bool italic = (style->flags & (FONTF_ITALIC | FONTF_OBLIQUE)) != 0;
    const int face = style->family == PLOT_FONT_FAMILY_MONOSPACE ? 1 : 0;
    for (const FONT& f : m_fonts)
        if (f.height == height && f.weight == weight && f.italic == italic && f.face == face)
            return f.font;
    if (m_fonts.size() >= MAX_FONTS) {
        // a page with very many sizes: the oldest font goes (never the one in use,
        // since the plotter selects a font per text run)
        DeleteObject(m_fonts.front().font);
        m_fonts.erase(m_fonts.begin());
    }
    LOGFONTA lf = {};
    lf.lfHeight = -height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpynA(lf.lfFaceName, m_faces[face].c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    if (!font)
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_fonts.push_back({height, weight, italic, face, font});
    return font;
}

void CNetsurfFonts::ToWide(const char* text, size_t length, std::wstring& wide,
                           std::vector<size_t>& offsets)
{
    wide.clear();
    offsets.clear();
    size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (i + n > length)
            n = length - i;
        wchar_t w[2];
        int units = MultiByteToWideChar(CP_UTF8, 0, text + i, (int)n, w, 2);
        if (units <= 0) {
            w[0] = 0xFFFD;
            units = 1;
        }
        for (int u = 0; u < units; ++u) {
            wide += w[u];
            offsets.push_back(i);
        }
        i += n;
    }
    offsets.push_back(length);
}

void CNetsurfFonts::Extents(HFONT font, const std::wstring& wide, std::vector<int>& extents)
{
    extents.assign(wide.size(), 0);
    if (wide.empty())
        return;
    HGDIOBJ old = SelectObject(m_dc, font);
    SIZE size;
    int fit = 0;
    if (!GetTextExtentExPointW(m_dc, wide.c_str(), (int)wide.size(), 0x7FFFFFFF, &fit,
                               extents.data(), &size)) {
        for (size_t i = 0; i < wide.size(); ++i) {
            GetTextExtentPoint32W(m_dc, wide.c_str(), (int)i + 1, &size);
            extents[i] = size.cx;
        }
    }
    SelectObject(m_dc, old);
}

int CNetsurfFonts::Width(const plot_font_style* style, const char* text, size_t length)
{
    std::wstring wide;
    std::vector<size_t> offsets;
    ToWide(text, length, wide, offsets);
    if (wide.empty())
        return 0;
    HGDIOBJ old = SelectObject(m_dc, Font(style));
    SIZE size = {};
    GetTextExtentPoint32W(m_dc, wide.c_str(), (int)wide.size(), &size);
    SelectObject(m_dc, old);
    return size.cx;
}

void CNetsurfFonts::Measure(HFONT font, const char* text, size_t length, size_t bytes,
                            std::wstring& wide, std::vector<size_t>& offsets,
                            std::vector<int>& extents)
{
    // the prefix ends at a character's start
    if (bytes >= length)
        bytes = length;
    else
        while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            --bytes;
    ToWide(text, bytes, wide, offsets);
    Extents(font, wide, extents);
}

void CNetsurfFonts::Position(const plot_font_style* style, const char* text, size_t length, int x,
                             size_t* offset, int* actualX)
{
    const HFONT font = Font(style);
    std::wstring wide;
    std::vector<size_t> offsets;
    std::vector<int> extents;
    // a longer start of the text each round, until the character at x is
    // in it
    for (size_t bytes = MEASURE_FIRST;; bytes *= 2) {
        Measure(font, text, length, bytes, wide, offsets, extents);
        const bool whole = offsets.back() == length;
        size_t i = 0;
        int left = 0;
        // the character whose box holds x (its nearer edge)
        while (i < wide.size()) {
            const int right = extents[i];
            if (x < (left + right) / 2)
                break;
            left = right;
            ++i;
        }
        if (i < wide.size() || whole) {
            *offset = offsets[i];
            *actualX = left;
            return;
        }
    }
}

void CNetsurfFonts::Split(const plot_font_style* style, const char* text, size_t length, int x,
                          size_t* offset, int* actualX)
{
    const HFONT font = Font(style);
    std::wstring wide;
    std::vector<size_t> offsets;
    std::vector<int> extents;
    // a longer start of the text each round, until it holds the break: a
    // line's worth is measured, never the whole of a long text
    for (size_t bytes = MEASURE_FIRST;; bytes *= 2) {
        Measure(font, text, length, bytes, wide, offsets, extents);
        const bool whole = offsets.back() == length;
        const size_t n = wide.size();
        size_t fit = 0;
        while (fit < n && extents[fit] <= x)
            ++fit;
        if (fit >= n) {
            if (!whole)
                continue;
            *offset = length;
            *actualX = n ? extents[n - 1] : 0;
            return;
        }
        // a break before character i: at a space, or beside a Chinese
        // character (the last character measured may be followed by one)
        auto breakable = [&](size_t i) {
            return i > 0 && i < n &&
                   (wide[i] == L' ' || IsWide(wide[i]) || (IsWide(wide[i - 1]) && wide[i] != L' '));
        };
        size_t at = fit;
        while (at > 0 && !breakable(at))
            --at;
        if (at == 0) {
            at = fit + 1;
            while (at < n && !breakable(at))
                ++at;
        }
        if (at >= n) {
            if (!whole)
                continue;
            *offset = length;
            *actualX = extents[n - 1];
            return;
        }
        *offset = offsets[at];
        *actualX = extents[at - 1];
        return;
    }
}
