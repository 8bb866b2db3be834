#pragma once

// What the main window's commands ask of the whiteboard page.
class IBoardCommands
{
public:
    virtual ~IBoardCommands() = default;

    // Stops every document transfer (the connection closed).
    virtual void StopAllTransfers() = 0;
    // Opens a file as a board document (a picture becomes a page); false
    // when the page cannot.
    virtual bool OpenDocument(const char* path) = 0;
};
