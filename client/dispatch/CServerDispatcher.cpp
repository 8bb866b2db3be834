#include "CServerDispatcher.h"

#include "CDispatchContext.h"
#include "CMissingPart.h"
#include "CServerDispatchTable.h"
#include "HandlerTargets.h"
#include "WireReader.h"

template <class T>
T& CServerDispatcher::Given(T* target, const char* part)
{
    if (target)
        return *target;
    m_missing.emplace_back(new CMissingPart(part, m_code, m_log));
    return *m_missing.back();
}

CServerDispatcher::CServerDispatcher(const DISPATCH_TARGETS& t)
    : m_log(t.log), m_meetingLocked(t.meetingLocked, "meetingLocked", m_code, t.log),
      m_freeFileSending(t.freeFileSending, "freeFileSending", m_code, t.log)
{
    if (!t.users || !t.login) {
        m_lacking = !t.users ? "users" : "login";
        return;
    }
    m_t.reset(new HANDLER_TARGETS{*t.users,
                                  *t.login,
                                  m_meetingLocked,
                                  m_freeFileSending,
                                  t.language,
                                  t.log,
                                  Given(t.mainWindow, "mainWindow"),
                                  Given(t.leftPane, "leftPane"),
                                  Given(t.chat, "chat"),
                                  Given(t.votes, "votes"),
                                  Given(t.videoWall, "videoWall"),
                                  Given(t.video, "video"),
                                  Given(t.audio, "audio"),
                                  Given(t.device, "device"),
                                  Given(t.remoteDevice, "remoteDevice"),
                                  Given(t.camera, "camera"),
                                  Given(t.recorder, "recorder"),
                                  Given(t.whiteboard, "whiteboard"),
                                  Given(t.presentation, "presentation"),
                                  Given(t.browsing, "browsing"),
                                  Given(t.screen, "screen"),
                                  Given(t.meetingDocs, "meetingDocs"),
                                  Given(t.files, "files"),
                                  Given(t.diskDocs, "diskDocs"),
                                  Given(t.netDisk, "netDisk"),
                                  Given(t.fileReceiver, "fileReceiver"),
                                  Given(t.link, "link")});
}

CServerDispatcher::~CServerDispatcher() = default;

bool CServerDispatcher::Dispatch(const void* data, size_t length)
{
    const unsigned char* m = static_cast<const unsigned char*>(data);
    const unsigned size = static_cast<unsigned>(length);
    WireReader in(m, length);
    uint16_t code = 0;
    if (!m || !in.U16(code)) {
        CDispatchContext::LogTo(m_log, 0, "dropped a server message of %u bytes\n", size);
        return false;
    }
    if (!m_t) {
        CDispatchContext::LogTo(m_log, 0, "dropped server message %u of %u bytes: no %s\n", code,
                                size, m_lacking);
        return false;
    }
    const CDispatchContext c(*m_t, code, m, length);
    const DISPATCH_ROW* row = CServerDispatchTable::Find(code);
    if (!row) {
        c.Log(0, "dropped server message %u of %u bytes: not a message the client takes\n", code,
              size);
        return false;
    }
    if (!row->size.Fits(m, length)) {
        c.Log(0, "dropped server message %u of %u bytes: not the length of a %s message\n", code,
              size, row->name);
        return false;
    }
    // The stand-ins name this code while its handler runs; a message handled
    // within it (a modal loop) names its own and gives this one back.
    const uint16_t outer = m_code;
    m_code = code;
    const bool taken = row->handler(c, in);
    m_code = outer;
    if (!taken) {
        c.Log(0, "dropped server message %u of %u bytes: the %s message was refused\n", code, size,
              row->name);
        return false;
    }
    return true;
}
