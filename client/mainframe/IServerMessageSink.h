#pragma once
#include <cstddef>

// Where the main window hands the messages the conference server sent: on
// the UI thread, one at a time in arrival order. The program's composition
// gives the window one; the window neither knows nor reaches what acts on
// a message.
class IServerMessageSink
{
public:
    virtual ~IServerMessageSink() = default;

    // One received message (the frame's payload, command code first). True
    // when it was taken, false when it was dropped.
    virtual bool TakeServerMessage(const void* data, size_t length) = 0;
    // The window is being destroyed: from here on no message reaches its
    // panes (they go with the window).
    virtual void WindowClosing() = 0;
};
