#pragma once
#include <cstdint>

class CWnd;

// What the shared documents ask of the whiteboard page: the online list it
// shows the meeting's documents in, and the documents it opens and uploads.
class IBoardDocuments
{
public:
    virtual ~IBoardDocuments() = default;

    // The page's window, the online list's parent; null before it exists.
    virtual CWnd* ListParent() = 0;
    // The list (a child of ListParent) the page shows the meeting's
    // documents in.
    virtual void ShowOnlineList(CWnd* list) = 0;
    // Opens a document of the meeting's folder folderId and uploads it.
    virtual void OpenMeetingDocument(int folderId) = 0;
    // Asks the user for a local file and uploads it as a board document.
    virtual void UploadLocalFile() = 0;
    // Opens a document stored on the server: its id, upload flag, page count
    // and page size, title, server path and stored path.
    virtual bool OpenStoredBoardDocument(uint32_t storedId, uint8_t uploadFlag, int pages,
                                         int pageWidth, int pageHeight, const char* title,
                                         const char* server, const char* stored) = 0;
};
