#pragma once
#include "afxwin.h"

// The hidden window a conversion replays into: the player's windows are
// made inside it, so that nothing of the replay shows, and the player's end
// and error messages reach the program's window through it.
class COvrantConvertWnd : public CWnd
{
public:
    // The message the program's window gets: wParam 1 when the conversion
    // failed, 0 when it ran to the end.
    enum { WM_CONVERT_ENDED = WM_USER + 200 };

    BOOL CreateHidden(CWnd* parent, UINT id);

protected:
    afx_msg LRESULT OnPlayError(WPARAM, LPARAM);
    afx_msg LRESULT OnPlayFinished(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
