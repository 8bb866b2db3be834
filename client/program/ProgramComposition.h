#pragma once
#include "CMainFrame.h"
#include "EditionOptions.h"

#include <functional>

class CMeetingRecording;
class CMeetingWindowFace;
class CProgramDispatch;
class CProgramPanes;
class IFrameMedia;
class IMeetingBoard;
class IProcessLauncher;

// The parts the composition made for one window; the window holds them.
struct PROGRAM_PARTS
{
    CMeetingWindowFace* face = nullptr;
    CProgramPanes* panes = nullptr;
    CProgramDispatch* dispatch = nullptr;
    CMeetingRecording* recording = nullptr;
    IMeetingBoard* board = nullptr;
};

// Parts a caller gives in place of the program's own (a test's fakes); each
// null member is the program's own. They must outlive the window.
struct PROGRAM_GIVEN
{
    IFrameMedia* media = nullptr;
    IProcessLauncher* launcher = nullptr;
    IMeetingBoard* board = nullptr;
    // The edition's options (not a part: the shared ones unless given); the
    // parts are given the fields they read.
    EDITION_OPTIONS edition;
};

// Makes the edition's window class from the services it is given.
using PROGRAM_WINDOW_MAKER = std::function<CMainFrame*(const MAINFRAME_SERVICES&)>;

// The program's main window put together. First the parts: the window's
// face, the command connection's link and senders, the media, the process
// launcher, the recorder and the meeting recording over it, the whiteboard
// page (of the edition's kind) with its outlet, the panes with
// their hosts, sharing pages, documents and command targets (CProgramPanes
// lists them), and the dispatcher gathering its targets from them. Then the window, made by makeWindow from services that
// hand it all of them (it makes none of its own); then its face attached to
// it. Both editions compose through here and differ in makeWindow. composed,
// when given, is told the parts once the window exists. The window holds the
// parts and lets them go with it; a window that failed to be made is null.
CMainFrame* ComposeProgramWindow(const PROGRAM_WINDOW_MAKER& makeWindow,
                                 const PROGRAM_GIVEN& given = PROGRAM_GIVEN(),
                                 std::function<void(const PROGRAM_PARTS&)> composed = nullptr);
