#include "CVideoHost.h"

#include "CCommandManager.h"
#include "CDlgRight.h"
#include "CUnhostedVideo.h"
#include "ClientLog.h"
#include "ClientUtil.h"

namespace {
CUnhostedVideo g_unhosted;
CVideoHost* g_pHost = nullptr;
} // namespace

CVideoHost* GetVideoHost() { return g_pHost ? g_pHost : &g_unhosted; }

void SetVideoHost(CVideoHost* host) { g_pHost = host; }

bool CVideoHost::HasControlRight() { return ::HasControlRight(); }

CDlgRemoteVideo* CVideoHost::GetEnlargedVideo() { return m_pEnlarged; }

void CVideoHost::SetEnlargedVideo(CDlgRemoteVideo* window) { m_pEnlarged = window; }

void CVideoHost::RemoveWallWindow(uint32_t user)
{
    if (CDlgRight* wall = GetVideoWall())
        wall->RemoveUser(user);
    else
        g_Log.Write(0, "<CVideoHost::RemoveWallWindow> no video wall: user %u's window stays\n",
                    user);
}

void CVideoHost::ShowMessage(const char* text) { ::ShowMessage(text); }

bool CVideoHost::SendStopVideoNotice(uint32_t user, uint16_t first, uint16_t second)
{
    return g_CmdManager.SendStopVideoNotice(user, first, second);
}

bool CVideoHost::SendVideoBroadcast(uint32_t user, uint8_t on)
{
    return g_CmdManager.SendVideoBroadcast(user, on);
}

bool CVideoHost::SendCommand2068(uint32_t user) { return g_CmdManager.SendCommand2068(user); }

bool CVideoHost::SendCameraControl(uint32_t target, const void* bytes, uint8_t length)
{
    return g_CmdManager.SendCameraControl(target, bytes, length);
}
