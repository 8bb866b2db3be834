#pragma once
#include "IBoardOutlet.h"

class CMeetingRecording;
class IFrameLink;

// The whiteboard page's outlet as the program makes it: each record to the
// link (a record of no bytes or longer than a relayed message is dropped
// with a log line) and into the meeting recording; each shown document page
// into the recording.
class CBoardOutlet : public IBoardOutlet
{
public:
    CBoardOutlet(IFrameLink& link, CMeetingRecording& recording);

    void SendRecord(const void* data, size_t length) override;
    void Shown(const char* path, uint32_t viewId, uint32_t page) override;

private:
    IFrameLink& m_link;
    CMeetingRecording& m_recording;
};
