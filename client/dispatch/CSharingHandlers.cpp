#include "CSharingHandlers.h"

#include <cstring>
#include <string>

#include "CDispatchContext.h"
#include "CLogText.h"
#include "IFileReceiver.h"
#include "IRecorder.h"
#include "IScreenShare.h"
#include "IWebSharePane.h"
#include "IWhiteboard.h"
#include "ServerWire.h"
#include "WireReader.h"

namespace {

// Kinds of relay records, by the high four bits of their first byte.
enum : uint8_t {
    RELAY_WHITEBOARD = 0x00,
    RELAY_PRESENTATION = 0x10,
    RELAY_BROWSING = 0x20,
};

} // namespace

size_t CSharingHandlers::HandRelayRecord(const CDispatchContext& c, const unsigned char* record,
                                         size_t length, bool* known)
{
    *known = true;
    switch (record[0] & 0xF0) {
    case RELAY_WHITEBOARD:
        return c.t.whiteboard.OnPeerData(record, length);
    case RELAY_PRESENTATION:
        return c.t.presentation.OnPeerData(record, length);
    case RELAY_BROWSING:
        return c.t.browsing.OnPeerData(record, length);
    default:
        *known = false;
        return 0;
    }
}

bool CSharingHandlers::OnRelay(const CDispatchContext& c, WireReader& in)
{
    uint16_t length = 0;
    in.U16(length);
    const unsigned char* record = in.Current();
    bool known = false;
    HandRelayRecord(c, record, length, &known);
    if (!known)
        return false;
    // The whiteboard's, the presentation board's and co-browsing's records
    // alike: the recording shows what the pages showed.
    if (c.Recording())
        c.t.recorder.WriteBoardData(record, length);
    return true;
}

bool CSharingHandlers::OnRelayRun(const CDispatchContext& c, WireReader& in)
{
    in.Skip(2);
    while (in.Remaining() > 0) {
        const unsigned char* position = in.Current();
        size_t rest = in.Remaining();
        bool known = false;
        size_t consumed = HandRelayRecord(c, position, rest, &known);
        if (!known || consumed == 0)
            break;
        if (consumed > rest) {
            c.Log(0, "a relay handler claimed %u of %u bytes\n", static_cast<unsigned>(consumed),
                  static_cast<unsigned>(rest));
            break;
        }
        // The recorder gets each step's own records once.
        if (c.Recording())
            c.t.recorder.WriteBoardData(position, consumed);
        in.Skip(consumed);
    }
    return true;
}

bool CSharingHandlers::OnFileOffer(const CDispatchContext& c, WireReader& in)
{
    uint32_t sender = 0, size = 0, transfer = 0;
    uint16_t nameLength = 0;
    in.Skip(2);
    in.U32(sender);
    in.U32(size);
    in.U32(transfer);
    in.U16(nameLength);
    in.Skip(2);
    std::string name(nameLength, '\0');
    in.Bytes(&name[0], nameLength);
    name.resize(strnlen(name.c_str(), name.size()));
    c.Log(1, "received recv file info,userID = %d,filesize = %d,filename = %s\n", sender, size,
          CLogText::Printable(name).c_str());
    c.t.fileReceiver.StartFileReceive(sender, size, transfer, name.c_str());
    return true;
}

bool CSharingHandlers::OnScreenBroadcast(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t on = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(on);
    c.Log(1, "received screen broadcast info,dwUserID = %d,bOn = %d\n", id, on);
    if (on)
        c.t.screen.StartReceiving(id);
    else
        c.t.screen.EndReceiving();
    return true;
}

bool CSharingHandlers::OnRemoteControl(const CDispatchContext& c, WireReader& in)
{
    uint32_t id = 0;
    uint8_t flag = 0;
    in.Skip(2);
    in.U32(id);
    in.U8(flag);
    if (c.code == CMD_REMOTE_CONTROL_NOTICE) {
        c.Log(1, "received chair request remote control info,nChairID = %d,bControl = %d\n", id,
              flag);
        c.t.screen.OnControlRequest(id, flag);
    } else if (c.code == CMD_REMOTE_CONTROL_REPLY) {
        c.Log(1, "Received request remote control result info,dwUserID = %d,bAllow = %d\n", id,
              flag);
        c.t.screen.OnControlReply(id, flag);
    } else {
        c.Log(1, "received screen control grant info,dwUserID = %d,bGranted = %d\n", id, flag);
        c.t.screen.OnScreenControlGrant(flag);
    }
    return true;
}
