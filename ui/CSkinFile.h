#pragma once
#include <winsock2.h>
#include <windows.h>

// The skin pictures the windows load by file name ("Skins\\x.bmp"). A file
// that cannot be loaded leaves the window to draw without it, and the log
// says which (once per file, however often a window asks again).
class CSkinFile
{
public:
    // The bitmap of the file (the caller deletes it), or null.
    static HBITMAP Load(const char* file, UINT flags = 0);
};
