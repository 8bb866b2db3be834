#pragma once
#include "afxwin.h"

#include <string>

// The program's own picture files (the skins): a name without a drive or a
// leading backslash, such as "Skins\\top.bmp", lies in the program's folder,
// whatever folder is current (a file dialog or a document may have made
// another one current, and a file planted there is never taken). A file
// that cannot be loaded leaves the window to draw without it, and the log
// says which (once per file, however often a window asks again).
class CSkinFile
{
public:
    // The full path of a program file; a full path stays as it is.
    static std::string Path(LPCSTR name);
    // The bitmap file loaded (LoadImage with LR_LOADFROMFILE and the extra
    // flags; the caller deletes it); NULL when it cannot be.
    static HBITMAP Load(LPCSTR name, UINT extraFlags = 0);
};
