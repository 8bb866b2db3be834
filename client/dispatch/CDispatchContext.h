#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "DispatchTargets.h"

// One received server message while its handler runs: the targets it can
// reach, its code and its bytes, and what the handlers share (a target
// reached with a log line when it is missing, the own id, the recording,
// notices and message boxes, the developer log).
class CDispatchContext
{
public:
    CDispatchContext(const DISPATCH_TARGETS& targets, uint16_t code, const unsigned char* message,
                     size_t length)
        : t(targets), code(code), message(message), length(length)
    {}

    const DISPATCH_TARGETS& t;
    const uint16_t code;
    // The whole message, code first, for the handlers that hand it on whole.
    const unsigned char* const message;
    const size_t length;

    // The target, or null with a log line naming it (part) and the code.
    template <class T>
    T* Reach(T* target, const char* part) const
    {
        if (!target)
            Missing(part);
        return target;
    }
    void Missing(const char* part) const;

    bool IsOwn(uint32_t userId) const;
    // A recorder is there and records.
    bool Recording() const;
    int UserCount() const;
    // A line of the chat's system notices, and a message box of the main
    // window, from the text textId with argument put in.
    void Notice(uint32_t textId, const char* argument) const;
    void Message(uint32_t textId, const char* argument) const;
    std::string Format(uint32_t textId, const char* argument) const;
    // A text of count bytes without terminator, cut at an embedded NUL and at
    // capacity - 1 bytes, never inside a double-byte character.
    static std::string CountedText(const unsigned char* bytes, size_t count, size_t capacity);
    void Log(int level, const char* format, ...) const
#ifdef __GNUC__
        __attribute__((format(gnu_printf, 3, 4)))
#endif
        ;
};

// The target part of the message in hand, logged by its field name when it
// is missing. Used by the handlers, whose context is named c.
#define REACH(part) c.Reach(c.t.part, #part)
