#include "CCommandManager.h"

#include "CServerText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CLanguageManager.h"
#include "CLogFile.h"
#include "CScopedLock.h"
#include "CTcpLink.h"
#include "CUserTable.h"
#include "TextIds.h"
#include "ClientLog.h"
#include "WireReader.h"
#include "WireWriter.h"

LOGIN_INFO g_LoginInfo;
CPtrArray g_ConfList;
CCommandManager g_CmdManager;

namespace {
// String ids of this connection's texts.
enum : UINT {
    IDS_CONNECT_FAILED = 61448,
    IDS_NO_REPLY = 61449,
    IDS_SEND_FAILED = 61451,
    IDS_KICKED_MINUTES = 61452,
    IDS_BAD_LOGIN_REPLY = 61453,
    IDS_BAD_ROOM_LIST = 61454,
    IDS_OTHER_MCU = 61609,
    IDS_UPDATE_FAILED = 61648,
    IDS_UNKNOWN_RESULT = 61475,
};

struct RESULT_TEXT
{
    uint16_t code;
    UINT id;
};

const RESULT_TEXT kResultTexts[] = {
    {0, 61455},    {1, 61456},     {2, 61457},     {257, 61458},   {258, 61459},  {259, 61460},
    {260, 61461},  {262, 61463},   {263, 61464},   {264, 61465},   {265, 61466},  {272, 61467},
    {273, 61468},  {274, 61469},   {275, 61470},   {276, 61471},   {277, 61472},  {280, 61607},
    {281, 61608},  {282, 61609},   {283, 61610},   {284, 61611},   {2064, 61612}, {4097, 61473},
    {4098, 61474}, {32769, 61613}, {32770, 61614}, {32771, 61615},
};

// Copies a text into a field of size bytes, NUL-terminated; bytes after the
// terminator stay as they are (the callers zero the field first).
void CopyField(char* field, size_t size, const char* text)
{
    if (!text || size == 0)
        return;
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = '\0';
}
} // namespace

void FreeConferenceList(CPtrArray& rooms)
{
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i)
        delete static_cast<CONF_INFO*>(rooms[i]);
    rooms.RemoveAll();
}

CCommandManager::CCommandManager(CUserTable* users, LOGIN_INFO* login, CLanguageManager* lang,
                                 CLogFile* log)
    : CNamedThread("Command Manager Thread", 0), CBufferPool(QUEUE_COUNT, QUEUE_SIZE),
      m_keepAlive([this] { return SendKeepAlive(); }), m_reply(new unsigned char[REPLY_SIZE]()),
      m_send(new unsigned char[SEND_SIZE]()), m_users(users ? users : &g_UserTable),
      m_login(login ? login : &g_LoginInfo), m_lang(lang ? lang : &g_LangManager),
      m_log(log ? log : &g_Log)
{
    InitializeCriticalSection(&m_sendLock);
}

CCommandManager::~CCommandManager()
{
    // At exit the log may already be gone (globals of other files end in
    // no fixed order); the main window's own Close has logged already.
    m_log = nullptr;
    Close();
    DeleteCriticalSection(&m_sendLock);
    delete[] m_reply;
    delete[] m_send;
}

void CCommandManager::SetReplyWaits(uint32_t shortSeconds, uint32_t longSeconds)
{
    m_shortWait = shortSeconds;
    m_longWait = longSeconds;
}

void CCommandManager::Log(const char* format, ...)
{
    if (!m_log || m_log->GetLevel() < 1)
        return;
    va_list args;
    va_start(args, format);
    m_log->WriteV(format, args);
    va_end(args);
}

void CCommandManager::LoadText(UINT id, char* text)
{
    if (!text)
        return;
    text[0] = '\0';
    m_lang->LoadString(id, text, TEXT_SIZE);
}

void CCommandManager::LoadFormat(UINT id, char* format)
{
    format[0] = '\0';
    m_lang->LoadFormatString(id, format, TEXT_SIZE);
}

void CCommandManager::LoadConnectFailure(const char* address, uint16_t port, char* text)
{
    if (!text)
        return;
    LoadText(IDS_CONNECT_FAILED, text);
    char format[TEXT_SIZE];
    LoadFormat(TEXT_SERVER_NOT_ANSWERING, format);
    const size_t used = strlen(text);
    if (!format[0] || used + 1 >= TEXT_SIZE)
        return;
    text[used] = '\n';
    snprintf(text + used + 1, TEXT_SIZE - used - 1, format, address ? address : "",
             static_cast<unsigned>(port));
}

