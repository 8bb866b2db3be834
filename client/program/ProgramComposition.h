#pragma once
#include "CMainFrame.h"

// The program's main window put together: its panes, the hosts through
// which they reach the window, the dispatcher's targets and the command
// targets of its menu and keys (CProgramPanes lists them), handed to the
// window as it is built. Both editions start from these services and add
// what differs.
MAINFRAME_SERVICES ProgramServices();

// The part of it that needs the window being built: the panes, and the
// window's commands pointed at the program's targets.
IFramePanes* ComposeMainWindow(CMainFrame* frame);
