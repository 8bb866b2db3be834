#include "CMeetingHandlers.h"

#include <vector>

#include "CDispatchContext.h"
#include "CDispatchValue.h"
#include "CUserTable.h"
#include "IChatPane.h"
#include "ICommandLink.h"
#include "IDocumentList.h"
#include "ILeftPane.h"
#include "IMainWindow.h"
#include "INetDiskPage.h"
#include "IScreenShare.h"
#include "IVideoWall.h"
#include "IVotePane.h"
#include "IWebSharePane.h"
#include "IWhiteboard.h"
#include "MeetingState.h"
#include "ServerWire.h"
#include "WireReader.h"

namespace {

enum : uint32_t {
    TEXT_KICKED = 61550,
    TEXT_SPEAKERS_FULL = 61556,
};

} // namespace

bool CMeetingHandlers::OnMeetingMode(const CDispatchContext& c, WireReader& in)
{
    uint8_t mode = 0;
    in.U8(mode);
    c.Log(1, "received meeting mode change info,mode = %d\n", mode);
    c.t.login.meetingMode = mode;
    uint8_t ownRole = c.t.login.role;
    if (mode == MEETING_MODE_CHAIRED) {
        uint32_t chair = 0;
        bool held = c.t.users.GetChairId(&chair);
        if ((held && c.IsOwn(chair)) || (!held && ownRole == ROLE_HOST))
            c.t.mainWindow.TakeLayoutControl();
        if (ownRole != ROLE_HOST)
            c.t.videoWall.DropNonBroadcastVideos();
    } else {
        c.t.mainWindow.DropLayoutControl();
    }
    c.t.mainWindow.SetMeetingModeText(mode);
    return true;
}

bool CMeetingHandlers::OnMeetingLocked(const CDispatchContext& c, WireReader& in)
{
    // The lock travels as code and flag byte in a message of 4 bytes.
    uint8_t locked = 0;
    in.U8(locked);
    c.Log(1, "received lock meeting info,bLocked = %d", locked);
    c.t.meetingLocked.Set(locked);
    return true;
}

bool CMeetingHandlers::OnKicked(const CDispatchContext& c, WireReader&)
{
    c.Log(1, "received user kicked info\n");
    c.t.mainWindow.AskQuestion(c.Format(TEXT_KICKED, nullptr).c_str());
    c.t.mainWindow.PostClose();
    return true;
}

bool CMeetingHandlers::OnDataControl(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t state = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(state);
    CUserTable& users = c.t.users;
    uint8_t previous = 0;
    if (!users.GetControlState(id, &previous))
        return false;
    c.Log(1, "received data control info,dwUserID = %d,state = %d\n", id, state);
    // The table first: every pane that reacts below, and any the user
    // presses as soon as one shows the new state, reads it from there.
    users.SetControlState(id, state);
    if (c.IsOwn(id)) {
        if (state == CONTROL_HELD) {
            c.t.presentation.SetControlRight(true);
            c.t.browsing.SetControlRight(true);
            c.t.whiteboard.SetEditRight(true);
            c.t.netDisk.EnableControls(true);
            c.t.mainWindow.EnableArrowBar(true);
            c.t.meetingDocs.Clear();
            c.t.diskDocs.Clear();
            c.t.files.Reload();
            if (c.t.login.meetingMode == MEETING_MODE_CHAIRED)
                c.t.mainWindow.TakeLayoutControl();
        } else if (state == CONTROL_NONE && previous == CONTROL_HELD) {
            if (c.t.screen.IsBroadcasting()) {
                c.t.link.SendCommand2076(0);
                c.t.screen.EndBroadcast();
            }
            if (c.t.screen.IsControlling()) {
                c.t.link.SendCommand2078(c.t.screen.GetControlledPeer(), 0);
                c.t.screen.EndControlling();
            }
            c.t.netDisk.StopDocumentUpload();
            c.t.presentation.SetControlRight(false);
            c.t.browsing.SetControlRight(false);
            USER_INFO own = {};
            bool known = users.GetUser(id, &own);
            if (!(known && own.allowWhiteboard))
                c.t.whiteboard.SetEditRight(false);
            if (!(known && own.allowFileUpload))
                c.t.netDisk.EnableControls(false);
            c.t.mainWindow.EnableArrowBar(false);
            c.t.mainWindow.DropLayoutControl();
        }
        c.t.leftPane.ShowOwnControlState(state);
    } else if (state == CONTROL_NONE && previous == CONTROL_HELD) {
        c.t.screen.EndReceiving();
        c.t.screen.EndControlled();
    }
    c.t.leftPane.RefreshUser(id);
    return true;
}

bool CMeetingHandlers::OnWindowLayout(const CDispatchContext& c, WireReader& in)
{
    uint8_t length = 0;
    in.U8(length);
    in.Skip(1);
    c.Log(1, "received window change info,len = %d\n", length);
    c.t.mainWindow.ApplyWindowLayout(in.Current(), length);
    return true;
}

bool CMeetingHandlers::OnMeetingState(const CDispatchContext& c, WireReader&)
{
    // The record is read, and handed on, whole.
    MEETING_STATE state;
    if (!CMeetingState::Read(c.message, c.length, state))
        return false;
    c.Log(1, "received meeting state info\n");
    if (state.noPrivateChat)
        c.t.chat.SelectEveryone();
    c.t.mainWindow.ReplaceMeetingState(c.message, c.length);
    // A cleared bulletin must leave the title as well as a new one.
    c.t.mainWindow.BuildTitle();
    c.t.votes.Refresh();
    return true;
}

bool CMeetingHandlers::OnForcedLeave(const CDispatchContext& c, WireReader& in)
{
    uint16_t result = 0;
    in.U16(result);
    c.Log(1, "received forced leave info,result = %d\n", result);
    char text[260] = {};
    c.t.link.GetResultText(result, text);
    text[sizeof text - 1] = '\0';
    c.t.mainWindow.ShowMessage(text);
    c.t.mainWindow.PostClose();
    return true;
}

bool CMeetingHandlers::OnFreeFileSending(const CDispatchContext& c, WireReader& in)
{
    uint8_t allowed = 0;
    in.U8(allowed);
    c.Log(1, "received allow to send file freely info, bAllow = %d\n", allowed);
    c.t.freeFileSending.Set(allowed);
    return true;
}

bool CMeetingHandlers::OnSpeakersFull(const CDispatchContext& c, WireReader&)
{
    c.Log(1, "received speek user full info\n");
    c.Message(TEXT_SPEAKERS_FULL, nullptr);
    return true;
}

bool CMeetingHandlers::OnKeepAlive(const CDispatchContext&, WireReader&) { return true; }

bool CMeetingHandlers::OnChat(const CDispatchContext& c, WireReader& in)
{
    uint32_t recipient = 0, sender = 0, colour = 0;
    uint16_t length = 0;
    in.Skip(2);
    in.U32(recipient);
    in.U32(sender);
    in.U32(colour);
    in.U16(length);
    in.Skip(2);
    c.Log(1, "received chat info,len = %d\n", length);
    // A copy with room for the terminator, which a full-size frame lacks.
    std::vector<char> payload(length + 1u, '\0');
    if (!in.Bytes(payload.data(), length))
        return false;
    c.t.chat.OnChatReceived(recipient, sender, colour, payload.data(), length);
    return true;
}
