#pragma once
#include "CWebFrameBase.h"

// The presentation board: the tab strip and the views of the shared
// documents; it has no browser bar.
class CWebShareFrame : public CWebFrameBase
{
public:
    CWebShareFrame();

    // The board's go: one empty tab.
    void OnGoCommand() { Go(nullptr); }
    // A shared document opened on the board: its address came from the
    // participant who listed it.
    virtual void OpenDocument(const char* address) { GoToPeerAddress(address); }

protected:
    CWebPoolView* MakePool() override;
};
