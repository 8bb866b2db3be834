#include "CBrowseDriver.h"

#include "CWindowPicture.h"
#include "MainFrameResource.h"
#include "SharingResource.h"

#include <cstring>

namespace {
// The page window of the views' HTML engine.
const char* const kViewClass = "HalvernHtmlPage";

// Most of the 200x120 picture, and more than a stray pixel of the heading.
const int kPicturePixels = 20000;
const int kHeadingPixels = 100;

bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsBlue(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 200; }

bool Before(DWORD deadline) { return (int)(deadline - ::GetTickCount()) > 0; }

struct Search
{
    int id;
    const char* cls;
    HWND found;
};

BOOL CALLBACK Find(HWND wnd, LPARAM param)
{
    Search* s = reinterpret_cast<Search*>(param);
    if (s->cls) {
        char cls[64] = {};
        ::GetClassNameA(wnd, cls, sizeof cls);
        if (strcmp(cls, s->cls) != 0 || !::IsWindowVisible(wnd))
            return TRUE;
    } else if (::GetDlgCtrlID(wnd) != s->id) {
        return TRUE;
    }
    s->found = wnd;
    return FALSE;
}
} // namespace

CBrowseDriver::CBrowseDriver(HWND frame, HANDLE turn) : m_frame(frame), m_turn(turn) {}

bool CBrowseDriver::Holds(const Shown& shown)
{
    return shown.red >= kPicturePixels && shown.blue >= kHeadingPixels;
}

HWND CBrowseDriver::Browsing() const
{
    // The co-browsing frame: the parent of its tab strip.
    Search s = {IDC_WEB_TABS, nullptr, nullptr};
    ::EnumChildWindows(m_frame, Find, (LPARAM)&s);
    return s.found ? ::GetParent(s.found) : nullptr;
}

HWND CBrowseDriver::View() const
{
    HWND browsing = Browsing();
    Search s = {0, kViewClass, nullptr};
    if (browsing && ::IsWindowVisible(browsing))
        ::EnumChildWindows(browsing, Find, (LPARAM)&s);
    return s.found;
}

bool CBrowseDriver::ShowPage(DWORD deadline)
{
    ::PostMessageA(m_frame, WM_COMMAND, ID_PAGE_BROWSING, 0);
    HWND browsing = nullptr;
    while (!((browsing = Browsing()) && ::IsWindowVisible(browsing)) && Before(deadline))
        ::Sleep(200);
    return browsing && ::IsWindowVisible(browsing);
}

bool CBrowseDriver::Open(const std::string& address, DWORD deadline, std::string* error)
{
    HWND browsing = Browsing();
    Search s = {IDC_WEB_ADDRESS, nullptr, nullptr};
    if (browsing)
        ::EnumChildWindows(browsing, Find, (LPARAM)&s);
    if (!s.found) {
        *error = "the co-browsing page has no address field";
        return false;
    }
    // The field is enabled once this client leads the pages (it holds the
    // meeting control).
    while (!::IsWindowEnabled(s.found) && Before(deadline))
        ::Sleep(200);
    if (!::IsWindowEnabled(s.found)) {
        *error = "the address field stayed disabled: this client does not lead the pages";
        return false;
    }
    ::SendMessageA(s.found, WM_SETTEXT, 0, (LPARAM)address.c_str());
    ::PostMessageA(browsing, WM_COMMAND, MAKEWPARAM(ID_WEB_GO, BN_CLICKED), 0);
    return true;
}

CBrowseDriver::Shown CBrowseDriver::Read(HWND view, CWindowPicture* picture)
{
    Shown shown;
    if (m_turn)
        ::WaitForSingleObject(m_turn, 300000);
    ::SetWindowPos(m_frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::RedrawWindow(m_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::Sleep(300);
    picture->Take(m_frame);
    ::SetWindowPos(m_frame, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_turn)
        ::ReleaseMutex(m_turn);
    shown.red = picture->Count(view, IsRed);
    shown.blue = picture->Count(view, IsBlue);
    return shown;
}

bool CBrowseDriver::WaitForPage(DWORD deadline, CWindowPicture* picture, Shown* shown,
                                std::string* why)
{
    *shown = Shown();
    *why = "no view shown";
    do {
        if (HWND view = View()) {
            *shown = Read(view, picture);
            if (Holds(*shown) && picture->Painted(view, why))
                return true;
            if (!Holds(*shown))
                *why = "the page's picture or heading is missing";
        }
        ::Sleep(500);
    } while (Before(deadline));
    return false;
}
