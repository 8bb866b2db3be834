#include "COvrantConvertWnd.h"

namespace {
const UINT WM_PLAY_ERROR = WM_USER + 100;
const UINT WM_PLAY_FINISHED = WM_USER + 101;
} // namespace

BEGIN_MESSAGE_MAP(COvrantConvertWnd, CWnd)
    ON_MESSAGE(WM_PLAY_ERROR, OnPlayError)
    ON_MESSAGE(WM_PLAY_FINISHED, OnPlayFinished)
END_MESSAGE_MAP()

BOOL COvrantConvertWnd::CreateHidden(CWnd* parent, UINT id)
{
    // As large as the converted picture, never shown.
    RECT rc = {0, 0, 352, 288};
    return Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_CLIPCHILDREN, rc, parent, id);
}

LRESULT COvrantConvertWnd::OnPlayError(WPARAM, LPARAM)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CONVERT_ENDED, 1, 0);
    return 0;
}

LRESULT COvrantConvertWnd::OnPlayFinished(WPARAM, LPARAM)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_CONVERT_ENDED, 0, 0);
    return 0;
}
