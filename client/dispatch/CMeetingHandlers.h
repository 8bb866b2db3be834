#pragma once

class CDispatchContext;
class WireReader;

// Handlers of the server messages about the meeting as a whole: its mode,
// lock, layout and state (the votes among it), the own removal, free file
// sending, the chat and the keep-alive.
// Each reads its message through in and returns false when it refuses it.
class CMeetingHandlers
{
public:
    static bool OnMeetingMode(const CDispatchContext& c, WireReader& in);
    static bool OnMeetingLocked(const CDispatchContext& c, WireReader& in);
    static bool OnKicked(const CDispatchContext& c, WireReader& in);
    static bool OnDataControl(const CDispatchContext& c, WireReader& in);
    static bool OnWindowLayout(const CDispatchContext& c, WireReader& in);
    static bool OnMeetingState(const CDispatchContext& c, WireReader& in);
    static bool OnForcedLeave(const CDispatchContext& c, WireReader& in);
    static bool OnFreeFileSending(const CDispatchContext& c, WireReader& in);
    static bool OnSpeakersFull(const CDispatchContext& c, WireReader& in);
    static bool OnKeepAlive(const CDispatchContext& c, WireReader& in);
    static bool OnChat(const CDispatchContext& c, WireReader& in);
};
