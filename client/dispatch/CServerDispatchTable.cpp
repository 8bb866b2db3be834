#include "CServerDispatchTable.h"

#include "CDocumentHandlers.h"
#include "CMediaHandlers.h"
#include "CMeetingHandlers.h"
#include "CParticipantHandlers.h"
#include "CSharingHandlers.h"
#include "ServerWire.h"

namespace {

typedef CSizeRule R;

// A count field of a head: its offset and width in bytes.
const R::COUNT kU8At2 = {2, 1}, kU16At2 = {2, 2}, kU16At8 = {8, 2}, kU8At9 = {9, 1},
               kU16At16 = {16, 2};

// The head of a document notice: code, result and one document item, whose
// three text lengths (at 24, 25 and 26) count the tail.
const size_t kDocumentHead = 4 + sizeof(DOC_ITEM);

const DISPATCH_ROW kRows[] = {
    // Participants.
    {CMD_USER_JOINED, R::Exact(32), "user joined", CParticipantHandlers::OnUserJoined},
    {CMD_USER_DEVICES, R::Exact(12), "user devices", CParticipantHandlers::OnUserDevices},
    {CMD_USER_QUIT, R::Exact(8), "user quit", CParticipantHandlers::OnUserQuit},
    {CMD_SPEAK_STATE, R::Exact(12), "speak state", CParticipantHandlers::OnSpeakState},
    {CMD_ROLE, R::Exact(12), "role", CParticipantHandlers::OnRole},
    {CMD_WHITEBOARD_RIGHT, R::Exact(12), "whiteboard right", CParticipantHandlers::OnRight},
    {CMD_RECORD_RIGHT, R::Exact(12), "record right", CParticipantHandlers::OnRight},
    {CMD_TEXT_CHAT_RIGHT, R::Exact(12), "text chat right", CParticipantHandlers::OnRight},
    {CMD_FILE_UPLOAD_RIGHT, R::Exact(12), "file upload right", CParticipantHandlers::OnRight},
    // The meeting.
    {CMD_MEETING_MODE, R::Exact(4), "meeting mode", CMeetingHandlers::OnMeetingMode},
    {CMD_LOCK_MEETING, R::Exact(4), "meeting locked", CMeetingHandlers::OnMeetingLocked},
    {CMD_KICK_USER, R::Exact(2), "kicked", CMeetingHandlers::OnKicked},
    {CMD_DATA_CONTROL, R::Exact(12), "data control", CMeetingHandlers::OnDataControl},
    {CMD_WINDOW_LAYOUT, R::Counted(4, kU8At2), "window layout", CMeetingHandlers::OnWindowLayout},
    {CMD_MEETING_STATE_ALL, R::Exact(MEETING_STATE_SIZE), "meeting state",
     CMeetingHandlers::OnMeetingState},
    {CMD_FORCED_LEAVE, R::Exact(4), "forced leave", CMeetingHandlers::OnForcedLeave},
    {CMD_FREE_FILE_SENDING, R::Exact(4), "free file sending", CMeetingHandlers::OnFreeFileSending},
    {CMD_SPEAKERS_FULL, R::AtLeast(2), "speakers full", CMeetingHandlers::OnSpeakersFull},
    {CMD_KEEP_ALIVE, R::AtLeast(2), "keep-alive", CMeetingHandlers::OnKeepAlive},
    {CMD_CHAT, R::Counted(20, kU16At16), "chat", CMeetingHandlers::OnChat},
    // Video and devices.
    {CMD_RECEIVE_VIDEO_REPLY, R::Exact(12), "receive video reply",
     CMediaHandlers::OnReceiveVideoReply},
    {CMD_STOP_VIDEO, R::Exact(12), "stop video", CMediaHandlers::OnStopVideo},
    {CMD_START_SEND_VIDEO, R::Exact(4), "start send video", CMediaHandlers::OnStartSendVideo},
    {CMD_STOP_SEND_VIDEO, R::AtLeast(2), "stop send video", CMediaHandlers::OnStopSendVideo},
    {CMD_VIDEO_WIDTH, R::Exact(6), "video width", CMediaHandlers::OnVideoWidth},
    {CMD_CAMERA_COMMAND, R::Counted(4, kU8At2, 1), "camera command",
     CMediaHandlers::OnCameraCommand},
    {CMD_DEVICE_STATE, R::Exact(4), "device state", CMediaHandlers::OnDeviceState},
    {CMD_PARTICIPANT_DATA, R::Counted(12, kU16At8, 2), "participant data",
     CMediaHandlers::OnParticipantData},
    // Sharing.
    {CMD_RELAY, R::Counted(4, kU16At2, 1), "relay", CSharingHandlers::OnRelay},
    {CMD_RELAY_RUN, R::Counted(4, kU16At2), "relay run", CSharingHandlers::OnRelayRun},
    {CMD_FILE_OFFER_NOTICE, R::Counted(20, kU16At16), "file offer", CSharingHandlers::OnFileOffer},
    {CMD_SCREEN_BROADCAST_NOTICE, R::Exact(12), "screen broadcast",
     CSharingHandlers::OnScreenBroadcast},
    {CMD_REMOTE_CONTROL_NOTICE, R::Exact(12), "remote control notice",
     CSharingHandlers::OnRemoteControl},
    {CMD_REMOTE_CONTROL_REPLY, R::Exact(12), "remote control reply",
     CSharingHandlers::OnRemoteControl},
    {CMD_SCREEN_CONTROL_GRANT, R::Exact(12), "screen control grant",
     CSharingHandlers::OnRemoteControl},
    // Documents.
    {CMD_DOCUMENT_ADDED, R::Counted(kDocumentHead, {24, 1}, {25, 1}, {26, 2}), "document added",
     CDocumentHandlers::OnDocumentAdded},
    {CMD_DOCUMENT_DELETED, R::Exact(12), "document deleted", CDocumentHandlers::OnDocumentDeleted},
    {CMD_DOCUMENT_RENAMED, R::Counted(12, kU8At9), "document renamed",
     CDocumentHandlers::OnDocumentRenamed},
    {CMD_DOCUMENT_LIST, R::AtLeast(4), "document list", CDocumentHandlers::OnDocumentList},
    {CMD_DOCUMENT_MOVED, R::Exact(20), "document moved", CDocumentHandlers::OnDocumentMoved},
};

} // namespace

const DISPATCH_ROW* CServerDispatchTable::Rows(size_t* count)
{
    *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

const DISPATCH_ROW* CServerDispatchTable::Find(uint16_t code)
{
    for (const DISPATCH_ROW& row : kRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}
