#include "CServerDispatcher.h"

#include "CDispatchContext.h"
#include "CServerDispatchTable.h"
#include "WireReader.h"

CServerDispatcher::CServerDispatcher(const DISPATCH_TARGETS& targets) : m_t(targets) {}

bool CServerDispatcher::Dispatch(const void* data, size_t length)
{
    const unsigned char* m = static_cast<const unsigned char*>(data);
    WireReader in(m, length);
    uint16_t code = 0;
    if (!m || !in.U16(code)) {
        CDispatchContext(m_t, 0, m, length)
            .Log(0, "dropped a server message of %u bytes\n", static_cast<unsigned>(length));
        return false;
    }
    const CDispatchContext c(m_t, code, m, length);
    if (!m_t.users || !m_t.login) {
        c.Log(0, "dropped server message %u of %u bytes: no %s\n", code,
              static_cast<unsigned>(length), !m_t.users ? "users" : "login");
        return false;
    }
    const DISPATCH_ROW* row = CServerDispatchTable::Find(code);
    if (!row) {
        c.Log(0, "dropped server message %u of %u bytes: not a message the client takes\n", code,
              static_cast<unsigned>(length));
        return false;
    }
    if (!row->size.Fits(m, length)) {
        c.Log(0, "dropped server message %u of %u bytes: not the length of a %s message\n", code,
              static_cast<unsigned>(length), row->name);
        return false;
    }
    if (!row->handler(c, in)) {
        c.Log(0, "dropped server message %u of %u bytes: the %s message was refused\n", code,
              static_cast<unsigned>(length), row->name);
        return false;
    }
    return true;
}
