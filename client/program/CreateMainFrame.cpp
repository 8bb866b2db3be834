// The program's main window: the meeting window with the program's panes.
#include "CMainFrame.h"
#include "ProgramComposition.h"

CMainFrameBase* CreateMainFrame(const EDITION_OPTIONS& edition)
{
    PROGRAM_GIVEN given;
    given.edition = edition;
    return ComposeProgramWindow(
        [](const MAINFRAME_SERVICES& services) { return new CMainFrame(services); }, given);
}
