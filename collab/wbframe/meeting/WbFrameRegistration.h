#pragma once
#include "IWBTransfers.h"

// Makes the whiteboard frame (of the edition's kind, its options say) the
// main window's whiteboard page. Called once by the program before its main
// window is made.
void RegisterWhiteboardFrame();
// The maker of the frames' transfer lists (the client's own by default);
// with none, documents travel without their page pictures.
void SetWhiteboardTransfersFactory(WB_TRANSFERS_FACTORY factory);
