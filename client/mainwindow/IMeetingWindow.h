#pragma once
#include <winsock2.h>
#include <windows.h>

#include "IMainWindow.h"

#include <cstdint>

class CMenu;
class CWnd;
struct MEETING_STATE;
struct WINDOW_LAYOUT;

// The main window's one face, as verbs: what the program's panes, hosts and
// command targets, the window's own commands, recording and small panes (tab
// strip, splitter, arrow bar, restore bar) ask of it. The dispatcher sees
// the part it needs (IMainWindow). The window implements none of it: the
// program's composition makes an adapter over the window and hands it to
// whoever needs it. This folder depends on nothing else of the program, so no
// include circle can pass through it. Called on the UI thread only.
class IMeetingWindow : public IMainWindow
{
public:
    enum { POPUP_COUNT = 7 };
    // The popups of the function keys, in the order of their language
    // sections.
    enum POPUP {
        POPUP_DATA_WINDOW,
        POPUP_FILE,
        POPUP_MEETING_MODE,
        POPUP_REQUEST,
        POPUP_SPLIT,
        POPUP_RECEIVED_FILES,
        POPUP_WINDOW_MODE
    };

    // The window the program's dialogs and popups belong to.
    virtual CWnd* Owner() = 0;
    // A menu command of the window, posted (runs later) or run now; nothing
    // while the window has no handle.
    virtual void PostCommand(unsigned id) = 0;
    virtual void RunCommand(unsigned id) = 0;
    // A system line in the chat pane.
    virtual void AddSystemNotice(const char* text) = 0;
    // The window minimised.
    virtual void Minimise() = 0;

    // The meeting-state record the window holds, and whether the meeting is
    // locked (the received byte of command 2054).
    virtual MEETING_STATE& MeetingState() = 0;
    virtual bool IsMeetingLocked() const = 0;

    // The layout: byte 2 of the current one (0: the data window), the right
    // to change it, the current one and its operations.
    virtual uint8_t GetDisplayMode() const = 0;
    virtual bool HasLayoutRight() const = 0;
    virtual const WINDOW_LAYOUT& GetLayout() const = 0;
    // Sends the current layout when this client holds the layout control.
    virtual void SendWindowLayout() = 0;
    virtual void SetSplitMode(uint8_t count) = 0;
    // A layout code 0 to 17 of the arrow bar and the layout buttons.
    virtual void ApplyLayoutCode(unsigned code) = 0;
    // The chat pane shown or hidden; the panes are laid out again.
    virtual void SetChatPaneShown(bool shown) = 0;

    // Back to the data window from any video or full-screen layout.
    virtual void ShowDataWindow() = 0;
    // The data page the tab strip shows (-1 without one).
    virtual int GetDataPage() const = 0;
    // Shows a page of the tab strip as its click does (the layout goes to the
    // others); when the page already shows, the layout is sent again.
    virtual void ShowDataPage(int page) = 0;
    // The tab strip painted again.
    virtual void RepaintDataTabs() = 0;

    // Full screen: entered and left; the user shown full screen, when a
    // video is (false otherwise).
    virtual void EnterFullScreen() = 0;
    virtual void LeaveFullScreen() = 0;
    virtual bool GetFullScreenVideoUser(uint32_t* userId) const = 0;
    virtual void ShowUserFullScreen(uint32_t userId, bool on) = 0;
    // The video wall's layout operations: one user's video large, or first.
    virtual void SetBigVideoUser(uint32_t userId) = 0;
    virtual void SetFirstVideoUser(uint32_t userId) = 0;
    // The window of the large video; null while it has no handle.
    virtual CWnd* GetBigVideoWindow() = 0;

    // A popup of the function keys made ready for showing (items enabled and
    // checked as the meeting stands; null for one not loaded), the point it
    // opens at and the window it belongs to.
    virtual CMenu* PreparePopup(POPUP popup) = 0;
    virtual POINT PopupPoint() = 0;
    virtual CWnd* PopupOwner() = 0;

    // A file opened on the whiteboard page while the own user holds the
    // meeting control.
    virtual void OpenInWhiteboard(const char* path) = 0;
};
