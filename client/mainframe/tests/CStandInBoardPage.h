#pragma once
#include "IFrameWhiteboard.h"
#include "IFramePanes.h"
#include "afxwin.h"

#include <memory>

// The whiteboard page the composition gives the window, for the window's
// tests: its window is the stand-in panes' whiteboard page, made when the
// window asks (so panes that note their order note it), and kept here.
class CStandInBoardPage : public IFrameWhiteboard
{
public:
    explicit CStandInBoardPage(IFramePanes& panes) : m_panes(panes) {}
    CWnd* CreatePageWindow(CWnd* parent) override
    {
        m_page.reset(m_panes.CreatePane(PANE_PAGE_WHITEBOARD, parent));
        return m_page.get();
    }

private:
    IFramePanes& m_panes;
    std::unique_ptr<CWnd> m_page;
};
