#pragma once
#include "CMainFrame.h"

class CProgramDispatch;
class CProgramPanes;

// The program's main window put together: its panes, the hosts through
// which they reach the window, the dispatcher with its targets and the
// command targets of its menu and keys (CProgramPanes lists them), handed to
// the window as it is built. Both editions start from these services and add
// what differs.
MAINFRAME_SERVICES ProgramServices();

// The parts the composition made for one window; the window owns them.
struct PROGRAM_PARTS
{
    CProgramPanes* panes = nullptr;
    CProgramDispatch* dispatch = nullptr;
};

// The part of it that needs the window being built: the panes, the
// dispatcher (the window's message sink) gathering its targets from them and
// from the window's whiteboard, and the window's commands pointed at the
// program's targets.
PROGRAM_PARTS ComposeProgramWindow(CMainFrame* frame);
IFramePanes* ComposeMainWindow(CMainFrame* frame);
