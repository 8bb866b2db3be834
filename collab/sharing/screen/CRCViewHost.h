#pragma once
#include "afxwin.h"

#include <cstdint>
#include <string>
#include <vector>

class CRCShareBlock;
class CLogFile;

// The page's place of the sharing program's view. The program draws its
// view into a mapping of its own (it decodes, fits and scales the other
// screen); this window shows that picture, keeps the program's view window
// (hidden) at its own place and size on the screen, and hands the user's
// mouse and keys there to that view window, which turns them into input for
// the other screen. A window of another process shows nothing inside this
// one on every platform, so the page shows the program's picture itself.
class CRCViewHost : public CWnd
{
public:
    CRCViewHost() = default;
    ~CRCViewHost() override;

    BOOL CreateHost(CWnd* parent, UINT id);
    // The page's block (null: none) and its name; the view mapping is opened
    // when the first picture is drawn.
    void SetBlock(CRCShareBlock* block, const std::string& blockName, CLogFile* log);

    // The program drew its view anew: shown at the next paint.
    void OnViewDrawn();
    // Puts the program's view window at this window's place and size (it
    // stays hidden); nothing when it is there already.
    void PlaceProgramView();
    // Forgets the picture shown (a new view starts white).
    void Clear();

    // The serial of the picture shown (0: none).
    uint32_t GetShownSerial() const { return m_shownSerial; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    // Copies a completely drawn picture out of the mapping; false when there
    // is none or it changed while it was copied.
    bool TakePicture();
    bool OpenMapping();
    void CloseMapping();
    void Forward(UINT message, WPARAM wParam, LPARAM lParam);
    HWND ProgramView() const;

    CRCShareBlock* m_block = nullptr;
    std::string m_blockName;
    CLogFile* m_log = nullptr;
    HANDLE m_mapping = NULL;
    const uint32_t* m_pixels = nullptr;
    std::vector<uint32_t> m_picture;
    int m_width = 0;
    int m_height = 0;
    uint32_t m_shownSerial = 0;
    RECT m_placed = {};
};
