#pragma once
#include <windows.h>

#include <string>
#include <vector>

class CWindowPicture;

// Drives the vote page of a running client's main window from outside, as a
// user would: takes the meeting control through the main window's menu,
// starts a vote from the vote page, shows the page and reads back whether
// it shows the vote.
class CVoteDriver
{
public:
    // frame: the client's main window.
    explicit CVoteDriver(HWND frame);

    // Gives up the meeting control when it is held, then asks for it again,
    // both through the main window's menu commands, and waits until it is
    // held; false with the reason by the deadline (a tick count).
    bool TakeControlFromMenu(DWORD deadline, std::string* error);
    // Starts a vote with the title and items from the vote page's button and
    // its dialog; false with the reason by the deadline.
    bool StartVote(const std::string& title, const std::vector<std::string>& items, DWORD deadline,
                   std::string* error);
    // Shows the vote page (its tab, as a click on it would).
    bool ShowPage(DWORD deadline);
    // The vote page shows one vote with these items (and no others); what
    // it shows goes to shown.
    bool ShowsVote(const std::vector<std::string>& items, std::string* shown);
    // A picture of the main window shows the vote page painted, uncovered,
    // with a text on the result line of each of the items; why says what it
    // lacks.
    bool PictureShowsVote(const CWindowPicture& picture, size_t items, std::string* why) const;

private:
    HWND Page() const;
    HWND WaitForDialog(DWORD deadline) const;

    HWND m_frame;
};
