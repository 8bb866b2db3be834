#include "CParticipantHandlers.h"

#include <string>

#include "CDispatchContext.h"
#include "CLogText.h"
#include "CUserTable.h"
#include "IAudioSources.h"
#include "IChatPane.h"
#include "ILeftPane.h"
#include "IMainWindow.h"
#include "INetDiskPage.h"
#include "IRecorder.h"
#include "IScreenShare.h"
#include "IVideoWall.h"
#include "IWebSharePane.h"
#include "IWhiteboard.h"
#include "RecordFormat.h"
#include "ServerWire.h"
#include "WireReader.h"

namespace {

enum : uint32_t {
    TEXT_USER_QUIT = 61551,
    TEXT_USER_JOINED = 61588,
};

// The name field of an announced participant, which need not be terminated.
const size_t kJoinNameSize = 21;

} // namespace

bool CParticipantHandlers::OnUserJoined(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    unsigned char rawName[kJoinNameSize] = {};
    uint8_t role = 0;
    in.Skip(2);
    in.U32(id);
    in.Bytes(rawName, sizeof rawName);
    in.U8(role);
    std::string name = CDispatchContext::CountedText(rawName, sizeof rawName, sizeof rawName + 1);
    c.Log(1, "received user login info, userName = %s,dwUserID = %d,userType = %d\n",
          CLogText::Printable(name).c_str(), id, role);
    if (c.t.users.FindUser(id)) {
        // A participant already listed, announced again: his record is
        // updated, never doubled.
        c.Log(1, "user %d announced again: taken as an update\n", id);
        USER_INFO known = {};
        if (c.t.users.GetUser(id, &known) && name != known.name) {
            c.t.users.RemoveUser(id);
            c.t.users.AddUser(id, name.c_str(), role);
        } else {
            c.t.users.SetRole(id, role);
        }
        c.t.leftPane.RefreshUser(id);
        return true;
    }
    if (!CUserTable::IsHiddenName(name.c_str()))
        c.Notice(TEXT_USER_JOINED, name.c_str());
    c.t.users.AddUser(id, name.c_str(), role);
    c.t.leftPane.AddUser(id);
    c.t.mainWindow.SetParticipantCount(c.UserCount());
    c.t.chat.AddRecipient(id);
    if (c.Recording())
        c.t.recorder.WriteChatData(name.c_str(), REC_CHAT_USER_JOINED);
    return true;
}

bool CParticipantHandlers::OnUserDevices(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t hasAudio = 0, hasVideo = 0, deviceCount = 0, deviceIndex = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(hasAudio);
    in.U8(hasVideo);
    in.U8(deviceCount);
    in.U8(deviceIndex);
    c.Log(1, "received user device info,dwUserID = %d,bHasAudio = %d,bHasVideo = %d\n", id,
          hasAudio, hasVideo);
    CUserTable& users = c.t.users;
    users.SetHasAudio(id, hasAudio);
    users.SetHasVideo(id, hasVideo);
    users.SetVideoDeviceCount(id, deviceCount);
    users.SetVideoDeviceIndex(id, deviceIndex);
    uint8_t videoState = 0;
    if (hasVideo == 0 && users.GetVideoState(id, &videoState) &&
        (videoState == VIDEO_REQUESTED || videoState == VIDEO_RECEIVING)) {
        c.t.videoWall.RemoveUserWindow(id);
        users.SetVideoState(id, VIDEO_NONE);
        users.SetBroadcastFlag(id, 0);
    }
    c.t.leftPane.RefreshUser(id);
    return true;
}

bool CParticipantHandlers::OnUserQuit(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    in.Skip(2);
    in.U32(id);
    USER_INFO user = {};
    if (!c.t.users.GetUser(id, &user))
        return false;
    user.name[sizeof user.name - 1] = '\0';
    c.Log(1, "recieved user quit info,dwUserID = %d\n", id);
    if (!CUserTable::IsHiddenName(user.name))
        c.Notice(TEXT_USER_QUIT, user.name);
    if (user.speakState == SPEAK_SPEAKING) {
        c.t.audio.DelSource(id);
        if (c.Recording())
            c.t.recorder.DelAudio(id);
    }
    if (user.videoState == VIDEO_REQUESTED || user.videoState == VIDEO_RECEIVING)
        c.t.videoWall.RemoveUserWindow(id);
    if (user.controlState == CONTROL_HELD) {
        c.t.presentation.SetControlRight(false);
        c.t.browsing.SetControlRight(false);
        c.t.screen.EndReceiving();
        c.t.screen.EndControlled();
    }
    c.t.leftPane.RemoveUser(id);
    if (c.Recording())
        c.t.recorder.WriteChatData(user.name, REC_CHAT_USER_LEFT);
    c.t.users.RemoveUser(id);
    c.t.mainWindow.SetParticipantCount(c.UserCount());
    c.t.chat.RemoveRecipient(id);
    return true;
}

bool CParticipantHandlers::OnSpeakState(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t state = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(state);
    c.Log(1, "received user speak state info,dwUserID = %d,state = %d\n", id, state);
    c.t.users.SetSpeakState(id, state);
    c.t.leftPane.RefreshUser(id);
    if (c.IsOwn(id)) {
        c.t.leftPane.ShowOwnSpeakState(state);
        if (state == SPEAK_SPEAKING && c.Recording())
            c.t.recorder.AddAudio(id);
        else if (state == SPEAK_NONE && c.Recording())
            c.t.recorder.DelAudio(id);
        return true;
    }
    if (state == SPEAK_SPEAKING) {
        c.t.audio.AddSource(id);
        if (c.Recording())
            c.t.recorder.AddAudio(id);
    } else if (state == SPEAK_NONE) {
        c.t.audio.DelSource(id);
        if (c.Recording())
            c.t.recorder.DelAudio(id);
    }
    return true;
}

bool CParticipantHandlers::OnRole(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t role = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(role);
    c.Log(1, "received user role info,dwUserID = %d,role = %d\n", id, role);
    c.t.users.SetRole(id, role);
    if (c.IsOwn(id))
        c.t.login.role = role;
    c.t.leftPane.RefreshUser(id);
    return true;
}

bool CParticipantHandlers::OnRight(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t allowed = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(allowed);
    c.Log(1, "received right %d info,dwUserID = %d,bAllow = %d\n", c.code, id, allowed);
    CUserTable& users = c.t.users;
    switch (c.code) {
    case CMD_WHITEBOARD_RIGHT:
        users.SetAllowWhiteboardEdit(id, allowed);
        if (c.IsOwn(id))
            c.t.whiteboard.SetEditRight(allowed != 0);
        break;
    case CMD_RECORD_RIGHT:
        users.SetAllowRecording(id, allowed);
        break;
    case CMD_TEXT_CHAT_RIGHT:
        users.SetAllowTextChat(id, allowed);
        break;
    default:
        users.SetAllowFileUpload(id, allowed);
        if (c.IsOwn(id))
            c.t.netDisk.EnableControls(allowed != 0);
        break;
    }
    return true;
}
