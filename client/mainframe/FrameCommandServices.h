#pragma once

class CMeetingRecording;
class IFrameCommandTargets;
class IFrameSenders;

// What the main window's commands work with beyond the frame itself: the
// command connection's senders, the meeting recording and the windows the
// commands open. The program's composition makes them before the window;
// the window is not created without any of them.
struct FRAME_COMMAND_SERVICES
{
    IFrameSenders* senders = nullptr;
    CMeetingRecording* recording = nullptr;
    IFrameCommandTargets* targets = nullptr;
};
