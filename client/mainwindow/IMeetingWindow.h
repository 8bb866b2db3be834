#pragma once
#include <cstdint>

class CWnd;
class IFrameWhiteboard;
struct MEETING_STATE;

// The main window as the rest of the program sees it: what the program's
// panes, hosts and command targets ask of it, as verbs. This folder depends
// on nothing else of the program, so no include circle can pass through it;
// the window implements it, the composition hands it out. Called on the UI
// thread only.
class IMeetingWindow
{
public:
    virtual ~IMeetingWindow() = default;

    // The window the program's dialogs and popups belong to.
    virtual CWnd* Owner() = 0;
    // A menu command of the window, posted (runs later) or run now; nothing
    // while the window has no handle.
    virtual void PostCommand(unsigned id) = 0;
    virtual void RunCommand(unsigned id) = 0;
    // A system line in the chat pane.
    virtual void AddSystemNotice(const char* text) = 0;

    // The meeting-state record the window holds.
    virtual MEETING_STATE& MeetingState() = 0;
    // Byte 2 of the current window layout (0: the data window).
    virtual uint8_t GetDisplayMode() const = 0;
    // The own participant may change the meeting's layout.
    virtual bool HasLayoutRight() const = 0;
    virtual void DropLayoutControl() = 0;

    // Back to the data window from any video or full-screen layout.
    virtual void ShowDataWindow() = 0;
    // The data page the tab strip shows (-1 without one).
    virtual int GetDataPage() const = 0;
    // Shows a page of the tab strip as its click does (the layout goes to the
    // others); when the page already shows, the layout is sent again.
    virtual void ShowDataPage(int page) = 0;
    // The tab strip painted again.
    virtual void RepaintDataTabs() = 0;

    // The user shown full screen, when a video is (false otherwise).
    virtual bool GetFullScreenVideoUser(uint32_t* userId) const = 0;
    virtual void ShowUserFullScreen(uint32_t userId, bool on) = 0;
    virtual void LeaveFullScreen() = 0;
    // The video wall's layout operations: one user's video large, or first.
    virtual void SetBigVideoUser(uint32_t userId) = 0;
    virtual void SetFirstVideoUser(uint32_t userId) = 0;
    // The window of the large video; null while it has no handle.
    virtual CWnd* GetBigVideoWindow() = 0;

    // The whiteboard page once it is made (null before and without one), and
    // a file opened on it while the own user holds the meeting control.
    virtual IFrameWhiteboard* Whiteboard() const = 0;
    virtual void OpenInWhiteboard(const char* path) = 0;
};
