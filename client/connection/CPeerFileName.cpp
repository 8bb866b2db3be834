#include "CPeerFileName.h"

#include "CString.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// The byte positions of the characters of text: a lead byte of code page
// 936 takes its trail byte with it.
std::vector<size_t> CharStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        starts.push_back(i);
        if (AfxIsDbcsLeadByte((BYTE)text[i]) && i + 1 < text.size())
            ++i;
    }
    return starts;
}

// A lead byte followed by a byte that is no trail byte of code page 936, or
// by nothing, forms no character: it goes, the byte after it stays.
std::string WithoutLoneLeadBytes(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const BYTE c = (BYTE)text[i];
        if (!AfxIsDbcsLeadByte(c)) {
            out += (char)c;
            continue;
        }
        const BYTE trail = i + 1 < text.size() ? (BYTE)text[i + 1] : 0;
        WCHAR wide;
        const char pair[2] = {(char)c, (char)trail};
        if (trail >= 0x40 && trail != 0x7F && trail != 0xFF &&
            ::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, &wide, 1) == 1) {
            out.append(pair, 2);
            ++i;
        }
    }
    return out;
}

bool IsDeviceName(std::string stem)
{
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return (char)toupper(c); });
    static const char* const kDevices[] = {"CON",    "PRN",     "AUX",   "NUL",
                                           "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices)
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

} // namespace

bool CPeerFileName::Make(const std::string& offered, std::string* name)
{
    const std::string text = WithoutLoneLeadBytes(std::string(offered.c_str()));
    // The last component after any folder, drive or stream part.
    size_t start = 0;
    for (size_t i : CharStarts(text)) {
        const unsigned char c = (unsigned char)text[i];
        if (c == '\\' || c == '/' || c == ':')
            start = i + 1;
    }
    std::string base = text.substr(start);
    for (size_t i : CharStarts(base)) {
        const unsigned char c = (unsigned char)base[i];
        if (c < 0x20 || strchr("<>\"|?*", c))
            return false;
    }
    // The file system drops trailing dots and blanks.
    std::string shown = base;
    while (!shown.empty() && (shown.back() == '.' || shown.back() == ' '))
        shown.pop_back();
    if (shown.empty())
        return false;
    if (IsDeviceName(shown.substr(0, shown.find('.'))))
        return false;
    *name = base;
    return true;
}
