#include "CUnhostedVideo.h"

#include "ClientLog.h"

namespace {
void LeftOut(const char* what, uint32_t user)
{
    g_Log.Write(0, "<video host> no main window: %s (user %u) left out\n", what, user);
}
} // namespace

bool CUnhostedVideo::IsRecording()
{
    LeftOut("recording", 0);
    return false;
}

bool CUnhostedVideo::GetFullScreenVideoUser(uint32_t*)
{
    // Asked at every menu and key: without a main window nothing is shown
    // full screen, which is the true answer.
    return false;
}

void CUnhostedVideo::ShowUserFullScreen(uint32_t user, BOOL on)
{
    LeftOut(on ? "full screen" : "end of full screen", user);
}

void CUnhostedVideo::LeaveFullScreen() { LeftOut("leaving full screen", 0); }

void CUnhostedVideo::SetBigVideoUser(uint32_t user) { LeftOut("big video", user); }

void CUnhostedVideo::SetFirstVideoUser(uint32_t user) { LeftOut("first video", user); }

CWnd* CUnhostedVideo::GetBigVideoWindow()
{
    LeftOut("big video window", 0);
    return nullptr;
}

CDlgLocalVideo* CUnhostedVideo::GetLocalVideo()
{
    LeftOut("own video window", 0);
    return nullptr;
}

VideoControl_Dlg* CUnhostedVideo::GetCameraPanel()
{
    LeftOut("camera panel", 0);
    return nullptr;
}

CDlgRight* CUnhostedVideo::GetVideoWall()
{
    LeftOut("video wall", 0);
    return nullptr;
}

void CUnhostedVideo::RefreshUser(uint32_t user) { LeftOut("participant list refresh", user); }

void CUnhostedVideo::ShowDeviceDialog() { LeftOut("own settings", 0); }

void CUnhostedVideo::ShowRemoteDeviceDialog(uint32_t user) { LeftOut("remote settings", user); }
