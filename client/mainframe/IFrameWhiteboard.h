#pragma once
#include "IBoardOutlet.h"
#include "IWhiteboard.h"

#include <cstddef>
#include <cstdint>

class CWnd;

// Receives the board records the whiteboard writes of its state: record,
// length, context.
typedef void (*FRAME_WHITEBOARD_SEND)(const void* data, size_t length, void* context);

// The whiteboard page of the main window: its window in the tab strip, the
// outlet its records leave through, and what the dispatcher needs of it.
class CWBFrame;

class IFrameWhiteboard : public IWhiteboard
{
public:
    virtual CWnd* GetPageWindow() = 0;
    // Every record the page writes, and each document page's picture as it
    // shows (all of them at once on AnnounceShownDocuments, when a recording
    // starts), go to the outlet (null: nowhere). It outlives the page.
    virtual void SetOutlet(IBoardOutlet* outlet) = 0;
    virtual void AnnounceShownDocuments() = 0;
    // What the board shows (its documents, their objects and pages, the
    // document shown) as board records to fn alone (a recording starts).
    virtual void WriteBoardState(FRAME_WHITEBOARD_SEND fn, void* context) = 0;
    virtual void StopAllTransfers() = 0;
    // Opens a file as a board document (a picture becomes a page); false
    // when the page cannot.
    virtual bool OpenDocument(const char* /*path*/) { return false; }
    // The board's document frame, which opens and uploads the shared
    // documents; null for a page without one.
    virtual CWBFrame* DocumentFrame() { return nullptr; }
};

// Makes the whiteboard page as a child of parent; null when it cannot. The
// page's window frees the page when it is destroyed.
typedef IFrameWhiteboard* (*FRAME_WHITEBOARD_FACTORY)(CWnd* parent);

// The maker the main window makes its whiteboard page with, registered once
// by the program before its window is made (null: none); without one the
// pane factory is asked for the page.
void SetWhiteboardPageFactory(FRAME_WHITEBOARD_FACTORY factory);
