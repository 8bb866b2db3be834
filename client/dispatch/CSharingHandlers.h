#pragma once
#include <cstddef>

class CDispatchContext;
class WireReader;

// Handlers of the server messages of sharing: the whiteboard's, the
// presentation board's and co-browsing's relayed records, offered files,
// the screen's broadcast and its remote control.
// Each reads its message through in and returns false when it refuses it.
class CSharingHandlers
{
public:
    static bool OnRelay(const CDispatchContext& c, WireReader& in);
    static bool OnRelayRun(const CDispatchContext& c, WireReader& in);
    static bool OnFileOffer(const CDispatchContext& c, WireReader& in);
    static bool OnScreenBroadcast(const CDispatchContext& c, WireReader& in);
    static bool OnRemoteControl(const CDispatchContext& c, WireReader& in);

private:
    // Hands one relay record to its target by the high four bits of its
    // first byte; the bytes the target took (0 when it is missing). known is
    // false for a record of no known kind.
    static size_t HandRelayRecord(const CDispatchContext& c, const unsigned char* record,
                                  size_t length, bool* known);
};
