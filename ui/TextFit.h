#pragma once
#include "afxwin.h"

// The width in pixels of a control's text as it draws it (in the font the
// control answers WM_GETFONT with, the system's font when it has none).
int TextWidthOf(CWnd* control);
// The width a control needs so that its text fits with margin pixels beside
// it, and at least least.
int WidthForText(CWnd* control, int least, int margin);
