#pragma once
#include <cstddef>

// Receives the board records the whiteboard writes of its state: record,
// length, context.
typedef void (*FRAME_WHITEBOARD_SEND)(const void* data, size_t length, void* context);

// What a starting recording needs of the whiteboard page.
class IBoardRecording
{
public:
    virtual ~IBoardRecording() = default;

    // Each document page's picture as it shows, all of them at once, to the
    // page's outlet.
    virtual void AnnounceShownDocuments() = 0;
    // What the board shows (its documents, their objects and pages, the
    // document shown) as board records to fn alone.
    virtual void WriteBoardState(FRAME_WHITEBOARD_SEND fn, void* context) = 0;
};
