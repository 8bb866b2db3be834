#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct plot_font_style;
struct gui_layout_table;

// The HTML engine's text measuring (the core's layout table) and the fonts
// the plotter draws with: one GDI font per face, size, weight and slant,
// kept while the process runs (at most a few dozen). Faces showing Chinese
// are preferred, so code page 936 pages show their characters.
class CNetsurfFonts
{
public:
    static CNetsurfFonts& Get();
    static gui_layout_table* Table();

    HFONT Font(const plot_font_style* style);
    // The text (UTF-8) as the GDI's wide characters, with the byte offset
    // of each character's start (one more entry: the whole length).
    static void ToWide(const char* text, size_t length, std::wstring& wide,
                       std::vector<size_t>& offsets);

    int Width(const plot_font_style* style, const char* text, size_t length);
    // The character at x: its byte offset and left edge.
    void Position(const plot_font_style* style, const char* text, size_t length, int x,
                  size_t* offset, int* actualX);
    // Where to break the text to fit x (at a space, or between Chinese
    // characters); never at offset 0 when the text is not empty. Both
    // measure only as much of the text as they need.
    void Split(const plot_font_style* style, const char* text, size_t length, int x, size_t* offset,
               int* actualX);

private:
    CNetsurfFonts();
    // Widths of every prefix of the wide text: extents[i] is the width of
    // the first i+1 characters.
    void Extents(HFONT font, const std::wstring& wide, std::vector<int>& extents);
    // The wide characters, offsets and extents of the text's first bytes
    // (fewer, to end at a character's start; all when it is shorter).
    void Measure(HFONT font, const char* text, size_t length, size_t bytes, std::wstring& wide,
                 std::vector<size_t>& offsets, std::vector<int>& extents);
    // The bytes measured first where a place in a text is looked for (a
    // line's worth); twice as many each further round. The core asks for
    // each line's break with all the text left: measuring all of it made
    // the lines of a long paragraph cost its length squared.
    static const size_t MEASURE_FIRST = 512;

    struct FONT
    {
        int height;
        int weight;
        bool italic;
        int face;
        HFONT font;
    };
    std::vector<FONT> m_fonts;
    std::string m_faces[2]; // proportional, fixed pitch
    HDC m_dc = NULL;
};
