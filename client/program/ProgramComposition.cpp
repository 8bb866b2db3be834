#include "ProgramComposition.h"

#include "CFrameCommandLink.h"
#include "CMainFrameCommands.h"
#include "CMeetingWindowFace.h"
#include "CProgramDispatch.h"
#include "CProgramPanes.h"
#include "ClientLog.h"
#include "DispatchTargets.h"
#include "IFrameWhiteboard.h"
#include "PaneContext.h"

PROGRAM_PARTS ComposeProgramWindow(CMainFrame* frame, CMeetingWindowFace& face)
{
    face.Attach(*frame);
    IMeetingWindow* window = &face;
    const PANE_CONTEXT context = DefaultPaneContext(nullptr);
    // The dispatcher reaches the shared values and the window; the parts
    // below add their panes as they are made.
    DISPATCH_TARGETS shared;
    shared.users = context.users;
    shared.login = context.login;
    shared.meetingLocked = frame->MeetingLockedFlag();
    shared.freeFileSending = &context.login->freeFileSending;
    shared.language = context.language;
    shared.log = &g_Log;
    shared.mainWindow = window;
    shared.recorder = &frame->Commands().Recorder();
    std::unique_ptr<CProgramDispatch> dispatch(
        new CProgramDispatch(shared, std::unique_ptr<ICommandLink>(new CFrameCommandLink)));
    CProgramDispatch* gather = dispatch.get();

    // The panes with their hosts, the sharing pages and the documents.
    PROGRAM_PARTS parts;
    parts.face = &face;
    parts.panes = new CProgramPanes(window, &frame->Commands().Recorder(), context,
                                    [gather] { gather->Refresh(); });
    parts.dispatch = gather;
    CProgramPanes* panes = parts.panes;
    gather->AddPart([panes](DISPATCH_TARGETS& t) { panes->FillTargets(t); });
    // The whiteboard page the window makes before the other pages; their
    // making gathers it.
    gather->AddPart([window](DISPATCH_TARGETS& t) { t.whiteboard = window->Whiteboard(); });
    frame->SetMessageSink(std::move(dispatch));

    // Every menu command and key of the window reaches the part that acts.
    frame->Commands().SetTargets(&panes->CommandTargets());
    return parts;
}

MAINFRAME_SERVICES ProgramServices(std::function<void(const PROGRAM_PARTS&)> composed)
{
    MAINFRAME_SERVICES services;
    std::shared_ptr<CMeetingWindowFace> face(new CMeetingWindowFace);
    services.face = face;
    // The window holds the face; the maker runs while the window is built.
    CMeetingWindowFace* reach = face.get();
    services.makePanes = [reach, composed](CMainFrame* frame) -> IFramePanes* {
        const PROGRAM_PARTS parts = ComposeProgramWindow(frame, *reach);
        if (composed)
            composed(parts);
        return parts.panes;
    };
    return services;
}
