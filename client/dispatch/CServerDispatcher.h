#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CDispatchValue.h"
#include "DispatchTargets.h"

class CMissingPart;
struct HANDLER_TARGETS;

// Turns each message the conference server sent into its effect on the
// participant table, the shared meeting values and the panes. Runs on the UI
// thread, one message at a time in arrival order; keeps no state of its own
// beyond the targets it was made with. A message of a code it does not take
// (see CServerDispatchTable), or whose length does not fit its row's size
// rule, is dropped with a log line and nothing is read outside it; a message
// that fits is read once, through one checked reader, by its row's handler.
// A part of a message whose target the program did not name is left out
// with a log line naming the message's code and the target.
class CServerDispatcher
{
public:
    // The targets are fixed here: a program whose panes come and go makes a
    // new dispatcher for the new set.
    explicit CServerDispatcher(const DISPATCH_TARGETS& targets);
    ~CServerDispatcher();
    CServerDispatcher(const CServerDispatcher&) = delete;
    CServerDispatcher& operator=(const CServerDispatcher&) = delete;

    // One received message (the frame's payload, command code first). True
    // when it was taken, false when it was dropped.
    bool Dispatch(const void* data, size_t length);

private:
    // The given target, or a stand-in that logs each call as left out.
    template <class T>
    T& Given(T* target, const char* part);

    // The code of the message whose handler runs, named by the stand-ins.
    uint16_t m_code = 0;
    CLogFile* m_log;
    // The required value missing ("users" or "login"), or null.
    const char* m_lacking = nullptr;
    CDispatchValue m_meetingLocked;
    CDispatchValue m_freeFileSending;
    std::vector<std::unique_ptr<CMissingPart>> m_missing;
    // Null while m_lacking names what is missing.
    std::unique_ptr<HANDLER_TARGETS> m_t;
};
