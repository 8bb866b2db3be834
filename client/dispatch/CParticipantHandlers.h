#pragma once

class CDispatchContext;
class WireReader;

// Handlers of the server messages about the participants: who joined, his
// devices, who left, speech, roles and rights.
// Each reads its message through in and returns false when it refuses it.
class CParticipantHandlers
{
public:
    static bool OnUserJoined(const CDispatchContext& c, WireReader& in);
    static bool OnUserDevices(const CDispatchContext& c, WireReader& in);
    static bool OnUserQuit(const CDispatchContext& c, WireReader& in);
    static bool OnSpeakState(const CDispatchContext& c, WireReader& in);
    static bool OnRole(const CDispatchContext& c, WireReader& in);
    static bool OnRight(const CDispatchContext& c, WireReader& in);
};
