// Sockets before the headers that bring in the Windows ones.
#include <winsock2.h>

#include "WbFrameRegistration.h"

#include "CWBFrameTransfers.h"
#include "CWBMeetingFrame.h"
#include "ClientLog.h"

namespace {
// The client's own transfers unless another maker is set.
WB_TRANSFERS_FACTORY s_transfers = &CWBFrameTransfers::MakeForClient;
} // namespace

std::unique_ptr<IMeetingBoard> MakeMeetingBoard(CWBMeetingFrame* (*makeFrame)())
{
    try {
        std::unique_ptr<CWBMeetingFrame> frame(makeFrame ? makeFrame() : new CWBMeetingFrame);
        if (!frame) {
            g_Log.Write(0, "<MakeMeetingBoard> the edition made no whiteboard frame\n");
            return nullptr;
        }
        frame->SetTransfersMaker(s_transfers);
        return std::unique_ptr<IMeetingBoard>(frame.release());
    } catch (...) {
        g_Log.Write(0, "<MakeMeetingBoard> the whiteboard page failed\n");
        return nullptr;
    }
}

void SetWhiteboardTransfersFactory(WB_TRANSFERS_FACTORY factory) { s_transfers = factory; }
