#pragma once
#include "IWBTransfers.h"

#include <memory>

class CWBMeetingFrame;
class IMeetingBoard;

// Makes the main window's whiteboard page: the frame makeFrame news (the
// edition's kind; none: the shared frame), whose window is created when the
// main window creates its pages. Null when it cannot be made.
std::unique_ptr<IMeetingBoard> MakeMeetingBoard(CWBMeetingFrame* (*makeFrame)());
// The maker of the frames' transfer lists (the client's own by default);
// with none, documents travel without their page pictures.
void SetWhiteboardTransfersFactory(WB_TRANSFERS_FACTORY factory);
