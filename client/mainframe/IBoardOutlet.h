#pragma once
#include <cstddef>
#include <cstdint>

// Where the whiteboard page's own records go: to the other participants
// and, while a recording runs, into it. The program's composition makes it
// over the link and the recording; the window hands it to the page it makes.
class IBoardOutlet
{
public:
    virtual ~IBoardOutlet() = default;

    // One board record the page wrote (relayed as command 2081).
    virtual void SendRecord(const void* data, size_t length) = 0;
    // A document page that shows a background picture: its file, the
    // document's view id and the page.
    virtual void Shown(const char* path, uint32_t viewId, uint32_t page) = 0;
};
