// The cases of the server dispatcher's tests: each a message from the
// server, the calls it gives on the fakes and the shared values it changes,
// over the world of one case (the participant table, the login record and
// the fakes).
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <cstdio>
#include <memory>

#include "CLogCapture.h"
#include "CLogFile.h"
#include "CServerDispatchTable.h"
#include "CServerDispatcher.h"
#include "CUserTable.h"
#include "DispatchFakes.h"
#include "ServerWire.h"
#include "WireWriter.h"

namespace server_dispatcher_test {

typedef std::vector<uint8_t> Bytes;
typedef std::vector<std::string> Calls;

// A message built field by field at its offsets.
class Msg
{
public:
    Msg(uint16_t code, size_t length) : m_bytes(length, 0) { At(0).U16(code); }
    Msg& U8(size_t at, uint8_t v) { return At(at).U8(v), *this; }
    Msg& U16(size_t at, uint16_t v) { return At(at).U16(v), *this; }
    Msg& U32(size_t at, uint32_t v) { return At(at).U32(v), *this; }
    Msg& Text(size_t at, const std::string& s) { return At(at).Bytes(s.data(), s.size()), *this; }
    // Appends bytes past the current end.
    Msg& Append(const Bytes& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    operator Bytes() const { return m_bytes; }

private:
    WireWriter At(size_t at)
    {
        WireWriter out(m_bytes.data(), m_bytes.size());
        out.Seek(at);
        return out;
    }
    Bytes m_bytes;
};

const uint32_t kOwn = 1, kAlice = 2, kBob = 7;

// The participant table, the login record, the flags and the fakes of one case.
struct World
{
    World()
        : fakes(log), meetingDocs(log, "meetingDocs"), files(log, "fileList"),
          diskDocs(log, "diskDocs"), presentation(log, "board"), browsing(log, "browse")
    {
        login = LOGIN_INFO();
        strcpy(login.serverAddress, "10.0.0.5");
        login.userId = kOwn;
        users.AddUser(kOwn, "me", 0);
        users.AddUser(kAlice, "alice", 0);
        DISPATCH_TARGETS t;
        t.users = &users;
        t.login = &login;
        t.meetingLocked = &locked;
        t.freeFileSending = &freeFiles;
        t.mainWindow = &fakes;
        t.leftPane = &fakes;
        t.chat = &fakes;
        t.votes = &fakes;
        t.videoWall = &fakes;
        t.video = &fakes;
        t.audio = &fakes;
        t.device = &fakes;
        t.remoteDevice = &fakes;
        t.camera = &fakes;
        t.recorder = &fakes;
        t.whiteboard = &fakes;
        t.presentation = &presentation;
        t.browsing = &browsing;
        t.screen = &fakes;
        t.meetingDocs = &meetingDocs;
        t.files = &files;
        t.diskDocs = &diskDocs;
        t.netDisk = &fakes;
        t.fileReceiver = &fakes;
        t.link = &fakes;
        targets = t;
    }
    USER_INFO User(uint32_t id)
    {
        USER_INFO u = {};
        users.GetUser(id, &u);
        return u;
    }

    CallLog log;
    CUserTable users;
    LOGIN_INFO login;
    uint32_t locked = 0;
    uint32_t freeFiles = 0;
    FakeTargets fakes;
    FakeDocList meetingDocs, files, diskDocs;
    FakeWebShare presentation, browsing;
    DISPATCH_TARGETS targets;
};

struct Case
{
    const char* name;
    Bytes message;
    Calls calls; // empty with taken false: dropped
    bool taken;
    std::function<void(World&)> before; // optional
    std::function<void(World&)> after;  // optional checks of the shared values
    bool exactLength;                   // one byte more or less is dropped
};

// The bytes less their last count.
Bytes Cut(Bytes bytes, size_t count);

// Every case, of every group of messages.
std::vector<Case> AllCases();

} // namespace server_dispatcher_test
