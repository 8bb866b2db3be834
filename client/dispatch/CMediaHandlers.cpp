#include "CMediaHandlers.h"

#include <cstring>

#include "CDispatchContext.h"
#include "CUserTable.h"
#include "ICameraPanel.h"
#include "IDeviceDialog.h"
#include "ILeftPane.h"
#include "IRemoteDeviceDialog.h"
#include "IVideoLibrary.h"
#include "IVideoWall.h"
#include "IWhiteboard.h"
#include "ServerWire.h"
#include "WireReader.h"

namespace {

enum : uint32_t { TEXT_RECEIVE_VIDEO_FAILED = 61559 };

// Sub-types of the data one participant sends another.
enum : uint16_t {
    DATA_SETTINGS_QUERY = 1,
    DATA_REMOTE_SETTINGS = 2,
    DATA_APPLY_SETTINGS = 3,
    DATA_PAGE_SYNC = 64,
};

} // namespace

bool CMediaHandlers::OnReceiveVideoReply(const CDispatchContext& c, WireReader& in)
{
    uint8_t result = 0, broadcast = 0;
    uint32_t id = 0;
    uint16_t port = 0;
    in.U8(result);
    in.Skip(1);
    in.U32(id);
    in.U16(port);
    in.U8(broadcast);
    CUserTable& users = c.t.users;
    USER_INFO user = {};
    if (!users.GetUser(id, &user))
        return false;
    user.name[sizeof user.name - 1] = '\0';
    uint8_t old = user.videoState;
    uint8_t state = old;
    bool failed = false;
    if (result != 0) {
        if (old == VIDEO_REQUESTED) {
            failed = true;
            c.t.videoWall.RemoveUserWindow(id);
            state = VIDEO_NONE;
        }
    } else if (broadcast) {
        if (old == VIDEO_REQUESTED || old == VIDEO_RECEIVING)
            c.t.videoWall.RemoveUserWindow(id);
        // Without a window of its own the user receives nothing any more.
        state = VIDEO_NONE;
        if (c.t.videoWall.AddUserVideo(user.name, id)) {
            c.t.videoWall.SetUserVideoTarget(id, port);
            state = VIDEO_RECEIVING;
        }
        users.SetBroadcastFlag(id, 1);
    } else if (old == VIDEO_REQUESTED) {
        c.t.videoWall.SetUserVideoTarget(id, port);
        state = VIDEO_RECEIVING;
    }
    c.Log(1,
          "received start recv video info, bResult = %d,dwUserID = %d,nServerport = %d,"
          "bBroadcast = %d\n",
          result, id, port, broadcast);
    users.SetVideoState(id, state);
    c.t.leftPane.RefreshUser(id);
    c.t.leftPane.ShowBroadcastState();
    // The box waits for the user, and the window may close meanwhile and
    // drop its panes: it comes once every pane has what it needs.
    if (failed)
        c.Message(TEXT_RECEIVE_VIDEO_FAILED, user.name);
    return true;
}

bool CMediaHandlers::OnStopVideo(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t broadcast = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(broadcast);
    c.Log(1, "Received stop video info,dwUserID = %d,bBroadcast = %d\n", id, broadcast);
    c.t.videoWall.RemoveUserWindow(id);
    c.t.users.SetVideoState(id, VIDEO_NONE);
    if (broadcast)
        c.t.users.SetBroadcastFlag(id, 0);
    c.t.leftPane.RefreshUser(id);
    c.t.leftPane.ShowBroadcastState();
    return true;
}

bool CMediaHandlers::OnStartSendVideo(const CDispatchContext& c, WireReader& in)
{
    uint16_t port = 0;
    in.U16(port);
    if (port == 0)
        return false;
    c.Log(1, "received start send video info,server port = %d\n", port);
    char address[sizeof c.t.login.serverAddress + 1] = {};
    memcpy(address, c.t.login.serverAddress, sizeof c.t.login.serverAddress);
    c.t.video.StartSend(c.t.login.userId, address, port);
    return true;
}

bool CMediaHandlers::OnStopSendVideo(const CDispatchContext& c, WireReader&)
{
    c.Log(1, "received stop send video info\n");
    c.t.video.StopSend();
    return true;
}

bool CMediaHandlers::OnVideoWidth(const CDispatchContext& c, WireReader& in)
{
    uint16_t oldWidth = 0, newWidth = 0;
    in.U16(oldWidth);
    in.U16(newWidth);
    c.Log(1, "received video width change info,wOldWidth = %d,nNewWidth = %d\n", oldWidth,
          newWidth);
    c.t.video.SetVideoWidth(oldWidth, newWidth);
    return true;
}

bool CMediaHandlers::OnCameraCommand(const CDispatchContext& c, WireReader& in)
{
    // Byte 2 counts the command bytes from offset 4; the first is the command.
    uint8_t length = 0;
    in.U8(length);
    in.Skip(1);
    c.Log(1, "received remote control camera info,len = %d", length);
    c.t.camera.OnRemoteCommand(in.Current(), length);
    return true;
}

bool CMediaHandlers::OnDeviceState(const CDispatchContext& c, WireReader& in)
{
    uint8_t state = 0;
    in.U8(state);
    c.Log(1, "received device state info,state = %d\n", state);
    c.t.device.ApplyDeviceState(state);
    return true;
}

bool CMediaHandlers::OnParticipantData(const CDispatchContext& c, WireReader& in)
{
    uint32_t sender = 0;
    uint16_t length = 0, subType = 0;
    in.Skip(2);
    in.U32(sender);
    in.U16(length);
    in.Skip(2);
    // The payload, its sub-type first, goes on whole.
    const unsigned char* payload = in.Current();
    in.U16(subType);
    c.Log(1, "received broadcast data.\n");
    switch (subType) {
    case DATA_SETTINGS_QUERY:
        c.t.remoteDevice.OnSettingsQuery(sender, payload, length);
        return true;
    case DATA_REMOTE_SETTINGS:
        c.t.remoteDevice.OnRemoteSettings(sender, payload, length);
        return true;
    case DATA_APPLY_SETTINGS:
        c.t.remoteDevice.ApplyReceivedSettings(sender, payload, length);
        return true;
    case DATA_PAGE_SYNC:
        c.t.whiteboard.SendPageSync();
        return true;
    default:
        return false;
    }
}