void CCommandManager::GetResultText(uint16_t code, char* text)
{
    UINT id = IDS_UNKNOWN_RESULT;
    if (m_resultIds) {
        LoadText(m_resultIds(code), text);
        return;
    }
    for (const RESULT_TEXT& entry : kResultTexts) {
        if (entry.code == code) {
            id = entry.id;
            break;
        }
    }
    LoadText(id, text);
}

bool CCommandManager::CheckReply(int32_t got, const char* request, const char* address,
                                 uint16_t port, char* text)
{
    if (got < 0) {
        LoadConnectFailure(address, port, text);
        Log("connect server failed when %s!\n", request);
        return false;
    }
    if (got < 2) {
        LoadText(IDS_NO_REPLY, text);
        Log("receive time out when %s!\n", request);
        return false;
    }
    return true;
}

int32_t CCommandManager::Request(const char* address, uint16_t port, const void* request,
                                 uint32_t length, void* reply, int32_t capacity, uint32_t seconds)
{
    CTcpLink* link = CreateTcpLink(FRAME_KIND_HEAD);
    if (!LinkConnect(link, address, port)) {
        DestroyTcpLink(link);
        return -1;
    }
    LinkSend(link, request, length);
    int32_t got = LinkRecvTimeout(link, reply, capacity, seconds);
    DestroyTcpLink(link);
    return got;
}

bool CCommandManager::GetServerVersion(const char* address, uint16_t port, char* versionOut,
                                       char* text)
{
    unsigned char request[1] = {REQ_SERVER_VERSION};
    unsigned char reply[VERSION_REPLY_SIZE] = {};
    int32_t got = Request(address, port, request, sizeof request, reply, sizeof reply, m_shortWait);
    if (got < 0) {
        LoadConnectFailure(address, port, text);
        Log("connect server failed when getting server version!\n");
        return false;
    }
    if (got != static_cast<int32_t>(VERSION_REPLY_SIZE)) {
        LoadText(IDS_NO_REPLY, text);
        Log("socket received error message when getting server version!\n");
        return false;
    }
    WireReader in(reply, sizeof reply);
    uint16_t result = 0;
    in.U16(result);
    GetResultText(result, text);
    if (result != RESULT_OK) {
        Log("Get version failed when getting server version!\n");
        return false;
    }
    reply[13] = 0;
    if (versionOut)
        memcpy(versionOut, reply + 2, strlen(reinterpret_cast<char*>(reply + 2)) + 1);
    Log("Get server version successful!\n");
    return true;
}

bool CCommandManager::GetConferenceList(const char* address, const char* user, const char* password,
                                        uint16_t port, CPtrArray* rooms, char* text)
{
    // Unused bytes are sent as zeros, never as what the memory held before.
    char request[CONF_LIST_REQUEST_SIZE] = {};
    request[0] = REQ_CONFERENCE_LIST;
    CopyField(request + 1, 21, user);
    CopyField(request + 22, 22, password);
    int32_t got = Request(address, port, request, sizeof request, m_reply, REPLY_SIZE, m_longWait);
    SecureZeroMemory(request, sizeof request);
    if (!CheckReply(got, "getting conference list", address, port, text))
        return false;
    WireReader in(m_reply, static_cast<size_t>(got));
    uint16_t result = 0;
    in.U16(result);
    GetResultText(result, text);
    if (result != RESULT_OK)
        return false;
    if ((got - 2) % sizeof(CONF_INFO) != 0) {
        LoadText(IDS_BAD_ROOM_LIST, text);
        Log("received wrong data when getting conference list!\n");
        return false;
    }
    while (in.Remaining() >= sizeof(CONF_INFO)) {
        CONF_INFO room;
        in.Record(room);
        CServerText::Terminate(room.name, sizeof room.name);
        if (rooms)
            rooms->Add(new CONF_INFO(room));
    }
    return true;
}

