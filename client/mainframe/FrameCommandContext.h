#pragma once
#include <string>

#include "ServerWire.h"

class CLanguageManager;
class IBoardRecording;
class CUserTable;
class IMeetingWindow;
class IProcessLauncher;

// What the commands reach of the main window's own state.
struct FRAME_COMMAND_CONTEXT
{
    IMeetingWindow* host = nullptr;
    LOGIN_INFO* login = nullptr;
    CUserTable* users = nullptr;
    CLanguageManager* language = nullptr;
    IProcessLauncher* launcher = nullptr;
    // The whiteboard page a starting recording announces and writes; null:
    // the recording has no board.
    IBoardRecording* board = nullptr;
    // The program's folder, with a trailing backslash.
    std::string programFolder;
};
