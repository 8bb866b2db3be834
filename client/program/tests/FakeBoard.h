#pragma once
// The main window's whiteboard page for the program's in-process tests: a
// plain window that notes what it is asked (the real board has tests of
// its own).
#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "IMeetingBoard.h"
#include "afxwin.h"

// A whiteboard page that notes the documents it is asked to open.
class FakeBoard : public IMeetingBoard
{
public:
    static inline std::vector<std::string> opened;
    // Transfers stopped, by any board.
    static inline int stops = 0;
    // The outlet the last board was given to send its records through.
    static inline IBoardOutlet* outlet = nullptr;
    static inline int announced = 0;
    static inline int statesWritten = 0;
    // What else a board was asked, in order ("page sync", "online list",
    // "meeting document <id>", "upload", "stored document <id>").
    static inline std::vector<std::string> asked;
    CWnd* CreatePageWindow(CWnd* parent) override
    {
        m_page.reset(new CWnd);
        if (!m_page->Create("STATIC", "board", WS_CHILD, CRect(0, 0, 10, 10), parent, 4711)) {
            m_page.reset();
            return nullptr;
        }
        return m_page.get();
    }
    void SetOutlet(IBoardOutlet* given) override { outlet = given; }
    // A starting recording asks for both.
    void AnnounceShownDocuments() override { ++announced; }
    void WriteBoardState(FRAME_WHITEBOARD_SEND, void*) override { ++statesWritten; }
    void StopAllTransfers() override { ++stops; }
    bool OpenDocument(const char* path) override
    {
        opened.push_back(path);
        return true;
    }
    size_t OnPeerData(const unsigned char*, size_t length) override { return length; }
    void SetEditRight(bool allowed) override { editRight = allowed; }
    void SendPageSync() override { asked.push_back("page sync"); }
    // No list of its own: the documents pane keeps its list where it is.
    CWnd* ListParent() override { return nullptr; }
    void ShowOnlineList(CWnd*) override { asked.push_back("online list"); }
    void OpenMeetingDocument(int folderId) override
    {
        asked.push_back("meeting document " + std::to_string(folderId));
    }
    void UploadLocalFile() override { asked.push_back("upload"); }
    // Refused, as a board that cannot fetch a stored document refuses it.
    bool OpenStoredBoardDocument(uint32_t storedId, uint8_t, int, int, int, const char*,
                                 const char*, const char*) override
    {
        asked.push_back("stored document " + std::to_string(storedId));
        return false;
    }

    bool editRight = false;

private:
    std::unique_ptr<CWnd> m_page;
};
