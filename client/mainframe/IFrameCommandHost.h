#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstdint>

class CMenu;
class CWnd;
class IFrameWhiteboard;
struct MEETING_STATE;
struct WINDOW_LAYOUT;

// What the main window's commands and its meeting recording ask of the
// window: its owner handle, the meeting state and lock, the layout and its
// operations, the data pages, minimising and closing, a message box and the
// popups of the function keys with where they go. The window implements it.
class IFrameCommandHost
{
public:
    enum { POPUP_COUNT = 7 };
    // The popups, in the order of their language sections.
    enum POPUP {
        POPUP_DATA_WINDOW,
        POPUP_FILE,
        POPUP_MEETING_MODE,
        POPUP_REQUEST,
        POPUP_SPLIT,
        POPUP_RECEIVED_FILES,
        POPUP_WINDOW_MODE
    };

    virtual ~IFrameCommandHost() = default;

    // The window itself: the owner of the dialogs the commands open.
    virtual CWnd* Owner() = 0;

    // The meeting-state record the window holds, and whether the meeting is
    // locked (the received byte of command 2054).
    virtual MEETING_STATE& MeetingState() = 0;
    virtual bool IsMeetingLocked() const = 0;

    // The layout: the right to change it, its control, the current one and
    // its operations.
    virtual bool HasLayoutRight() const = 0;
    virtual void TakeLayoutControl() = 0;
    virtual void DropLayoutControl() = 0;
    virtual const WINDOW_LAYOUT& GetLayout() const = 0;
    virtual void SetSplitMode(uint8_t count) = 0;
    virtual void EnterFullScreen() = 0;
    // A layout code 0 to 17 of the arrow bar and the layout buttons.
    virtual void ApplyLayoutCode(unsigned code) = 0;
    virtual void ShowDataWindow() = 0;
    // The data page the tab strip shows (-1 without one), and a page shown
    // as its click shows it.
    virtual int GetDataPage() const = 0;
    virtual void ShowDataPage(int page) = 0;

    // The window minimised; closed (WM_CLOSE posted, the close sequence).
    virtual void Minimise() = 0;
    virtual void PostClose() = 0;
    // Information box with the system's default caption.
    virtual void ShowMessage(const char* text) = 0;

    // A popup of the function keys made ready for showing (null for one not
    // loaded), the point it opens at and the window it belongs to.
    virtual CMenu* PreparePopup(POPUP popup) = 0;
    virtual POINT PopupPoint() = 0;
    virtual CWnd* PopupOwner() = 0;

    // The whiteboard page once it is made (null before and without one).
    virtual IFrameWhiteboard* Whiteboard() const = 0;
};
