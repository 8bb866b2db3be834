#pragma once
#include <string>

// A file name that came from a peer or the server (a file offered, a shared
// document's name, a board's title), made fit to propose or to save under in
// a folder of the user's choosing: only its last component is kept (no
// folder, drive or stream part can lead elsewhere), a lead byte of code page
// 936 that has no trail byte is dropped (such a name could never be made),
// and a name that is empty, "." or "..", a device, or holds characters no
// file name may hold is refused.
class CPeerFileName
{
public:
    // False when nothing fit is left; *name is then unchanged.
    static bool Make(const std::string& offered, std::string* name);
};
