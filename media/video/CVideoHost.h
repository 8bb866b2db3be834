#pragma once
#include "afxwin.h"

#include <cstdint>

class CDlgLocalVideo;
class CDlgRight;
class CDlgRemoteVideo;
class VideoControl_Dlg;

// What the video windows, the video wall and the camera panel need of the
// main window and the connection. The main window installs its own host
// (SetVideoHost) and supplies the main window's operations and panes; this
// base gives what needs no main window: commands go through the global
// command manager, the control right is read from the login and the
// participant table, and messages are shown in a message box.
class CVideoHost
{
public:
    virtual ~CVideoHost() {}

    // The main window's state and layout operations.
    virtual bool IsRecording() = 0;
    // True while the main window shows one participant's video over the
    // whole screen; user receives who.
    virtual bool GetFullScreenVideoUser(uint32_t* user) = 0;
    virtual void ShowUserFullScreen(uint32_t user, BOOL on) = 0;
    virtual void LeaveFullScreen() = 0;
    virtual void SetBigVideoUser(uint32_t user) = 0;
    virtual void SetFirstVideoUser(uint32_t user) = 0;
    virtual bool HasControlRight();

    // The big video window that takes one enlarged video window at a time
    // (null: none exists), and which video window sits in it.
    virtual CWnd* GetBigVideoWindow() = 0;
    virtual CDlgRemoteVideo* GetEnlargedVideo();
    virtual void SetEnlargedVideo(CDlgRemoteVideo* window);

    // Other panes (null: not made).
    virtual CDlgLocalVideo* GetLocalVideo() = 0;
    virtual VideoControl_Dlg* GetCameraPanel() = 0;
    virtual CDlgRight* GetVideoWall() = 0;
    // The user's window leaves the video wall (a log line without a wall).
    void RemoveWallWindow(uint32_t user);
    virtual void RefreshUser(uint32_t user) = 0;
    virtual void ShowDeviceDialog() = 0;
    virtual void ShowRemoteDeviceDialog(uint32_t user) = 0;
    virtual void ShowMessage(const char* text);

    // Commands to the server.
    virtual bool SendStopVideoNotice(uint32_t user, uint16_t first, uint16_t second);
    virtual bool SendVideoBroadcast(uint32_t user, uint8_t on);
    virtual bool SendCommand2068(uint32_t user);
    virtual bool SendCameraControl(uint32_t target, const void* bytes, uint8_t length);

protected:
    CDlgRemoteVideo* m_pEnlarged = nullptr;
};

// The host in use: the installed one, else one that leaves every main
// window operation out with a log line naming it (CUnhostedVideo).
CVideoHost* GetVideoHost();
// Installs a host (null: back to none); the caller keeps it alive.
void SetVideoHost(CVideoHost* host);
