#include "CVoteDriver.h"

#include "CWindowPicture.h"

#include "MainFrameResource.h"
#include "PanesResource.h"

#include <commctrl.h>

#include <algorithm>

#include <cstdio>
#include <cstring>

namespace {
// The main window's tab strip (its first pane) and the size of its tabs.
const int kTabStripId = 0xE900;
const int kTabHeight = 27;

struct ControlSearch
{
    int id;
    bool shownOnly;
    HWND found;
};

BOOL CALLBACK FindControl(HWND wnd, LPARAM param)
{
    ControlSearch* s = reinterpret_cast<ControlSearch*>(param);
    if (::GetDlgCtrlID(wnd) == s->id && (!s->shownOnly || ::IsWindowVisible(wnd))) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

HWND Control(HWND top, int id, bool shownOnly)
{
    ControlSearch s = {id, shownOnly, nullptr};
    ::EnumChildWindows(top, FindControl, (LPARAM)&s);
    return s.found;
}

bool Before(DWORD deadline) { return (int)(deadline - ::GetTickCount()) > 0; }

template <class Pred>
bool WaitFor(Pred pred, DWORD deadline)
{
    while (!pred()) {
        if (!Before(deadline))
            return false;
        ::Sleep(200);
    }
    return true;
}

std::string Text(HWND wnd)
{
    char text[512] = {};
    ::SendMessageA(wnd, WM_GETTEXT, sizeof text - 1, (LPARAM)text);
    return text;
}

void Press(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   (LPARAM)::GetDlgItem(dialog, id));
}

LRESULT Rows(HWND list) { return list ? ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) : -1; }

struct DialogSearch
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindStartDialog(HWND wnd, LPARAM param)
{
    DialogSearch* s = reinterpret_cast<DialogSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid == s->process && ::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_START_TITLE)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

// The texts of a dialog's static controls (what a message box says).
std::string BoxText(HWND box)
{
    std::string text;
    HWND child = nullptr;
    while ((child = ::FindWindowExA(box, child, "Static", nullptr)) != nullptr)
        text += Text(child);
    return text;
}

// The shown dialogs of the process.
struct BoxList
{
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK ListBoxes(HWND wnd, LPARAM param)
{
    BoxList* s = reinterpret_cast<BoxList*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    char cls[16] = {};
    ::GetClassNameA(wnd, cls, sizeof cls);
    if (pid == s->process && ::IsWindowVisible(wnd) && strcmp(cls, "#32770") == 0)
        s->found.push_back(wnd);
    return TRUE;
}

std::vector<HWND> ShownBoxes(DWORD process)
{
    BoxList s = {process, {}};
    ::EnumWindows(ListBoxes, (LPARAM)&s);
    return s.found;
}

// A box of the process shown since before (a message box: a text and an OK
// button, none of the start dialog's fields), or null.
HWND NewRefusal(DWORD process, const std::vector<HWND>& before)
{
    for (HWND box : ShownBoxes(process))
        if (std::find(before.begin(), before.end(), box) == before.end() &&
            !::GetDlgItem(box, IDC_START_TITLE) && ::GetDlgItem(box, IDOK) && !BoxText(box).empty())
            return box;
    return nullptr;
}

const int kLabels[] = {IDC_VOTE_LABEL_A, IDC_VOTE_LABEL_B, IDC_VOTE_LABEL_C, IDC_VOTE_LABEL_D,
                       IDC_VOTE_LABEL_E};
} // namespace

CVoteDriver::CVoteDriver(HWND frame) : m_frame(frame) {}

HWND CVoteDriver::Page() const
{
    HWND list = Control(m_frame, IDC_VOTE_LIST, false);
    return list ? ::GetParent(list) : nullptr;
}

// The left pane's button of the id, shown: looked for in that pane alone
// (other panes use the same ids: the chat's input is 1005 too).
bool LeftButtonShown(HWND frame, int id)
{
    HWND broadcast = Control(frame, IDC_LEFT_BROADCAST, false);
    HWND button = broadcast ? ::GetDlgItem(::GetParent(broadcast), id) : nullptr;
    return button && ::IsWindowVisible(button);
}

bool CVoteDriver::TakeControlFromMenu(DWORD deadline, std::string* error)
{
    // The left pane's button shows the other face while the control is held.
    auto held = [&] {
        return LeftButtonShown(m_frame, IDC_LEFT_CONTROL_OFF) &&
               !LeftButtonShown(m_frame, IDC_LEFT_CONTROL);
    };
    auto free = [&] {
        return LeftButtonShown(m_frame, IDC_LEFT_CONTROL) &&
               !LeftButtonShown(m_frame, IDC_LEFT_CONTROL_OFF);
    };
    if (!WaitFor([&] { return held() || free(); }, deadline)) {
        *error = "the meeting control's button did not show";
        return false;
    }
    if (held()) {
        ::PostMessageA(m_frame, WM_COMMAND, ID_RELEASE_CONTROL, 0);
        if (!WaitFor(free, deadline)) {
            *error = "the menu's \"放弃数据控制\" did not give up the meeting control";
            return false;
        }
    }
    ::PostMessageA(m_frame, WM_COMMAND, ID_REQUEST_CONTROL, 0);
    if (!WaitFor(held, deadline)) {
        *error = "the menu's \"申请数据控制\" did not bring the meeting control";
        return false;
    }
    return true;
}

