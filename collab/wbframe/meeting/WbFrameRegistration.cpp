// Sockets before the headers that bring in the Windows ones.
#include <winsock2.h>

#include "WbFrameRegistration.h"

#include "CVirtualPrinterLink.h"
#include "CWBFrameTransfers.h"
#include "CWBMeetingFrame.h"
#include "ClientLog.h"
#include "EditionOptions.h"
#include "IFrameWhiteboard.h"

namespace {
// The client's own transfers unless another maker is set.
WB_TRANSFERS_FACTORY s_transfers = &CWBFrameTransfers::MakeForClient;

IFrameWhiteboard* MakeWhiteboardPage(CWnd* parent)
{
    try {
        CWBMeetingFrame* (*maker)() = EditionOptions().makeWhiteboardFrame;
        CWBMeetingFrame* frame = maker ? maker() : new CWBMeetingFrame;
        IWBTransfers* transfers = s_transfers ? s_transfers(frame, frame) : nullptr;
        if (!frame->CreateFrame(parent, 0, &frame->Host(), transfers,
                                &CVirtualPrinterLink::Instance())) {
            delete frame;
            return nullptr;
        }
        return frame;
    } catch (...) {
        g_Log.Write(0, "<MakeWhiteboardPage> the whiteboard page failed\n");
        return nullptr;
    }
}
} // namespace

void RegisterWhiteboardFrame() { SetWhiteboardPageFactory(&MakeWhiteboardPage); }

void SetWhiteboardTransfersFactory(WB_TRANSFERS_FACTORY factory) { s_transfers = factory; }
