#pragma once
#include "CMainFrame.h"

#include <functional>

class CMeetingWindowFace;
class CProgramDispatch;
class CProgramPanes;

// The parts the composition made for one window; the window owns them.
struct PROGRAM_PARTS
{
    CMeetingWindowFace* face = nullptr;
    CProgramPanes* panes = nullptr;
    CProgramDispatch* dispatch = nullptr;
};

// The program's main window put together: its panes, the hosts through
// which they reach the window, the dispatcher with its targets and the
// command targets of its menu and keys (CProgramPanes lists them), handed to
// the window as it is built. Both editions start from these services and add
// what differs. composed, when given, is told the parts once they are made.
MAINFRAME_SERVICES ProgramServices(std::function<void(const PROGRAM_PARTS&)> composed = nullptr);

// The part of it that needs the window being built: the window's face
// attached to it, the panes, the dispatcher (the window's message sink)
// gathering its targets from them and from the whiteboard, and the window's
// commands pointed at the program's targets. The panes and the dispatcher
// reach the window through face, which services.face holds.
PROGRAM_PARTS ComposeProgramWindow(CMainFrame* frame, CMeetingWindowFace& face);
