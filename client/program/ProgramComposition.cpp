#include "ProgramComposition.h"

#include "CMainFrameCommands.h"
#include "CProgramPanes.h"

IFramePanes* ComposeMainWindow(CMainFrame* frame)
{
    // The panes with their hosts; they make themselves the dispatcher's
    // targets as each is created.
    CProgramPanes* panes = new CProgramPanes(
        frame, &frame->Dispatcher(), &frame->Commands().Recorder(), DefaultPaneContext(nullptr));
    // Every menu command and key of the window reaches the part that acts.
    frame->Commands().SetTargets(&panes->CommandTargets());
    return panes;
}

MAINFRAME_SERVICES ProgramServices()
{
    MAINFRAME_SERVICES services;
    services.makePanes = &ComposeMainWindow;
    return services;
}