bool CCommandManager::GetUpdateServerAddress(const CString& address, CStringList* servers,
                                             uint16_t* portOut, char* text)
{
    if (servers)
        servers->RemoveAll();
    unsigned char request[1] = {REQ_UPDATE_SERVERS};
    const uint16_t port = static_cast<uint16_t>(m_login->serverPort);
    int32_t got = Request(static_cast<LPCSTR>(address), port, request, sizeof request, m_reply,
                          REPLY_SIZE, m_shortWait);
    if (!CheckReply(got, "getting update server address", address, port, text))
        return false;
    WireReader in(m_reply, static_cast<size_t>(got));
    uint16_t result = 0, updatePort = 0;
    uint8_t count = 0;
    in.U16(result);
    GetResultText(result, text);
    if (result != RESULT_OK) {
        Log("Get update server address failed!\n");
        return false;
    }
    in.U16(updatePort);
    in.U8(count);
    if (!in.Ok() ||
        static_cast<uint32_t>(got) != UPDATE_REPLY_HEAD_SIZE + UPDATE_ADDRESS_SIZE * count) {
        LoadText(IDS_UPDATE_FAILED, text);
        Log("Get update server address failed, the date of server return length failed!\n");
        return false;
    }
    in.Seek(UPDATE_REPLY_HEAD_SIZE);
    size_t added = 0;
    for (uint8_t i = 0; i < count; ++i) {
        char entry[UPDATE_ADDRESS_SIZE];
        in.Bytes(entry, sizeof entry);
        size_t n = strnlen(entry, sizeof entry);
        if (n == 0 || n > 15)
            break;
        if (servers)
            servers->AddTail(CString(entry, static_cast<int>(n)));
        ++added;
    }
    if (added == 0) {
        LoadText(IDS_UPDATE_FAILED, text);
        Log("Get update server address failed, the date of IP String failed!\n");
        return false;
    }
    if (portOut)
        *portOut = updatePort;
    Log("getting update server address successful!\n");
    return true;
}

bool CCommandManager::Login(LOGIN_INFO* info, char* text)
{
    if (!info)
        info = m_login;
    if (GetHandle()) {
        // A receive thread from an earlier login: joined when it has ended
        // (the connection was lost); a running one keeps its connection.
        // A thread that reported the loss is already on its way out.
        if (!m_lost && WaitForSingleObject(GetHandle(), 0) != WAIT_OBJECT_0) {
            LoadText(IDS_CONNECT_FAILED, text);
            Log("already logged in!\n");
            return false;
        }
        CNamedThread::Stop();
    }
    m_lost = 0;
    // Nothing goes out on the new connection before the login request.
    m_keepAlive.End();

    LOGIN_REQUEST request = {};
    request.kind = info->loginMode == 0   ? REQ_LOGIN
                   : info->loginMode == 1 ? REQ_LOGIN_MODE1
                                          : REQ_LOGIN_OTHER;
    request.roomId = info->roomId;
    CopyField(request.user, sizeof request.user, info->userName);
    CopyField(request.password, sizeof request.password, info->password);
    unsigned char wire[sizeof(LOGIN_REQUEST)];
    WireWriter out(wire, sizeof wire);
    out.U8(request.kind);
    out.Zeros(3);
    out.U32(request.roomId);
    out.Bytes(request.user, sizeof request.user);
    out.Bytes(request.password, sizeof request.password);
    SecureZeroMemory(&request, sizeof request);

    {
        CScopedLock lock(&m_sendLock);
        DestroyTcpLink(m_link);
        m_link = CreateTcpLink(FRAME_KIND_HEAD);
    }
    if (!LinkConnect(m_link, info->serverAddress, static_cast<uint16_t>(info->serverPort))) {
        SecureZeroMemory(wire, sizeof wire);
        LoadConnectFailure(info->serverAddress, static_cast<uint16_t>(info->serverPort), text);
        Log("connect server failed when loginning!\n");
        return false;
    }
    uint32_t sent = LinkSend(m_link, wire, sizeof wire);
    SecureZeroMemory(wire, sizeof wire);
    if (sent == 0) {
        LoadText(IDS_SEND_FAILED, text);
        Log("send failed when loginning!\n");
        return DropLink();
    }
    int32_t got = LinkRecvTimeout(m_link, m_reply, REPLY_SIZE, m_longWait);
    if (got <= 0) {
        LoadText(IDS_NO_REPLY, text);
        Log("receive time out when loginning!\n");
        return DropLink();
    }
    WireReader in(m_reply, static_cast<size_t>(got));
    uint16_t result = 0;
    in.U16(result);
    GetResultText(result, text);
    if (result == RESULT_KICKED && got >= 4) {
        uint16_t minutes = 0;
        in.U16(minutes);
        char format[TEXT_SIZE];
        LoadFormat(IDS_KICKED_MINUTES, format);
        snprintf(text, TEXT_SIZE, format, minutes);
        Log("user kicked when loginning!\n");
    } else if (result == RESULT_OTHER_MCU && got >= 18) {
        m_reply[17] = 0;
        char format[TEXT_SIZE];
        LoadFormat(IDS_OTHER_MCU, format);
        snprintf(text, TEXT_SIZE, format, reinterpret_cast<char*>(m_reply + 2));
    }
    if (result != RESULT_OK)
        return DropLink();

    // The length is checked before anything of the reply is taken, so a
    // short reply leaves the login record as it was.
    if (got < static_cast<int32_t>(LOGIN_REPLY_HEAD_SIZE) ||
        (got - LOGIN_REPLY_HEAD_SIZE) % sizeof(WIRE_USER_INFO) != 0) {
        LoadText(IDS_BAD_LOGIN_REPLY, text);
        Log("Received error data when loginning!\n");
        return DropLink();
    }
    LOGIN_REPLY_HEAD head = {};
    in.Seek(0);
    in.Record(head);
    info->meetingMode = head.meetingMode;
    info->userId = head.userId;
    info->role = head.role;
    info->audioPort = head.audioPort;
    info->audioPort2 = head.audioPort2;
    info->freeFileSending = head.freeFileSending;
    // Not interpreted here: the screen-sharing program proves with them that
    // it speaks for this login.
    memcpy(info->sessionBytes, head.sessionBytes, sizeof info->sessionBytes);
    while (in.Remaining() >= sizeof(WIRE_USER_INFO)) {
        WIRE_USER_INFO entry;
        in.Record(entry);
        // The name field is 21 bytes; it ends within it.
        entry.name[sizeof entry.name - 1] = '\0';
        if (entry.userId == info->userId)
            CopyField(info->userName, sizeof info->userName, entry.name);
        m_users->AddWireUser(&entry);
    }
    if (info != m_login)
        *m_login = *info;
    Start();
    // Alive from here on, however long the main window takes to be made.
    if (!m_keepAlive.Begin() && m_log)
        m_log->Write(0, "The keep-alive thread could not be started!\n");
    return true;
}