HWND CVoteDriver::WaitForDialog(DWORD deadline) const
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(m_frame, &process);
    DialogSearch s = {process, nullptr};
    WaitFor(
        [&] {
            ::EnumWindows(FindStartDialog, (LPARAM)&s);
            return s.found != nullptr;
        },
        deadline);
    return s.found;
}

bool CVoteDriver::StartVote(const std::string& title, const std::vector<std::string>& items,
                            DWORD deadline, std::string* error)
{
    HWND page = Page();
    if (!page) {
        *error = "no vote page";
        return false;
    }
    // Pressed as soon as the left pane shows the meeting control: the page
    // knows of it by then. A refusal box ("得到会议控制才可以发起投票!") is a
    // fault: it is answered and said.
    DWORD process = 0;
    ::GetWindowThreadProcessId(m_frame, &process);
    const std::vector<HWND> before = ShownBoxes(process);
    Press(page, IDC_VOTE_START);
    HWND refusal = nullptr, dialog = nullptr;
    WaitFor(
        [&] {
            return (refusal = NewRefusal(process, before)) != nullptr ||
                   (dialog = WaitForDialog(::GetTickCount())) != nullptr;
        },
        deadline);
    if (refusal) {
        *error = "the start was refused (\"" + BoxText(refusal) +
                 "\") although the left pane showed the meeting control";
        ::PostMessageA(refusal, WM_COMMAND, IDOK, 0);
        return false;
    }
    if (!dialog) {
        *error = "the start-vote dialog did not open";
        return false;
    }
    ::SendMessageA(::GetDlgItem(dialog, IDC_START_TITLE), WM_SETTEXT, 0, (LPARAM)title.c_str());
    HWND list = ::GetDlgItem(dialog, IDC_START_ITEMS);
    for (const std::string& item : items) {
        const LRESULT before = Rows(list);
        ::SendMessageA(::GetDlgItem(dialog, IDC_START_ITEM), WM_SETTEXT, 0, (LPARAM)item.c_str());
        Press(dialog, IDC_START_ADD);
        if (!WaitFor([&] { return Rows(list) == before + 1; }, deadline)) {
            *error = "the start-vote dialog did not take the item \"" + item + "\"";
            return false;
        }
    }
    Press(dialog, IDOK);
    if (!WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, deadline)) {
        *error = "the start-vote dialog stayed open (\"" + Text(dialog) + "\")";
        return false;
    }
    return true;
}

bool CVoteDriver::ShowPage(DWORD deadline)
{
    HWND strip = Control(m_frame, kTabStripId, false);
    if (!strip)
        return false;
    const int last = (int)::SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0) - 1;
    if (last < 0)
        return false;
    // A click on the last tab, the votes'. The tabs are as wide as their
    // texts in the client's language: the clicks walk the strip from its
    // right end leftwards, so the first tab they meet is the last one.
    RECT stripRect = {};
    ::GetClientRect(strip, &stripRect);
    int x = stripRect.right - 4;
    return WaitFor(
        [&] {
            if (::SendMessageA(strip, TCM_GETCURSEL, 0, 0) == last)
                return true;
            const LPARAM at = MAKELPARAM(x, kTabHeight / 2);
            ::PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageA(strip, WM_LBUTTONUP, 0, at);
            x = x > 12 ? x - 8 : stripRect.right - 4;
            return false;
        },
        deadline);
}

bool CVoteDriver::ShowsVote(const std::vector<std::string>& items, std::string* shown)
{
    HWND page = Page();
    if (!page) {
        *shown = "no vote page";
        return false;
    }
    const LRESULT rows = Rows(::GetDlgItem(page, IDC_VOTE_LIST));
    *shown = std::to_string(rows) + " vote(s)";
    // Each item's label ends in its text; the others are empty.
    bool all = rows == 1;
    for (size_t i = 0; i < sizeof kLabels / sizeof kLabels[0]; ++i) {
        const std::string label = Text(::GetDlgItem(page, kLabels[i]));
        if (label.size() > 2)
            *shown += ", " + label;
        // The label ends in ",item" (Chinese) or ", item" (English).
        bool fits = i >= items.size() && label.size() <= 2;
        if (i < items.size())
            for (const char* comma : {",", ", "}) {
                const std::string end = comma + items[i];
                fits = fits || (label.size() > end.size() &&
                                label.compare(label.size() - end.size(), end.size(), end) == 0);
            }
        all = all && fits;
    }
    return all;
}

bool CVoteDriver::PictureShowsVote(const CWindowPicture& picture, size_t items,
                                   std::string* why) const
{
    HWND page = Page();
    if (!page) {
        *why = "no vote page";
        return false;
    }
    if (!picture.Painted(page, why))
        return false;
    for (size_t i = 0; i < items && i < sizeof kLabels / sizeof kLabels[0]; ++i) {
        // A result line's text: more than a stray pixel of ink.
        const int ink = picture.Count(::GetDlgItem(page, kLabels[i]), CWindowPicture::IsInk);
        if (ink < 20) {
            *why = "result line " + std::to_string(i + 1) + " shows no text (" +
                   std::to_string(ink) + " dark pixels)";
            return false;
        }
    }
    return true;
}
