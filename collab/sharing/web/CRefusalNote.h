#pragma once
#include <windows.h>

#include <string>

#include "CPeerAddress.h"

// What a browser view shows in place of a page it did not open: a heading,
// the address and why, on white, with the browser's own windows hidden.
// The texts come from the language files by the string ids below; OwnText
// is the program's own text of each.
class CRefusalNote
{
public:
    enum : UINT {
        IDS_HEADING = 61760,
        IDS_LOCAL_FILE = 61761,
        IDS_SHARE = 61762,
        IDS_NOT_WEB = 61763,
        IDS_POST = 61764,
    };

    // The string id of the line that says why.
    static UINT ReasonId(CPeerAddress::VERDICT verdict);
    static const char* OwnText(UINT id);
    // A view's client area painted white and, when address is not empty,
    // the three lines top down inside a margin.
    static void Paint(HDC dc, RECT client, const std::string& heading, const std::string& address,
                      const std::string& reason);
    // The browser's windows inside view shown or hidden.
    static void ShowPage(HWND view, bool show);
};