bool CCommandManager::DropLink()
{
    CScopedLock lock(&m_sendLock);
    DestroyTcpLink(m_link);
    return false;
}

uint32_t CCommandManager::Run()
{
    m_closing = 0;
    if (!m_link)
        return 0;
    for (;;) {
        CQueueBuffer* buffer = GetFree(INFINITE);
        if (!buffer)
            return 0;
        int32_t got =
            LinkRecv(m_link, buffer->GetData(), static_cast<int32_t>(buffer->GetCapacity()));
        if (got >= 2) {
            buffer->SetLength(static_cast<uint32_t>(got));
            PutFilled(buffer);
            if (m_closing)
                return 0;
            continue;
        }
        if (m_closing) {
            PutFree(buffer);
            return 0;
        }
        // The connection is lost: its socket is closed at once, so that the
        // server sees the end too, and the UI thread learns of it from an
        // entry of length 0.
        LinkClose(m_link);
        m_lost = 1;
        buffer->SetLength(0);
        PutFilled(buffer);
        return 0;
    }
}

void CCommandManager::Close()
{
    if (m_log)
        m_log->Write(1, "Closing command manager!\n");
    m_closing = 1;
    m_keepAlive.End();
    CBufferPool::Stop();
    LinkClose(m_link);
    CNamedThread::Stop();
    {
        CScopedLock lock(&m_sendLock);
        DestroyTcpLink(m_link);
    }
    if (m_log)
        m_log->Write(1, "Closed command manager!\n");
}

bool CCommandManager::IsConnected()
{
    CScopedLock lock(&m_sendLock);
    return m_link && m_link->IsConnected();
}

bool CCommandManager::SendFrame(const void* payload, uint32_t length)
{
    if (!m_link)
        return false;
    return m_link->Send(payload, length) >= length;
}
