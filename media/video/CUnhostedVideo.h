#pragma once
#include "CVideoHost.h"

// The video windows' host while no main window installed one (a video
// window used on its own, or after the main window went): each main window
// operation is left out with a log line naming it, the panes are none, and
// nothing records.
class CUnhostedVideo : public CVideoHost
{
public:
    bool IsRecording() override;
    bool GetFullScreenVideoUser(uint32_t* user) override;
    void ShowUserFullScreen(uint32_t user, BOOL on) override;
    void LeaveFullScreen() override;
    void SetBigVideoUser(uint32_t user) override;
    void SetFirstVideoUser(uint32_t user) override;
    CWnd* GetBigVideoWindow() override;
    CDlgLocalVideo* GetLocalVideo() override;
    VideoControl_Dlg* GetCameraPanel() override;
    CDlgRight* GetVideoWall() override;
    void RefreshUser(uint32_t user) override;
    void ShowDeviceDialog() override;
    void ShowRemoteDeviceDialog(uint32_t user) override;
};
