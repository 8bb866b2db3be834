#pragma once
#include <cstdint>

#include "CSizeRule.h"

class CDispatchContext;
class WireReader;

// One row of the dispatcher's table: a server message's code, the length it
// must have, its name in the log, and its handler. The handler reads the
// message through in, which starts after the code and covers exactly the
// message; it returns false when it refuses the message.
struct DISPATCH_ROW
{
    uint16_t code;
    CSizeRule size;
    const char* name;
    bool (*handler)(const CDispatchContext& c, WireReader& in);
};
