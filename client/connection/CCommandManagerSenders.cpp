#include "CCommandManager.h"

#include <cstring>

#include "CScopedLock.h"
#include "WireWriter.h"

namespace {
size_t TextLength(const char* text) { return text ? strlen(text) : 0; }
} // namespace

// Senders. Each builds its message under the send lock, in the send buffer
// or, for the short ones, in a local buffer; bytes that a layout leaves open
// are zero.

bool CCommandManager::SendCodeOnly(uint16_t code)
{
    unsigned char message[2];
    WireWriter out(message, sizeof message);
    out.U16(code);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendByte(uint16_t code, uint8_t value)
{
    unsigned char message[4] = {};
    WireWriter out(message, sizeof message);
    out.U16(code);
    out.U8(value);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendIdByte(uint16_t code, uint32_t id, uint8_t value)
{
    unsigned char message[12] = {};
    WireWriter out(message, sizeof message);
    out.U16(code);
    out.Seek(4);
    out.U32(id);
    out.U8(value);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendDeviceInfo(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    unsigned char message[6];
    WireWriter out(message, sizeof message);
    out.U16(CMD_DEVICE_INFO);
    out.U8(b);
    out.U8(a);
    out.U8(c);
    out.U8(d);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendMeetingMode(uint8_t mode) { return SendByte(CMD_MEETING_MODE, mode); }
bool CCommandManager::SendLockMeeting(uint8_t flag) { return SendByte(CMD_LOCK_MEETING, flag); }

bool CCommandManager::SendKickUser(uint32_t id, uint16_t minutes)
{
    unsigned char message[12] = {};
    WireWriter out(message, sizeof message);
    out.U16(CMD_KICK_USER);
    out.Seek(4);
    out.U32(id);
    out.U16(minutes);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendGrantSpeak(uint32_t id, uint8_t on)
{
    return SendIdByte(CMD_GRANT_SPEAK, id, on);
}
bool CCommandManager::SendVideoBroadcast(uint32_t id, uint8_t on)
{
    return SendIdByte(CMD_VIDEO_BROADCAST, id, on);
}
bool CCommandManager::SendMeetingControl(uint32_t id, uint8_t on)
{
    return SendIdByte(CMD_MEETING_CONTROL, id, on);
}
bool CCommandManager::SendSpeechRequest() { return SendCodeOnly(CMD_SPEECH_REQUEST); }
bool CCommandManager::SendSpeechGiveUp() { return SendCodeOnly(CMD_SPEECH_GIVE_UP); }
bool CCommandManager::SendControlRequest() { return SendCodeOnly(CMD_CONTROL_REQUEST); }
bool CCommandManager::SendControlGiveUp() { return SendCodeOnly(CMD_CONTROL_GIVE_UP); }
bool CCommandManager::SendCommand2068(uint32_t id)
{
    return SendIdByte(CMD_CLOSE_USER_VIDEO, id, 0);
}
bool CCommandManager::SendCommand2076(uint8_t value)
{
    return SendByte(CMD_SCREEN_BROADCAST, value);
}
bool CCommandManager::SendCommand2078(uint32_t id, uint8_t value)
{
    return SendIdByte(CMD_REMOTE_CONTROL_REQUEST, id, value);
}
bool CCommandManager::SendCommand2080(uint32_t id, uint8_t value)
{
    return SendIdByte(CMD_REMOTE_CONTROL_ANSWER, id, value);
}
bool CCommandManager::SendKeepAlive() { return SendCodeOnly(CMD_KEEP_ALIVE); }
bool CCommandManager::SendDocumentDelete(uint32_t id, uint8_t kind)
{
    return SendIdByte(CMD_DOCUMENT_DELETE, id, kind);
}
bool CCommandManager::SendDocumentListRequest(uint32_t id, uint8_t value)
{
    return SendIdByte(CMD_DOCUMENT_LIST_REQUEST, id, value);
}
bool CCommandManager::SendCommand2105(uint32_t id, uint8_t deviceIndex)
{
    return SendIdByte(CMD_VIDEO_DEVICE, id, deviceIndex);
}
bool CCommandManager::SendTemporaryHost(uint32_t id, uint8_t value)
{
    return SendIdByte(CMD_TEMPORARY_HOST, id, value);
}
bool CCommandManager::SendStartNotice() { return SendCodeOnly(CMD_START_NOTICE); }
bool CCommandManager::SendWhiteboardRight(uint32_t id, uint8_t allow)
{
    return SendIdByte(CMD_WHITEBOARD_RIGHT, id, allow);
}
bool CCommandManager::SendRecordRight(uint32_t id, uint8_t allow)
{
    return SendIdByte(CMD_RECORD_RIGHT, id, allow);
}
bool CCommandManager::SendTextChatRight(uint32_t id, uint8_t allow)
{
    return SendIdByte(CMD_TEXT_CHAT_RIGHT, id, allow);
}
bool CCommandManager::SendFileUploadRight(uint32_t id, uint8_t allow)
{
    return SendIdByte(CMD_FILE_UPLOAD_RIGHT, id, allow);
}

bool CCommandManager::SendStopVideoNotice(uint32_t id, uint16_t a, uint16_t b)
{
    unsigned char message[12] = {};
    WireWriter out(message, sizeof message);
    out.U16(CMD_STOP_VIDEO_NOTICE);
    out.Seek(4);
    out.U32(id);
    out.U16(a);
    out.U16(b);
    CScopedLock lock(&m_sendLock);
    return SendFrame(message, sizeof message);
}

bool CCommandManager::SendFileOffer(uint32_t size, uint32_t handle, const char* name,
                                    const uint32_t* ids, uint8_t count)
{
    size_t nameLength = TextLength(name);
    if (count && !ids)
        return false;
    size_t length = 16 + nameLength + 4u * count;
    if (length > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, length);
    WireWriter out(m_send, length);
    out.U16(CMD_FILE_OFFER);
    out.Seek(4);
    out.U32(size);
    out.U32(handle);
    out.U16(static_cast<uint16_t>(nameLength));
    out.U8(count);
    out.Seek(16);
    out.Bytes(name, nameLength);
    for (uint8_t i = 0; i < count; ++i)
        out.U32(ids[i]);
    return out.Ok() && SendFrame(m_send, static_cast<uint32_t>(length));
}

bool CCommandManager::SendWindowLayout(const void* record, uint8_t length)
{
    if (length && !record)
        return false;
    uint32_t total = 4u + length;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, total);
    WireWriter out(m_send, total);
    out.U16(CMD_WINDOW_LAYOUT);
    out.U8(length);
    out.Seek(4);
    out.Bytes(record, length);
    return out.Ok() && SendFrame(m_send, total);
}

bool CCommandManager::SendWhiteboardData(const void* data, uint16_t length)
{
    if (length && !data)
        return false;
    uint32_t total = 4u + length;
    if (total > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    WireWriter out(m_send, total);
    out.U16(CMD_RELAY);
    out.U16(length);
    out.Bytes(data, length);
    return out.Ok() && SendFrame(m_send, total);
}

bool CCommandManager::SendChat(uint32_t recipient, uint32_t colour, const void* chat,
                               uint16_t length)
{
    if (length && !chat)
        return false;
    uint32_t total = 20u + length;
    if (total > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, 20);
    WireWriter out(m_send, total);
    out.U16(CMD_CHAT);
    out.Seek(4);
    out.U32(recipient);
    out.U32(m_login->userId);
    out.U32(colour);
    out.U16(static_cast<uint16_t>(length));
    out.Seek(20);
    out.Bytes(chat, length);
    return out.Ok() && SendFrame(m_send, total);
}

bool CCommandManager::SendCameraControl(uint32_t target, const void* bytes, uint8_t length)
{
    if (length && !bytes)
        return false;
    uint32_t total = 12u + length;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, 12);
    WireWriter out(m_send, total);
    out.U16(CMD_CAMERA_CONTROL);
    out.Seek(4);
    out.U32(target);
    out.U8(length);
    out.Seek(12);
    out.Bytes(bytes, length);
    return out.Ok() && SendFrame(m_send, total);
}

bool CCommandManager::SendDocumentItem(uint8_t a, uint32_t b, uint8_t c, uint16_t d,
                                       const uint16_t* pair, const char* name, const char* path)
{
    // Lengths count the terminator, which is sent; a null string sends nothing.
    size_t l1 = name ? strlen(name) + 1 : 0;
    size_t l2 = path ? strlen(path) + 1 : 0;
    if (l1 > MAX_SHORT_STRING + 1 || l2 > 0xFFFF)
        return false;
    size_t total = 24 + l1 + l2;
    if (total > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, 24);
    WireWriter out(m_send, total);
    out.U16(CMD_DOCUMENT);
    out.U8(1);
    out.U8(a);
    out.U32(b);
    out.U8(c);
    out.Seek(10);
    out.U16(d);
    out.U16(pair ? pair[0] : 0);
    out.U16(pair ? pair[2] : 0);
    out.U8(static_cast<uint8_t>(l1));
    out.Seek(18);
    out.U16(static_cast<uint16_t>(l2));
    out.U16(0);
    out.Seek(24);
    out.Bytes(name, l1);
    out.Bytes(path, l2);
    return out.Ok() && SendFrame(m_send, static_cast<uint32_t>(total));
}

bool CCommandManager::SendDocumentCategory(uint8_t a, uint32_t b, uint8_t c, const char* first,
                                           const char* second, const char* third)
{
    size_t l1 = first ? strlen(first) + 1 : 0;
    size_t l2 = second ? strlen(second) + 1 : 0;
    size_t l3 = third ? strlen(third) + 1 : 0;
    if (l1 > MAX_SHORT_STRING + 1 || l2 > 0xFFFF || l3 > 0xFFFF)
        return false;
    size_t total = 24 + l1 + l2 + l3;
    if (total > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, 24);
    WireWriter out(m_send, total);
    out.U16(CMD_DOCUMENT);
    out.U8(0);
    out.U8(a);
    out.U32(b);
    out.U8(c);
    out.Seek(10);
    out.U16(0);
    out.Seek(16);
    out.U8(static_cast<uint8_t>(l1));
    out.Seek(18);
    out.U16(static_cast<uint16_t>(l2));
    out.U16(static_cast<uint16_t>(l3));
    out.Seek(24);
    out.Bytes(first, l1);
    out.Bytes(second, l2);
    out.Bytes(third, l3);
    return out.Ok() && SendFrame(m_send, static_cast<uint32_t>(total));
}

bool CCommandManager::SendDocumentRename(uint32_t id, uint8_t value, const char* name)
{
    size_t l = name ? strlen(name) + 1 : 0;
    if (l > MAX_SHORT_STRING + 1)
        return false;
    size_t total = 12 + l;
    CScopedLock lock(&m_sendLock);
    memset(m_send, 0, 12);
    WireWriter out(m_send, total);
    out.U16(CMD_DOCUMENT_RENAME);
    out.Seek(4);
    out.U32(id);
    out.U8(value);
    out.U8(static_cast<uint8_t>(l));
    out.Seek(12);
    out.Bytes(name, l);
    return out.Ok() && SendFrame(m_send, static_cast<uint32_t>(total));
}

bool CCommandManager::SendBroadcastData(const uint32_t* ids, uint16_t count, const void* data,
                                        uint16_t length)
{
    if (!ids || count == 0 || !data || length == 0)
        return false;
    size_t total = 6 + 4u * count + length;
    if (total > SEND_SIZE)
        return false;
    CScopedLock lock(&m_sendLock);
    WireWriter out(m_send, total);
    out.U16(CMD_BROADCAST_DATA);
    out.U16(count);
    out.U16(length);
    for (uint16_t i = 0; i < count; ++i)
        out.U32(ids[i]);
    out.Bytes(data, length);
    return out.Ok() && SendFrame(m_send, static_cast<uint32_t>(total));
}

bool CCommandManager::SendMeetingState(const void* record)
{
    if (!record)
        return false;
    CScopedLock lock(&m_sendLock);
    WireWriter out(m_send, MEETING_STATE_SIZE);
    out.Bytes(record, MEETING_STATE_SIZE);
    // The record may still carry the code under which it arrived.
    out.Seek(0);
    out.U16(CMD_MEETING_STATE);
    return out.Ok() && SendFrame(m_send, MEETING_STATE_SIZE);
}
