#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "HandlerTargets.h"

// One received server message while its handler runs: the targets it
// reaches, its code and its bytes, and what the handlers share (the own id,
// the recording, notices and message boxes, the developer log).
class CDispatchContext
{
public:
    CDispatchContext(const HANDLER_TARGETS& targets, uint16_t code, const unsigned char* message,
                     size_t length)
        : t(targets), code(code), message(message), length(length)
    {}

    const HANDLER_TARGETS& t;
    const uint16_t code;
    // The whole message, code first, for the handlers that hand it on whole.
    const unsigned char* const message;
    const size_t length;

    bool IsOwn(uint32_t userId) const;
    // The recorder records.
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
    // A line of the developer log, when there is one and level is within its level.
    static void LogTo(CLogFile* log, int level, const char* format, ...)
#ifdef __GNUC__
        __attribute__((format(gnu_printf, 3, 4)))
#endif
        ;

private:
    static void LogToV(CLogFile* log, int level, const char* format, va_list args);
};
