#pragma once
#include "IBoardCommands.h"
#include "IBoardDocuments.h"
#include "IBoardOutlet.h"
#include "IBoardRecording.h"
#include "IFrameWhiteboard.h"
#include "IWhiteboard.h"

// The whiteboard page as the program's composition makes it, before the
// main window: each part is given the face it needs (the window creates its
// window, the dispatcher hands it the others' records, the recording, the
// commands and the shared documents reach it).
class IMeetingBoard : public IFrameWhiteboard,
                      public IWhiteboard,
                      public IBoardRecording,
                      public IBoardCommands,
                      public IBoardDocuments
{
public:
    // Every record the page writes, and each document page's picture as it
    // shows, go to the outlet (null: nowhere). It outlives the page.
    virtual void SetOutlet(IBoardOutlet* outlet) = 0;
};
