#include "CBoardOutlet.h"

#include "CMeetingRecording.h"
#include "ClientLog.h"
#include "IFrameLink.h"

CBoardOutlet::CBoardOutlet(IFrameLink& link, CMeetingRecording& recording)
    : m_link(link), m_recording(recording)
{}

void CBoardOutlet::SendRecord(const void* data, size_t length)
{
    if (!data || length == 0 || length > 0xFFFF) {
        g_Log.Write(0, "<CBoardOutlet::SendRecord> a board record of %u bytes dropped\n",
                    (unsigned)length);
        return;
    }
    m_link.SendWhiteboardData(data, (uint16_t)length);
    m_recording.RecordBoardData(data, length);
}

void CBoardOutlet::Shown(const char* path, uint32_t viewId, uint32_t page)
{
    if (path)
        m_recording.RecordDocument(path, viewId, page);
}
