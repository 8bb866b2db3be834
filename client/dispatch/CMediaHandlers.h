#pragma once

class CDispatchContext;
class WireReader;

// Handlers of the server messages about video and devices: received and
// sent video, its width, the camera, the device state and the data one
// participant sends another.
// Each reads its message through in and returns false when it refuses it.
class CMediaHandlers
{
public:
    static bool OnReceiveVideoReply(const CDispatchContext& c, WireReader& in);
    static bool OnStopVideo(const CDispatchContext& c, WireReader& in);
    static bool OnStartSendVideo(const CDispatchContext& c, WireReader& in);
    static bool OnStopSendVideo(const CDispatchContext& c, WireReader& in);
    static bool OnVideoWidth(const CDispatchContext& c, WireReader& in);
    static bool OnCameraCommand(const CDispatchContext& c, WireReader& in);
    static bool OnDeviceState(const CDispatchContext& c, WireReader& in);
    static bool OnParticipantData(const CDispatchContext& c, WireReader& in);
};
