#pragma once
// The main window's whiteboard page for the program's in-process tests: a
// plain window that notes what it is asked (the real board has tests of
// its own).
#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "IFrameWhiteboard.h"
#include "afxwin.h"

// A whiteboard page that notes the documents it is asked to open.
class FakeBoard : public IFrameWhiteboard
{
public:
    static inline std::vector<std::string> opened;
    // Transfers stopped, by any board.
    static inline int stops = 0;
    // The outlet the last board was given to send its records through.
    static inline IBoardOutlet* outlet = nullptr;
    static IFrameWhiteboard* Make(CWnd* parent)
    {
        FakeBoard* board = new FakeBoard;
        board->m_page.reset(new CWnd);
        if (!board->m_page->Create("STATIC", "board", WS_CHILD, CRect(0, 0, 10, 10), parent,
                                   4711)) {
            delete board;
            return nullptr;
        }
        // Freed with the test's frame.
        s_boards.emplace_back(board);
        return board;
    }
    CWnd* GetPageWindow() override { return m_page.get(); }
    void SetOutlet(IBoardOutlet* given) override { outlet = given; }
    void AnnounceShownDocuments() override {}
    void WriteBoardState(FRAME_WHITEBOARD_SEND, void*) override {}
    void StopAllTransfers() override { ++stops; }
    bool OpenDocument(const char* path) override
    {
        opened.push_back(path);
        return true;
    }
    size_t OnPeerData(const unsigned char*, size_t length) override { return length; }
    void SetEditRight(bool) override {}
    void SendPageSync() override {}

    static inline std::vector<std::unique_ptr<FakeBoard>> s_boards;

private:
    std::unique_ptr<CWnd> m_page;
};
