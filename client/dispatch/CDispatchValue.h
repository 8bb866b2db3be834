#pragma once
#include <cstdint>

class CLogFile;

// A shared value a server message writes (the meeting lock, free file
// sending). Without the value the program keeps, a write is left out with
// a line naming the value and the code of the message in hand.
class CDispatchValue
{
public:
    // value may be null; part: its field name in DISPATCH_TARGETS; code: the
    // code of the message in hand, kept up to date by the dispatcher.
    CDispatchValue(uint32_t* value, const char* part, const uint16_t& code, CLogFile* log);

    void Set(uint32_t value) const;

private:
    uint32_t* m_value;
    const char* m_part;
    const uint16_t& m_code;
    CLogFile* m_log;
};
